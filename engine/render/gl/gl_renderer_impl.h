// TRendererImpl: the OpenGL back end behind the renderer facade. It owns the fixed-function GL
// state of the drawing context: frames, 2D mode, viewport and scissor (converting the engine's
// top-left origin to GL's bottom-left one), the three matrices, blend and write state, alpha test,
// culling, depth, texture binding with filtering and addressing, vertex array drawing of the four
// vertex formats and rectangle fills. Needs a current GL 2.1 compatibility context on the calling
// thread. Render targets go through each thread's frame buffer (render/gl/frame_buffer.h).
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/color.h"
#include "core/mat.h"
#include "core/rect.h"
#include "core/str.h"
#include "render/draw_spec.h"
#include "render/effect_modes.h"
#include "render/vertex_set.h"

namespace CV50 {

class TFrameBuffer;
class TTexture;
struct TLight;
struct TMaterial;

class TRendererImpl {
public:
    // The one back end, set by the constructor and cleared by the destructor (the asset
    // loader thread waits for it).
    static std::atomic<TRendererImpl*> msRendererImplInstance;

    // The calling thread's frame-buffer stack, made on first request; Destroy deletes it
    // (with the thread's context current) and clears the thread's slot.
    static TFrameBuffer* GetFrameBuffer();
    static void DestroyFrameBuffer();

    TRendererImpl();
    ~TRendererImpl();
    TRendererImpl(const TRendererImpl&) = delete;
    TRendererImpl& operator=(const TRendererImpl&) = delete;

    // Starts a frame on the screen (clears the depth buffer); true when it can be drawn.
    bool BeginDraw();
    // Whether the calling thread has a GL context current to draw with.
    static bool HasContext();
    // With flush the GL command stream is flushed.
    void EndDraw(bool flush);
    // Draws into the texture until EndRenderTarget: pushes it on the calling thread's frame
    // buffer, then a viewport and a clipping rectangle of its size through the facade. False
    // for an empty texture or one that cannot be drawn into (nothing is pushed then).
    bool BeginRenderTarget(const std::shared_ptr<TTexture>& texture);
    // Pops what BeginRenderTarget pushed; drawing returns to the previous target.
    void EndRenderTarget();
    // Lighting and face culling off; true.
    bool Begin2d();
    void End2d() {}

    // The viewport in target pixels, origin top left. GL gets it clamped to the target;
    // GetViewport reports it as given.
    void SetViewport(int left, int top, int right, int bottom);
    TRect GetViewport() const { return mViewport; }
    // The scissor rectangle; the scissor test is on only when it is inside the target on
    // some side.
    void SetClipRectangle(const TURect& rect);
    TURect GetClipRectangle() const { return mClipRect; }
    // The size of what is drawn into: the render target's allocated size, else the screen's
    // drawable size.
    void GetRenderTargetDims(unsigned& width, unsigned& height) const;

    void SetWorldMatrix(const TMat4& matrix);
    void SetViewMatrix(const TMat4& matrix);
    void SetProjectionMatrix(const TMat4& matrix);
    void GetWorldMatrix(TMat4* matrix) const { *matrix = mWorld; }
    void GetViewMatrix(TMat4* matrix) const { *matrix = mView; }
    void GetProjectionMatrix(TMat4* matrix) const { *matrix = mProjection; }
    // One unit to a pixel over the viewport (clipped to the target), y downwards.
    void SetOrthogonalProjection(float nearPlane, float farPlane);
    // Pushes a pixel projection of the whole target (or, with viewportSized, of the
    // viewport's size) on the GL projection stack; Pop restores it.
    void PushOrthographicProjection(bool viewportSized);
    void PopOrthographicProjection();

    // Clears the depth buffer of the whole target (the value is not used: it clears to 1).
    void ClearZBuffer(float value);

    void SetBlendMode(EBlendMode mode);
    EBlendMode GetBlendMode() const { return mBlendMode; }
    void SetColorWrite(bool on);
    void SetAlphaWrite(bool on);
    // 0 switches the test off; otherwise fragments pass with alpha >= reference / 255.
    void SetAlphaTest(uint8_t reference);
    void SetCullMode(ECullMode mode);
    void SetZBufferTest(bool on);
    void SetZBufferWrite(bool on);
    // Fixed-function lighting of the lit 3D vertices: material, flat (1) or smooth (any other
    // mode, toon 3 included) shading, the ambient light and light slots 0 to 3.
    void SetMaterial(const TMaterial& material);
    void SetShadeMode(int mode);
    void SetAmbientColor(const TColor& color);
    void SetLight(unsigned slot, const TLight& light);
    // The luminance ramp of toon shading; kept for the toon passes that follow.
    void SetToonEffectTexture(std::shared_ptr<TTexture> texture) { mToonTexture = std::move(texture); }
    const std::shared_ptr<TTexture>& GetToonEffectTexture() const { return mToonTexture; }
    // Both are recorded here and applied when a texture is bound for a draw.
    void SetFilteringMode(EFilteringMode mode) { mFilteringMode = mode; }
    void SetTextureMapMode(ETextureMapMode u, ETextureMapMode v, unsigned stage);

    // The texture the next draws sample (empty: untextured). The facade passes only
    // textures that own their pixels.
    void SetTexture(std::shared_ptr<TTexture> texture) { mTexture = std::move(texture); }
    std::shared_ptr<TTexture> GetTexture() const { return mTexture; }

    // Draws at once with the bound texture and the current state. An unknown type writes a
    // warning and draws nothing; so does an empty set, silently.
    void DrawVertices(EDrawType type, const TVertexSet& set);
    void DrawIndexedVertices(EDrawType type, const TVertexSet& set, const unsigned short* indices,
                             int count);

    // Fills with blending and alpha test off, so the colour replaces the pixels, alpha
    // included. With a target texture its pixels are filled; without one the current target
    // is filled with right and bottom inclusive. Replaces the projection.
    void FillRect(unsigned left, unsigned top, unsigned right, unsigned bottom, const TColor& color,
                  std::shared_ptr<TTexture> target);

    // No options: every name reads as the empty text.
    void SetOption(const str& name, const str& value);
    str GetOption(const str& name) const;

private:
    static constexpr unsigned kTextureStages = 8;

    void ActivateTexture();
    void DeactivateTexture();
    void ApplyViewport(const TRect& rect);
    // The rectangle in GL's bottom-left origin, intersected with the target.
    TRect FlipToGL(const TRect& rect) const;
    void LoadModelView();
    void DrawArrays(EDrawType type, const TVertexSet& set, const unsigned short* indices, int count);

    std::shared_ptr<TTexture> mTexture;
    std::shared_ptr<TTexture> mToonTexture;
    std::shared_ptr<TTexture> mRenderTarget;
    // BeginRenderTarget pushed a target that EndRenderTarget pops.
    bool mTargetPushed = false;
    TURect mClipRect;
    TRect mViewport;
    EBlendMode mBlendMode = kBlendNormal;
    EFilteringMode mFilteringMode = kFilterLinear;
    ETextureMapMode mMapU[kTextureStages] = {};
    ETextureMapMode mMapV[kTextureStages] = {};
    TMat4 mWorld, mView, mProjection;
    float mFar = 1, mNear = -1;
    // Vertex colours converted to GL's byte order; grows, never shrinks.
    std::vector<uint32_t> mColorBuffer;
};

} // namespace CV50
