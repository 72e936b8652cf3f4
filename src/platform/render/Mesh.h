#pragma once
// One primitive shape on the GPU, drawn instanced: every instance brings its own model matrix,
// colour and shading parameters, so a whole frame of one shape is a single draw call.
#include <cstdint>
#include <vector>

#include "platform/Shape.h"
#include "platform/render/Gl.h"

namespace platform {

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
};

// What each drawn copy carries, as the shader reads it.
struct MeshInstance {
    float model[16];
    float color[4];
    float params[4];  // x: unlit (0..1), y: soft edge of discs (0: hard), z, w: unused
};

class Mesh {
  public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Levels of detail: 0 is the finest. Only the round shapes have coarser ones; small shapes on
    // the screen use them, since the software rasterisers pay for every triangle.
    static constexpr int kDetailLevels = 3;
    static int DetailLevels(Shape shape) { return shape == Shape::Sphere || shape == Shape::Capsule ? 3 : 1; }
    // Shapes that enclose a volume: the renderer culls their back faces.
    static bool Closed(Shape shape) { return shape != Shape::Quad && shape != Shape::Disc; }

    // The shape's triangles, each wound counter-clockwise about its outward normal by the
    // right-hand rule (the engine's space is left-handed, so on the screen they are clockwise);
    // no degenerate ones.
    static void Build(Shape shape, std::vector<MeshVertex>& out, int detail = 0);

    void Upload(Shape shape, int detail = 0);
    // One draw call for all instances; nothing for none.
    void Draw(const MeshInstance* instances, int count);
    int IndexCount() const { return _vertexCount; }

  private:
    GLuint _vao = 0, _vbo = 0, _ibo = 0, _instanceVbo = 0;
    int _vertexCount = 0;
    int _instanceCapacity = 0;
};

}  // namespace platform
