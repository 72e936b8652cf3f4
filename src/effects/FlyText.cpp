#include "effects/FlyText.h"

#include <algorithm>

#include "framework/Easing.h"
#include "platform/Time.h"
#include "platform/Transform.h"

void FlyText::Init(std::string text, float dispTime) {
    Text = std::move(text);
    _startPos = transform()->localPosition();
    _dispTime = dispTime;
    _startTime = platform::Time::timeAsDouble();
    _progress = 0;
    _running = true;
    if (_dispTime <= 0) Apply();
}

void FlyText::Update() {
    if (_running) Apply();
}

void FlyText::Apply() {
    // Measured on the scaled clock with the same tolerance as a delayed destroy, so a text destroyed
    // after its display time has always finished rising in the frame it goes.
    const double elapsed = platform::Time::timeAsDouble() - _startTime + 1e-6;
    _progress = _dispTime > 0 ? static_cast<float>(std::min(1.0, elapsed / _dispTime)) : 1.0f;
    transform()->SetLocalPosition(_startPos +
                                  platform::Vector3{0, kRise, 0} * Util::Easing::cubicOut(_progress));
    if (_progress >= 1) _running = false;
}
