#pragma once
// The one JSON document slot of the save: the shop's facility records, under "SaveDataJson".
// The document's members belong to the shop; until it declares them the document is held as a
// plain JSON object.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class JsonSaveData {
  public:
    static constexpr const char* SaveKey = "SaveDataJson";

    // The shared document, empty until loaded or filled.
    static JsonSaveData Data;

    nlohmann::json Document = nlohmann::json::object();

    // A text that is absent, empty or not a JSON object leaves Data as it was.
    static void Load();
    // Writes Data under SaveKey and flushes the store.
    static void Save();

    std::string ToText() const;
    static bool TryParse(std::string_view text, JsonSaveData& out);
};
