#pragma once
// An OpenGL ES 3 context with no window and no display, on Mesa's surfaceless EGL platform, for
// drawing into an off-screen picture where no X or Wayland display can be reached. It has no
// framebuffer of its own: draw into a RenderTarget.
#include <string>

namespace platform {

class SurfacelessGl {
  public:
    SurfacelessGl() = default;
    ~SurfacelessGl();
    SurfacelessGl(const SurfacelessGl&) = delete;
    SurfacelessGl& operator=(const SurfacelessGl&) = delete;

    // Makes the context current. False, with the reason, where the platform or a GLES 3 context
    // is not to be had.
    bool Open(std::string& error);
    void Close();
    bool IsOpen() const { return _context != nullptr; }
    const char* ContextDescription() const { return _description.c_str(); }

  private:
    void* _display = nullptr;  // EGLDisplay
    void* _context = nullptr;  // EGLContext
    std::string _description;
};

}  // namespace platform
