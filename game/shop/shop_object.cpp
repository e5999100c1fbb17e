// TSHShopObject and TSHCounters: a state change swaps the picture and tint once; a repeated
// state changes nothing, since the buttons set their objects every frame.
#include "shop/shop_object.h"

#include "core/str.h"
#include "framework/sprite_holder.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "shop/shop_file.h"
#include "shop/shop_sprites.h"
#include "shop/upgrades.h"

using CV50::str;

namespace {

// Keeps each upgrade's picture as a sprite shared between its object and the global holder, which
// draws it. An object is constructed with an empty sprite, Init loads its pictures, place, layer
// and cost, and SetState then shows one of those pictures; Init must come first, since it does not
// refresh a state already set. The base class works through virtual setters, so the counters'
// second sprite follows the first in layer, tint and state.
std::shared_ptr<CV50::TSprite> HeldSprite()
{
    std::shared_ptr<CV50::TSprite> sprite = CV50::TSprite::Create(0, nullptr);
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->AddChild(sprite);
    return sprite;
}

void ReleaseSprite(std::shared_ptr<CV50::TSprite>& sprite)
{
    // Dropping only the object's pointer would leave the sprite alive in the holder and still
    // drawn.
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->RemoveChild(sprite);
    sprite.reset();
}

void LayerSprite(CV50::TSprite& sprite, int layer)
{
    sprite.SetLayer(layer, false);
    // The layer changed without the holder's knowledge, so it has to be told.
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->MarkDirty();
}

} // namespace

// Halves each colour channel but keeps alpha at 1, so the picture darkens without turning
// transparent.
const CV50::TColor TSHShopObject::kDimmed(0.5f, 0.5f, 0.5f, 1.0f);

TSHShopObject::TSHShopObject(int id) : mId(id), mSprite(HeldSprite()) {}

TSHShopObject::~TSHShopObject()
{
    ReleaseSprite(mSprite);
}

void TSHShopObject::Update(float dt)
{
    if (mState == kHighlighted)
        BlinkUpdate(dt);
}

void TSHShopObject::SetLayer(int layer)
{
    LayerSprite(*mSprite, layer);
}

void TSHShopObject::SetPosition(CV50::TVec2 const& position)
{
    shopsprites::Place(*mSprite, position);
}

void TSHShopObject::SetState(int state)
{
    // mState starts as kUnset, so the first kIdle is not mistaken for a repeat. kUnset itself is
    // refused, as 3 would index past the three pictures.
    if (state == mState || state < kIdle || state > kUpgraded)
        return;
    mState = state;
    mSprite->SetTexture(mPictures[size_t(state)]);
    if (state == kHighlighted)
        SetTint(CV50::TColor(1, 1, 1, 0));
    else if (state == kIdle)
        SetTint(kDimmed);
}

void TSHShopObject::Init()
{
    const TiXmlElement* element = shopfile::Upgrade(mId);
    // The id indexes the texture tables, so one outside them leaves the pictures null; place,
    // layer and cost are still read.
    if (mId >= 0 && mId < TSHUpgrades::kUpgrades) {
        mPictures[kIdle] = shopfile::Picture(TSHUpgrades::msBaseTextures[mId]);
        mPictures[kHighlighted] = shopfile::Picture(TSHUpgrades::msBlinkTextures[mId]);
        mPictures[kUpgraded] = shopfile::Picture(TSHUpgrades::msUpgradeTextures[mId]);
    }
    const CV50::TVec2 position(shopfile::Float(element, "pos_x", contentNumber::kCoordinate), shopfile::Float(element, "pos_y", contentNumber::kCoordinate));
    const int layer = shopfile::Int(element, "layer", contentNumber::kLayer);
    mCost = shopfile::Cost(element);
    Place(position, layer);
}

void TSHShopObject::SetTint(CV50::TColor color)
{
    mSprite->GetDrawSpec().mColor = color;
}

void TSHShopObject::Place(CV50::TVec2 const& position, int layer)
{
    SetPosition(position);
    SetLayer(layer);
}

// ---- TSHCounters ----

TSHCounters::TSHCounters(int id) : TSHShopObject(id), mSecondSprite(HeldSprite()) {}

TSHCounters::~TSHCounters()
{
    ReleaseSprite(mSecondSprite);
}

void TSHCounters::SetLayer(int layer)
{
    TSHShopObject::SetLayer(layer);
    // The layer passed in applies to the first sprite only; the second keeps its own from
    // "layer2".
    LayerSprite(*mSecondSprite, mSecondLayer);
}

void TSHCounters::SetPosition(CV50::TVec2 const& position)
{
    TSHShopObject::SetPosition(position);
    // The second sprite goes to its own fixed place, whatever position was passed.
    shopsprites::Place(*mSecondSprite, mSecondPosition);
}

void TSHCounters::SetState(int state)
{
    // The second picture changes before the base call, because that call updates mState and the
    // comparison would then find no change.
    if (state != mState && state >= kIdle && state <= kUpgraded)
        mSecondSprite->SetTexture(mSecondPictures[size_t(state)]);
    TSHShopObject::SetState(state);
}

void TSHCounters::Init()
{
    const TiXmlElement* element = shopfile::Upgrade(mId);
    mPictures[kIdle] = shopfile::Picture(str("restaurants/{world}/interior/") + str("counter1"));
    for (size_t state = kHighlighted; state <= kUpgraded; ++state)
        mPictures[state] = shopfile::Picture(str());
    for (auto& picture : mSecondPictures)
        picture = shopfile::Picture(str());
    const CV50::TVec2 position(shopfile::Float(element, "pos_x", contentNumber::kCoordinate), shopfile::Float(element, "pos_y", contentNumber::kCoordinate));
    const int layer = shopfile::Int(element, "layer", contentNumber::kLayer);
    mCost = shopfile::Cost(element);
    // The second place and layer must be read before Place, whose virtual setters use them at
    // once.
    mSecondPosition = CV50::TVec2(shopfile::Float(element, "pos_x2", contentNumber::kCoordinate), shopfile::Float(element, "pos_y2", contentNumber::kCoordinate));
    mSecondLayer = shopfile::Int(element, "layer2", contentNumber::kLayer);
    Place(position, layer);
}

void TSHCounters::SetTint(CV50::TColor color)
{
    // The base SetState reaches this override, so one state change tints both sprites alike.
    mSecondSprite->GetDrawSpec().mColor = color;
    TSHShopObject::SetTint(color);
}
