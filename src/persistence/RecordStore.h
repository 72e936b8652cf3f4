#pragma once
// Writes a save record field by field into the key-value store and reads it back. The key of a
// field is "<record>_<suffix>_<field>" (suffix part only when given), lists and dictionaries add
// "_key". These keys find the player's progress: never change how they are formed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/RecordField.h"

class RecordStore {
  public:
    static std::string BaseKey(std::string_view typeName, std::string_view suffix,
                               std::string_view fieldName);

    // Reads every field whose key (or "_key" entry) is stored; the others keep their values.
    static void Load(std::string_view typeName, std::string_view suffix,
                     const std::vector<RecordField>& fields);
    // Writes every field, without flushing.
    static void SetData(std::string_view typeName, std::string_view suffix,
                        const std::vector<RecordField>& fields);
    // Writes one field under its base key (BaseKey of the record and the field's name), for a
    // writer that keeps its keys instead of building them at every flush.
    static void SetField(const RecordField& field, const std::string& base);

    // The text forms used inside the store. A float's text reads back to the same value; a
    // whole number has no decimal point ("1").
    static std::string FloatText(float value);
    static bool TryParseFloat(std::string_view text, float& out);
    static bool TryParseInt32(std::string_view text, int32_t& out);
    static bool TryParseInt64(std::string_view text, int64_t& out);

    // Stored numbers are outside input: a value read outside [lo, hi] is pinned to the nearer
    // end, with a warning naming the field's key.
    static void Clamp(std::string_view typeName, const char* fieldName, int32_t& value, int32_t lo,
                      int32_t hi);
};
