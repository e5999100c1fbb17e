// TPSItem: drawing an item record by place value.
#include "pirate/item.h"

#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/quality.h"
#include "framework/storage.h"
#include "framework/utils.h"
#include "pirate/item_pictures.h"
#include "pirate/sprites.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

namespace {

// Keeps one item record and shows it with five component sprites, a plate effect, a chili mark and
// a quality badge. Init reads the offsets and textures once; SetItem then compares the held code
// with the new one, changes the sprites concerned, stores the record and refreshes the badge.
// SetPosition and SetLayer add the stored offsets to the owner's values. Dishes only gain
// components on screen, so an owner that wants a different item must set the empty one first.
CV50::str Indexed(const char* format, int index)
{
    return CV50::str::getFormattedUnsafe(format, index);
}

// A code whose badge may show: the drinks, and dishes up to sauce 1.
bool HasQualityBadge(int code)
{
    // Dish codes are compared as whole numbers: 1210100 (sauce 1) lies within the range, 2010100
    // (sauce 2) lies above it.
    return code == PSCode::kCola || code == PSCode::kColaIce || (code >= 1000 && code <= 1999999);
}

} // namespace

// The order matters: Init hides the badge and so needs it allocated, and it creates the sprites
// that SetItem hides and fx::AddSprite takes.
TPSItem::TPSItem()
{
    mQuality = new cFxQuality;
    Init();
    SetItem(sPSItemInfo());
    for (const auto& sprite : mSprites)
        fx::AddSprite(sprite);
    fx::AddSprite(mPlateEffect);
    fx::AddSprite(mChili);
}

// Mirrors the fx::AddSprite calls of the constructor; a sprite added there needs its removal here.
TPSItem::~TPSItem()
{
    for (const auto& sprite : mSprites)
        fx::RemoveSprite(sprite);
    fx::RemoveSprite(mPlateEffect);
    fx::RemoveSprite(mChili);
    // Nothing when the registry has already destroyed it.
    TStorage<cFxQuality>::RequestRemove(mQuality);
}

void TPSItem::Init()
{
    using buildRead::Or;
    const TiXmlElement* items = buildRead::Root(PSItemPictures::kItemsFile, PSItemPictures::kItemsElement);
    for (int i = 0; i < kSprites; ++i) {
        mOffsets[i] = buildRead::Offset(items, Indexed("item_%d_off_x", i).get_utf8(), Indexed("item_%d_off_y", i).get_utf8());
        mLayerOffsets[i] = buildRead::Int(items, Indexed("item_%d_layer_off", i).get_utf8(), buildRead::kLayer, Or{0});
    }
    mChiliOffset = buildRead::Offset(items, "chili_pos_off_x", "chili_pos_off_y");
    mQualityOffset = buildRead::Offset(items, "quality_pos_off_x", "quality_pos_off_y");
    mPlateEffectLayerOffset = buildRead::Int(items, "plate_effect_layer_off", buildRead::kLayer, Or{0});
    mChiliLayerOffset = buildRead::Int(items, "chili_layer_off", buildRead::kLayer, Or{0});
    mQualityLayerOffset = buildRead::Int(items, "quality_layer_off", buildRead::kLayer, Or{0});
    // Each display keeps its own map from code to texture, so SetSimpleItem does not have to
    // search the table.
    for (const auto& [code, name] : PSItemPictures::kTextures)
        mTextures[code] = fx::Texture(CV50::str(name), false);
    // Component sprites start without a texture and hidden; SetSimpleItem gives them a picture
    // when a code needs it.
    for (auto& sprite : mSprites) {
        sprite = CV50::TSprite::Create(0, nullptr);
        sprite->SetVisible(false);
    }
    mPlateEffect = CV50::TSprite::Create(0, fx::Texture(CV50::str("restaurants/plate_effect"), false));
    mPlateEffect->SetVisible(false);
    mChili = CV50::TSprite::Create(0, fx::Texture(CV50::str("restaurants/plate_chili_effect"), false));
    mChili->SetVisible(false);
    mQuality->SetVisible(false);
}

void TPSItem::ClearItems()
{
    for (const auto& sprite : mSprites)
        sprite->SetVisible(false);
    mPlateEffect->SetVisible(false);
    mChili->SetVisible(false);
    mQuality->SetVisible(false);
}

void TPSItem::SetSimpleItem(int code, int sprite)
{
    // Uses find and not the index operator, which would add an empty entry for an unknown code.
    const auto texture = mTextures.find(code);
    if (texture == mTextures.end() || !texture->second) {
        ClearItems();
        return;
    }
    mSprites[sprite]->SetTexture(texture->second);
    mSprites[sprite]->SetVisible(true);
}

