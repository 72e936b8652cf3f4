#pragma once
// Boots the real game on an engine: the service hooks of the common object, the services added
// to "Common" (sound, ads, analytics, system messages), the "MainGame" content (the shop stage
// with its cameras, the app controller and the game controller), then the launch scene.
//
// The caller installs the key-value store and the screen size (and, with a window, the renderer
// and GameController::MainCameraRig) first, then calls Boot once and ticks the engine; after the
// last frame: SendApplicationQuit, DestroyAll, Shutdown.
#include <optional>
#include <string>

#include "content/StageLayout.h"

namespace platform {
class Engine;
}

struct GameBootOptions {
    std::string StagePath = "Stages/Stage1";
    // A layout to use instead of reading StagePath (tests).
    std::optional<content::StageLayout> Layout;
    // The screen registry and its screens; off, the flow runs with whatever GameScreens hooks
    // the caller set (tests).
    bool Screens = true;
    // Steps the shop's contacts and bodies with the boot's own physics world; off, the caller
    // has given the engine one.
    bool UseOwnPhysics = true;
};

class GameBoot {
  public:
    // False with one message when the designer data the game needs cannot be read.
    static bool Boot(platform::Engine& engine, const GameBootOptions& options, std::string& error);
    // Forgets the hooks, the installers and the content: after the engine's objects are gone,
    // while the engine itself still exists.
    static void Shutdown();
    // The stage layout the boot read; null before Boot and after Shutdown.
    static const content::StageLayout* Layout();
    static void InstallServices();
    // Points the flow at the screen registry and the screens at the controllers.
    static void InstallScreens();
};
