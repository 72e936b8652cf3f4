#pragma once
// What the drawing tests share: one private Xvfb display per test suite, and on it a hidden
// window with the GLES renderer drawing into an off-screen picture of a fixed size.
#include <string>

#include "platform/render/GlesRenderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Window.h"
#include "support/Xvfb.h"

namespace testing_support {

class OffscreenGl {
  public:
    // From SetUpTestSuite and TearDownTestSuite.
    static void StartDisplay() {
        if (Xvfb::Binary().empty()) return;
        _display = new Xvfb;
        if (!_display->Start(_startError)) StopDisplay();
    }
    static void StopDisplay() {
        delete _display;
        _display = nullptr;
    }
    static bool HasXvfb() { return !Xvfb::Binary().empty(); }

    // Opens the window and the renderer and binds a w × h picture. False with the reason.
    bool Open(int w, int h, std::string& error) {
        if (!_display) {
            error = _startError.empty() ? "no display" : _startError;
            return false;
        }
        platform::Window::Options o;
        o.width = w;
        o.height = h;
        o.visible = false;
        o.vsync = false;
        if (!window.Open(o, error) || !renderer.Init(error)) return false;
        if (!target.Create(w, h)) {
            error = "cannot make an off-screen picture";
            return false;
        }
        target.Bind();
        renderer.SetFramebufferSize(w, h);
        renderer.aspect = static_cast<float>(w) / static_cast<float>(h);
        return true;
    }

    platform::Window window;
    platform::GlesRenderer renderer;
    platform::RenderTarget target;

  private:
    static inline Xvfb* _display = nullptr;
    static inline std::string _startError;
};

}  // namespace testing_support
