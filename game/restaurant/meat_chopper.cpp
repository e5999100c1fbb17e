// The meat chopper's event and the minced-meat tray's portions.
#include "restaurant/meat_chopper.h"

#include "core/debug.h"
#include "framework/bezier_function_union.h"
#include "framework/fx_support.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/kitchen_parts.h"
#include "restaurant/kitchen_xml.h"

void TLRMeatChopper::Complete()
{
    TLRStation::Complete();
    mEvent();
}

TLRMincedMeat::TLRMincedMeat()
    : mSprite(kitchen::GameClockSprite(0)), mBlink(kitchenArt::LoopingCurves(kitchenArt::kItemBlinkCurves))
{
    fx::AddSprite(mSprite);
}

TLRMincedMeat::~TLRMincedMeat()
{
    fx::RemoveSprite(mSprite);
}

void TLRMincedMeat::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    TLRObject::Init(level, root);
    mSprite->SetTexture(kitchenArt::Animation(level, "texture", true));
    mName = kitchenXml::Text(level, "name");
    mProduct = kitchenXml::Product(level, "product");
    mCapacity = kitchenXml::Int(level, "capacity", contentNumber::kSmallCount);
    if (!level)
        return;
    if (mProduct == kProductNone)
        CV50::qnWriteDbg("ERROR: the minced-meat tray \"" + mName + "\" names no product; it gives nothing");
    if (mCapacity < 1) {
        // A capacity its reader named already is not named again for the rule.
        if (!contentNumber::Named(level, {"capacity"}))
            CV50::qnWriteDbg("ERROR: the minced-meat tray \"" + mName + "\" has a capacity below 1; it stays empty");
        mCapacity = 0;
    }
}

void TLRMincedMeat::FillMeat()
{
    mCount = mCapacity;
    UpdateAnim();
}

eProduct TLRMincedMeat::Take()
{
    if (mCount == 0)
        return kProductNone;
    --mCount;
    UpdateAnim();
    return mProduct;
}

void TLRMincedMeat::UpdateAnim()
{
    mSprite->SetCurrentFrame(mCount);
}

void TLRMincedMeat::Update(float dt)
{
    if (IsHighLighted() && mBlink)
        mBlink->Advance(dt);
}

void TLRMincedMeat::SetLayer(int layer)
{
    mSprite->SetLayer(layer);
    TLRObject::SetLayer(layer);
}

void TLRMincedMeat::SetPosition(const CV50::TVec2& position)
{
    kitchenArt::Place(*mSprite, position);
    TLRObject::SetPosition(position);
}

void TLRMincedMeat::SetTint(const CV50::TColor& colour)
{
    mSprite->GetDrawSpec().mColor = colour;
}
