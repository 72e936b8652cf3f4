#pragma once
// An off-screen framebuffer (colour and depth) to render into when no window is shown: a
// hidden window's own pixels are not guaranteed to be kept.
#include "platform/render/Gl.h"

namespace platform {

class RenderTarget {
  public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    bool Create(int width, int height);
    // Drawing and reading go to this target until Unbind.
    void Bind() const;
    static void Unbind();
    int width() const { return _w; }
    int height() const { return _h; }

  private:
    void Release();
    GLuint _fbo = 0, _color = 0, _depth = 0;
    int _w = 0, _h = 0;
};

}  // namespace platform
