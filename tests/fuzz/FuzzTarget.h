#pragma once
// A fuzz harness is one function over a byte string. Built with clang's libFuzzer (the
// QUORVALE_FUZZ build) each harness file becomes a fuzzer of its own; in the normal test build
// the same functions replay the seed corpus in tests/fuzz/corpus/<name>/ once.
//
//   QUORVALE_FUZZ_TARGET(NumberText) { ... data, size ...; return 0; }
//
// A broken property is reported with FUZZ_CHECK: it prints what failed and the input, then
// aborts, which libFuzzer keeps as a crash input and the replay test reports as a failure.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

using Harness = int (*)(const uint8_t* data, size_t size);

// The harnesses of this program, by name (only filled in the normal test build).
Harness Find(std::string_view name);
struct Registration {
    Registration(const char* name, Harness harness);
};

// Keeps the game's log lines in memory (and drops them), so that a harness that makes the game
// complain does not spend its time writing to the terminal. Call at the start of each input.
void QuietLog();

// The input being run, shown when a property breaks.
void SetInput(const uint8_t* data, size_t size, std::string_view source);
[[noreturn]] void Broken(const char* what, const char* file, int line, const std::string& detail = {});

// Takes values off the front of the input; runs dry into zeros and empty texts.
class Bytes {
  public:
    Bytes(const uint8_t* data, size_t size) : _p(data), _n(size) {}
    bool Empty() const { return _n == 0; }
    size_t Left() const { return _n; }
    uint8_t Byte() {
        if (_n == 0) return 0;
        --_n;
        return *_p++;
    }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
        return v;
    }
    bool Bool() { return Byte() & 1; }
    // A selector byte, then either one of the edge values the selector names or four bytes of
    // value: an edge such as the largest integer is then one byte away, not one in 2^32.
    int32_t Int() {
        static constexpr int32_t kEdges[] = {0,          1,          -1,          2147483647, -2147483647 - 1,
                                             2147483646, 1000000000, -1000000000, 65535,      256};
        const uint8_t sel = Byte();
        if (sel & 0x80) return kEdges[sel % (sizeof kEdges / sizeof kEdges[0])];
        return static_cast<int32_t>(U32());
    }
    float Float() {
        static constexpr uint32_t kEdges[] = {0x00000000, 0x80000000, 0x3f800000, 0xbf800000, 0x7f800000,
                                              0xff800000, 0x7fc00000, 0xffc00000, 0x7f7fffff, 0xff7fffff,
                                              0x00000001, 0x4f000000, 0xcf000000, 0x5f000000};
        const uint8_t sel = Byte();
        uint32_t bits = (sel & 0x80) ? kEdges[sel % (sizeof kEdges / sizeof kEdges[0])] : U32();
        float v;
        static_assert(sizeof v == sizeof bits);
        __builtin_memcpy(&v, &bits, sizeof v);
        return v;
    }
    // A text of at most maxSize bytes, its length taken from the input.
    std::string Text(size_t maxSize) {
        size_t len = Byte();
        if (len > maxSize) len = maxSize;
        if (len > _n) len = _n;
        std::string s(reinterpret_cast<const char*>(_p), len);
        _p += len;
        _n -= len;
        return s;
    }
    std::string Rest() {
        std::string s(reinterpret_cast<const char*>(_p), _n);
        _p += _n;
        _n = 0;
        return s;
    }

  private:
    const uint8_t* _p;
    size_t _n;
};

}  // namespace fuzz

#define FUZZ_CHECK(cond, ...) \
    ((cond) ? (void)0 : ::fuzz::Broken(#cond, __FILE__, __LINE__ __VA_OPT__(, ) __VA_ARGS__))

#ifdef QUORVALE_LIBFUZZER
#define QUORVALE_FUZZ_TARGET(name)                                            \
    static int name##Fuzz(const uint8_t* data, size_t size);                  \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        ::fuzz::SetInput(data, size, "");                                     \
        return name##Fuzz(data, size);                                        \
    }                                                                         \
    static int name##Fuzz(const uint8_t* data, size_t size)
#else
#define QUORVALE_FUZZ_TARGET(name)                                           \
    static int name##Fuzz(const uint8_t* data, size_t size);                 \
    static const ::fuzz::Registration name##Registration(#name, name##Fuzz); \
    static int name##Fuzz(const uint8_t* data, size_t size)
#endif
