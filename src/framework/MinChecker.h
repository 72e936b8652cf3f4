#pragma once
// Keeps the smallest value seen. The first value is always accepted; later ones only when
// strictly smaller.

namespace Util {

class MinChecker {
  public:
    float Min = 0;
    bool Check(float value) {
        if (!_isFirst && !(value < Min)) return false;
        _isFirst = false;
        Min = value;
        return true;
    }

  private:
    bool _isFirst = true;
};

}  // namespace Util
