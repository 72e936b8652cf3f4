#pragma once
// Where a customer walks to when this facility is its goal.
#include "platform/Math.h"

class IDestCustomer {
  public:
    virtual ~IDestCustomer() = default;
    virtual platform::Vector3 GetCustomerDestPos() = 0;
};
