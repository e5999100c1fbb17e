// TLRSource, TLRTrigger: the highlight overlay is the sprite's child, drawn right after it with
// additive blending; its blink curve stands still while the source is not highlighted.
#include "restaurant/source.h"

#include "framework/bezier_function_union.h"
#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/product_names.h"

// Shows a product source with a glowing overlay and, for triggers, reports the product through an
// event. The constructor builds both sprites without textures and registers the parent one, so
// Init has to supply the pictures and the product. After that Update drives the glow from the
// highlight flag, while position and layer go to both the sprite and the base object.
TLRSource::TLRSource(eNeeds needs) : mNeeds(needs)
{
    mSprite = CV50::TSprite::Create(0, nullptr);
    mHighlightSprite = CV50::TSprite::Create(1, nullptr);
    mHighlightSprite->GetDrawSpec().mBlendMode = CV50::kBlendAdditiveAlpha;
    mHighlightSprite->GetDrawSpec().mAlpha = kitchenArt::kHighlightAlpha;
    mHighlightSprite->SetVisible(false);
    mSprite->AddChild(mHighlightSprite);
    fx::AddSprite(mSprite);
    mBlink = kitchenArt::LoopingCurves(kitchenArt::kItemBlinkCurves);
}

TLRSource::~TLRSource()
{
    fx::RemoveSprite(mSprite);
}

void TLRSource::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    TLRObject::Init(level, root);
    // A source that needs nothing may lack its picture, and only kPictureAndProduct insists on a
    // product; the other kinds fall back to kProductNone.
    const auto picture = mNeeds == eNeeds::kNothing ? kitchenArt::Picture : kitchenArt::NeededPicture;
    mSprite->SetTexture(picture(level, "texture", true));
    mHighlightSprite->SetTexture(picture(level, "texture", false));
    mProduct = mNeeds == eNeeds::kPictureAndProduct ? productNames::Read(level, "product")
                                                    : productNames::Read(level, "product", buildRead::Or{kProductNone});
    mName = buildRead::Text(level, "name", buildRead::Or{""});
}

void TLRSource::Update(float dt)
{
    // Without blink curves the overlay keeps the fixed alpha from the constructor.
    if (mHighLighted && mBlink) {
        mBlink->Advance(dt);
        mHighlightSprite->GetDrawSpec().mAlpha = mBlink->getValue(CV50::str("alpha"), 0.0f);
    }
    mHighlightSprite->SetVisible(mHighLighted);
}

void TLRSource::SetLayer(int layer)
{
    mSprite->SetLayer(layer);
    TLRObject::SetLayer(layer);
}

void TLRSource::SetPosition(const CV50::TVec2& position)
{
    kitchenArt::Place(*mSprite, position);
    TLRObject::SetPosition(position);
}

void TLRSource::SetTint(const CV50::TColor& colour)
{
    mSprite->GetDrawSpec().mColor = colour;
}

void TLRTrigger::Interact()
{
    // HitTest also accepts a trigger that is merely shown, so the heroine can be sent to an
    // inactive one; this test keeps the event from firing then.
    if (mActive)
        mEvent(GetProductType());
}
