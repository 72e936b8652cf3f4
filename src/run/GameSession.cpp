/*
 * Runs one launch of the game around an engine of its own, from boot to the last save. Start
 * prepares the environment and boots; each Tick then catches up with the current scene, queues the
 * touches and the bot's move, and runs one engine frame. The stage, the game and the screens are
 * reached through statics that outlive a session, so what a run leaves there is cleared at both
 * ends and sessions must not overlap.
 */
#include "run/GameSession.h"

#include "flow/CoreController.h"
#include "flow/GameBoot.h"
#include "flow/GameController.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Graphic.h"
#include "play/Game.h"
#include "run/AutoPlayer.h"
#include "run/StateDump.h"
#include "screens/UICoin.h"
#include "screens/UIManager.h"
#include "screens/UIOffline.h"
#include "shop/Human.h"
#include "shop/Player.h"
#include "shop/StageBase.h"
#include "sound/AudioManager.h"
#include "telemetry/FirebaseRemoteConfigController.h"
#include "telemetry/LogBase.h"
#include "telemetry/NetworkCheck.h"
#include "telemetry/YarrowLog.h"

namespace {

// What lives for one run of the program besides the records: the analytics sender's run state,
// the remote values, the launch's one-time start-up, the last connectivity answer, the effects
// loaded and their streaks.
void ForgetRun() {
    // These are statics: a second session in the same process would otherwise start with the
    // answers and state of the first.
    YarrowLog::ResetRun();
    LogBase::ResetRun();
    FirebaseRemoteConfigController::Reset();
    CoreController::ResetLaunch();
    NetworkCheck::IsConnectNetwork = false;
    UIOffline::IsOnline = false;
    GameController::_stageOrder.clear();
    AudioManager::ResetState();
}

}  // namespace

GameSession::GameSession(run::SessionOptions options) : _opt(std::move(options)) {}

GameSession::~GameSession() {
    // A session dropped without Quit still saves, and this has to happen while the engine's
    // objects exist.
    if (_started && !_quit) Quit();
    _bot.reset();
    // The handler captures this session, so it must not stay on a game that goes on living. The
    // stored pointer is compared before it is followed, as a scene reload may have replaced that
    // game.
    if (_countedGame && Game::Inst() == _countedGame) _countedGame->OnAccountEnd.Remove(_servedToken);
    _engine.DestroyAll();
    if (_started) {
        GameBoot::Shutdown();
        ForgetRun();
    }
}

bool GameSession::Start(std::string& error) {
    error.clear();
    ForgetRun();
    _env.Begin(_opt);
    // Set before the boot, so that the destructor also shuts down after a boot that failed.
    _started = true;
    if (OnStoreReady) OnStoreReady();
    _engine.SetRenderer(&_renderer);
    GameBootOptions boot;
    boot.StagePath = _opt.StagePath;
    boot.Layout = _opt.Layout;
    return GameBoot::Boot(_engine, boot, error);
}

StageBase* GameSession::Stage() const { return StageBase::Inst; }

Human* GameSession::Avatar() const {
    StageBase* stage = Stage();
    Player* player = stage ? stage->rf.Player.get() : nullptr;
    return player ? player->_human.get() : nullptr;
}

const content::StageLayout& GameSession::Layout() const {
    // Gives callers something to refer to while no layout is loaded.
    static const content::StageLayout kNone;
    const content::StageLayout* layout = GameBoot::Layout();
    return layout ? *layout : kNone;
}

void GameSession::FollowScene() {
    // A scene load builds a new shop and a new play record: follow both.
    Human* avatar = Avatar();
    // A reload brings another avatar, and the bot is tied to the one it was made with, so it is
    // built anew.
    if (_opt.Autoplay && avatar && _botAvatar.get() != avatar) {
        _bot = std::make_unique<run::AutoPlayer>(avatar, _opt.ScreenWidth, _opt.ScreenHeight);
        _botAvatar = avatar;
    }
    if (Game* game = Game::Inst(); game != _countedGame) {
        _countedGame = game;
        // The count is not reset here, so Served() runs on across scene reloads.
        _servedToken = game->OnAccountEnd.Add([this]() { ++_served; });
    }
    if (_openScreen) {
        UIManager* ui = UIManager::Inst();
        // Over the title, as the title's own buttons would open it.
        if (ui && ui->isInitialized() && ui->CheckInstance(UIList::Title)) {
            ui->setUI(*_openScreen);
            _openScreen.reset();
        }
    }
}

void GameSession::Tick(float dt) {
    // Comes first so that the bot stepped below belongs to the avatar of the current scene.
    FollowScene();
    if (_opt.Script) _opt.Script->Feed(platform::Time::unscaledTimeAsDouble() + dt);
    if (OnOutsideInput) OnOutsideInput(dt);
    // The bot plays as a person does: from the moment the title shows, not through the cover.
    if (_bot && GameController::Inst() && GameController::Inst()->Current() != GameState::Start) _bot->Step();
    _engine.Tick(dt);
    ++_frame;
    _env.FollowFrames();
}

void GameSession::Quit() {
    // The destructor calls this too; the flag keeps the game from being told and saved twice.
    if (!_started || _quit) return;
    _quit = true;
    _engine.SendApplicationQuit();
    run::LaunchEnvironment::SaveAll();
}

std::string GameSession::CoinCounterText() const {
    UIManager* ui = UIManager::Inst();
    UICoin* coin = ui ? ui->GetInstance<UICoin>(UIList::Coin) : nullptr;
    platform::ui::Text* label = coin ? coin->_coinview.get() : nullptr;
    return label ? label->text : std::string();
}

// Reads the live scene, so it still works after Quit but needs the session to exist.
nlohmann::json GameSession::Dump() const {
    nlohmann::json out = run::StateDump::Build(Stage(), Avatar(), _frame, _served);
    GameController* gc = GameController::Inst();
    out["state"] = gc ? ToString(gc->Current()) : "";
    nlohmann::json screens = nlohmann::json::array();
    if (UIManager* ui = UIManager::Inst()) {
        // Entries without an instance are passed over.
        for (const auto& [key, inst] : ui->UIInst)
            if (inst) screens.push_back(ToString(key));
    }
    out["screens"] = screens;
    return out;
}
