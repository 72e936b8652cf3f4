#pragma once
// A linked GLSL ES 3.00 program.
#include <string>

#include "platform/render/Gl.h"

namespace platform {

class Shader {
  public:
    // A fragment program that paints the interpolated vertex colour (vColor).
    static constexpr const char* kVertexColourFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // False with the compiler's or linker's log in error.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const { glUseProgram(_program); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }
    GLuint id() const { return _program; }

  private:
    GLuint _program = 0;
};

}  // namespace platform
