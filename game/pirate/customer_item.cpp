// TPSCustomerItem.
#include "pirate/customer_item.h"

#include "framework/fx_support.h"
#include "framework/utils.h"
#include "pirate/sprites.h"
#include "render/sprite.h"

// Init must come first: it creates the sprite that SetScale and AddSprite then use. The hand
// starts empty, with code 0.
TPSCustomerItem::TPSCustomerItem()
{
    Init();
    SetItem(0);
    SetScale(0.5f);
    fx::AddSprite(mSprite);
}

TPSCustomerItem::~TPSCustomerItem()
{
    fx::RemoveSprite(mSprite);
}

// All four pictures are fetched up front and kept by item code, so SetItem only has to look one
// up.
void TPSCustomerItem::Init()
{
    static constexpr struct {
        int code;
        const char* texture;
    } kPictures[] = {{PSCode::kSnack, "restaurants/pirate_ship/items/snack_bottom01"},
                     {PSCode::kCola, "restaurants/pirate_ship/items/cola01"},
                     {PSCode::kColaIce, "restaurants/pirate_ship/items/cola_ice01"},
                     {PSCode::kDessert, "restaurants/pirate_ship/items/dessert01"}};
    for (const auto& picture : kPictures)
        mTextures[picture.code] = fx::Texture(CV50::str(picture.texture), false);
    mSprite = CV50::TSprite::Create(0, nullptr);
    mSprite->SetVisible(false);
}

bool TPSCustomerItem::SetItem(int code)
{
    // The picture changes only when an empty hand takes an item, so going from one item straight
    // to another keeps the old picture; SetItem(0) has to come between. A code in the range but
    // without a picture is caught by the lookup below.
    if (mItem.code == 0 && code >= PSCode::kSnack && code <= PSCode::kDessert) {
        const auto texture = mTextures.find(code);
        if (texture != mTextures.end() && texture->second)
            mSprite->SetTexture(texture->second);
    }
    mItem = sPSItemInfo(code);
    return true;
}

void TPSCustomerItem::SetVisible(bool visible)
{
    mSprite->SetVisible(visible);
}

void TPSCustomerItem::SetPosition(const CV50::TVec2& position)
{
    PSSprites::Place(*mSprite, position);
}

void TPSCustomerItem::SetLayer(int layer)
{
    mSprite->SetLayer(layer, false);
    TPSGameObject::SetLayer(layer);
}

void TPSCustomerItem::SetScale(float scale)
{
    TUtils::SetSpriteScale(mSprite.get(), scale);
}

bool TPSCustomerItem::HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent)
{
    // A hidden item takes no hits, even where its sprite still lies under the point.
    return mSprite->IsVisible() && mSprite->HitTest(point, parent, -1, -1);
}
