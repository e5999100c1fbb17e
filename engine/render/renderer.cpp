// TRenderer: frames and passes under the renderer lock, the 2D bracket, the viewport and
// clipping stacks, texture resolution, the draw path through the effect chain and the draw
// cache, fills, capture and the per-frame statistics.
#include "render/renderer.h"

#include "core/debug.h"
#include "core/monotonic_time.h"
#include "core/platform.h"
#include "fs/ranged_number.h"
#include "render/animated_texture.h"
#include "render/draw_cache.h"
#include "render/effect.h"
#include "render/effect_3d.h"
#include "render/gl/frame_capture.h"
#include "render/gl/gl_renderer_impl.h"
#include "render/proxy_texture.h"
#include "render/sprite.h"
#include "render/surface_texture.h"
#include "render/texture_tracker.h"

#include <algorithm>
#include <optional>

namespace CV50 {

namespace {

// The screen's size in pixels, and the virtual video memory's in bytes.
constexpr rangedNumber::sRange kScreenPixels{0, 65536};
// The upper bound is the largest 32-bit signed value, because the setting ends up in an int in
// UpdateStatistics.
constexpr rangedNumber::sRange kMemoryBytes{0, 2147483647};

// An option's value read whole ("12abc" is no number): the number, or nothing and one line.
std::optional<int> OptionValue(const str& name, const str& value, const rangedNumber::sRange& range)
{
    // The option's name goes into the place text, so a refused value can be traced to its option.
    // Callers test the optional itself and not the number, so a valid 0 still counts as a value.
    const std::optional<double> number = rangedNumber::Number(
        value.get_utf8(), rangedNumber::TPlace(str("renderer option ") + name), range, rangedNumber::eOutOfRange::kRefuse);
    return number ? std::optional<int>(rangedNumber::ToInt(*number)) : std::nullopt;
}

} // namespace

// Set and cleared by the TRendererData constructor and destructor, so it follows the life of the
// data object and not that of mInstance.
TRendererData* TRendererData::mRendererData = nullptr;
TRenderer* TRenderer::mInstance = nullptr;
TOverlayTextFactory TRenderer::mOverlayTextFactory = nullptr;

TRendererData::TRendererData()
{
    // Published at once: TRenderer's constructor makes the data first, so the pointer is already
    // set while the back end, the draw cache and the default effect are being made.
    mRendererData = this;
}

TRendererData::~TRendererData()
{
    // The cache was given a raw pointer to this object, so it goes while the other members and
    // mRendererData are still in place.
    mDrawCache.reset();
    mRendererData = nullptr;
}

// Works in three steps: load the texture if needed, resolve it to the one that owns the pixels,
// then flush and rebind if that changed. The returned reference is to mBoundTexture itself, so a
// later call can change what it refers to.
const std::shared_ptr<TTexture>& TRendererData::SetTexture(const std::shared_ptr<TTexture>& texture)
{
    bool bindNothing = !texture;
    if (texture) {
        // Loading comes before the IsSlow question and before any comparison, so both see the
        // texture in its loaded state. Surface textures have a loading call of their own.
        if (texture->GetLoadState() == TAsset::kNotLoaded) {
            if (auto surface = TSurfaceTexture::FromTexture(texture))
                surface->LoadNow();
            else
                texture->InternalLoadNow();
        }
        bindNothing = texture->IsSlow();
    }
    std::shared_ptr<TTexture> resolved = bindNothing ? mNoTexture : texture;
    // The shortcut for drawing the same picture again: no flush and no rebinding.
    // mRequestedTexture holds a strong reference, so an equal pointer really is the same object
    // and not a new one at a reused address.
    if (resolved == mRequestedTexture)
        return mBoundTexture;
    // An animated texture draws its current frame, a proxy into the atlas of its frames (none
    // when the frame is missing or has no atlas). The frame is the requested texture, so the
    // same animation asked again is resolved again and follows its frame.
    if (resolved && !resolved->IsKindOf(TProxyTexture::ClassId()) && resolved->IsKindOf(TAnimatedTexture::ClassId())) {
        // The result is again a proxy or nothing. A proxy falls into the next branch and is taken
        // on to its atlas; nothing goes to the other branch and unbinds.
        std::shared_ptr<TTexture> frame = static_cast<TAnimatedTexture*>(resolved.get())->GetCurrentFrameTexture();
        resolved = frame && frame->IsKindOf(TProxyTexture::ClassId()) ? std::move(frame) : mNoTexture;
    }
    // A proxy binds the texture that owns its pixels: pictures of one atlas share it and keep
    // the batch; any other texture starts a new one.
    if (resolved && resolved->IsKindOf(TProxyTexture::ClassId())) {
        std::shared_ptr<TTexture> backing = static_cast<TProxyTexture*>(resolved.get())->GetBackingTexture();
        // With pictures A and B in one atlas, drawing A and then B finds the same backing texture
        // here: no flush, and both stay in one batch. Just mRequestedTexture moves from A to B.
        if (backing != mBoundTexture) {
            // The flush comes before the new texture is stored and before Draw hands it to the
            // back end, so the waiting vertices are drawn with the texture they were batched for.
            mDrawCache->Flush();
            mBoundTexture = std::move(backing);
        }
    } else {
        mDrawCache->Flush();
        mBoundTexture = resolved;
    }
    // Stored after resolving: for a proxy this is the proxy and not its backing texture, which is
    // what the shortcut above compares with.
    mRequestedTexture = std::move(resolved);
    return mBoundTexture;
}

TRenderer* TRenderer::GetInstance()
{
    if (!mInstance)
        mInstance = new TRenderer();
    return mInstance;
}

void TRenderer::ShutDown()
{
    // Deleting a null pointer does nothing, so a second call is harmless. With mInstance cleared,
    // a later GetInstance makes a new renderer.
    delete mInstance;
    mInstance = nullptr;
}

TRenderer::TRenderer()
{
    // The order matters: the draw cache takes raw pointers to both the data and the back end, so
    // both must exist before it.
    mData = std::make_unique<TRendererData>();
    mImpl = std::make_unique<TRendererImpl>();
    mData->mDrawCache = std::make_unique<TDrawCache>(mData.get(), mImpl.get());
    mData->mDefault2dEffect = T2dEffect::Create();
}

TRenderer::~TRenderer()
{
    // The tracker lets go first, while the back end and the renderer's data still exist.
    TTextureTracker::GetInstance()->Release();
    mImpl.reset();
    mData.reset();
}

// ---- frames and passes ----

bool TRenderer::BeginDraw()
{
    TTextureTracker::GetInstance()->StartFrame();
    // The counts restart here and not in EndDraw, so the figures of a finished frame stay readable
    // until the next one begins.
    mData->mDrawCache->ResetCounts();
    mData->mLock.Lock(-1);
    mData->mDraw = mImpl->BeginDraw();
    // A frame that did not begin gives the lock back here. EndDraw then finds mDraw false and does
    // not unlock a second time.
    if (!mData->mDraw)
        mData->mLock.Unlock();
    return mData->mDraw;
}

void TRenderer::EndDraw(bool present)
{
    // The lock is given up only by a frame that took it.
    const bool open = mData->mDraw && !mData->mRenderTarget;
    // The batched vertices belong to this frame, so they go out before the overlay is drawn over
    // them and before the back end finishes the frame.
    mData->mDrawCache->Flush();
    UpdateStatistics();
    if (mData->mOverlayVisible)
        DrawOverlay();
    mImpl->EndDraw(present);
    // Cleared after DrawOverlay, whose Begin2d is refused unless a frame or pass is open.
    mData->mDraw = false;
    if (open)
        mData->mLock.Unlock();
    // One frame per request, copied once the frame is complete (under the lock of its own).
    if (std::shared_ptr<TTexture> capture = std::move(mData->mCaptureTexture)) {
        // The request was moved out of mCaptureTexture above, which leaves the member empty, so
        // the next frame copies nothing unless a capture is asked for again.
        unsigned width = 0, height = 0;
        mImpl->GetRenderTargetDims(width, height);
        CopyFrameToTexture(capture, width, height);
    }
}

bool TRenderer::BeginRenderTarget(const std::shared_ptr<TTexture>& target)
{
    mData->mDrawCache->Flush();
    // Passes do not nest and cannot be opened inside a frame. The refusal comes before the lock is
    // taken, so there is nothing to undo.
    if (mData->mDraw || mData->mRenderTarget)
        return false;
    mData->mLock.Lock(-1);
    // Set before the back end begins, so RenderTargetIsScreen already answers false during that
    // call. The result then decides whether the flag stays.
    mData->mRenderTarget = true;
    const bool began = mImpl->BeginRenderTarget(target);
    // A pass sets mDraw as well, so mDraw alone does not tell a frame from a pass; EndDraw checks
    // both flags before it unlocks.
    mData->mDraw = mData->mRenderTarget = began;
    if (!began)
        mData->mLock.Unlock();
    ClearZBuffer(0.0f);
    return mData->mRenderTarget;
}

void TRenderer::EndRenderTarget()
{
    // Remembered before the flags are cleared: a call without an open pass must not release a lock
    // that was not taken.
    const bool open = mData->mRenderTarget;
    // Must come before the back end leaves the target, or the waiting vertices would land in
    // whatever is drawn to next.
    mData->mDrawCache->Flush();
    mImpl->EndRenderTarget();
    mData->mRenderTarget = false;
    mData->mDraw = false;
    if (open)
        mData->mLock.Unlock();
}

bool TRenderer::RenderTargetIsScreen() const
{
    return !mData->mRenderTarget;
}

bool TRenderer::InDraw() const
{
    return mData->mDraw || mData->mRenderTarget;
}

bool TRenderer::CanBeginPass() const
{
    return !mData->mNullGraphics && !InDraw() && TRendererImpl::HasContext();
}

bool TRenderer::In2d() const
{
    return mData->m2d;
}

bool TRenderer::Begin2d()
{
    if (mData->m2d) {
        qnWriteDbg(str("Begin2d called when already in Begin2d state"));
        return false;
    }
    if (!mData->mDraw && !mData->mRenderTarget) {
        qnWriteDbg(str("ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!"));
        return false;
    }
    // Has to come before m2d is set, since SetEffect ignores calls in 2D mode. The effect stays
    // current after End2d.
    SetEffect(mData->mDefault2dEffect);
    T2dEffect& effect = *mData->mDefault2dEffect;
    // The default effect is shared and handed out by GetDefault2dEffect, so its settings may have
    // been changed since the last block; each block starts from the same values.
    effect.SetColorWrite(true);
    effect.SetAlphaWrite(true);
    effect.SetTextureMapMode(kTexMapClamp, kTexMapClamp);
    effect.SetBlendMode(kBlendNormal);
    effect.SetFilteringMode(kFilterLinear);
    effect.SetZBufferTest(false);
    effect.SetZBufferWrite(false);
    effect.SetCullMode(kCullNone);
    // The flag is raised after the call because SetViewMatrix lowers it. In the other order it
    // would stay false, and each Begin2d would flush and set the matrix again. The world matrix
    // and the projection below work the same way.
    if (!mData->mViewIdentity) {
        SetViewMatrix(TMat4());
        mData->mViewIdentity = true;
    }
    if (!mData->mWorldIdentity) {
        SetWorldMatrix(TMat4());
        mData->mWorldIdentity = true;
    }
    // The back end's 2D state is set once for the renderer's life.
    if (!mData->mBackEnd2d)
        mData->mBackEnd2d = mImpl->Begin2d();
    // If the back end refuses, both flags stay false: the caller gets false and the next Begin2d
    // tries again.
    mData->m2d = mData->mBackEnd2d;
    // mProjection means that the projection in force is the one set here. A changed viewport, a
    // fill or any other projection call lowers it, and the next Begin2d sets it anew.
    if (!mData->mProjection) {
        SetOrthogonalProjection(0, 1);
        mData->mProjection = true;
    }
    return mData->m2d;
}

void TRenderer::End2d()
{
    if (!mData->m2d) {
        qnWriteDbg(str("End2d called when not in Begin2d state"));
        return;
    }
    if (!mData->mDraw && !mData->mRenderTarget)
        qnWriteDbg(str("ERROR: Calling End2d after EndDraw or EndRenderTarget!"));
    mImpl->End2d();
    // A matrix the block changed goes back to identity. SetViewMatrix leaves its flag false even
    // so, so the next Begin2d sets the matrix once more.
    if (!mData->mViewIdentity)
        SetViewMatrix(TMat4());
    if (!mData->mWorldIdentity)
        SetWorldMatrix(TMat4());
    mData->m2d = false;
}

bool TRenderer::In3d() const
{
    return mData->m3d;
}

bool TRenderer::Begin3d()
{
    if (mData->m3d) {
        qnWriteDbg(str("Begin3d called when already in Begin3d state"));
        return false;
    }
    if (mData->m2d) {
        qnWriteDbg(str("ERROR: Calling Begin3d inside a Begin2d block!"));
        return false;
    }
    if (!mData->mDraw && !mData->mRenderTarget) {
        qnWriteDbg(str("ERROR: Calling Begin3d outside of a BeginDraw or BeginRenderTarget block!"));
        return false;
    }
    // Vertices batched before this point were meant for the earlier state and must go out before
    // 3D effects change it.
    mData->mDrawCache->Flush();
    // 3D effects switch lighting and culling: the back end's 2D state is set again next time.
    mData->mBackEnd2d = false;
    mData->m3d = true;
    return true;
}

void TRenderer::End3d()
{
    if (!mData->m3d) {
        qnWriteDbg(str("End3d called when not in Begin3d state"));
        return;
    }
    // mBackEnd2d is still false from Begin3d, and matrices set in the block have lowered their
    // flags, so the next Begin2d restores what it needs.
    mData->mDrawCache->Flush();
    mData->m3d = false;
}

// ---- state ----

// The state calls that reach GL hold the renderer lock for the call: they are made outside
// frames and passes too.

void TRenderer::SetEffect(const std::shared_ptr<TEffect>& effect)
{
    // In a 2D block the default effect stays in force, and a request for another is dropped
    // without a message.
    if (mData->m2d)
        return;
    // The flush runs while the old effect is still current, since the batched vertices were made
    // for it. Setting the same effect again keeps the batch.
    if (effect != mData->mCurrentEffect)
        mData->mDrawCache->Flush();
    mData->mCurrentEffect = effect;
}

const std::shared_ptr<T2dEffect>& TRenderer::GetDefault2dEffect() const
{
    return mData->mDefault2dEffect;
}

void TRenderer::SetWorldMatrix(const TMat4& matrix)
{
    // Inside a frame or pass this thread already holds the lock; it is recursive, so taking it
    // again does not block.
    THoldMutex gl(&mData->mLock);
    mData->mDrawCache->Flush();
    // Lowered for any matrix, even an identity one, because the matrix is not inspected. The cost
    // is one extra set in the next Begin2d.
    mData->mWorldIdentity = false;
    mImpl->SetWorldMatrix(matrix);
}

void TRenderer::SetViewMatrix(const TMat4& matrix)
{
    THoldMutex gl(&mData->mLock);
    mData->mDrawCache->Flush();
    mData->mViewIdentity = false;
    mImpl->SetViewMatrix(matrix);
}

void TRenderer::SetProjectionMatrix(const TMat4& matrix)
{
    THoldMutex gl(&mData->mLock);
    mData->mDrawCache->Flush();
    mData->mProjection = false;
    mImpl->SetProjectionMatrix(matrix);
}

void TRenderer::SetOrthogonalProjection(float nearPlane, float farPlane)
{
    THoldMutex gl(&mData->mLock);
    mData->mDrawCache->Flush();
    // Lowered even for the planes 0 and 1; Begin2d raises the flag itself after its own call.
    mData->mProjection = false;
    mImpl->SetOrthogonalProjection(nearPlane, farPlane);
}

void TRenderer::GetWorldMatrix(TMat4* matrix) const
{
    mImpl->GetWorldMatrix(matrix);
}

void TRenderer::GetViewMatrix(TMat4* matrix) const
{
    mImpl->GetViewMatrix(matrix);
}

void TRenderer::GetProjectionMatrix(TMat4* matrix) const
{
    mImpl->GetProjectionMatrix(matrix);
}

TRect TRenderer::GetViewport() const
{
    return mImpl->GetViewport();
}

void TRenderer::ClearZBuffer(float value)
{
    THoldMutex gl(&mData->mLock);
    mData->mDrawCache->Flush();
    mImpl->ClearZBuffer(value);
}

TColor TRenderer::GetAmbientColor() const
{
    // Alpha is -1 until a colour has been stored, which marks the value as not yet set.
    return mData->mRenderState.mAmbientColor;
}

void TRenderer::SetViewport(const TRect& rect)
{
    THoldMutex gl(&mData->mLock);
    std::vector<TRect>& stack = mData->mViewportStack;
    // The top of the stack is the current viewport: this call replaces it and does not add an
    // entry, except for the very first one. An unchanged rectangle keeps the batch and the
    // projection but is still sent to the back end.
    if (stack.empty()) {
        stack.push_back(rect);
        mData->mProjection = false;
        mData->mDrawCache->Flush();
    } else if (!(stack.back() == rect)) {
        mData->mProjection = false;
        mData->mDrawCache->Flush();
        stack.back() = rect;
    }
    mImpl->SetViewport(rect.left, rect.top, rect.right, rect.bottom);
}

void TRenderer::PushViewport(const TRect& rect)
{
    // The pushed entry is a placeholder that SetViewport overwrites: from [A], pushing B gives [A,
    // A] and then [A, B]. Since it is the back end's own viewport, SetViewport compares the new
    // rectangle with what is really in force and flushes on a true change.
    mData->mViewportStack.push_back(mImpl->GetViewport());
    SetViewport(rect);
}

void TRenderer::PopViewport()
{
    std::vector<TRect>& stack = mData->mViewportStack;
    if (stack.size() < 2)
        return;
    // Goes back through SetViewport to get its flush and projection handling: [A, B] becomes [A,
    // A], and the pop leaves [A]. The argument refers into the stack itself, which is sound
    // because SetViewport adds no entry to a stack that has one.
    SetViewport(stack[stack.size() - 2]);
    stack.pop_back();
}

void TRenderer::PushClippingRectangle(const TURect& rect)
{
    THoldMutex gl(&mData->mLock);
    mData->mDrawCache->Flush();
    mData->mClipStack.push_back(rect);
    // The rectangle replaces the one before it and is not intersected with it, so a nested one can
    // reach outside its parent.
    mImpl->SetClipRectangle(rect);
}

void TRenderer::PopClippingRectangle()
{
    THoldMutex gl(&mData->mLock);
    std::vector<TURect>& stack = mData->mClipStack;
    // The bottom rectangle stays, so there is one left to hand back to the back end.
    if (stack.size() < 2)
        return;
    // The waiting vertices were drawn under the rectangle about to go, so they are flushed before
    // it changes.
    mData->mDrawCache->Flush();
    stack.pop_back();
    mImpl->SetClipRectangle(stack.back());
}

TURect TRenderer::GetClippingRectangle() const
{
    return mData->mClipStack.empty() ? TURect() : mData->mClipStack.back();
}

void TRenderer::SetOption(const str& name, const str& value)
{
    // A value that is no number leaves the option as it was.
    std::optional<int> number;
    // The name is tested first, so a value is parsed, and complained about, just for the
    // renderer's own options. A refused value makes the whole condition false; no later name
    // matches either, and the option keeps its value. For the switches any number but 0 means on.
    if (name == str("fps") && (number = OptionValue(name, value, rangedNumber::kAnyNumber)))
        mData->mFrameRate = *number != 0;
    else if (name == str("initcache"))
        mData->mDrawCache->CheckBuffer();
    else if (name == str("width") && (number = OptionValue(name, value, kScreenPixels)))
        mData->mScreenWidth = *number;
    else if (name == str("height") && (number = OptionValue(name, value, kScreenPixels)))
        mData->mScreenHeight = *number;
    else if (name == str("gfxnull") && (number = OptionValue(name, value, rangedNumber::kAnyNumber)))
        mData->mNullGraphics = *number != 0;
    else if (name == str("16bitmode") && (number = OptionValue(name, value, rangedNumber::kAnyNumber)))
        mData->mSixteenBitMode = *number != 0;
    // Reached for each option, including those handled above and those whose value was refused;
    // the back end gets the original text.
    mImpl->SetOption(name, value);
}

str TRenderer::GetOption(const str& name) const
{
    // The one option answered from the renderer's own state; for the others the back end is asked,
    // as SetOption passes them all on.
    if (name == str("gfxnull"))
        return str(mData->mNullGraphics ? "1" : "0");
    return mImpl->GetOption(name);
}

bool TRenderer::ToggleHUD()
{
    const bool was = mData->mOverlayVisible;
    mData->mOverlayVisible = !was;
    return was;
}

void TRenderer::SetCaptureTexture(const std::shared_ptr<TTexture>& texture)
{
    // An empty texture cancels a waiting request. One of the wrong kind or size is ignored below,
    // and a request made earlier stays in place.
    if (!texture) {
        mData->mCaptureTexture.reset();
        return;
    }
    // The root window covers the screen, so the screen size stands for it.
    if (!TSurfaceTexture::FromTexture(texture) || int(texture->GetWidth()) != mData->mScreenWidth ||
        int(texture->GetHeight()) != mData->mScreenHeight)
        return;
    mData->mCaptureTexture = texture;
}

std::shared_ptr<TTexture> TRenderer::GetCaptureTexture() const
{
    return mData->mCaptureTexture;
}

// ---- drawing ----

void TRenderer::DrawVertices(EDrawType type, const TVertexSet& set)
{
    Draw(type, set, nullptr, 0, false);
}

void TRenderer::DrawIndexedVertices(EDrawType type, const TVertexSet& set, const unsigned short* indices,
                                    unsigned count)
{
    Draw(type, set, indices, count, true);
}

void TRenderer::Draw(EDrawType type, const TVertexSet& set, const unsigned short* indices, unsigned count,
                     bool indexed)
{
    // A draw outside both modes is dropped with a message; without a current effect it is dropped
    // silently.
    if (!mData->m2d && !mData->m3d) {
        qnWriteDbg(str(indexed ? "DrawIndexedVertices called when not in Begin2d or Begin3d state"
                               : "DrawVertices called when not in Begin2d or Begin3d state"));
        return;
    }
    TEffect* effect = mData->mCurrentEffect.get();
    if (!effect)
        return;
    // Changed effect settings apply from this draw on, so what was batched under the old ones goes
    // out first.
    if (effect->CheckDirty())
        mData->mDrawCache->Flush();
    // Draws the whole set once per effect of the chain, each with its own texture and settings.
    for (; effect; effect = effect->GetNext().get()) {
        // The back end's texture follows the requested one; it is handed over on a change.
        const TTexture* before = mData->mBoundTexture.get();
        const std::shared_ptr<TTexture>& texture = mData->SetTexture(effect->GetTexture());
        if (texture.get() != before)
            mImpl->SetTexture(texture);
        // When Commit returns true the set goes through the draw cache; otherwise the effect draws
        // it itself. For a draw without indices it then receives a null pointer and a count of 0.
        if (effect->Commit(mImpl.get(), mData.get())) {
            if (indexed)
                mData->mDrawCache->DrawIndexedVertices(type, set, indices, count);
            else
                mData->mDrawCache->DrawVertices(type, set);
        } else {
            effect->Draw(mData.get(), type, set, indices, count);
        }
        // Separates the passes of a chain so that they reach the back end in order. After the last
        // effect there is no flush, so a chain of one lets later draws join the batch.
        if (effect->GetNext())
            mData->mDrawCache->Flush();
    }
}

void TRenderer::FillRect(const TURect& rect, const TColor& color, const std::shared_ptr<TTexture>& target)
{
    mData->mDrawCache->Flush();
    // A render target is filled through a pass of its own: the inner call has no target and fills
    // what is then current. BeginRenderTarget refuses inside a frame or another pass, so such a
    // fill then ends in the message and leaves the texture as it was.
    if (target && target->IsRenderTarget()) {
        const TRect whole(0, 0, int32_t(target->GetWidth()), int32_t(target->GetHeight()));
        PushViewport(whole);
        PushClippingRectangle(TURect(0, 0, target->GetWidth(), target->GetHeight()));
        if (BeginRenderTarget(target)) {
            FillRect(rect, color, nullptr);
            EndRenderTarget();
        } else {
            qnWriteDbg(str("Attempt to draw to a render target texture with FillRect, and BeginRenderTarget() failed"));
        }
        // Reached whether or not the pass began, so both pushes are matched.
        PopClippingRectangle();
        PopViewport();
        return;
    }
    // Unsigned edges past 2^31 would wrap to negative and are treated as far out.
    const auto edge = [](uint32_t value) { return int32_t(std::min<uint32_t>(value, INT32_MAX)); };
    TRect area(edge(rect.left), edge(rect.top), edge(rect.right), edge(rect.bottom));
    // The limits of the fill: the screen's size without a target, otherwise the texture's own.
    int width = mData->mScreenWidth, height = mData->mScreenHeight;
    if (target) {
        width = int(target->GetWidth());
        height = int(target->GetHeight());
    } else {
        const TRect viewport = mImpl->GetViewport();
        // Without a target the rectangle is relative to the viewport. For (10, 10, 50, 50) in a
        // viewport (100, 100, 130, 200) it moves to (110, 110, 150, 150), and the overlap is (110,
        // 110, 130, 150).
        const TRect moved(area.left + viewport.left, area.top + viewport.top, area.right + viewport.left,
                          area.bottom + viewport.top);
        area.Intersect(moved, viewport);
    }
    if (area.left > width || area.top > height || area.right < 0 || area.bottom < 0)
        return;
    // Negative edges must be gone by now: FillWithBackEnd casts them to unsigned, where -1 would
    // become a huge coordinate.
    area = TRect(std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, width),
                 std::min(area.bottom, height));
    // An empty overlap with the viewport fills nothing.
    if (area.right < area.left || area.bottom < area.top)
        return;
    FillWithBackEnd(area, color, target);
}

