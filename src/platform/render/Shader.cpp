/*
 * Turns a pair of GLSL sources into one linked program, and turns the driver's log into an error
 * string when a step fails. Compile handles each stage and leaves no shader object behind on
 * failure; Build links the two, and the destructor deletes the program.
 */
#include "platform/render/Shader.h"

#include <vector>

namespace platform {
namespace {

GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length includes the closing NUL. At least one zeroed char is allocated, so
        // log.data() is still a valid, empty string when the driver has no log.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

Shader::~Shader() {
    if (_program) glDeleteProgram(_program);
}

bool Shader::Build(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, v);
    glAttachShader(_program, f);
    glLinkProgram(_program);
    // While attached, a shader is only marked for deletion; GL frees it once the program goes.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(_program, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(_program, len, nullptr, log.data());
        error = std::string("shader link: ") + log.data();
        glDeleteProgram(_program);
        _program = 0;
        return false;
    }
    return true;
}

}  // namespace platform
