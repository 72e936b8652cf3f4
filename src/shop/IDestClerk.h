#pragma once
// Where a clerk walks to when this facility is its goal.
#include "platform/Math.h"

class IDestClerk {
  public:
    virtual ~IDestClerk() = default;
    virtual platform::Vector3 GetClerkDestPos() = 0;
};
