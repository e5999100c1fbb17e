// TLRHolder: parking and taking back a dish.
#include "restaurant/holder.h"

#include "framework/fx_support.h"
#include "render/sprite.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/kitchen_parts.h"
#include "restaurant/kitchen_xml.h"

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
    mName = kitchenXml::Text(level, "name");
    mDishLayer = kitchenXml::Layer(level, "dish_layer");
    mDishPos = kitchenXml::Vec2(level, "dish_pos");
    mSpritePos = kitchenXml::Vec2(level, "sprite_pos");
    mSpriteLayer = kitchenXml::Layer(level, "sprite_layer");
    mSprite->SetTexture(kitchenArt::Picture(level, "sprite_texture", true));
    mHitPos = kitchenXml::Vec2(level, "hit_pos");
    mVisual.Setup(mDish);
}

void TLRHolder::PutItem(const TLRDish& dish)
{
    if (!IsEmpty())
        return;
    mDish = dish;
    mVisual.Setup(mDish);
}

void TLRHolder::GetItem(TLRDish& out)
{
    if (IsEmpty())
        return;
    out = mDish;
    mDish = TLRDish();
    mVisual.Setup(mDish);
}

void TLRHolder::Update(float dt)
{
    mVisual.Update(dt);
}

bool TLRHolder::HitTest(const CV50::TPoint& point)
{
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
