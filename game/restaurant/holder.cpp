// TLRHolder: parking and taking back a dish.
#include "restaurant/holder.h"

#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "render/sprite.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/kitchen_parts.h"

// Holds at most one dish and keeps its picture in step with it. PutItem and GetItem change mDish
// and then hand it to mVisual again, so what is drawn matches what is parked. Layer and position
// calls go to the dish picture and the shelf sprite with their own level offsets, then to the
// base.
TLRHolder::TLRHolder() : mSprite(CV50::TSprite::Create(0, nullptr))
{
    fx::AddSprite(mSprite);
}

TLRHolder::~TLRHolder()
{
    fx::RemoveSprite(mSprite);
}

void TLRHolder::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    TLRObject::Init(level, root);
    mName = buildRead::Text(level, "name", buildRead::Or{""});
    mDishLayer = buildRead::Int(level, "dish_layer", buildRead::kLayer, buildRead::Or{0});
    mDishPos = buildRead::Pair(level, "dish_pos", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    mSpritePos = buildRead::Pair(level, "sprite_pos", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    mSpriteLayer = buildRead::Int(level, "sprite_layer", buildRead::kLayer, buildRead::Or{0});
    mSprite->SetTexture(kitchenArt::NeededPicture(level, "sprite_texture", true));
    // The point its click area lies around.
    mHitPos = buildRead::BoardPlace(level, "hit_pos");
    mVisual.Setup(mDish);
}

void TLRHolder::PutItem(const TLRDish& dish)
{
    if (!IsEmpty())
        return;
    // Emptiness is judged by the dish's order, so parking a dish with an empty order leaves the
    // shelf counting as empty.
    mDish = dish;
    mVisual.Setup(mDish);
}

void TLRHolder::GetItem(TLRDish& out)
{
    if (IsEmpty())
        return;
    out = mDish;
    // The copy to out must come first: this reset is what makes IsEmpty() true again.
    mDish = TLRDish();
    mVisual.Setup(mDish);
}

void TLRHolder::Update(float dt)
{
    mVisual.Update(dt);
}

bool TLRHolder::HitTest(const CV50::TPoint& point)
{
    // The base tests around mPos, so the point is shifted first to make the polygon lie around
    // mHitPos.
    return TLRObject::HitTest(kitchen::ShiftToAnchor(point, mPos, mHitPos));
}

void TLRHolder::SetLayer(int layer)
{
    mVisual.SetLayer(layer + mDishLayer);
    mSprite->SetLayer(layer + mSpriteLayer);
    TLRObject::SetLayer(layer);
}

void TLRHolder::SetPosition(const CV50::TVec2& position)
{
    mVisual.SetPosition(position + mDishPos);
    kitchenArt::Place(*mSprite, position + mSpritePos);
    TLRObject::SetPosition(position);
}
