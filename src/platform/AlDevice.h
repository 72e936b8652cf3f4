#pragma once
// The few calls of an OpenAL device that the OpenAL back end makes, behind an interface so that
// tests can put a fake device in its place and read back what was asked of it. The real one
// (MakeOpenAlDevice) talks to OpenAL Soft natively and to Emscripten's OpenAL over Web Audio.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class AlDevice {
  public:
    using Source = uint32_t;  // 0 is never a source
    using Buffer = uint32_t;  // 0 is never a buffer
    enum class State { Initial, Playing, Paused, Stopped };

    virtual ~AlDevice();

    // Opens the default output and makes its context current. False with the reason.
    virtual bool Open(std::string& error) = 0;
    // False once the device has gone away (unplugged, the sound server ended).
    virtual bool Connected() = 0;
    // The gain applied to everything.
    virtual void SetListenerGain(float gain) = 0;

    virtual Source NewSource() = 0;  // 0 when no more can be had
    virtual void DeleteSource(Source source) = 0;
    // A mono 16-bit buffer; 0 when it cannot be made.
    virtual Buffer NewBuffer(const int16_t* samples, size_t frames, int32_t rate) = 0;
    virtual void DeleteBuffer(Buffer buffer) = 0;

    // Only on a stopped or new source.
    virtual void SetBuffer(Source source, Buffer buffer) = 0;
    virtual void SetGain(Source source, float gain) = 0;
    virtual void SetPitch(Source source, float pitch) = 0;
    virtual void SetLooping(Source source, bool loop) = 0;
    virtual void SetOffset(Source source, float seconds) = 0;
    virtual float Offset(Source source) = 0;
    // Play starts a new or stopped source from its offset and resumes a paused one.
    virtual void Play(Source source) = 0;
    virtual void Pause(Source source) = 0;
    virtual void Stop(Source source) = 0;
    virtual State StateOf(Source source) = 0;
};

// The system's OpenAL.
std::unique_ptr<AlDevice> MakeOpenAlDevice();

}  // namespace platform
