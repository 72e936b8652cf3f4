#pragma once
// When a contact area acts on a character that enters it.
#include <cstdint>

#include "platform/EnumTable.h"

enum class TriggerType : int32_t {
    undefined = 0,  // only when the character re-checks its contacts
    Immidiate = 1,  // as soon as the character enters
    Manual = 2,     // declared; no facility uses it
};

inline constexpr auto TriggerTypeNames = platform::EnumNames<TriggerType>({
    {TriggerType::undefined, "undefined"},
    {TriggerType::Immidiate, "Immidiate"},
    {TriggerType::Manual, "Manual"},
});

constexpr const char* ToString(TriggerType type) { return platform::NameOf(TriggerTypeNames, type); }
