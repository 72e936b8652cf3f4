#include "persistence/DamagedRecord.h"

#include "framework/SystemMessage.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

std::string DamagedRecord::AsideKey(std::string_view key, int n) {
    std::string out(key);
    out += AsideInfix;
    out += std::to_string(n);
    return out;
}

std::string DamagedRecord::KeepAside(std::string_view key, std::string_view text, std::string_view why) {
    // Launches that change nothing leave the damaged value in place: one copy of it is enough.
    int n = 1;
    bool kept = false;
    for (; platform::Prefs::HasKey(AsideKey(key, n)); ++n) {
        if (platform::Prefs::GetString(AsideKey(key, n)) == text) {
            kept = true;
            break;
        }
    }
    std::string aside = AsideKey(key, n);
    if (!kept) {
        platform::Prefs::SetString(aside, text);
        // On disk before anything can replace the original; should this fail, the copy stays
        // pending and goes out in the same unit as the write that replaces it.
        platform::Prefs::Save();
    }

    std::string line(key);
    line.append(" ").append(why).append(kept ? "; kept already as " : "; kept as ").append(aside);
    platform::Debug::LogError(line);
    SystemMessage::Start(PlayerMessage, MessageSeconds, 1.0f, 0.5f);
    return aside;
}
