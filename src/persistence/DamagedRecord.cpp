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
    int n = 1;
    while (platform::Prefs::HasKey(AsideKey(key, n))) ++n;
    std::string aside = AsideKey(key, n);
    platform::Prefs::SetString(aside, text);
    // On disk before anything can replace the original; should this fail, the copy stays pending
    // and goes out in the same unit as the write that replaces it.
    platform::Prefs::Save();

    std::string line(key);
    line.append(" ").append(why).append("; kept as ").append(aside);
    platform::Debug::LogError(line);
    SystemMessage::Start(PlayerMessage, MessageSeconds, 1.0f, 0.5f);
    return aside;
}
