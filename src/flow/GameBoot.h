#pragma once
// Boots the real game on an engine: the services the layers below call (installed once, uninstalled
// by Shutdown), the services added to "Common" (sound, ads, analytics, system messages), the
// "MainGame" content (the shop stage with its cameras, the app controller and the game
// controller), then the launch scene.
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
    // The screen registry and its screens; off, the flow runs with whatever IGameScreens the caller
    // installed (tests).
    bool Screens = true;
    // Steps the shop's contacts and bodies with the boot's own physics world; off, the caller
    // has given the engine one.
    bool UseOwnPhysics = true;
};

class GameBoot {
  public:
    // False with one message when the designer data the game needs cannot be read.
    static bool Boot(platform::Engine& engine, const GameBootOptions& options, std::string& error);
    // Uninstalls the services and forgets the installers and the content: after the engine's objects are
    // gone, while the engine itself still exists.
    static void Shutdown();
    // The stage layout the boot read; null before Boot and after Shutdown.
    static const content::StageLayout* Layout();
    // Installs the services the layers below call (ICommonServices, IVideoAds, IPlayState).
    static void InstallServices();
    // Installs the screens' services: the flow's IGameScreens (the screen registry), the screens'
    // IScreenHost (the controllers), IHaptics and the buttons' IClickSound.
    static void InstallScreens();
    // Uninstalls whatever of the above is still installed (Shutdown does).
    static void UninstallServices();
};