void TRenderer::FillWithBackEnd(const TRect& rect, const TColor& color, const std::shared_ptr<TTexture>& target)
{
    THoldMutex gl(&mData->mLock);
    mImpl->FillRect(unsigned(rect.left), unsigned(rect.top), unsigned(rect.right), unsigned(rect.bottom), color,
                    target);
    // The back end's fill replaces the projection, so the next Begin2d has to set its own again.
    mData->mProjection = false;
}

// ---- statistics ----

void TRenderer::UpdateStatistics()
{
    TRendererData& d = *mData;
    const uint32_t now = qnMsSinceStart();
    // The slot before the current one, wrapped round the ring: index 5 gives 64 % 60 = 4, index 0
    // gives 59. Adding kRing first keeps the unsigned index from going below zero. The first frame
    // reads a zero slot, so its time counts from the start.
    d.mLastFrameTime = now - d.mFrameTimes[(d.mRingIndex + TRendererData::kRing - 1) % TRendererData::kRing];
    d.mFrameTimes[d.mRingIndex] = now;
    d.mFrameThrash[d.mRingIndex] = uint32_t(TTextureTracker::GetInstance()->GetFrameThrash());
    d.mRingIndex = (d.mRingIndex + 1) % TRendererData::kRing;
    // The rest runs once per 60 frames, when the ring has just been filled; slot 0 then holds its
    // oldest time.
    if (d.mRingIndex != 0)
        return;
    const uint32_t elapsed = now - d.mFrameTimes[0];
    // 60000 is 60 frames times 1000 ms, so 2000 ms gives 30 frames per second. If no time has
    // passed, the old rate is kept and a division by zero avoided.
    if (elapsed > 0)
        d.mFramesPerSecond = 60000.0f / float(elapsed);
    // The rate above is renewed on each lap of the ring, the rest at most once a second. With laps
    // of 500 ms, those at 500 and 1000 ms stop here and the one at 1500 ms goes on.
    if (now - d.mLastStatisticsTime <= 1000)
        return;
    // 64 bits wide because sixty 32-bit values can add up to more than 32 bits hold.
    uint64_t sum = 0;
    d.mMaxThrash = 0;
    for (uint32_t thrash : d.mFrameThrash) {
        sum += thrash;
        d.mMaxThrash = std::max(d.mMaxThrash, thrash);
    }
    d.mAverageThrash = float(sum) / float(TRendererData::kRing);
    const int vram = rangedNumber::SettingInt(TPlatform::kVirtualVRAM, kMemoryBytes, 0, d.mNamedSettings);
    // With the rate line switched off, the last text is kept and not cleared.
    if (d.mFrameRate)
        d.mStatisticsLine =
            str::getFormattedUnsafe("fps: %5.2f | avg thrash: %9.1fkB  max thrash: %dkB @ virtual VRAM capacity %dMb",
                                    double(d.mFramesPerSecond), double(d.mAverageThrash / 1024.0f),
                                    int(d.mMaxThrash >> 10), vram / 1048576);
    d.mLastStatisticsTime = now;
}

