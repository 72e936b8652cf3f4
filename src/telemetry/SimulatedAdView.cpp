/*
 * Runs a full-screen ad's clock and reports its end, close and clicks to the network that made it.
 */
#include "telemetry/SimulatedAdView.h"

#include "platform/Engine.h"
#include "platform/Time.h"
#include "telemetry/SimulatedAdNetwork.h"

void SimulatedAdView::Update() {
    // A banner has no play time and must not complete on its first frame.
    if (_closed || Kind == AdUnit::Banner) return;
    _elapsed += platform::Time::unscaledDeltaTime();
    // Tested before Length, so a long frame that passes both still counts as giving up.
    if (!_completed && SkipAt >= 0 && _elapsed >= SkipAt) {
        Close();
        return;
    }
    if (!_completed && _elapsed >= Length) {
        _completed = true;
        if (SimulatedAdNetwork* n = Network.get()) n->OnAdViewCompleted(*this);
        // The network may have closed the ad from its handler.
        if (!_closed && AutoClose) Close();
    }
}

void SimulatedAdView::Close() {
    if (_closed) return;
    // Set before the network is told, so a handler that calls Close again returns at once.
    _closed = true;
    if (SimulatedAdNetwork* n = Network.get()) n->OnAdViewClosed(*this);
    platform::Destroy(gameObject());
}

void SimulatedAdView::Click() {
    if (_closed) return;
    if (SimulatedAdNetwork* n = Network.get()) n->OnAdViewClicked(*this);
}
