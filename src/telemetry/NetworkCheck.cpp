#include "telemetry/NetworkCheck.h"

#include <array>
#include <set>

#include "platform/BuildConfig.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "telemetry/IPingFactory.h"

using platform::BuildConfig;

namespace {
constexpr const char* kSection = "Services";
constexpr const char* kPrimary = "8.8.8.8";
constexpr const char* kSecondary = "8.8.4.4";

// Reported once per bad value, however often the probe reads it.
void Misfit(const char* key, const std::string& value, const char* expected,
            const std::string& shownDefault) {
    // The whole message is the set's key, so a second bad value for the same setting is still
    // reported.
    static std::set<std::string> reported;
    std::string message = BuildConfig::FilePath(kSection) + ": \"" + key + "\" is \"" + value +
                          "\", should be " + expected + "; using " + shownDefault;
    if (reported.insert(message).second) platform::Debug::LogError(message);
}

std::string Address(const char* key, const char* def) {
    std::string a = BuildConfig::GetString(kSection, key, def);
    if (!platform::Ping::IsNumericIPv4(a)) {
        Misfit(key, a, "a numeric IPv4 address", std::string("\"") + def + "\"");
        return def;
    }
    return a;
}
}  // namespace

platform::PingMode NetworkCheck::Mode() {
    std::string text = BuildConfig::GetString(kSection, "Reachability.Mode", "system");
    platform::PingMode mode = platform::PingMode::System;
    if (!platform::TryParsePingMode(text, mode)) {
        Misfit("Reachability.Mode", text, "\"system\", \"icmp\" or \"offline\"", "\"system\"");
        return platform::PingMode::System;
    }
    return mode;
}

std::vector<std::string> NetworkCheck::Addresses() {
    const auto [primary, secondary] = AddressPair();
    return {primary, secondary};
}

std::array<std::string, 2> NetworkCheck::AddressPair() {
    return {Address("Reachability.PrimaryAddress", kPrimary),
            Address("Reachability.SecondaryAddress", kSecondary)};
}

std::unique_ptr<platform::Ping> NetworkCheck::NewPing(const std::string& address) {
    if (IPingFactory* f = platform::Service<IPingFactory>::Get()) return f->MakePing(address);
    return std::make_unique<platform::Ping>(address, Mode());
}

platform::Co NetworkCheck::Start(std::function<void()> endAction) {
    // PingCheck returns only after an answer, so without a network endAction is never called. It
    // is taken by value to stay alive while the coroutine is suspended.
    co_await PingCheck();
    if (endAction) endAction();
}

platform::Co NetworkCheck::PingCheck() {
    // Held in the frame: a numeric address fits a string's own buffer, so a check starts with
    // nothing from the heap.
    const std::array<std::string, 2> addresses = AddressPair();
    _ping = NewPing(addresses[0]);
    float elapsed = 0;
    int attempt = 0;
    bool reported = false;
    while (true) {
        co_await platform::EndOfFrame();
        elapsed += platform::Time::deltaTime();
        // The slot is shared: another probe may have put its own ping here, or cleared it.
        if (!_ping) _ping = NewPing(addresses[attempt % 2]);
        platform::Ping* ping = _ping.get();
        const bool done = ping->isDone();
        if (!done && elapsed <= TIMEOUT) continue;
        if (done && ping->time() >= 0) {
            IsConnectNetwork = true;
            co_return;
        }
        if (!reported) {
            reported = true;
            platform::Debug::Log("NetworkCheck -> no answer from " + ping->address() +
                                 (ping->error().empty() ? std::string() : " (" + ping->error() + ")") +
                                 "; trying again");
        }
        attempt += 1;
        _ping = NewPing(addresses[attempt % 2]);
        // Each attempt is timed on its own; without this, every frame after the first time-out
        // would start a fresh ping.
        elapsed = 0;
    }
}

void NetworkCheck::ResetState() {
    IsConnectNetwork = false;
    _ping.reset();
    platform::Service<IPingFactory>::Uninstall(platform::Service<IPingFactory>::Get());
}
