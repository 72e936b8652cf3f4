#pragma once
// Keeps the largest value seen. The first value is always accepted; later ones only when
// strictly larger.

namespace Util {

class MaxChecker {
  public:
    float Max = 0;
    bool Check(float value) {
        if (!_isFirst && !(value > Max)) return false;
        _isFirst = false;
        Max = value;
        return true;
    }

  private:
    bool _isFirst = true;
};

}  // namespace Util
