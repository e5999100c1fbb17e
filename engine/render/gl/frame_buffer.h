// TFrameBuffer: drawing into textures through one OpenGL frame-buffer object per thread (GL 2.1
// with the EXT frame-buffer objects). Targets form a stack, so a texture fill or copy that
// draws into a texture can nest inside a render-target pass; popping the last target returns
// drawing to the window. While a texture is attached, the thread's drawing size and row order
// (render/gl/gl_headers.h) follow the texture. Owned by the renderer back end, one per thread;
// needs the thread's GL context current, and the GL lock held (the renderer's passes hold it)
// but for the destructor, which takes it.
#pragma once
#include <vector>

namespace CV50 {

class TGLTextureData;

class TFrameBuffer {
public:
    TFrameBuffer() = default;
    // Deletes the frame-buffer object and returns the thread's drawing to the window.
    ~TFrameBuffer();
    TFrameBuffer(const TFrameBuffer&) = delete;
    TFrameBuffer& operator=(const TFrameBuffer&) = delete;

    // Attaches the texture and pushes it. A texture that cannot be drawn into (a slow one,
    // one without GL storage, or one the frame buffer cannot use) writes an "ERROR: " line,
    // leaves the previous target attached and returns false.
    bool PushRenderTarget(TGLTextureData* target);
    // Pops the top target and attaches the one below, or the window when none is left.
    void PopRenderTarget();
    // The attached texture; null while drawing into the window.
    TGLTextureData* GetRenderTarget() const { return mTargets.empty() ? nullptr : mTargets.back(); }

private:
    // Attaches the texture, or detaches with null; false when the texture cannot be attached.
    bool SetRenderTarget(TGLTextureData* target);

    std::vector<TGLTextureData*> mTargets;
    unsigned mFrameBuffer = 0;
    bool mAttached = false;
};

} // namespace CV50
