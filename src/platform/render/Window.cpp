/*
 * Opens a GLFW window with an OpenGL ES 3.0 context and feeds left-button mouse input to Input.
 * PollEvents first stores where the picture lies, then lets GLFW call OnMouseButton, whose events
 * go through QueueMouse and are mapped with those stored numbers. It also works out whether the
 * window is in the foreground, and TakeActiveChange hands that change over. Close undoes Open,
 * including an Open that failed halfway.
 */
#include "platform/render/Window.h"

#include <GLFW/glfw3.h>

#include <cstdlib>

#include "platform/Input.h"
#include "platform/render/DriverAllocations.h"
#include "platform/render/Gl.h"

namespace platform {

bool Window::DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

Window::~Window() { Close(); }

// Makes up to four attempts: the native API with 4 samples, then with none, then EGL in the same
// two steps.
bool Window::Open(const Options& o, std::string& error) {
    DriverAllocations driver;
    if (!glfwInit()) {
        const char* d = nullptr;
        glfwGetError(&d);
        error = std::string("cannot start GLFW: ") + (d ? d : "no display");
        return false;
    }
    // Set before a window exists, so Close still shuts GLFW down when no attempt succeeds.
    _glfwInit = true;
    const int apis[2] = {GLFW_NATIVE_CONTEXT_API, GLFW_EGL_CONTEXT_API};
    std::string failures;
    for (int api : apis) {
        // Window hints persist between calls, so each round starts again from the defaults.
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
        glfwWindowHint(GLFW_VISIBLE, o.visible ? GLFW_TRUE : GLFW_FALSE);
        glfwWindowHint(GLFW_RESIZABLE, o.resizable ? GLFW_TRUE : GLFW_FALSE);
        glfwWindowHint(GLFW_DEPTH_BITS, 24);
        glfwWindowHint(GLFW_SAMPLES, 4);
        _window = glfwCreateWindow(o.width, o.height, o.title.c_str(), nullptr, nullptr);
        if (!_window) {
            // Multisampling is a nicety; try again without it.
            glfwWindowHint(GLFW_SAMPLES, 0);
            _window = glfwCreateWindow(o.width, o.height, o.title.c_str(), nullptr, nullptr);
        }
        if (_window) break;
        // GLFW keeps just the latest error, so this text belongs to the attempt without
        // multisampling.
        const char* d = nullptr;
        glfwGetError(&d);
        failures += std::string(failures.empty() ? "" : "; ") + (d ? d : "unknown error");
    }
    if (!_window) {
        error = "cannot open an OpenGL ES 3.0 window: " + failures;
        Close();
        return false;
    }
    // The swap interval and the glGetString calls act on the current context, so this comes first.
    glfwMakeContextCurrent(_window);
    glfwSwapInterval(o.vsync ? 1 : 0);
    const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* ren = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    _description = std::string(ver ? ver : "?") + " on " + (ren ? ren : "?");
    // OnMouseButton finds its object through this pointer, so it is set before the callback.
    glfwSetWindowUserPointer(_window, this);
    glfwSetMouseButtonCallback(_window, &Window::OnMouseButton);
    return true;
}

// Each member is reset after its release, so a second call, such as the destructor's, does nothing
// more. glfwTerminate works on the whole process, not just this window.
void Window::Close() {
    DriverAllocations driver;
    if (_window) {
        glfwDestroyWindow(_window);
        _window = nullptr;
    }
    if (_glfwInit) {
        glfwTerminate();
        _glfwInit = false;
    }
}

bool Window::ShouldClose() const { return !_window || glfwWindowShouldClose(_window); }

void Window::QueueMouse(int phase, double x, double y) const {
    // Window coordinates (top-left origin, in screen units) to framebuffer pixels, then into the
    // picture with y up.
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(_window, &ww, &wh);
    glfwGetFramebufferSize(_window, &fw, &fh);
    const double sx = ww > 0 ? static_cast<double>(fw) / ww : 1,
                 sy = wh > 0 ? static_cast<double>(fh) / wh : 1;
    const double fx = x * sx, fy = (wh - y) * sy;
    // Example: window 540 × 960, framebuffer 1080 × 1920, picture 1080 × 1680 at (0, 120), screen
    // 540 × 840. A click at (270, 240) is framebuffer (540, 1440) and reaches the game as (270,
    // 660).
    const double kx = static_cast<double>(_sw) / _pw, ky = static_cast<double>(_sh) / _ph;
    Input::QueuePointer(static_cast<TouchPhase>(phase),
                        {static_cast<float>((fx - _px) * kx), static_cast<float>((fy - _py) * ky)});
}

void Window::PollEvents(int px, int py, int pw, int ph, int sw, int sh) {
    _px = px;
    _py = py;
    // Kept at 1 or more because QueueMouse divides by both.
    _pw = pw > 0 ? pw : 1;
    _ph = ph > 0 ? ph : 1;
    _sw = sw;
    _sh = sh;
    {
        DriverAllocations driver;
        glfwPollEvents();
    }
    if (!_window) return;
    const bool focused = glfwGetWindowAttrib(_window, GLFW_FOCUSED) != 0;
    const bool iconified = glfwGetWindowAttrib(_window, GLFW_ICONIFIED) != 0;
    _everFocused = _everFocused || focused;
    // An iconified window is inactive even if it never had focus.
    const bool active = !iconified && (focused || !_everFocused);
    if (active != _active) {
        _active = active;
        _activeChanged = true;
    }
    // The press and the release came through OnMouseButton while polling; a held button drags.
    if (_mouseDown) {
        double x = 0, y = 0;
        glfwGetCursorPos(_window, &x, &y);
        QueueMouse(static_cast<int>(TouchPhase::Moved), x, y);
    }
}

void Window::OnMouseButton(GLFWwindow* window, int button, int action, int) {
    auto* self = static_cast<Window*>(glfwGetWindowUserPointer(window));
    if (!self || button != GLFW_MOUSE_BUTTON_LEFT) return;
    const bool down = action == GLFW_PRESS;
    // A repeated state is dropped, so Began and Ended alternate, starting with Began.
    if (down == self->_mouseDown) return;
    self->_mouseDown = down;
    double x = 0, y = 0;
    glfwGetCursorPos(window, &x, &y);
    self->QueueMouse(static_cast<int>(down ? TouchPhase::Began : TouchPhase::Ended), x, y);
}

// Fills in active even when it returns false. Several changes between two calls are reported as
// one, with the latest state.
bool Window::TakeActiveChange(bool& active) {
    active = _active;
    bool changed = _activeChanged;
    _activeChanged = false;
    return changed;
}

void Window::SwapBuffers() {
    DriverAllocations driver;
    if (_window) glfwSwapBuffers(_window);
}

void Window::FramebufferSize(int& w, int& h) const {
    w = h = 0;
    if (_window) glfwGetFramebufferSize(_window, &w, &h);
}

}  // namespace platform
