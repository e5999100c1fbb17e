// The meat chopper's event and the minced-meat tray's portions.
#include "restaurant/meat_chopper.h"

#include "framework/bezier_function_union.h"
#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/kitchen_parts.h"
#include "restaurant/product_names.h"

// Turns finished chopping into portions of minced meat. The chopper lets the station complete
// first and only then fires its event, so listeners find the station's own work done. The tray
// keeps a count that filling sets to the capacity and taking lowers by one, and both redraw the
// picture from it. The tray's sprite is registered for as long as the tray lives.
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
    mSprite->SetTexture(kitchenArt::NeededAnimation(level, "texture", true));
    mName = buildRead::Text(level, "name", buildRead::Or{""});
    // What it gives, and how many portions each chopping fills it with.
    mProduct = productNames::Read(level, "product");
    // The count is not touched here, so a new tray is empty until the first FillMeat.
    mCapacity = buildRead::Int(level, "capacity", buildRead::kCount);
}

void TLRMincedMeat::FillMeat()
{
    mCount = mCapacity;
    UpdateAnim();
}

eProduct TLRMincedMeat::Take()
{
    // Leaving here keeps the count from falling to -1, which UpdateAnim would pass on as a frame
    // number.
    if (mCount == 0)
        return kProductNone;
    --mCount;
    UpdateAnim();
    return mProduct;
}

void TLRMincedMeat::UpdateAnim()
{
    // Frame 0 is the empty tray, so a capacity of 4 uses the five frames 0 to 4.
    mSprite->SetCurrentFrame(mCount);
}

void TLRMincedMeat::Update(float dt)
{
    // The blink stands still while the tray is not highlighted and goes on from there later.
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
