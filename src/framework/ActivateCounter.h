#pragma once
// Counts nested activations so that only the first switches something on and only the last
// switches it off. The count is not clamped: an extra Inactivate goes below zero.
#include <cstdint>

namespace Util {

class ActivateCounter {
  public:
    // True for the first activation (count was 0).
    bool Activate() { return _count++ == 0; }
    // True for the last deactivation (count was 1).
    bool Inactivate() { return _count-- == 1; }
    int32_t Count() const { return _count; }

  private:
    int32_t _count = 0;
};

}  // namespace Util
