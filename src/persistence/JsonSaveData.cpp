#include "persistence/JsonSaveData.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/Prefs.h"

JsonSaveData JsonSaveData::Data;

namespace {

int32_t ReadInt(const nlohmann::json& obj, const char* name) {
    auto it = obj.find(name);
    if (it == obj.end()) return 0;
    if (it->is_number_unsigned()) {
        const uint64_t v = it->get<uint64_t>();
        return v > uint64_t(std::numeric_limits<int32_t>::max()) ? 0 : static_cast<int32_t>(v);
    }
    if (it->is_number_integer()) {
        const int64_t v = it->get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return 0;
        return static_cast<int32_t>(v);
    }
    return 0;
}

}  // namespace

std::string JsonSaveData::ToText() const {
    // Written by hand: the member order is part of the stored form, and integers cannot go
    // wrong the way text could.
    std::string out = "{\"ObjRlsSaveData\":[";
    bool first = true;
    for (const ReleaseSaveData& r : ObjRlsSaveData) {
        if (!first) out += ',';
        first = false;
        out += "{\"FacilityID\":" + std::to_string(r.FacilityID) + ",\"ID\":" + std::to_string(r.ID) +
               ",\"Paid\":" + std::to_string(r.Paid) + ",\"ItemCount\":" + std::to_string(r.ItemCount) + "}";
    }
    out += "]}";
    return out;
}

bool JsonSaveData::TryParse(std::string_view text, JsonSaveData& out) {
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    JsonSaveData parsed;
    auto list = doc.find("ObjRlsSaveData");
    if (list != doc.end() && list->is_array()) {
        for (const nlohmann::json& e : *list) {
            if (!e.is_object()) continue;
            parsed.ObjRlsSaveData.push_back(
                {ReadInt(e, "FacilityID"), ReadInt(e, "ID"), ReadInt(e, "Paid"), ReadInt(e, "ItemCount")});
        }
    }
    out = std::move(parsed);
    return true;
}

void JsonSaveData::Load() {
    std::string text;
    if (!platform::Prefs::TryGetString(SaveKey, text) || text.empty()) return;
    JsonSaveData parsed;
    if (TryParse(text, parsed)) Data = std::move(parsed);
}

void JsonSaveData::SetData() { platform::Prefs::SetString(SaveKey, Data.ToText()); }

void JsonSaveData::Save() {
    SetData();
    platform::Prefs::Save();
}
