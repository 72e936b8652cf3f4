/*
 * Stands in for the attribution service by logging each request and counting connects.
 */
#include "telemetry/AttributionServiceLocal.h"

#include "platform/Log.h"

void AttributionServiceLocal::GetInstance(const std::string& apiKey) {
    // Only the presence of the key is kept, which lets the log line tell "set" from "missing".
    _hasKey = !apiKey.empty();
    platform::Debug::Log(std::string("Attribution -> GetInstance (API key ") + (_hasKey ? "set" : "missing") +
                         ")");
}

void AttributionServiceLocal::SetAppStoreType(AttributionAppStore store) {
    platform::Debug::Log(std::string("Attribution -> SetAppStoreType ") + ToString(store));
}

void AttributionServiceLocal::Connect() {
    ++_connects;
    platform::Debug::Log("Attribution -> Connect");
}