bool TPSItem::SetItem(sPSItemInfo item)
{
    // The code shown so far picks the branch: 0 is an empty display, 1 to 100 a simple item or
    // plate, more than 100 a dish.
    const int held = mItem.code;
    int code = item.code;
    if (code == 0) {
        ClearItems();
    } else if (held == 0 && (code == PSCode::kDessert || code == PSCode::kSnack)) {
        // Chili mark and plate effect keep what they showed.
        SetSimpleItem(code, kCentreSprite);
        // The plate is only a picture here: the stored code stays 9 or 4, without the 100 that a
        // dish gets.
        SetSimpleItem(PSCode::kPlate, kPlateSprite);
    } else if (held == 0 && code >= 2 && code <= 99) {
        // A simple item has no plate under it, so it takes the plate's own sprite.
        SetSimpleItem(code, kPlateSprite);
        mChili->SetVisible(item.chili > 0);
    } else if ((held >= 1 && held <= PSCode::kPlate) || code <= PSCode::kPlate) {
        // The owner clears a simple item first; a dish only ever gains components.
        return false;
    } else {
        // Places that are 0 here keep their pictures: components add to a shown dish.
        const sPSDishParts parts = SplitItemCode(code);
        // Example: 1210100 sets the sauce, centre and ten-thousands sprites and leaves the
        // thousands sprite alone. The caller passes the whole new sum, not the added part, because
        // the stored code is replaced: 1100 becomes 11100, not 10000.
        if (parts.sauce)
            SetSimpleItem(parts.sauce, kSauceSprite);
        if (parts.centre)
            SetSimpleItem(parts.centre, kCentreSprite);
        if (parts.tenThousands)
            SetSimpleItem(parts.tenThousands, kTenThousandsSprite);
        if (parts.thousands)
            SetSimpleItem(parts.thousands, kThousandsSprite);
        // A dish always carries its plate.
        if (code % 1000 == 0)
            code += PSCode::kPlate;
        // Nothing in this class shows the plate effect. Others reach it through
        // GetPlateEffectSprite, and a newly set dish hides it again.
        SetSimpleItem(PSCode::kPlate, kPlateSprite);
        mPlateEffect->SetVisible(false);
        mChili->SetVisible(item.chili > 0);
    }
    // Reached only when the item was accepted, so a refusal leaves the record as untouched as the
    // pictures. The code is written separately because it may have gained the plate: 21000 is
    // stored as 21100.
    mItem = item;
    mItem.code = code;
    UpdateQuality();
    return true;
}

void TPSItem::SetPosition(const CV50::TVec2& position)
{
    for (int i = 0; i < kSprites; ++i)
        PSSprites::Place(*mSprites[i], position + mOffsets[i]);
    // The effect uses the plate's offset, so that it stays on the plate.
    PSSprites::Place(*mPlateEffect, position + mOffsets[kPlateSprite]);
    PSSprites::Place(*mChili, position + mChiliOffset);
    mQuality->SetPosition(position + mQualityOffset);
}

void TPSItem::SetLayer(int layer)
{
    mPlateEffect->SetLayer(layer + mPlateEffectLayerOffset, false);
    mChili->SetLayer(layer + mChiliLayerOffset, false);
    mQuality->SetLayer(layer + mQualityLayerOffset);
    for (int i = 0; i < kSprites; ++i)
        mSprites[i]->SetLayer(layer + mLayerOffsets[i], false);
    TPSGameObject::SetLayer(layer);
}

// The offsets that SetPosition adds are not scaled along with the pictures.
void TPSItem::SetScale(float scale)
{
    for (const auto& sprite : mSprites)
        TUtils::SetSpriteScale(sprite.get(), scale);
    TUtils::SetSpriteScale(mPlateEffect.get(), scale);
    TUtils::SetSpriteScale(mChili.get(), scale);
}

void TPSItem::SetAlpha(float alpha)
{
    for (const auto& sprite : mSprites)
        sprite->GetDrawSpec().mAlpha = alpha;
    mPlateEffect->GetDrawSpec().mAlpha = alpha;
    mChili->GetDrawSpec().mAlpha = alpha;
}

// Colours the component pictures only; plate effect, chili mark and badge keep their colour.
void TPSItem::SetTint(CV50::TColor color)
{
    for (const auto& sprite : mSprites)
        sprite->GetDrawSpec().mColor = color;
}

bool TPSItem::HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent)
{
    // Hidden sprites keep their last texture, so the visibility check must come before the hit
    // test.
    for (const auto& sprite : mSprites)
        if (sprite->IsVisible() && sprite->HitTest(point, parent, -1, -1))
            return true;
    return false;
}

// Hiding really empties the display, so its stored code is 0 meanwhile. Calls should alternate: a
// second hide in a row would save the empty record over the kept one.
void TPSItem::SetVisible(bool visible)
{
    if (visible) {
        SetItem(mSaved);
        return;
    }
    mSaved = GetItem();
    SetItem(sPSItemInfo());
}

void TPSItem::UpdateQuality()
{
    mQuality->SetVisible(mQualityShown && HasQualityBadge(mItem.code) && mItem.quality != 0);
    mQuality->Update();
}

// Lasts for the life of the display, since nothing in the class sets the flag back to true.
void TPSItem::HideQuality()
{
    mQualityShown = false;
    mQuality->SetVisible(false);
}

void TPSItem::StartQualityScale()
{
    // TPSItemPlace calls this every frame near the end of a heart; without the check the pulse
    // would be set back to its start each time.
    if (mQuality->mPulse == 0.0f)
        mQuality->mPulse = 1.0f;
}
