#pragma once
// A multicast callback. Listeners may add or remove listeners (themselves included) while the
// event is being invoked: removals take effect at once, additions from the next invoke on.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/BlockPool.h"

namespace platform {

using EventToken = uint64_t;

template <typename... Args>
class Event {
  public:
    using Fn = std::function<void(Args...)>;

    EventToken Add(Fn fn) {
        if (!fn) return 0;
        EventToken token = ++_nextToken;
        // While invoking, the list must not reallocate under the running callable.
        (_depth > 0 ? _pending : _listeners).push_back({token, std::move(fn), true});
        return token;
    }
    EventToken operator+=(Fn fn) { return Add(std::move(fn)); }

    bool Remove(EventToken token) {
        for (auto& l : _listeners) {
            if (l.token == token && l.alive) {
                l.alive = false;
                _dirty = true;
                Compact();
                return true;
            }
        }
        for (auto& l : _pending) {
            if (l.token == token && l.alive) {
                l.alive = false;
                return true;
            }
        }
        return false;
    }

    void Invoke(Args... args) {
        ++_depth;
        const size_t count = _listeners.size();
        for (size_t i = 0; i < count; ++i) {
            // A removed listener stays in the list (dead) until the outermost invoke ends, so a
            // listener that removes itself is not destroyed while it runs.
            if (_listeners[i].alive) _listeners[i].fn(args...);
        }
        --_depth;
        Compact();
    }
    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

    void Clear() {
        for (auto& l : _listeners) l.alive = false;
        for (auto& l : _pending) l.alive = false;
        _dirty = true;
        Compact();
    }
    bool Empty() const { return Count() == 0; }
    size_t Count() const {
        size_t n = 0;
        for (const auto& l : _listeners) n += l.alive ? 1 : 0;
        for (const auto& l : _pending) n += l.alive ? 1 : 0;
        return n;
    }

  private:
    struct Listener {
        EventToken token;
        Fn fn;
        bool alive = true;
    };
    void Compact() {
        if (_depth > 0) return;
        if (_dirty) std::erase_if(_listeners, [](const Listener& l) { return !l.alive; });
        _dirty = false;
        if (!_pending.empty()) {
            for (auto& l : _pending)
                if (l.alive) _listeners.push_back(std::move(l));
            _pending.clear();
        }
    }
    // Pooled: objects made during play add listeners to events of their own.
    std::vector<Listener, PoolAllocator<Listener>> _listeners;
    std::vector<Listener, PoolAllocator<Listener>> _pending;
    EventToken _nextToken = 0;
    int _depth = 0;
    bool _dirty = false;
};

}  // namespace platform
