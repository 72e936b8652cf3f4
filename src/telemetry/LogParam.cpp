/*
 * Builds event parameters that hold a value twice, typed in Param and as text in Value, and
 * renders parameters and whole events as text.
 */
#include "telemetry/LogParam.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "play/Const.h"

// Members are initialised in declaration order, so Value has to be declared before Param, or it
// would copy a moved-from string.
LogParam::LogParam(std::string name, std::string value)
    : Name(std::move(name)), Value(value), Param(std::move(value)) {}

LogParam::LogParam(std::string name, const char* value)
    : LogParam(std::move(name), std::string(value ? value : "")) {}

LogParam::LogParam(std::string name, int64_t value)
    : Name(std::move(name)), Value(std::to_string(value)), Param(value) {}

LogParam::LogParam(std::string name, double value)
    : Name(std::move(name)), Value(DoubleText(value)), Param(value) {}

LogParam::LogParam(const Const::EventParam& param) : Name(param.Name), Value(param.Value) {
    std::visit([this](const auto& v) { Param = v; }, param.Param);
    // A double's text is made anew, so it matches what the double constructor gives.
    if (const double* d = std::get_if<double>(&Param)) Value = DoubleText(*d);
}

std::string LogParam::ToString() const { return "    " + Name + " : " + Value; }

// Finds the shortest of 15 to 17 digits that reads back as the same double: 0.1 stops at 15, while
// 0.1 + 0.2 needs 17 and gives 0.30000000000000004. NaN equals nothing, so it runs through all
// three.
std::string LogParam::DoubleText(double value) {
    char buf[40];
    for (int precision = 15; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    return buf;
}

std::vector<LogParam> ToLogParams(const std::vector<Const::EventParam>& params) {
    return std::vector<LogParam>(params.begin(), params.end());
}

std::string LogResult::ToString() const {
    std::string text = EventName + "\n";
    for (const auto& p : Parameters) text += p.ToString() + "\n";
    return text;
}
