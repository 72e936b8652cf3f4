#include "framework/KestoAppData.h"

#include <random>

void KestoAppData::Initialize(int64_t nowUnix) {
    UUID = NewUUID();
    LastLaunchTimeUnix = nowUnix;
    SoundBGMVolume = BGM_VOLUME_DEFAULT;
    SoundSEVolume = SE_VOLUME_DEFAULT;
}

std::string KestoAppData::NewUUID() {
    // Not the game's seeded generator: an identifier must not repeat across devices, and drawing
    // from the game's generator would change every seeded run.
    std::random_device rd;
    unsigned char bytes[16];
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(rd() & 0xff);
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 0x0f];
    }
    return out;
}
