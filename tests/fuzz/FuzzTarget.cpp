/*
 * Looks up harnesses by name, remembers the input being run and reports a broken property.
 * Registration objects fill one map during static initialisation, and Find gives null for an
 * unknown name. SetInput has to come before the harness runs, since Broken prints whatever was
 * stored last and then aborts.
 */
#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/Log.h"

namespace fuzz {
namespace {

// Built on first use, because Registration objects in other source files may be constructed before
// this file's globals.
std::map<std::string, Harness, std::less<>>& Registry() {
    static std::map<std::string, Harness, std::less<>> harnesses;
    return harnesses;
}

// Borrowed, not copied: the caller's bytes must outlive the run.
const uint8_t* g_data = nullptr;
size_t g_size = 0;
std::string g_source;

}  // namespace

Registration::Registration(const char* name, Harness harness) { Registry()[name] = harness; }

Harness Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

void QuietLog() {
    // One step above the highest level: nothing is echoed to the terminal.
    platform::Debug::SetEchoLevel(
        static_cast<platform::LogLevel>(static_cast<int>(platform::LogLevel::Error) + 1));
    platform::Debug::SetCapture(true);
    platform::Debug::ClearCaptured();
}

void SetInput(const uint8_t* data, size_t size, std::string_view source) {
    g_data = data;
    g_size = size;
    g_source = source;
}

void Broken(const char* what, const char* file, int line, const std::string& detail) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
    if (!detail.empty()) std::fprintf(stderr, "  %s\n", detail.c_str());
    if (!g_source.empty()) std::fprintf(stderr, "  input file: %s\n", g_source.c_str());
    std::fprintf(stderr, "  input (%zu bytes):", g_size);
    for (size_t i = 0; i < g_size && i < 512; ++i) std::fprintf(stderr, " %02x", g_data[i]);
    std::fprintf(stderr, "%s\n", g_size > 512 ? " ..." : "");
    std::abort();
}

}  // namespace fuzz
