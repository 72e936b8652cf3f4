// The system's OpenAL behind AlDevice.
#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/AlDevice.h"

// ALC_EXT_disconnect's query; Emscripten's OpenAL headers (Web Audio) have no alext.h.
#ifndef ALC_CONNECTED
#define ALC_CONNECTED 0x313
#endif

namespace platform {

AlDevice::~AlDevice() = default;

namespace {

// The audio libraries under OpenAL print their own complaints to standard error while a device
// is being looked for (ALSA's "cannot find card", OpenAL Soft's "(EE)"). The game says what
// matters in one line of its own, so they are kept quiet for that one call.
class QuietStandardError {
  public:
    QuietStandardError() {
#ifndef __EMSCRIPTEN__
        // Text already buffered goes out to the real target before descriptor 2 is switched.
        std::fflush(stderr);
        _saved = dup(2);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Switched only when the original could be saved, since the destructor could not restore
        // it otherwise. Descriptor 2 then refers to /dev/null by itself, so the extra descriptor
        // can be closed.
        if (_saved >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) close(null);
#endif
    }
    ~QuietStandardError() {
#ifndef __EMSCRIPTEN__
        if (_saved < 0) return;
        // Flushed while descriptor 2 still points at /dev/null, so that text buffered during the
        // quiet spell is dropped and does not appear after the restore.
        std::fflush(stderr);
        dup2(_saved, 2);
        close(_saved);
#endif
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    [[maybe_unused]] int _saved = -1;
};

class OpenAlDevice final : public AlDevice {
  public:
    // A context must not be current when it is destroyed, and a device can be closed only once its
    // contexts are gone, hence this order. The null checks also cover an Open that failed halfway,
    // as it leaves what it had made for this destructor.
    ~OpenAlDevice() override {
        if (_context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(_context);
        }
        if (_device) alcCloseDevice(_device);
    }

    bool Open(std::string& error) override {
        {
            QuietStandardError quiet;
            _device = alcOpenDevice(nullptr);
        }
        if (!_device) {
            error = "no output device could be opened";
            return false;
        }
        _context = alcCreateContext(_device, nullptr);
        if (!_context || !alcMakeContextCurrent(_context)) {
            error = "the device gave no context";
            return false;
        }
        _canTellDisconnect = alcIsExtensionPresent(_device, "ALC_EXT_disconnect") == ALC_TRUE;
        // Reading the error clears it, so nothing left from the setup is blamed on a later call.
        alGetError();
        return true;
    }

    bool Connected() override {
        if (!_device || !_context) return false;
        // Without the extension a loss cannot be noticed, so an opened device counts as connected
        // for good.
        if (!_canTellDisconnect) return true;
        ALCint connected = 1;
        alcGetIntegerv(_device, ALC_CONNECTED, 1, &connected);
        return connected != 0;
    }

    void SetListenerGain(float gain) override { alListenerf(AL_GAIN, gain); }

    Source NewSource() override {
        ALuint s = 0;
        // OpenAL holds the first error until it is read. Dropping an old one here means the check
        // below speaks only for alGenSources; otherwise a source that was made would be reported
        // as 0.
        alGetError();
        alGenSources(1, &s);
        return alGetError() == AL_NO_ERROR ? s : 0;
    }
    void DeleteSource(Source source) override {
        ALuint s = source;
        alDeleteSources(1, &s);
    }
    Buffer NewBuffer(const int16_t* samples, size_t frames, int32_t rate) override {
        ALuint b = 0;
        alGetError();
        alGenBuffers(1, &b);
        if (alGetError() != AL_NO_ERROR) return 0;
        // The size is in bytes: 480 mono frames of 16 bits give 960. OpenAL copies the samples, so
        // the caller need not keep them afterwards.
        alBufferData(b, AL_FORMAT_MONO16, samples, static_cast<ALsizei>(frames * sizeof(int16_t)), rate);
        if (alGetError() != AL_NO_ERROR) {
            // The buffer's name exists even though filling it failed, so it is given back before 0
            // is returned.
            alDeleteBuffers(1, &b);
            return 0;
        }
        return b;
    }
    void DeleteBuffer(Buffer buffer) override {
        ALuint b = buffer;
        alDeleteBuffers(1, &b);
    }

    void SetBuffer(Source source, Buffer buffer) override {
        // OpenAL refuses a new buffer on a playing or paused source, so stop it first. Buffer 0
        // detaches the current one.
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    }
    void SetGain(Source source, float gain) override { alSourcef(source, AL_GAIN, gain); }
    void SetPitch(Source source, float pitch) override { alSourcef(source, AL_PITCH, pitch); }
    void SetLooping(Source source, bool loop) override { alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE); }
    void SetOffset(Source source, float seconds) override { alSourcef(source, AL_SEC_OFFSET, seconds); }
    float Offset(Source source) override {
        // Stays 0 when the query fails, for instance on an invalid source.
        ALfloat v = 0;
        alGetSourcef(source, AL_SEC_OFFSET, &v);
        return v;
    }
    void Play(Source source) override { alSourcePlay(source); }
    void Pause(Source source) override { alSourcePause(source); }
    void Stop(Source source) override { alSourceStop(source); }
    State StateOf(Source source) override {
        ALint state = AL_INITIAL;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        switch (state) {
            case AL_PLAYING:
                return State::Playing;
            case AL_PAUSED:
                return State::Paused;
            case AL_STOPPED:
                return State::Stopped;
            default:
                return State::Initial;
        }
    }

  private:
    ALCdevice* _device = nullptr;
    ALCcontext* _context = nullptr;
    bool _canTellDisconnect = false;
};

}  // namespace

// The device comes back unopened: Open must succeed before sources or buffers are made, as the al
// calls act on the current context.
std::unique_ptr<AlDevice> MakeOpenAlDevice() { return std::make_unique<OpenAlDevice>(); }

}  // namespace platform
