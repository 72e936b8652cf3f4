#pragma once
// A part of the game that draws: the renderer asks every painter for its world shapes, then for
// its canvas drawing, each frame in the order the painters were added.
namespace platform {

class RenderFrame;

class ScenePainter {
  public:
    virtual ~ScenePainter() = default;
    virtual void PaintWorld(RenderFrame& frame) {}
    virtual void PaintOverlay(RenderFrame& frame) {}
};

}  // namespace platform
