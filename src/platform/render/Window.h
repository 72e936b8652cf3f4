#pragma once
// A native window with an OpenGL ES 3.0 context, through GLFW. The native context API is
// tried first and EGL second (some X servers, Xvfb among them, offer only one). Mouse input
// goes to platform::Input in the picture's pixels (origin bottom-left), so a click lands where
// it is drawn whatever the bars around the picture.
#include <string>

struct GLFWwindow;

namespace platform {

class Window {
  public:
    struct Options {
        int width = 540, height = 960;
        std::string title = "Quorvale";
        bool visible = true;
        bool resizable = true;
        bool vsync = true;
    };

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Whether a display can be reached at all (X11 DISPLAY or Wayland).
    static bool DisplayAvailable();

    bool Open(const Options& options, std::string& error);
    void Close();
    bool IsOpen() const { return _window != nullptr; }
    bool ShouldClose() const;
    // Reads window events. Mouse events are mapped into the picture at (x, y, w, h) pixels of
    // the framebuffer and scaled to the game's screen of screenW × screenH pixels, so the game
    // sees one screen size however the window is resized.
    void PollEvents(int pictureX, int pictureY, int pictureW, int pictureH, int screenW, int screenH);
    void SwapBuffers();
    // True once when the window went to the background (lost focus or iconified) or came back;
    // `active` tells which. Focus counts only after the window has had it once, so a display
    // without a window manager (Xvfb) does not read as a window in the background.
    bool TakeActiveChange(bool& active);
    void FramebufferSize(int& width, int& height) const;
    const char* ContextDescription() const { return _description.c_str(); }

  private:
    void QueueMouse(int phase, double x, double y) const;
    // Presses and releases come as events, in order: a click shorter than a frame is still a
    // press and a release, where polling the button once a frame would see neither.
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);

    GLFWwindow* _window = nullptr;
    std::string _description;
    int _px = 0, _py = 0, _pw = 1, _ph = 1, _sw = 1, _sh = 1;
    bool _mouseDown = false;
    bool _active = true, _everFocused = false, _activeChanged = false;
    bool _glfwInit = false;
};

}  // namespace platform