void TRenderer::DrawOverlay()
{
    TRendererData& d = *mData;
    // The casts give each argument the type its conversion in the format reads; change the two
    // together. Thrash is kept in bytes, and both the division by 1024 and the shift by 10 turn it
    // into kB.
    d.mOverlayText = str::getFormattedUnsafe(
        "Corvane Version %d.%d.%d.%d %s<br>%4.1f FPS<tab pos='75'>%dms<tab pos='140'>Sprites: %d<br>Mem: "
        "%dkB<tab pos='140'>AvgTexThrash: %dkB<br>MaxMem: %dkB<tab pos='140'>MaxTexThrash: %dkB<br>",
        5, 0, 8, 0, TPlatform::IsEnabled(str(TPlatform::kCheatMode)) ? "CHEAT" : "", double(d.mFramesPerSecond),
        int(d.mLastFrameTime), TSprite::GetSpriteCount(),
        int(qnGetTotalAllocated() / 1024), int(d.mAverageThrash / 1024.0f), int(qnGetMaxAllocated() / 1024),
        int(d.mMaxThrash >> 10));
    // Tried again on each overlay draw until a factory has been set and has made a graphic. Until
    // then the box is filled without text, and GetOverlayText still has the string.
    if (!d.mOverlayTextGraphic && mOverlayTextFactory)
        d.mOverlayTextGraphic = mOverlayTextFactory();
    // If the frame ends with a 2D block still open, this scope does not begin one and so leaves
    // the outer block open.
    TBegin2d scope;
    FillRect(TURect(0, 0, 320, 64), TColor(0, 0, 0, 0), nullptr);
    if (d.mOverlayTextGraphic)
        d.mOverlayTextGraphic->Draw(d.mOverlayText);
}

