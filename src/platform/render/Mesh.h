#pragma once
// One primitive shape on the GPU, drawn instanced: every instance brings its own model matrix,
// colour and shading parameters, so a whole frame of one shape is a single draw call.
#include <cstdint>
#include <vector>

#include "platform/render/Gl.h"
#include "platform/render/Shape.h"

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

    // The shape's triangles (counter-clockwise seen from outside, in the engine's space).
    static void Build(Shape shape, std::vector<MeshVertex>& out);

    void Upload(Shape shape);
    // One draw call for all instances; nothing for none.
    void Draw(const MeshInstance* instances, int count);
    int IndexCount() const { return _vertexCount; }

  private:
    GLuint _vao = 0, _vbo = 0, _ibo = 0, _instanceVbo = 0;
    int _vertexCount = 0;
    int _instanceCapacity = 0;
};

}  // namespace platform
