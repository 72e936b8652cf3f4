#pragma once
// One analytics parameter: a text, a 64-bit integer or a double, with its text form for debug
// printing. Booleans travel as the integers 0 and 1.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Const {
struct EventParam;
}

class LogParam {
  public:
    using ServiceParam = std::variant<std::string, int64_t, double>;

    std::string Name;
    std::string Value;   // debug text ("" for a null text)
    ServiceParam Param;  // what the analytics service receives

    LogParam(std::string name, std::string value);
    LogParam(std::string name, const char* value);  // null reads as ""
    LogParam(std::string name, int64_t value);
    LogParam(std::string name, int32_t value) : LogParam(std::move(name), static_cast<int64_t>(value)) {}
    LogParam(std::string name, bool value) : LogParam(std::move(name), static_cast<int64_t>(value ? 1 : 0)) {}
    LogParam(std::string name, double value);
    // The play and ad-route parameters the session builds.
    LogParam(const Const::EventParam& param);  // NOLINT: implicit on purpose

    bool IsText() const { return std::holds_alternative<std::string>(Param); }
    bool IsInteger() const { return std::holds_alternative<int64_t>(Param); }
    bool IsDouble() const { return std::holds_alternative<double>(Param); }

    // Four spaces, Name, " : ", Value.
    std::string ToString() const;

    // The shortest text that reads back as the same double.
    static std::string DoubleText(double value);
};

std::vector<LogParam> ToLogParams(const std::vector<Const::EventParam>& params);

// Debug record of one event.
struct LogResult {
    std::string EventName;
    std::vector<LogParam> Parameters;

    // The name, a line break, then each parameter's printed form and a line break.
    std::string ToString() const;
};
