#pragma once
// The one JSON document slot of the save: the shop's facility records, under "SaveDataJson".
// The text is compact and keeps the members in declaration order, e.g.
//   {"ObjRlsSaveData":[{"FacilityID":3000,"ID":0,"Paid":50,"ItemCount":3}]}
// Reading ignores members it does not know and reads missing ones as 0. A record with a member
// that is not a 32-bit integer is unreadable and left out; Paid and ItemCount are pinned into
// [0, MaxAmount].
#include <string>
#include <string_view>
#include <vector>

#include "persistence/ReleaseSaveData.h"

class JsonSaveData {
  public:
    static constexpr const char* SaveKey = "SaveDataJson";
    // More than any cost or cash stack reaches, with room below the 32-bit limit for what is
    // added to it in play.
    static constexpr int32_t MaxAmount = 1'000'000'000;
    // v pinned into [0, MaxAmount]. Reading and updating a record both pin, so what the game
    // writes reads back the same.
    static constexpr int32_t PinAmount(int32_t v) { return v < 0 ? 0 : v > MaxAmount ? MaxAmount : v; }

    // The shared document, empty until loaded or filled.
    static JsonSaveData Data;

    // In the order the records were first created.
    std::vector<ReleaseSaveData> ObjRlsSaveData;

    // An absent entry (first run) leaves Data as it was. A damaged one is kept aside first (see
    // DamagedRecord) and the player told: an entry that does not read as a document leaves Data
    // as it was; one with unreadable records makes Data of the records that read.
    static void Load();
    // Writes Data under SaveKey and flushes the store.
    static void Save();
    // Writes Data under SaveKey without flushing, so a caller can put more into the same flush.
    static void SetData();

    enum class ReadResult { Whole, Partial, Unreadable };
    // Partial: some records could not be read and were left out; why says what was wrong (also
    // for Unreadable, when out is left alone).
    static ReadResult Read(std::string_view text, JsonSaveData& out, std::string& why);
    // True unless Unreadable.
    static bool TryParse(std::string_view text, JsonSaveData& out);

    std::string ToText() const;
    // The same text written into out (emptied first), reusing its room.
    void WriteText(std::string& out) const;
};
