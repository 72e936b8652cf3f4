/*
 * Checks event names and passes events on to the analytics service, holding them in memory until
 * the service is ready. OnEnable picks the service and starts the dependency check; a good answer
 * leads to InitializeService, which sets the service up and then sends what has waited, in the
 * order it arrived. After that Deliver logs directly.
 */
#include "telemetry/AnalyticsManager.h"

#include <cstdio>
#include <random>
#include <utility>

#include "platform/DataDir.h"
#include "platform/Log.h"
#include "telemetry/FileAnalyticsService.h"

namespace {

// Counts characters rather than bytes, so an accented letter stored in two bytes counts as one.
size_t CharacterCount(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;  // UTF-8 continuation bytes do not count
    return n;
}

bool CheckName(const std::string& eventName) {
    if (eventName.empty()) {
        platform::Debug::LogError("SendLogEvent: eventName is null or empty.");
        return false;
    }
    // Exactly 40 characters still pass; with 41 the event is dropped, not queued.
    if (CharacterCount(eventName) > AnalyticsManager::MaxEventNameLength) {
        platform::Debug::LogError("SendLogEvent: eventName length error. Must be 40 characters or less.");
        return false;
    }
    return true;
}

}  // namespace

void AnalyticsManager::SetService(std::shared_ptr<AnalyticsService> service) {
    _nextService = std::move(service);
}

void AnalyticsManager::OnEnable() {
    if (_checkStarted || Inst() != this) return;
    _checkStarted = true;
    // SetService only fills the static slot read here, so it has no effect on a manager already
    // enabled.
    _service = _nextService;
    if (!_service) {
        platform::DataDir::Ensure();
        _service = std::make_shared<FileAnalyticsService>(platform::DataDir::File("analytics.jsonl"));
    }
    platform::Ref<AnalyticsManager> self(this);
    _service->CheckDependencies([self](DependencyStatus status) { OnDependencies(self, status); });
}

void AnalyticsManager::OnDependencies(platform::Ref<AnalyticsManager> self, DependencyStatus status) {
    if (!self) return;
    if (status == DependencyStatus::Available) {
        self->InitializeService();
        return;
    }
    // Any other answer leaves _initialized false, so Deliver keeps queueing events.
    std::string line = "Could not resolve all Firebase dependencies: ";
    line += ToString(status);
    if (const std::string problem = self->_service->LastProblem(); !problem.empty())
        line += " (" + problem + ")";
    platform::Debug::LogError(line);
}

void AnalyticsManager::InitializeService() {
    platform::Debug::Log("Enabling data collection.");
    _service->SetAnalyticsCollectionEnabled(true);
    platform::Debug::Log("Set user properties.");
    _service->SetUserProperty(AnalyticsService::UserPropertySignUpMethod, "Google");
    _userId = NewGuid();
    platform::Debug::Log("guid: " + _userId);
    _service->SetUserId(_userId);
    _service->SetSessionTimeoutSeconds(SessionTimeoutSeconds);
    _initialized = true;
    // _initialized is already true and the queue is moved to a local, so an event sent while the
    // loop runs goes straight to the service and cannot change the list being walked.
    std::vector<Waiting> waiting = std::move(_waiting);
    _waiting.clear();
    for (const auto& w : waiting) _service->LogEvent(w.name, w.params);
}

void AnalyticsManager::SendLogEvent(const std::string& eventName) {
    if (CheckName(eventName)) Deliver(eventName, {});
}

void AnalyticsManager::SendLogEvent(const std::string& eventName, const LogParam& parameter) {
    if (CheckName(eventName)) Deliver(eventName, {parameter});
}

void AnalyticsManager::SendLogEvents(const std::string& eventName, const std::vector<LogParam>& parameters) {
    if (CheckName(eventName)) Deliver(eventName, parameters);
}

void AnalyticsManager::Deliver(const std::string& eventName, const std::vector<LogParam>& parameters) {
    if (!_initialized || !_service) {
        _waiting.push_back({eventName, parameters});
        return;
    }
    _service->LogEvent(eventName, parameters);
}

std::string AnalyticsManager::NewGuid() {
    // Not the game's seeded generator: the id must differ between launches and must not shift
    // the game's own random sequence.
    static std::mt19937_64 gen{std::random_device{}()};
    uint64_t hi = gen(), lo = gen();
    // Bits 12 to 15 of hi become 4, so the third group starts with 4. Below, the top two bits of
    // lo become binary 10, so the fourth group starts with 8, 9, a or b.
    hi = (hi & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;  // version 4
    lo = (lo & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;  // RFC 4122 variant
    // Room for 32 hex digits, 4 hyphens and the closing null.
    char buf[37];
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFULL));
    return buf;
}
