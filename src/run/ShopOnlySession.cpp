/*
 * Runs the shop by itself: Start builds it from the options, Tick advances it one frame, Quit
 * saves it and Dump reports its state. Start has to succeed before Tick is called. The engine and
 * two process-wide pointers are given the address of members of this object, so the session must
 * outlive their use, and the destructor takes them back. Start marks the session as started before
 * the steps that can fail, so the destructor calls Quit after a failed start too.
 */
#include "run/ShopOnlySession.h"

#include <cmath>

#include "persistence/JsonSaveData.h"
#include "persistence/ParameterContainer.h"
#include "persistence/User.h"
#include "persistence/UserData.h"
#include "persistence/UserShopUnlockData.h"
#include "platform/DataDir.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/NavGrid.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/SqlitePrefsBackend.h"
#include "platform/Time.h"
#include "play/Const.h"
#include "play/Game.h"
#include "run/AutoPlayer.h"
#include "run/StateDump.h"
#include "shop/Clerk.h"
#include "shop/FacilityStore.h"
#include "shop/StageBase.h"
#include "telemetry/YarrowLog.h"

namespace run {

ShopOnlySession::ShopOnlySession(SessionOptions options) : _opt(std::move(options)) {}

ShopOnlySession::~ShopOnlySession() {
    // Quit comes before DestroyAll, so the objects still exist when they are told the application
    // quits. The bot goes next because it was built on the avatar.
    if (_started && !_quit) Quit();
    _bot.reset();
    _engine.DestroyAll();
    // The comparison leaves the pointer alone when another session has put its own grid there; the
    // asset pointer below is treated likewise.
    if (platform::NavGrid::Active() == _grid.get()) platform::NavGrid::SetActive(nullptr);
    if (AssetContainer::Inst == &_assets) AssetContainer::Inst = nullptr;
}

bool ShopOnlySession::Start(std::string& error) {
    error.clear();
    _env.Begin(_opt);
    // Events an earlier session of this process queued, waiting for its analytics, are not ours.
    YarrowLog::ResetRun();
    _started = true;

    // Process-wide, so a later session in the same process reuses what the first one loaded.
    if (!ParameterContainer::Inst && !ParameterContainer::Load(error)) return false;
    if (_opt.Layout) {
        _layout = *_opt.Layout;
    } else if (!content::StageLayout::Load(_opt.StagePath, _layout, error)) {
        return false;
    }

    // The records a launch reads before the stage is built, in this order.
    User::Data::StaticLoad();
    User::ShopUnlockData::StaticLoad();
    User::isDataLoaded = true;
    User::Data::Initialize();
    JsonSaveData::Load();
    Const::LoadCoin();

    AssetContainer::Inst = &_assets;
    content::RegisterShopTemplates(_assets, _layout);

    _engine.SetRenderer(&_renderer);
    _engine.SetPhysics(&_physics);
    _grid = content::BuildNavGrid(_layout);
    platform::NavGrid::SetActive(_grid.get());

    _scene = content::BuildShopScene(_layout);
    // Added before Init, so an account that ends during Init is counted as well.
    Game::Inst()->OnAccountEnd.Add([this]() { ++_served; });
    _scene.Stage->Init();
    if (_opt.Autoplay)
        _bot = std::make_unique<AutoPlayer>(_scene.AvatarHuman, _opt.ScreenWidth, _opt.ScreenHeight);
    return true;
}

void ShopOnlySession::Tick(float dt) {
    // The script is fed up to the time this frame will reach: at 2.00 s with a dt of 0.02, touches
    // due by 2.02 are in before the engine ticks.
    if (_opt.Script) _opt.Script->Feed(platform::Time::unscaledTimeAsDouble() + dt);
    if (_bot) _bot->Step();
    _engine.Tick(dt);
    ++_frame;
    _env.FollowFrames();
}

void ShopOnlySession::Quit() {
    // Makes a second call harmless, such as the destructor's after an explicit Quit.
    if (!_started || _quit) return;
    _quit = true;
    _engine.SendApplicationQuit();
    // What the frame may not have written yet, then the user records, in one last flush.
    LaunchEnvironment::SaveAll();
}

nlohmann::json ShopOnlySession::Dump() const {
    return StateDump::Build(_scene.Stage, _scene.AvatarHuman, _frame, _served);
}

}  // namespace run
