/*
 * Sources and buffers are handles counted up from 1; a source maps to a small state record and a
 * buffer to its length in seconds, with no samples kept. Play, Pause and Stop switch the state at
 * once, but playback time passes only in Advance, so a test decides when a sound ends. The
 * switches and the call record live in a Shared object that the test owns. It must outlive the
 * device and can still be read after the device is gone.
 */
#pragma once
// An OpenAL device for tests: it records every call as a line of text ("play 3", "gain 3 0.7")
// and keeps each source's state and play position on a clock the test moves (Advance), so the
// OpenAL back end can be driven through the sound service without a sound card.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/AlDevice.h"

namespace testing_support {

class FakeAlDevice final : public platform::AlDevice {
  public:
    // The test's side of the device: opens and connected decide what Open and Connected report and
    // may be changed at any time, while calls and sourcesMade collect results.
    struct Shared {
        bool opens = true;
        bool connected = true;
        std::vector<std::string> calls;
        int sourcesMade = 0;
    };
    explicit FakeAlDevice(Shared& shared) : _s(shared) {}

    bool Open(std::string& error) override {
        Note("open");
        if (!_s.opens) error = "no sound card in this test";
        return _s.opens;
    }
    bool Connected() override { return _s.connected; }
    void SetListenerGain(float gain) override { Note("listener " + Num(gain)); }

    Source NewSource() override {
        const Source s = _nextSource++;
        _sources[s] = SourceState{};
        // Deleting a source does not lower this count, so a test can tell reused sources from
        // newly made ones.
        ++_s.sourcesMade;
        Note("source " + std::to_string(s));
        return s;
    }
    void DeleteSource(Source source) override {
        _sources.erase(source);
        Note("delete source " + std::to_string(source));
    }
    Buffer NewBuffer(const int16_t*, size_t frames, int32_t rate) override {
        const Buffer b = _nextBuffer++;
        // Only the length is kept: 22050 frames at 44100 per second make 0.5 s. The cast keeps the
        // division from dropping the fraction.
        _buffers[b] = static_cast<double>(frames) / rate;
        Note("buffer " + std::to_string(b));
        return b;
    }
    void DeleteBuffer(Buffer buffer) override { _buffers.erase(buffer); }

    void SetBuffer(Source source, Buffer buffer) override {
        At(source).buffer = buffer;
        Note("set buffer " + std::to_string(source) + " " + std::to_string(buffer));
    }
    void SetGain(Source source, float gain) override {
        At(source).gain = gain;
        Note("gain " + std::to_string(source) + " " + Num(gain));
    }
    // Pitch and looping leave no line in the record; they show only in how Advance moves the
    // source.
    void SetPitch(Source source, float pitch) override { At(source).pitch = pitch; }
    void SetLooping(Source source, bool loop) override { At(source).loop = loop; }
    void SetOffset(Source source, float seconds) override {
        // pos lets Offset read the value back at once, and nextStart makes the following Play
        // begin there.
        At(source).pos = At(source).nextStart = seconds;
        Note("offset " + std::to_string(source) + " " + Num(seconds));
    }
    float Offset(Source source) override { return static_cast<float>(At(source).pos); }
    void Play(Source source) override {
        SourceState& s = At(source);
        // A paused source carries on from pos; in any other state Play starts over at nextStart.
        // After an offset of 2 the first Play begins at 2, and a second one restarts at 0 because
        // nextStart is used up.
        if (s.state != State::Paused) s.pos = s.nextStart;
        s.nextStart = 0;
        s.state = State::Playing;
        Note("play " + std::to_string(source));
    }
    void Pause(Source source) override {
        At(source).state = State::Paused;
        Note("pause " + std::to_string(source));
    }
    void Stop(Source source) override {
        SourceState& s = At(source);
        s.state = State::Stopped;
        s.pos = s.nextStart = 0;
        Note("stop " + std::to_string(source));
    }
    State StateOf(Source source) override { return At(source).state; }

    // Moves every playing source on by `seconds` of its buffer; a non-looping one stops at its end.
    void Advance(double seconds) {
        for (auto& [id, s] : _sources) {
            if (s.state != State::Playing) continue;
            s.pos += seconds * s.pitch;
            // A source without a known buffer gets length 0 and so never reaches an end. Looking
            // the buffer up with count first avoids adding an empty entry to the map.
            const double length = _buffers.count(s.buffer) ? _buffers[s.buffer] : 0;
            if (length > 0 && s.pos >= length) {
                if (s.loop) {
                    // One step can pass the end several times: 2.5 s into a 1 s buffer lands at
                    // 0.5 s.
                    s.pos = std::fmod(s.pos, length);
                } else {
                    s.state = State::Stopped;
                    s.pos = 0;
                }
            }
        }
    }
    float GainOf(Source source) { return At(source).gain; }

  private:
    struct SourceState {
        State state = State::Initial;
        Buffer buffer = 0;
        float gain = 1, pitch = 1;
        bool loop = false;
        double pos = 0, nextStart = 0;
    };
    // An unknown handle gets a fresh default record (Initial state, gain 1) instead of an error.
    SourceState& At(Source source) { return _sources[source]; }
    void Note(const std::string& line) { _s.calls.push_back(line); }
    static std::string Num(float v) {
        char buf[32];
        // Three fixed decimals let tests compare recorded lines exactly: 0.7 is written as 0.700.
        std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
        return buf;
    }

    Shared& _s;
    std::map<Source, SourceState> _sources;
    std::map<Buffer, double> _buffers;
    Source _nextSource = 1;
    Buffer _nextBuffer = 1;
};

}  // namespace testing_support
