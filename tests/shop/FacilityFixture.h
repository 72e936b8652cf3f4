#pragma once
// A headless shop world over an in-memory store: the carried-item templates, a fresh play
// record, and Relaunch() for a new process over what was flushed.
#include <memory>

#include "content/CarryItemTemplates.h"
#include "effects/EffectManager.h"
#include "persistence/AssetContainer.h"
#include "persistence/JsonSaveData.h"
#include "persistence/UserData.h"
#include "platform/MemoryPrefsBackend.h"
#include "platform/Prefs.h"
#include "play/Const.h"
#include "play/Game.h"
#include "shop/ActivationFloor.h"
#include "shop/ColliderInfo.h"
#include "shop/CollisionDetail.h"
#include "shop/FacilityStore.h"
#include "support/HeadlessWorld.h"

class FacilityFixture : public testing_support::HeadlessWorld {
  protected:
    FacilityFixture() {
        ResetProcess();
        AssetContainer::Inst = &assets;
        RegisterCarryItemTemplates(assets);
        auto* effects = Make("effects")->AddComponent<EffectManager>();
        effects->EffectStage = Make("effectStage")->transform();
    }
    ~FacilityFixture() override {
        AssetContainer::Inst = nullptr;
        engine.DestroyAll();
        ResetProcess();
        platform::Prefs::Install(nullptr);
    }

    // A new process over the same flushed data: the scene is gone, the records are read again.
    void Relaunch() {
        engine.DestroyAll();
        ResetProcess();
        User::Data::StaticLoad();
        Const::LoadCoin();
        JsonSaveData::Load();
        Const::LoadReleaseData();
    }

    // A floor with its area, as the stage's templates build it.
    ActivationFloor* MakeFloor(const char* name, platform::Transform* parent) {
        platform::GameObject* o = Make(name, parent);
        o->AddComponent<ColliderInfo>();
        return o->AddComponent<ActivationFloor>();
    }
    static CollisionDetail* DetailOf(ActivationFloor* floor) { return floor->colliderInfo->Detail.get(); }

    platform::MemoryPrefsBackend disk;
    AssetContainer assets;

  private:
    void ResetProcess() {
        platform::Prefs::Install(std::make_unique<platform::BorrowedPrefsBackend>(disk));
        User::Data::Reset();
        User::Data::isDataLoaded = false;
        Const::UnloadCoin();
        JsonSaveData::Data = JsonSaveData{};
        Const::ResetReleaseData();
        Game::Reset();
    }
};
