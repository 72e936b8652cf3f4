#pragma once
// The timed producer every producing facility shares: products owed are made one per
// GenerateTime while the storage has room; what is owed while it is full waits for the next
// Generate call.
#include <functional>
#include <memory>

#include "framework/SingleCoroutineManager.h"
#include "persistence/GameSettings.h"
#include "persistence/ParameterContainer.h"
#include "platform/Co.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "shop/StorageBase.h"

template <typename T>
class GeneratorBase {
  public:
    // Makes one product and starts its entry animation; null when it cannot.
    using InstantiateFunc = std::function<T*()>;

    // mono hosts the production runs; the storage belongs to the same facility.
    GeneratorBase(platform::Component* mono, StorageBase* storage, InstantiateFunc instantiateFunc)
        : _storage(storage),
          _corMgr(std::make_unique<Util::SingleCoroutineManager>(mono)),
          _instantiateFunc(std::move(instantiateFunc)) {}

    void Generate(int genCount) {
        _restGenCount += genCount;
        if (!_corMgr->IsProcessing() && _storage->CanReceive(ColliderID::Generator))
            _corMgr->Start(GenAsync());
    }

    int RestGenCount() const { return _restGenCount; }
    bool IsGenerating() const { return _corMgr->IsProcessing(); }

    static float GenerateTime() {
        if (ParameterContainer* p = ParameterContainer::Inst) return p->GameSetting.GenerateTime;
        return GameSettings{}.GenerateTime;
    }

  private:
    // One run makes products back to back until nothing is owed or the storage is full.
    platform::Co GenAsync() {
        while (_instantiateFunc && _restGenCount > 0 && _storage->CanReceive(ColliderID::Generator)) {
            platform::Ref<T> product(_instantiateFunc());
            --_restGenCount;
            co_await platform::Wait(GenerateTime());
            if (T* p = product.get()) _storage->TryReceiveRequest(p);
        }
    }

    StorageBase* _storage;
    std::unique_ptr<Util::SingleCoroutineManager> _corMgr;
    InstantiateFunc _instantiateFunc;
    int _restGenCount = 0;
};
