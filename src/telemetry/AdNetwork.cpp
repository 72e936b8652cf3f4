/*
 * Holds a non-owning pointer to the installed ad service; a destroyed service clears it only if it
 * is still the installed one.
 */
#include "telemetry/AdNetwork.h"

namespace {
AdNetwork* g_network = nullptr;
}

const char* ToString(AdUnit unit) { return platform::NameOf(AdUnitNames, unit); }

AdNetwork::~AdNetwork() {
    if (g_network == this) g_network = nullptr;
}

AdNetwork* AdNetwork::Current() { return g_network; }

void AdNetwork::Install(AdNetwork* network) { g_network = network; }
