#include "persistence/JsonSaveData.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "persistence/DamagedRecord.h"
#include "persistence/RecordStore.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

JsonSaveData JsonSaveData::Data;

namespace {

// A declared member: missing reads as 0; anything but a 32-bit integer makes the record unreadable.
std::optional<int32_t> ReadInt(const nlohmann::json& obj, const char* name) {
    auto it = obj.find(name);
    if (it == obj.end()) return 0;
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // too. Testing unsigned first keeps a value above the int64 range from turning negative in the
    // signed branch.
    if (it->is_number_unsigned()) {
        const uint64_t v = it->get<uint64_t>();
        if (v > uint64_t(std::numeric_limits<int32_t>::max())) return std::nullopt;
        return static_cast<int32_t>(v);
    }
    if (it->is_number_integer()) {
        const int64_t v = it->get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return static_cast<int32_t>(v);
    }
    return std::nullopt;
}

// Money paid and things held are never below 0, and far below where adding the takings of a
// register or a payment could overflow; the arithmetic on them relies on both.
int32_t InRange(int32_t v, const ReleaseSaveData& r, const char* name) {
    const int32_t pinned = JsonSaveData::PinAmount(v);
    if (pinned == v) return v;
    platform::Debug::LogWarning(std::string(JsonSaveData::SaveKey) + ": record (" +
                                std::to_string(r.FacilityID) + ", " + std::to_string(r.ID) + ") " + name +
                                " " + std::to_string(v) + " is out of range; read as " +
                                std::to_string(pinned));
    return pinned;
}

}  // namespace

std::string JsonSaveData::ToText() const {
    std::string out;
    WriteText(out);
    return out;
}

void JsonSaveData::WriteText(std::string& out) const {
    // Written by hand: the member order is part of the stored form, and integers cannot go
    // wrong the way text could. Into the caller's buffer, so a flush every few frames reuses it,
    // a record at a time.
    constexpr size_t kRecordMax = 96;  // the members' names, four 11-character numbers, braces
    const auto put = [](char* p, std::string_view text) {
        std::memcpy(p, text.data(), text.size());
        return p + text.size();
    };
    const auto number = [](char* p, int32_t v) { return std::to_chars(p, p + 11, v).ptr; };
    out.assign("{\"ObjRlsSaveData\":[");
    char record[kRecordMax];
    bool first = true;
    for (const ReleaseSaveData& r : ObjRlsSaveData) {
        char* p = record;
        if (!first) *p++ = ',';
        first = false;
        p = number(put(p, "{\"FacilityID\":"), r.FacilityID);
        p = number(put(p, ",\"ID\":"), r.ID);
        p = number(put(p, ",\"Paid\":"), r.Paid);
        p = number(put(p, ",\"ItemCount\":"), r.ItemCount);
        *p++ = '}';
        out.append(record, static_cast<size_t>(p - record));
    }
    out += "]}";
}

// Replaces out only for Whole and Partial; on Unreadable it keeps its old content. why is empty
// after Whole and otherwise completes a sentence that starts with the key.
JsonSaveData::ReadResult JsonSaveData::Read(std::string_view text, JsonSaveData& out, std::string& why) {
    why.clear();
    if (text.empty()) {
        why = "is empty";
        return ReadResult::Unreadable;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // instead of throwing.
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        why = "is not JSON";
        return ReadResult::Unreadable;
    }
    if (!doc.is_object()) {
        why = "is not a document";
        return ReadResult::Unreadable;
    }
    JsonSaveData parsed;
    size_t bad = 0;
    auto list = doc.find("ObjRlsSaveData");
    // A document without the list reads as zero records and still counts as Whole, so {} is an
    // empty save.
    if (list != doc.end()) {
        if (!list->is_array()) {
            why = "has no record list";
            return ReadResult::Unreadable;
        }
        for (const nlohmann::json& e : *list) {
            std::optional<int32_t> fac, id, paid, count;
            if (e.is_object()) {
                fac = ReadInt(e, "FacilityID");
                id = ReadInt(e, "ID");
                paid = ReadInt(e, "Paid");
                count = ReadInt(e, "ItemCount");
            }
            // One unusable member, such as a Paid of 1.5, costs the whole record, but the loop
            // goes on with the rest. An absent member arrived as 0 and passes.
            if (!fac || !id || !paid || !count) {
                ++bad;
                continue;
            }
            // The ids go in before the amounts because InRange names them in its warning.
            ReleaseSaveData r{*fac, *id, 0, 0};
            r.Paid = InRange(*paid, r, "Paid");
            r.ItemCount = InRange(*count, r, "ItemCount");
            parsed.ObjRlsSaveData.push_back(r);
        }
    }
    out = std::move(parsed);
    if (bad == 0) return ReadResult::Whole;
    why = "has " + std::to_string(bad) + (bad == 1 ? " unreadable record" : " unreadable records");
    return ReadResult::Partial;
}

// Partial counts as success: out then holds the records that could be read, and the reason is
// dropped.
bool JsonSaveData::TryParse(std::string_view text, JsonSaveData& out) {
    std::string why;
    return Read(text, out, why) != ReadResult::Unreadable;
}

void JsonSaveData::Load() {
    using platform::Prefs;
    const std::optional<platform::PrefsKind> kind = Prefs::KindOf(SaveKey);
    if (!kind) return;  // first run
    // A number is turned into text so that it can be kept aside like any other unreadable value;
    // Data stays as it was.
    if (*kind != platform::PrefsKind::String) {
        const std::string number = *kind == platform::PrefsKind::Int
                                       ? std::to_string(Prefs::GetInt(SaveKey))
                                       : RecordStore::FloatText(Prefs::GetFloat(SaveKey));
        DamagedRecord::KeepAside(SaveKey, number, "holds a number, not a document");
        return;
    }
    const std::string text = Prefs::GetString(SaveKey);
    JsonSaveData parsed;
    std::string why;
    switch (Read(text, parsed, why)) {
        case ReadResult::Whole:
            Data = std::move(parsed);
            break;
        case ReadResult::Partial:
            // The records that read are kept; the whole text goes aside for the ones that did not.
            Data = std::move(parsed);
            DamagedRecord::KeepAside(SaveKey, text, why);
            break;
        case ReadResult::Unreadable:
            DamagedRecord::KeepAside(SaveKey, text, why);
            break;
    }
}

// Hands the text to the preferences without flushing; Save adds the flush. The static buffer is
// reused by each call, so calls must not overlap across threads.
void JsonSaveData::SetData() {
    static std::string text;
    Data.WriteText(text);
    platform::Prefs::SetString(SaveKey, text);
}

void JsonSaveData::Save() {
    SetData();
    platform::Prefs::Save();
}
