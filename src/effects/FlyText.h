#pragma once
// A rising text: it climbs 200 units from where it was made, slowing down, over its display time.
// The renderer reads Text, StartPos and the local position (or Progress for a fade of its own).
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

class FlyText : public platform::Component {
  public:
    static constexpr float kRise = 200;

    std::string Text;

    void Init(std::string text, float dispTime);
    void Update() override;

    platform::Vector3 StartPos() const { return _startPos; }
    float DispTime() const { return _dispTime; }
    // 0 at Init, 1 once the rise is done.
    float Progress() const { return _progress; }

  private:
    void Apply();

    platform::Vector3 _startPos{};
    float _dispTime = 1;
    float _progress = 0;
    double _startTime = 0;
    bool _running = false;
};
