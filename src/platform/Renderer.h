#pragma once
// What draws a frame. Headless runs use the null renderer, which draws nothing.
namespace platform {

class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void Render() = 0;
};

class NullRenderer final : public Renderer {
  public:
    void Render() override {}
};

}  // namespace platform
