// TFrameBuffer over EXT frame-buffer objects.
#include "render/gl/frame_buffer.h"

#include "core/debug.h"
#include "render/gl/gl_headers.h"
#include "render/gl/gl_texture_data.h"
#include "render/gl/gl_lock.h"

namespace CV50 {

// Redirects a thread's drawing into textures and back to the window. PushRenderTarget and
// PopRenderTarget keep the stack, and both leave the attaching to SetRenderTarget, which also
// updates the thread's drawing size. The stack holds plain pointers, so a texture must outlive its
// time on it.
TFrameBuffer::~TFrameBuffer()
{
    // Passes hold the renderer lock; a thread's frame buffer goes outside them.
    THoldMutex gl(qnGLLock());
    mTargets.clear();
    SetRenderTarget(nullptr);
    if (mFrameBuffer)
        glDeleteFramebuffersEXT(1, &mFrameBuffer);
}

bool TFrameBuffer::PushRenderTarget(TGLTextureData* target)
{
    // Refused here because null tells SetRenderTarget to return to the window.
    if (!target)
        return false;
    if (!mFrameBuffer)
        glGenFramebuffersEXT(1, &mFrameBuffer);
    if (!SetRenderTarget(target)) {
        // A texture found incomplete is already attached by then, so the top of the stack, or the
        // window if it is empty, is put back.
        SetRenderTarget(GetRenderTarget());
        return false;
    }
    mTargets.push_back(target);
    return true;
}

void TFrameBuffer::PopRenderTarget()
{
    if (mTargets.empty())
        return;
    // Fetched before the pop, since its mipmaps are built only after it is detached.
    TGLTextureData* done = mTargets.back();
    mTargets.pop_back();
    SetRenderTarget(GetRenderTarget());
    // Drawing wrote level 0 only; the smaller levels follow it.
    if (done->HasFlag(TTextureData::kFlagMipmap)) {
        glBindTexture(GL_TEXTURE_2D, done->GetGLTexture());
        glGenerateMipmap(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

bool TFrameBuffer::SetRenderTarget(TGLTextureData* target)
{
    TGLTextureTarget& drawing = qnGLTextureTarget();
    if (!target) {
        if (mAttached) {
            // Must come before binding 0, because it acts on the frame buffer bound at the time.
            glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, 0, 0);
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
            mAttached = false;
        }
        drawing = TGLTextureTarget();
        return true;
    }
    if (target->IsSlow()) {
        qnWriteDbg(str::getFormatted("ERROR: Attempt to set slow texture (%s) as render target.  Only HW textures "
                                     "can be render targets.  Ignoring request.",
                                     target->mName));
        return false;
    }
    if (!mFrameBuffer || !target->GetGLTexture()) {
        qnWriteDbg(str::getFormatted("ERROR: No frame buffer for the render target %s.", target->mName));
        return false;
    }
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, mFrameBuffer);
    // Set before the completeness check, so that a refused texture can still be detached.
    mAttached = true;
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, target->GetGLTexture(), 0);
    if (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT) {
        qnWriteDbg(str::getFormatted("ERROR: Framebuffer creation incomplete!  Attempted to connect texture id %d: %s",
                                     int(target->GetGLTexture()), target->mName));
        return false;
    }
    // Reached only on success; the sizes are the allocated ones.
    drawing.active = true;
    drawing.width = target->mInternalWidth;
    drawing.height = target->mInternalHeight;
    return true;
}

} // namespace CV50
