/*
 * Owns an offscreen framebuffer with colour and 24-bit depth renderbuffers. Create must succeed
 * before Bind directs drawing into it; Unbind returns to framebuffer 0.
 */
#include "platform/render/RenderTarget.h"

#include "platform/render/DriverAllocations.h"

namespace platform {

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    if (_color) glDeleteRenderbuffers(1, &_color);
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    // Zeroed ids make a repeated Release harmless, as when the destructor follows an explicit
    // call.
    _fbo = _color = _depth = 0;
}

bool RenderTarget::Create(int w, int h) {
    DriverAllocations driver;
    // Frees the previous buffers, so Create can be called again for a new size.
    Release();
    _w = w;
    _h = h;
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glGenRenderbuffers(1, &_color);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Framebuffer 0 is bound again on success and failure alike, so callers must Bind before
    // drawing here.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void RenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, _fbo); }
void RenderTarget::Unbind() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

}  // namespace platform
