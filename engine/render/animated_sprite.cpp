// TAnimatedSprite: frames, playing timelines, and drawing, bounds and hit tests on the
// sprite's own frame.
#include "render/animated_sprite.h"

#include "render/animated_texture.h"
#include "render/animation_instance.h"

namespace CV50 {

// Keeps one sprite's frame and running timeline apart from an animated texture that other sprites
// may share. Play creates an instance on the sprite's clock, and Animate or a drawing that is not
// still advances it and takes over its texture and frame. The stored frame is put back on the
// texture before TSprite draws, measures or hit-tests. Destruction goes through Stop, so the
// instance is reset and not merely dropped.
TAnimatedSprite::~TAnimatedSprite()
{
    Stop();
}

TClassId TAnimatedSprite::ClassId()
{
    // The function's own address serves as an identifier unique to this class.
    return reinterpret_cast<TClassId>(&TAnimatedSprite::ClassId);
}

std::shared_ptr<TAnimatedSprite> TAnimatedSprite::Create(int layer)
{
    return std::make_shared<TAnimatedSprite>(layer);
}

void TAnimatedSprite::SetTexture(const std::shared_ptr<TTexture>& texture)
{
    TSprite::SetTexture(texture);
    if (!texture) {
        mAnimatedTexture.reset();
        return;
    }
    // The cast gives null for a plain texture, and SetCurrentFrame then only stores the 0.
    mAnimatedTexture = texture->GetCast<TAnimatedTexture>();
    SetCurrentFrame(0);
}

void TAnimatedSprite::SetCurrentFrame(int frame)
{
    if (frame < -1)
        return;
    mCurrentFrame = frame;
    // With 4 frames, 7 is stored but reaches neither texture nor instance, while -1 passes the
    // test and reaches both.
    if (mAnimatedTexture && frame < mAnimatedTexture->GetNumFrames()) {
        mAnimatedTexture->SetCurrentFrame(frame);
        if (mInstance)
            mInstance->SetCurrentFrame(frame);
    }
}

int TAnimatedSprite::GetNumFrames()
{
    return mAnimatedTexture ? mAnimatedTexture->GetNumFrames() : 1;
}

void TAnimatedSprite::Play(const std::shared_ptr<T2dAnimation>& timeline)
{
    if (!timeline) {
        Stop();
        return;
    }
    mInstance = T2dAnimationInstance::Create(timeline, mClock);
}

void TAnimatedSprite::Play(const str& timeline)
{
    // Without an animated texture nothing changes, and a running timeline goes on.
    if (mAnimatedTexture)
        Play(mAnimatedTexture->Get2dAnimation(timeline));
}

void TAnimatedSprite::Stop()
{
    if (!mInstance)
        return;
    mInstance->Reset();
    mInstance.reset();
}

void TAnimatedSprite::SetClock(const std::shared_ptr<TClock>& clock)
{
    mClock = clock;
    if (mInstance)
        mInstance->SetAnimClock(clock);
}

bool TAnimatedSprite::IsPlaying(int depth)
{
    if (mInstance && mInstance->IsPlaying())
        return true;
    // Depth 0 asks about this sprite alone and 1 adds its children. A negative depth never reaches
    // 0, so the search has no limit.
    if (depth == 0)
        return false;
    for (auto it = GetChildren().begin(), end = GetChildren().end(); it != end; ++it)
        if (const auto child = (*it)->GetCast<TAnimatedSprite>())
            if (child->IsPlaying(depth - 1))
                return true;
    return false;
}

void TAnimatedSprite::AdvanceTimeline()
{
    // A key frame's script may stop the sprite: the instance is kept for this update.
    const std::shared_ptr<T2dAnimationInstance> instance = mInstance;
    if (!instance)
        return;
    instance->Update();
    if (const std::shared_ptr<TAnimatedTexture> texture = instance->GetNewTexture())
        SetTexture(texture);
    SetCurrentFrame(instance->GetCurrentFrame());
}

void TAnimatedSprite::Animate()
{
    AdvanceTimeline();
    TSprite::Animate();
}

void TAnimatedSprite::Draw(const TDrawSpec& parent, int depth)
{
    if (!(parent.mFlags & kDrawStill))
        AdvanceTimeline();
    if (mAnimatedTexture)
        mAnimatedTexture->SetCurrentFrame(mCurrentFrame);
    TSprite::Draw(parent, depth);
}

TRect TAnimatedSprite::GetRect(const TDrawSpec& parent, int depth)
{
    // A copy, because the frame's transform must affect only this measurement and not the caller's
    // specification.
    TDrawSpec copy = parent;
    TDrawSpec& own = GetDrawSpec();
    const bool ownOrigin = (own.mFlags & kDrawOwnOrigin) != 0;
    if (mAnimatedTexture) {
        if (mAnimatedTexture->GetLoadState() == TAsset::kLoaded)
            if (const TAnimationFrame* frame = mAnimatedTexture->GetFrame(mAnimatedTexture->GetCurrentFrame()))
                if (frame->HasTransform()) {
                    // Six values make an affine matrix, with m[4] and m[5] as its last pair. It is
                    // multiplied on the left of the parent's matrix.
                    const float* m = frame->mXform;
                    copy.mMatrix = TMat3(m[0], m[1], 0, m[2], m[3], 0, m[4], m[5], 1) * copy.mMatrix;
                }
        if (!ownOrigin) {
            // Anchored like the drawn frame; the origin keeps the registration point.
            own.mFlags |= kDrawOwnOrigin;
            const TPoint registration = mAnimatedTexture->GetRegistrationPoint(mCurrentFrame);
            own.mOrigin = TVec2(float(registration.x), float(registration.y));
        }
        mAnimatedTexture->SetCurrentFrame(mCurrentFrame);
    }
    const TRect rect = TSprite::GetRect(copy, depth);
    // The flag was only borrowed for the measurement. It is cleared just when the sprite did not
    // have it before, so an origin set by the owner stays in force.
    if (!ownOrigin)
        own.mFlags &= ~kDrawOwnOrigin;
    return rect;
}

bool TAnimatedSprite::HitTest(const TPoint& point, const TDrawSpec& parent, int threshold, int depth)
{
    // Another sprite may have left the shared texture on a different frame, and the test would
    // then use the wrong picture.
    if (mAnimatedTexture)
        mAnimatedTexture->SetCurrentFrame(mCurrentFrame);
    return TSprite::HitTest(point, parent, threshold, depth);
}

} // namespace CV50
