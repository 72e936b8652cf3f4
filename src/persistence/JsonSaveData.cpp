#include "persistence/JsonSaveData.h"

#include "platform/Prefs.h"

JsonSaveData JsonSaveData::Data;

std::string JsonSaveData::ToText() const {
    // Replacing bad UTF-8 keeps dump() from throwing on a text that came from outside.
    return Document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool JsonSaveData::TryParse(std::string_view text, JsonSaveData& out) {
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    out.Document = std::move(doc);
    return true;
}

void JsonSaveData::Load() {
    std::string text;
    if (!platform::Prefs::TryGetString(SaveKey, text) || text.empty()) return;
    JsonSaveData parsed;
    if (TryParse(text, parsed)) Data = std::move(parsed);
}

void JsonSaveData::Save() {
    platform::Prefs::SetString(SaveKey, Data.ToText());
    platform::Prefs::Save();
}
