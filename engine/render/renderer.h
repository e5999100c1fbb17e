// TRenderer: the one object through which the engine and the game draw - a facade over the OpenGL
// back end (TRendererImpl). It brackets frames and render-target passes under the renderer lock,
// switches into 2D mode, keeps the viewport and clipping stacks, forwards matrices and options,
// binds textures (resolved to the texture that owns the pixels), runs each draw once per effect of
// the current effect chain through the draw cache, fills rectangles and keeps per-frame
// statistics. Anything the batched vertices depend on flushes the draw cache first. TRendererData
// holds the renderer's state; TBegin2d brackets 2D mode. Main thread.
#pragma once
#include "core/color.h"
#include "core/mat.h"
#include "core/mutex.h"
#include "core/rect.h"
#include "core/str.h"
#include "render/draw_spec.h"
#include "render/vertex_set.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace CV50 {

class TDrawCache;
class TEffect;
class T2dEffect;
struct TLight;
class TRendererImpl;
class TTexture;

// The statistics overlay's text. Mark-up text is drawn by the text layer, which sits above
// the renderer: it hands the renderer a factory (SetOverlayTextFactory) when the engine's font
// table is made.
class TOverlayText {
public:
    virtual ~TOverlayText() = default;
    virtual void Draw(const str& markup) = 0;
};
using TOverlayTextFactory = std::unique_ptr<TOverlayText> (*)();

// The renderer-wide render state. Its cached values start in a state no real state has.
struct TRenderState {
    TRenderState() { ForceInvalid(); }
    void ForceInvalid() { mAmbientColor.a = -1.0f; }

    TColor mAmbientColor;
};

class TRendererData {
public:
    TRendererData();
    ~TRendererData();
    TRendererData(const TRendererData&) = delete;
    TRendererData& operator=(const TRendererData&) = delete;

    // The renderer's data while a renderer exists; surface textures take its lock.
    static TRendererData* mRendererData;

    // Loads the texture when needed and returns what to bind: empty for none or a slow
    // texture. Flushes the draw cache when the texture that owns the bound pixels changes.
    const std::shared_ptr<TTexture>& SetTexture(const std::shared_ptr<TTexture>& texture);

    // Statistics: rings over the last 60 frames.
    static constexpr unsigned kRing = 60;
    std::array<uint32_t, kRing> mFrameThrash{};
    uint32_t mRingIndex = 0;
    float mFramesPerSecond = 0;
    float mAverageThrash = 0;
    uint32_t mMaxThrash = 0;
    uint32_t mLastFrameTime = 0;
    std::array<uint32_t, kRing> mFrameTimes{};
    // Time of the last once-a-second statistics update.
    uint32_t mLastStatisticsTime = 0;
    // The once-a-second frame-rate line (while "fps" is on) and the overlay's text.
    str mStatisticsLine;
    // The settings the statistics read that were named for a value that is no number.
    std::set<str> mNamedSettings;
    str mOverlayText;
    bool mOverlayVisible = false;
    std::unique_ptr<TOverlayText> mOverlayTextGraphic; // made on first use

    std::shared_ptr<TTexture> mRequestedTexture;
    // What a slow texture or no texture resolves to.
    const std::shared_ptr<TTexture> mNoTexture;
    std::shared_ptr<TTexture> mBoundTexture;
    std::shared_ptr<TTexture> mCaptureTexture;
    std::vector<TURect> mClipStack;
    std::vector<TRect> mViewportStack;
    int mScreenWidth = 0, mScreenHeight = 0;
    bool m2d = false;
    // Between Begin3d and End3d.
    bool m3d = false;
    bool mDraw = false;
    bool mRenderTarget = false;
    bool mFrameRate = true;
    // "gfxnull": no window will ever draw, so pictures are measured but never made textures.
    bool mNullGraphics = false;
    // Alpha hit tests round a high threshold down to 16-bit colour's steps ("16bitmode").
    bool mSixteenBitMode = false;
    bool mViewIdentity = false;
    bool mWorldIdentity = false;
    bool mProjection = false;
    bool mBackEnd2d = false;
    TRenderState mRenderState;
    std::unique_ptr<TDrawCache> mDrawCache;
    // Recursive: held from BeginDraw to EndDraw, for each render-target pass and by pixel access.
    TMutex mLock;
    std::shared_ptr<TEffect> mCurrentEffect;
    std::shared_ptr<T2dEffect> mDefault2dEffect;
    // The renderer's lights, after those of a 3D effect.
    std::vector<TLight> mLights;
};

class TRenderer {
public:
    using EDrawType = CV50::EDrawType;

