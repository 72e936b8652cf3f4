#pragma once
// Something that characters switch on by standing on it (the register's operator spot).

class IActivate {
  public:
    virtual ~IActivate() = default;
    virtual bool IsActivating() const = 0;
    virtual void Activate() = 0;
    virtual void Inactivate() = 0;
};
