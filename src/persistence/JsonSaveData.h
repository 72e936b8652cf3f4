#pragma once
// The one JSON document slot of the save: the shop's facility records, under "SaveDataJson".
// The text is compact and keeps the members in declaration order, e.g.
//   {"ObjRlsSaveData":[{"FacilityID":3000,"ID":0,"Paid":50,"ItemCount":3}]}
// Reading ignores members it does not know and reads missing or non-integer ones as 0.
#include <string>
#include <string_view>
#include <vector>

#include "persistence/ReleaseSaveData.h"

class JsonSaveData {
  public:
    static constexpr const char* SaveKey = "SaveDataJson";

    // The shared document, empty until loaded or filled.
    static JsonSaveData Data;

    // In the order the records were first created.
    std::vector<ReleaseSaveData> ObjRlsSaveData;

    // A text that is absent, empty or not a JSON object leaves Data as it was.
    static void Load();
    // Writes Data under SaveKey and flushes the store.
    static void Save();
    // Writes Data under SaveKey without flushing, so a caller can put more into the same flush.
    static void SetData();

    std::string ToText() const;
    static bool TryParse(std::string_view text, JsonSaveData& out);
};
