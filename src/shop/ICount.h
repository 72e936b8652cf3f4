#pragma once
// How much a storage holds and how much more it takes.

class ICount {
  public:
    virtual ~ICount() = default;
    virtual int Count() const = 0;
    virtual int MaxCount() const = 0;
    virtual int Capacity() const = 0;
    virtual bool IsFull() const = 0;
};
