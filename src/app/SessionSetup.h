#pragma once
// What the headless runner and the window program share: the session options taken from the
// command line, the switches that reach outside services, and the scripted pause and resume.
#include <string>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "content/ShopSession.h"

namespace platform {
class Engine;
}

namespace app {

// False with a message (exit status 2) when a file named on the command line cannot be used.
bool MakeSessionOptions(const CommandLine& cl, content::ShopSessionOptions& out, std::string& error);

// --online, --offline and --notification-intent. False with a message (exit status 2) on a bad intent.
bool ApplyServiceSwitches(const CommandLine& cl, std::string& error);

// Writes the state dump as one line to target ("-": standard output). False, with a message on
// standard error, when the file cannot be written.
bool WriteStateDump(const nlohmann::json& dump, const std::string& target);

// Sends the application to the background at --pause-at and back at --resume-at, once each,
// as losing and regaining focus does in the window.
class PauseScript {
  public:
    explicit PauseScript(const CommandLine& cl) : _pauseAt(cl.pauseAt), _resumeAt(cl.resumeAt) {}
    void Step(platform::Engine& engine, double gameTime);

  private:
    std::optional<double> _pauseAt, _resumeAt;
    bool _paused = false;
};

}  // namespace app
