/*
 * Keeps a single pointer to the ad service in use; the service is not owned here, and its
 * destructor clears the pointer only if it is still the installed one.
 */
#include "telemetry/AdNetwork.h"

namespace {
AdNetwork* g_network = nullptr;
}

const char* ToString(AdUnit unit) {
    switch (unit) {
        case AdUnit::RewardedVideo:
            return "REWARDED_VIDEO";
        case AdUnit::Interstitial:
            return "INTERSTITIAL";
        case AdUnit::Offerwall:
            return "OFFERWALL";
        case AdUnit::Banner:
            return "BANNER";
    }
    return "";
}

AdNetwork::~AdNetwork() {
    if (g_network == this) g_network = nullptr;
}

AdNetwork* AdNetwork::Current() { return g_network; }

void AdNetwork::Install(AdNetwork* network) { g_network = network; }
