#include "platform/render/SurfacelessGl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

#include "platform/render/DriverAllocations.h"
#include "platform/render/Gl.h"

namespace platform {

namespace {
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + n, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

std::string EglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}
}  // namespace

SurfacelessGl::~SurfacelessGl() { Close(); }

bool SurfacelessGl::Open(std::string& error) {
    DriverAllocations driver;
    Close();
    // The client extensions tell whether this EGL knows the platform at all; asking for an
    // unknown platform is an error on some implementations rather than a null display.
    if (!HasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless")) {
        error = "this EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return false;
    }
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = EglError("eglGetPlatformDisplay(surfaceless)");
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = EglError("eglInitialize(surfaceless)");
        return false;
    }
    _display = display;
    const char* ext = eglQueryString(display, EGL_EXTENSIONS);
    if (!HasExtension(ext, "EGL_KHR_surfaceless_context")) {
        error = "the surfaceless EGL display cannot make a context current without a surface";
        Close();
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = EglError("eglBindAPI(OpenGL ES)");
        Close();
        return false;
    }
    // A config is only needed where the display cannot make contexts without one.
    EGLConfig config = EGL_NO_CONFIG_KHR;
    if (!HasExtension(ext, "EGL_KHR_no_config_context") && !HasExtension(ext, "EGL_MESA_configless_context")) {
        const EGLint want[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(display, want, &config, 1, &count) || count < 1) {
            error = "the surfaceless EGL display offers no OpenGL ES 3 configuration";
            Close();
            return false;
        }
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        error = EglError("eglCreateContext(OpenGL ES 3.0)");
        Close();
        return false;
    }
    _context = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = EglError("eglMakeCurrent(no surface)");
        Close();
        return false;
    }
    const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* ren = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    _description = std::string(ver ? ver : "?") + " on " + (ren ? ren : "?") + ", surfaceless";
    return true;
}

void SurfacelessGl::Close() {
    DriverAllocations driver;
    if (_display) {
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (_context) eglDestroyContext(_display, _context);
        // The display is left initialised: there is one per process, a later Open takes it up
        // again, and the process's end frees it. Terminating it frees the driver's records of
        // blocks its drawing threads still hold, which a sanitized build then reports as leaks.
        eglReleaseThread();
    }
    _display = _context = nullptr;
}

}  // namespace platform
