/*
 * Streams 16-bit PCM samples to disk behind a header whose sizes are known only at the end.
 * Opening writes a header with zero sizes to reserve its 44 bytes, writing appends samples and
 * counts frames, and closing goes back to fill in the real sizes. The destructor closes an open
 * file but drops the error, so a caller who needs the outcome must call Close.
 */
#include "platform/WavWriter.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>

namespace platform {
namespace {

static_assert(std::endian::native == std::endian::little, "samples are written as they lie in memory");

void Put16(unsigned char* at, uint32_t v) {
    at[0] = static_cast<unsigned char>(v & 0xff);
    at[1] = static_cast<unsigned char>((v >> 8) & 0xff);
}
void Put32(unsigned char* at, uint32_t v) {
    Put16(at, v & 0xffff);
    Put16(at + 2, v >> 16);
}

// The canonical 44-byte header of a PCM file with `dataBytes` of samples.
void Header(unsigned char (&h)[44], int32_t rate, int32_t channels, uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: 44 - 8 = 36, plus the samples.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, static_cast<uint32_t>(channels));
    Put32(h + 24, static_cast<uint32_t>(rate));
    // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
    Put32(h + 28, static_cast<uint32_t>(rate * channels * 2));
    Put16(h + 32, static_cast<uint32_t>(channels * 2));
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}

}  // namespace

WavWriter::~WavWriter() {
    std::string ignored;
    if (_file) Close(ignored);
}

bool WavWriter::Open(const std::string& path, int32_t sampleRate, int32_t channels, std::string& error) {
    if (_file) Close(error);
    _file = std::fopen(path.c_str(), "wb");
    if (!_file) {
        error = std::strerror(errno);
        return false;
    }
    _rate = sampleRate;
    _channels = channels;
    _frames = 0;
    _failed = false;
    unsigned char h[44];
    Header(h, sampleRate, channels, 0);
    // Flushing makes a write error show here rather than at some later write.
    if (std::fwrite(h, 1, sizeof h, _file) != sizeof h || std::fflush(_file) != 0) {
        error = std::strerror(errno);
        std::fclose(_file);
        _file = nullptr;
        return false;
    }
    return true;
}

bool WavWriter::Write(const int16_t* samples, size_t frames) {
    if (!_file || _failed) return false;
    const size_t values = frames * static_cast<size_t>(_channels);
    if (std::fwrite(samples, sizeof(int16_t), values, _file) != values) {
        // A failure sticks: later blocks are refused and Close reports it. The failed block is not
        // counted in the frames.
        _failed = true;
        return false;
    }
    _frames += frames;
    return true;
}

bool WavWriter::Close(std::string& error) {
    if (!_file) return false;
    bool ok = !_failed;
    if (!ok) error = "a write failed";
    // The product is taken in 64 bits so that it can pass the 32-bit limit and be capped below;
    // the cap leaves 36 spare so the RIFF size cannot wrap.
    const uint64_t bytes = _frames * static_cast<uint64_t>(_channels) * 2;
    // A RIFF file counts its size in 32 bits: past that (six hours of stereo) the sizes are capped.
    const uint32_t dataBytes = bytes > std::numeric_limits<uint32_t>::max() - 36
                                   ? std::numeric_limits<uint32_t>::max() - 36
                                   : static_cast<uint32_t>(bytes);
    unsigned char h[44];
    Header(h, _rate, _channels, dataBytes);
    if (std::fseek(_file, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, _file) != sizeof h) {
        ok = false;
        error = std::strerror(errno);
    }
    // fclose writes out what is still buffered, so it can fail even when the earlier writes
    // passed. An earlier error is kept over this one.
    if (std::fclose(_file) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    _file = nullptr;
    return ok;
}

}  // namespace platform
