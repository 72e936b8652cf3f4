#pragma once
// When a contact area acts on a character that enters it.
#include <cstdint>

enum class TriggerType : int32_t {
    undefined = 0,  // only when the character re-checks its contacts
    Immidiate = 1,  // as soon as the character enters
    Manual = 2,     // declared; no facility uses it
};

constexpr const char* ToString(TriggerType type) {
    switch (type) {
        case TriggerType::undefined:
            return "undefined";
        case TriggerType::Immidiate:
            return "Immidiate";
        case TriggerType::Manual:
            return "Manual";
    }
    return "";
}