void TRenderer::SetOverlayTextFactory(TOverlayTextFactory factory)
{
    // Static, so it can be set before the renderer exists and outlasts ShutDown.
    mOverlayTextFactory = factory;
}

float TRenderer::GetFramesPerSecond() const
{
    return mData->mFramesPerSecond;
}

uint32_t TRenderer::GetLastFrameTime() const
{
    return mData->mLastFrameTime;
}

float TRenderer::GetAverageThrash() const
{
    return mData->mAverageThrash;
}

uint32_t TRenderer::GetMaxThrash() const
{
    return mData->mMaxThrash;
}

unsigned TRenderer::GetDrawCallCount() const
{
    return mData->mDrawCache->GetDrawCallCount();
}

unsigned TRenderer::GetTriangleCount() const
{
    return mData->mDrawCache->GetTriangleCount();
}

str TRenderer::GetStatisticsLine() const
{
    return mData->mStatisticsLine;
}

str TRenderer::GetOverlayText() const
{
    return mData->mOverlayText;
}

// Begin2d returns false when 2D mode is already on, so a nested scope owns nothing and leaves the
// outer block alone.
TBegin2d::TBegin2d() : mBegan(TRenderer::GetInstance()->Begin2d()) {}

void TBegin2d::Done()
{
    if (mBegan)
        TRenderer::GetInstance()->End2d();
    // Cleared so that the destructor, running after an explicit Done, does not end a 2D block that
    // someone else has begun since.
    mBegan = false;
}

} // namespace CV50
