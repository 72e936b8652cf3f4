#pragma once
// The application record. It lives in the key-value store as the object store's XML text under
// "app_data_dev"; this game only reads it (a first launch keeps a fresh one in memory).
#include <cstdint>
#include <string>

#include "framework/KestoAppDefine.h"

class KestoAppData {
  public:
    static constexpr const char* XmlName = "KestoAppData";
    static constexpr int32_t BGM_VOLUME_DEFAULT = 70;
    static constexpr int32_t SE_VOLUME_DEFAULT = 100;

    std::string UUID;
    int64_t LastLaunchTimeUnix = 0;
    int32_t SoundBGMVolume = BGM_VOLUME_DEFAULT;
    int32_t SoundSEVolume = SE_VOLUME_DEFAULT;
    int32_t SuperCash = 0;
    std::string GameMoneyStr = "0";
    float AdBoostTime = 0;
    KestoAppDefine::LanguageEnum Language = KestoAppDefine::LanguageEnum::English;

    // A new record: a fresh identifier, launched now, default volumes.
    void Initialize(int64_t nowUnix);

    // A random identifier in the hyphenated 8-4-4-4-12 form (lower-case hexadecimal).
    static std::string NewUUID();

    template <class A>
    void Serialize(A& a) {
        a("UUID", UUID);
        a("LastLaunchTimeUnix", LastLaunchTimeUnix);
        a("SoundBGMVolume", SoundBGMVolume);
        a("SoundSEVolume", SoundSEVolume);
        a("SuperCash", SuperCash);
        a("GameMoneyStr", GameMoneyStr);
        a("AdBoostTime", AdBoostTime);
        a("Language", Language);
    }
};
