// TLRCloud: the placement of the bubble's three pictures.
#include "restaurant/cloud.h"

#include "framework/on_screen.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "restaurant/dish_visual.h"
#include "restaurant/kitchen_art.h"

namespace {

// Keeps a bubble, its highlight and a dish picture together as one order cloud, passing position,
// layer and scale on to each. Show and Hide only start a fade; Update carries it out step by step
// and also applies the blink's pulse. The bubble's own alpha is the stored state of the fade, read
// back at each step. A picture that can't be looked up for want of a resource manager is left
// null.
std::shared_ptr<CV50::TTexture> CloudTexture(const char* name)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    return resources ? resources->GetTexture(CV50::str(name), false) : nullptr;
}

} // namespace

TLRCloud::TLRCloud() : mPicture(std::make_unique<TLRDishVisual>())
{
    mBubble = CV50::TSprite::Create(0, CloudTexture("customers/cloud"));
    mHighlight = CV50::TSprite::Create(0, CloudTexture("customers/cloud_a"));
    mPhoto = CV50::TSprite::Create(1, CloudTexture("restaurants/common/items/photo"));
    mPhoto->SetVisible(false);
    // As a child of the bubble the photo needs no entry in the sprite holder, which is why the
    // destructor removes just two sprites.
    mBubble->AddChild(mPhoto);
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) {
        holder->AddChild(mBubble);
        holder->AddChild(mHighlight);
    }
    // The cloud starts invisible, so nothing shows until Show starts the fade.
    SetAlpha(0.0f);
    mHighlight->GetDrawSpec().mAlpha = TBubbleFade::kHighlightAlpha;
    mHighlight->SetVisible(false);
}

TLRCloud::~TLRCloud()
{
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) {
        holder->RemoveChild(mBubble);
        holder->RemoveChild(mHighlight);
    }
}

void TLRCloud::Show()
{
    mFade.FadeIn();
}

void TLRCloud::Hide()
{
    mFade.FadeOut();
    // The highlight's alpha is not part of the fade, so it has to be switched off here or it would
    // stay lit while the bubble fades.
    SetOrderBlink(false);
}

void TLRCloud::SetItem(const TLROrder& order)
{
    mItem = order;
    mPicture->Setup(order);
}

TLROrder TLRCloud::GetItem() const
{
    // While the cloud fades an empty order is answered, although mItem still holds the last one.
    return IsFading() ? TLROrder() : mItem;
}

void TLRCloud::SetOrderBlink(bool on)
{
    mHighlight->SetVisible(on);
    mFade.SetBlinking(on);
}

void TLRCloud::SetPhotoMode(bool on)
{
    mPhoto->SetVisible(on);
    // The photo and the dish picture take turns: exactly one of them is switched on by each call.
    mPicture->SetVisible(!on);
}

void TLRCloud::SetLeftDir(bool left)
{
    // Turned left to right only: the puffs lead down to the head either way.
    for (CV50::TSprite* sprite : {mBubble.get(), mHighlight.get()}) {
        if (left)
            sprite->GetDrawSpec().mFlags |= CV50::kDrawMirrorX;
        else
            sprite->GetDrawSpec().mFlags &= ~CV50::kDrawMirrorX;
    }
}

void TLRCloud::SetAlpha(float alpha)
{
    mBubble->GetDrawSpec().mAlpha = alpha;
    mPicture->SetAlpha(alpha);
}

float TLRCloud::GetAlpha() const
{
    return mBubble->GetDrawSpec().mAlpha;
}

void TLRCloud::PlaceBeside(const CV50::TVec2& guest, const CV50::TVec2& offset, float heartsTop)
{
    // With the guest at x 700 and the bubble placed at 640, the bubble is mirrored; at an equal x
    // it is not.
    const CV50::TVec2 at = onScreen::Beside(guest, offset, onScreen::HalfSize(*mBubble), heartsTop);
    // The puffs lead down to the head from whichever side of it the bubble stands.
    SetLeftDir(at.x < guest.x);
    SetPosition(at);
}

void TLRCloud::SetScale(float scale)
{
    kitchenArt::Scale(*mBubble, scale);
    kitchenArt::Scale(*mHighlight, scale);
    mPicture->SetScale(scale);
}

void TLRCloud::SetPosition(const CV50::TVec2& position)
{
    // A guest by the screen's edge still shows the whole of what she wants.
    const CV50::TVec2 kept = onScreen::Keep(position, onScreen::HalfSize(*mBubble));
    // The object stores the position after it was kept on screen, so it can differ from the one
    // asked for.
    TLRObject::SetPosition(kept);
    kitchenArt::Place(*mBubble, kept);
    kitchenArt::Place(*mHighlight, kept);
    mPicture->SetPosition(kept);
}

void TLRCloud::SetLayer(int layer)
{
    // On layer 10 the bubble is at 10, the highlight at 11 and the dish picture at 12, so the
    // highlight doesn't cover the dish.
    mBubble->SetLayer(layer);
    mHighlight->SetLayer(layer + 1);
    mPicture->SetLayer(layer + 2);
    TLRObject::SetLayer(layer);
}

void TLRCloud::Update(float dt)
{
    if (mFade.IsFading()) {
        // Fade changes this local copy, and SetAlpha then writes it back to the bubble and the
        // dish picture together.
        float alpha = GetAlpha();
        // The dish picture empties once the bubble is gone.
        if (mFade.Fade(alpha, dt))
            mPicture->Setup(TLROrder());
        SetAlpha(alpha);
    }
    // Pulse gives a value only when there is a scale to apply; otherwise the sprites keep their
    // last scale.
    if (const std::optional<float> scale = mFade.Pulse())
        SetScale(*scale);
}
