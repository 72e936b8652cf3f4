#pragma once
// One launch of the whole game as a player starts it: a fresh process's store, clock and seed,
// the boot from "AppLaunch" through the loading scene to the title, the first touch on the shop
// starting the play, retries reloading the scene. Frames run at the step the caller gives, with
// scripted touches or the bot; quitting saves as the app does. The headless runner, the window
// program and the end-to-end tests drive the game through this.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Renderer.h"
#include "run/LaunchEnvironment.h"
#include "run/ShopOnlySession.h"
#include "screens/UIList.h"

class Game;
class Human;
class StageBase;

namespace run {
class AutoPlayer;
}  // namespace run
namespace content {
struct StageLayout;
}  // namespace content

class GameSession {
  public:
    explicit GameSession(run::SessionOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Installs the store and boots. False with one message when the designer data the game
    // needs cannot be read.
    bool Start(std::string& error);
    // One frame of dt seconds: the touches due, the bot, the frame, the device clock.
    void Tick(float dt);
    // The application quits: the controllers hear it, then every record is written and flushed.
    void Quit();

    // Opens this screen as soon as the screen registry is up (and again after a scene reload
    // until it has opened once).
    void OpenScreenWhenReady(UIList key) { _openScreen = key; }

    // Called by Start once the store holds the save the run starts from, before anything reads it.
    std::function<void()> OnStoreReady;
    // Called in every frame once the touches from outside (the window, a script) are queued and
    // before the bot plays, with the frame's time step: where a recorder takes them.
    std::function<void(float dt)> OnOutsideInput;

    // The state dump (see run::StateDump) with "state", the game state's name ("" before the
    // game controller exists), and "screens", the names of the open screens in key order.
    nlohmann::json Dump() const;

    platform::Engine& Engine() { return _engine; }
    // Null until the shop scene is built; another stage after a reload.
    StageBase* Stage() const;
    Human* Avatar() const;
    const content::StageLayout& Layout() const;
    // The coin counter's label in the screen tree; empty while there is no counter.
    std::string CoinCounterText() const;
    run::AutoPlayer* Bot() const { return _bot.get(); }
    int64_t Frame() const { return _frame; }
    int64_t Served() const { return _served; }

  private:
    void FollowScene();

    run::SessionOptions _opt;
    // The engine goes before the environment that its objects' records live in.
    run::LaunchEnvironment _env;
    platform::NullRenderer _renderer;
    platform::Engine _engine;
    std::unique_ptr<run::AutoPlayer> _bot;
    platform::Ref<Human> _botAvatar;  // the avatar the bot was made for
    Game* _countedGame = nullptr;
    platform::EventToken _servedToken = 0;
    std::optional<UIList> _openScreen;
    int64_t _frame = 0;
    int64_t _served = 0;
    bool _started = false;
    bool _quit = false;
};
