#include "framework/SingleCoroutineManager.h"

#include <utility>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace Util {

SingleCoroutineManager::RunLink::~RunLink() {
    // The run went away without the manager stopping it (host destroyed or deactivated, or the
    // routine failed): the manager is idle again, and the queue waits for the next Start().
    if (owner && owner->_link == this) {
        owner->_link = nullptr;
        owner->_current = {};
        ++owner->_stopCount;
    }
}

SingleCoroutineManager::SingleCoroutineManager(platform::Component* host) : _host(host) {}

SingleCoroutineManager::~SingleCoroutineManager() {
    for (StartFrame* f = _startFrames; f; f = f->outer) f->destroyed = true;
    Stop();
}

SingleCoroutineManager& SingleCoroutineManager::Queue(platform::Co routine) {
    if (_head > 0 && _head == _corQueue.size()) {
        _corQueue.clear();
        _head = 0;
    }
    _corQueue.push_back(std::move(routine));
    return *this;
}

platform::Co SingleCoroutineManager::Run(SingleCoroutineManager* self, platform::Co routine) {
    RunLink link;
    link.owner = self;
    self->_link = &link;
    co_await routine;
    // The manager is reached only through the link, and only while this is still its run.
    SingleCoroutineManager* owner = link.owner;
    link.owner = nullptr;
    if (owner && owner->_link == &link) owner->OnRunEnded();
}

void SingleCoroutineManager::OnRunEnded() {
    _link = nullptr;
    // A run stopped from outside (its host's StopAllCoroutines) that still reaches its end does
    // not move the queue on.
    bool stopped = _current && !platform::Scheduler::Current().IsRunning(_current);
    _current = {};
    // A run that ends within its first step returns into Start()'s loop, which goes on by itself;
    // calling Start() from here would nest one level per entry.
    if (!stopped && !_inFirstStep) Start();
}

void SingleCoroutineManager::Start() {
    StartFrame frame;
    frame.outer = _startFrames;
    _startFrames = &frame;
    while (!IsProcessing() && _head < _corQueue.size()) {
        platform::Component* host = _host.get();
        if (!host || !host->gameObject() || !host->gameObject()->activeInHierarchy()) break;
        platform::Co routine = std::move(_corQueue[_head++]);
        if (_head == _corQueue.size()) {
            _corQueue.clear();
            _head = 0;
        }
        _current = {};
        const uint32_t epoch = ++_runEpoch;
        const uint32_t stops = _stopCount;
        const bool outerFirstStep = _inFirstStep;
        _inFirstStep = true;
        platform::Coroutine run = host->StartCoroutine(Run(this, std::move(routine)));
        if (frame.destroyed) {
            // The manager went away during the first step: the run must not outlive it.
            platform::Scheduler::Current().Stop(run);
            return;
        }
        _inFirstStep = outerFirstStep;
        if (_runEpoch != epoch || _stopCount != stops) {
            // Stopped during its first step, before its handle was known; a Start() made there has
            // already moved the queue on.
            platform::Scheduler::Current().Stop(run);
            break;
        }
        if (_link) _current = run;  // it waits: the queue goes on when it ends
    }
    _startFrames = frame.outer;
}

SingleCoroutineManager& SingleCoroutineManager::Start(platform::Co routine) {
    Stop();
    Queue(std::move(routine));
    Start();
    return *this;
}

void SingleCoroutineManager::Unlink() {
    if (_link) _link->owner = nullptr;
    _link = nullptr;
}

void SingleCoroutineManager::Stop() {
    if (!_link) return;
    Unlink();
    ++_stopCount;
    // While the run is in its first step its handle is not known yet; Start() stops it as soon as
    // the start call returns.
    if (_current) platform::Scheduler::Current().Stop(_current);
    _current = {};
}

}  // namespace Util
