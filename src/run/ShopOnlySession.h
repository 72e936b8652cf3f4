#pragma once
// The shop alone, without the boot flow and the screens: the start-up a launch goes through
// (store in the data directory, records, tuning, facility document, coins), the stage built
// from its layout and started, then frames at a fixed step with scripted touches or the bot, and
// the save on quit. The shop benchmark and the shop's integration tests drive it; a launch as a
// player has it is GameSession.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/ShopScene.h"
#include "content/StageLayout.h"
#include "persistence/AssetContainer.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/PhysicsWorld.h"
#include "platform/Renderer.h"
#include "platform/TouchScript.h"
#include "run/LaunchEnvironment.h"

namespace run {

class AutoPlayer;

struct SessionOptions : LaunchOptions {
    bool Autoplay = false;
    std::string StagePath = "Stages/Stage1";
    // A layout to use instead of reading StagePath (benchmarks, tests).
    std::optional<content::StageLayout> Layout;
    std::optional<platform::TouchScript> Script;
};

class ShopOnlySession {
  public:
    explicit ShopOnlySession(SessionOptions options);
    ~ShopOnlySession();
    ShopOnlySession(const ShopOnlySession&) = delete;
    ShopOnlySession& operator=(const ShopOnlySession&) = delete;

    // Boots and builds the stage. False with one message (the file and the entry, for designer
    // data) when something the game cannot start without is missing or wrong.
    bool Start(std::string& error);
    // One frame of dt seconds: the touches due, the bot, the frame, the device clock.
    void Tick(float dt);
    // The application quits: the records are written and the store flushed.
    void Quit();

    // The state dump: one JSON object (see StateDump).
    nlohmann::json Dump() const;

    platform::Engine& Engine() { return _engine; }
    const content::ShopScene& Scene() const { return _scene; }
    const content::StageLayout& Layout() const { return _layout; }
    AutoPlayer* Bot() const { return _bot.get(); }
    int64_t Frame() const { return _frame; }
    int64_t Served() const { return _served; }

  private:
    SessionOptions _opt;
    // Members are torn down in reverse: the engine (and every object) before the grid and the
    // catalogue the objects point into.
    LaunchEnvironment _env;
    AssetContainer _assets;
    content::StageLayout _layout;
    std::unique_ptr<platform::NavGrid> _grid;
    platform::PhysicsWorld _physics;
    platform::NullRenderer _renderer;
    platform::Engine _engine;
    content::ShopScene _scene;
    std::unique_ptr<AutoPlayer> _bot;
    int64_t _frame = 0;
    int64_t _served = 0;
    bool _started = false;
    bool _quit = false;
};

}  // namespace run
