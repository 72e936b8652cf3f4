#pragma once
// Writes 16-bit PCM into a WAV file as it comes: the header is written first with empty sizes and
// filled in by Close. A file that cannot be written is reported by Open (with the reason) rather
// than found out at the end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

class WavWriter {
  public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates (or empties) the file. False with the reason when it cannot be written.
    bool Open(const std::string& path, int32_t sampleRate, int32_t channels, std::string& error);
    // Interleaved frames of `channels` values each.
    bool Write(const int16_t* samples, size_t frames);
    // Fills in the sizes and closes the file. False with the reason when the file is incomplete.
    bool Close(std::string& error);

    bool IsOpen() const { return _file != nullptr; }
    uint64_t Frames() const { return _frames; }

  private:
    std::FILE* _file = nullptr;
    int32_t _rate = 48000;
    int32_t _channels = 2;
    uint64_t _frames = 0;
    bool _failed = false;
};

}  // namespace platform