    // Creates the renderer (and its GL back end, on the current context) on first use.
    static TRenderer* GetInstance();
    // The renderer when it exists, without creating it.
    static TRenderer* PeekInstance() { return mInstance; }
    static void ShutDown();

    // Frames and passes.
    bool BeginDraw();
    void EndDraw(bool present);
    bool BeginRenderTarget(const std::shared_ptr<TTexture>& target);
    void EndRenderTarget();
    bool RenderTargetIsScreen() const;
    bool InDraw() const;
    // Whether a render-target pass (an alpha pick) can begin now: pictures are made, the
    // calling thread holds a context and no frame or pass is under way.
    bool CanBeginPass() const;
    bool In2d() const;
    bool Begin2d();
    void End2d();
    // 3D mode, for drawing meshes and models: the caller's matrices and effects apply as set
    // (nothing is reset on entry). Only outside 2D mode, inside a frame or render-target pass;
    // false with a line otherwise. After End3d, the next Begin2d sets the back end's 2D state
    // and matrices again.
    bool In3d() const;
    bool Begin3d();
    void End3d();

    // State.
    void SetEffect(const std::shared_ptr<TEffect>& effect);
    const std::shared_ptr<T2dEffect>& GetDefault2dEffect() const;
    void SetWorldMatrix(const TMat4& matrix);
    void SetViewMatrix(const TMat4& matrix);
    void SetProjectionMatrix(const TMat4& matrix);
    void SetOrthogonalProjection(float nearPlane, float farPlane);
    void GetWorldMatrix(TMat4* matrix) const;
    void GetViewMatrix(TMat4* matrix) const;
    void GetProjectionMatrix(TMat4* matrix) const;
    TRect GetViewport() const;
    void ClearZBuffer(float value);
    TColor GetAmbientColor() const;
    void SetViewport(const TRect& rect);
    void PushViewport(const TRect& rect);
    void PopViewport();
    void PushClippingRectangle(const TURect& rect);
    void PopClippingRectangle();
    TURect GetClippingRectangle() const;
    // "fps", "initcache", "width", "height", "gfxnull" and "16bitmode" are the renderer's, their
    // values read whole (one that is no number is one "ERROR: " line and leaves the option as it
    // was); every option also goes to the back end.
    void SetOption(const str& name, const str& value);
    str GetOption(const str& name) const;
    bool HasNullGraphics() const { return mData->mNullGraphics; }
    bool HasSixteenBitMode() const { return mData->mSixteenBitMode; }
    // Flips the statistics overlay; returns the value it had before.
    bool ToggleHUD();
    static void SetOverlayTextFactory(TOverlayTextFactory factory);
    // A screen-sized surface texture receives a copy of the next finished frame.
    void SetCaptureTexture(const std::shared_ptr<TTexture>& texture);
    std::shared_ptr<TTexture> GetCaptureTexture() const;

    // Drawing.
    void DrawVertices(EDrawType type, const TVertexSet& set);
    void DrawIndexedVertices(EDrawType type, const TVertexSet& set, const unsigned short* indices, unsigned count);
    void FillRect(const TURect& rect, const TColor& color, const std::shared_ptr<TTexture>& target);

    // Statistics of the last frames.
    float GetFramesPerSecond() const;
    uint32_t GetLastFrameTime() const;
    float GetAverageThrash() const;
    uint32_t GetMaxThrash() const;
    // Back-end draw calls and triangles of the frame in progress, or of the last one.
    unsigned GetDrawCallCount() const;
    unsigned GetTriangleCount() const;
    str GetStatisticsLine() const;
    str GetOverlayText() const;

    TRendererData* GetData() const { return mData.get(); }
    TRendererImpl* GetImpl() const { return mImpl.get(); }

private:
    TRenderer();
    ~TRenderer();
    TRenderer(const TRenderer&) = delete;
    TRenderer& operator=(const TRenderer&) = delete;

    void Draw(EDrawType type, const TVertexSet& set, const unsigned short* indices, unsigned count, bool indexed);
    void UpdateStatistics();
    void DrawOverlay();
    // Fills through the back end; it replaces the projection.
    void FillWithBackEnd(const TRect& rect, const TColor& color, const std::shared_ptr<TTexture>& target);

    static TRenderer* mInstance;
    static TOverlayTextFactory mOverlayTextFactory;

    std::unique_ptr<TRendererData> mData;
    std::unique_ptr<TRendererImpl> mImpl;
};

// Begin2d for the life of the scope (or until Done).
class TBegin2d {
public:
    TBegin2d();
    ~TBegin2d() { Done(); }
    TBegin2d(const TBegin2d&) = delete;
    TBegin2d& operator=(const TBegin2d&) = delete;

    bool Began() const { return mBegan; }
    void Done();

private:
    bool mBegan;
};

} // namespace CV50
