// TSprite: the child list, drawing in layer order, bounds and the alpha hit test.
#include "render/sprite.h"

#include "core/platform.h"
#include "core/str.h"
#include "render/renderer.h"
#include "render/texture.h"

#include <algorithm>
#include <string>

namespace CV50 {

// Draws, measures and hit-tests a tree of sprites by passing a draw specification downwards: a
// sprite combines its own with the one it is given and hands the result to its children, with the
// depth lowered by one. Drawing relies on the child list being sorted by layer. A hit test first
// compares the point with the tree's rectangle, then, if a threshold is given, draws the tree into
// a small shared target and reads one pixel back.
int TSprite::gSpriteCount = 0;
std::shared_ptr<TTexture> TSprite::gPickTarget;

// Compares layers, where the standard operator would compare addresses; as a non-template it is
// preferred to that one. Neither pointer may be null.
bool operator<(const std::shared_ptr<TSprite>& a, const std::shared_ptr<TSprite>& b)
{
    return a->GetLayer() < b->GetLayer();
}

TSprite::TSprite(int layer) : mLayer(layer)
{
    ++gSpriteCount;
    PublishSpriteCount();
}

TSprite::~TSprite()
{
    // Children held elsewhere outlive this sprite, so their plain parent pointers are cleared
    // first.
    RemoveChildren();
    --gSpriteCount;
    PublishSpriteCount();
    if (gSpriteCount == 0)
        gPickTarget.reset();
}

TClassId TSprite::ClassId()
{
    return reinterpret_cast<TClassId>(&TSprite::ClassId);
}

void TSprite::PublishSpriteCount()
{
    // The digits as "%d" gives them, without the general formatter, under a key made once: a
    // level makes and drops thousands of sprites.
    static const str key("current_sprite_count");
    TPlatform::SetConfig(key, str(std::to_string(gSpriteCount)));
}

std::shared_ptr<TSprite> TSprite::Create(int layer, const std::shared_ptr<TTexture>& texture)
{
    auto sprite = std::make_shared<TSprite>(layer);
    if (texture)
        sprite->SetTexture(texture);
    return sprite;
}

void TSprite::SetLayer(int layer, bool noResort)
{
    if (layer == mLayer)
        return;
    mLayer = layer;
    // With noResort the list is out of order until the caller sorts it. If layers -2, 0, 0 become
    // -2, 0, -1, Draw stops its first pass at the 0 and puts the -1 child over the parent.
    if (!noResort && mParent)
        mParent->ResortSprites();
}

void TSprite::AddChild(const std::shared_ptr<TSprite>& child, bool noSort)
{
    if (!child || child->mParent == this)
        return;
    // Must precede setting the new parent below, because RemoveChild clears mParent.
    if (child->mParent)
        child->mParent->RemoveChild(child);
    mChildren.push_back(child);
    if (!noSort)
        ResortSprites();
    child->mParent = this;
}

bool TSprite::RemoveChild(const std::shared_ptr<TSprite>& child)
{
    for (auto it = mChildren.begin(), end = mChildren.end(); it != end; ++it) {
        if (*it == child) {
            // Done before the erase, which would destroy child if it refers to the list's own
            // element.
            child->mParent = nullptr;
            mChildren.erase(it);
            return true;
        }
    }
    return false;
}

void TSprite::RemoveChildren()
{
    for (auto it = mChildren.begin(), end = mChildren.end(); it != end; ++it)
        (*it)->mParent = nullptr;
    mChildren.clear();
}

void TSprite::DrawSprite(const TDrawSpec& spec)
{
    if (mTexture)
        mTexture->DrawSprite(spec);
}

void TSprite::Draw(const TDrawSpec& parent, int depth)
{
    if (!mVisible)
        return;
    const TDrawSpec rel = mDrawSpec.GetRelative(parent);
    auto it = mChildren.begin();
    const auto end = mChildren.end();
    // A negative depth moves further from 0 at each level, so it never stops the descent.
    if (depth != 0) {
        for (; it != end && (*it)->GetLayer() < 0; ++it) {
            const std::shared_ptr<TSprite> child = *it; // kept alive while it draws
            child->Draw(rel, depth - 1);
        }
    }
    DrawSprite(rel);
    if (depth != 0) {
        for (; it != end; ++it) {
            const std::shared_ptr<TSprite> child = *it;
            child->Draw(rel, depth - 1);
        }
    }
}

void TSprite::Animate()
{
    // Runs every frame over every sprite. A key frame's script may change the children: each
    // is kept alive while it animates.
    mChildren.ForEach([](const std::shared_ptr<TSprite>& child) {
        const std::shared_ptr<TSprite> kept = child;
        kept->Animate();
    });
}

TRect TSprite::GetRect(const TDrawSpec& parent, int depth)
{
    // Visibility is not tested here, so hidden sprites still widen the rectangle.
    const TDrawSpec rel = mDrawSpec.GetRelative(parent);
    TRect rect(10000000, 10000000, -10000000, -10000000);
    if (mTexture) {
        TVec2 corners[4];
        mTexture->GetRenderVerts(rel, corners, nullptr);
        TVec2 low, high;
        BoundsOf(corners, 4, low, high);
        rect = TRect(int32_t(low.x), int32_t(low.y), int32_t(high.x), int32_t(high.y));
    }
    if (depth != 0)
        for (auto it = mChildren.begin(), end = mChildren.end(); it != end; ++it)
            rect.Union(rect, (*it)->GetRect(rel, depth - 1));
    return rect;
}

bool TSprite::HitTest(const TPoint& point, const TDrawSpec& parent, int threshold, int depth)
{
    if (!mVisible)
        return false;
    const TRect r = GetRect(parent, depth);
    if (point.x < r.left || point.x >= r.right || point.y < r.top || point.y >= r.bottom)
        return false;
    if (threshold < 0)
        return true;

    TRenderer* renderer = TRenderer::PeekInstance();
    if (!renderer)
        return false;
    if (!gPickTarget)
        gPickTarget = TTexture::Create(4, 4, true, TTexture::kTypeRenderTarget);
    if (!gPickTarget || !renderer->BeginRenderTarget(gPickTarget))
        return false;
    // Clears just the pixel read back below, so no alpha from an earlier test is left in it.
    renderer->FillRect(TURect(1, 1, 2, 2), TColor(0, 0, 0, 0), nullptr);
    {
        // The screen point lands on pixel (1, 1) of the target; every layer that inherits the
        // blend mode adds its alpha there.
        TDrawSpec spec = parent;
        spec.mBlendMode = kBlendAlphaAdd;
        // For the point (120, 80) this shifts the drawing by -119 and -79.
        spec.mMatrix.m[2][0] -= float(point.x - 1);
        spec.mMatrix.m[2][1] -= float(point.y - 1);
        TBegin2d scope;
        Draw(spec, depth);
    }
    renderer->EndRenderTarget();

    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!gPickTarget->Lock(&pixels, &pitch, TTexture::kLockRead))
        return false;
    // Thresholds 241 to 255 become 240 in this mode: 250 is 0xFA and turns into 0xF0.
    if (renderer->HasSixteenBitMode() && threshold > 240)
        threshold &= ~0xF;
    // The pitch counts pixels, so with a pitch of 4 this is index 5: row 1, column 1.
    const bool hit = int(pixels[pitch + 1].Alpha()) >= threshold;
    gPickTarget->Unlock();
    return hit;
}

} // namespace CV50
