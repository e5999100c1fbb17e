// TPSPlate.
#include "pirate/plate.h"

#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "pirate/item_pictures.h"
#include "pirate/sprites.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"

namespace {

constexpr float kScale = 0.75f;
constexpr float kOffsetScale = 0.5f;

// The sprite of a component's place; -1 for any other value.
int SpriteOfComponent(int value)
{
    // Sprite 0 is left for the plate or a simple item. Update eats from the low sprites up, so
    // these numbers also set the order: left product, right or battered product, sauce, centre.
    switch (value) {
    case PSCode::kSauce1:
    case PSCode::kSauce2:
        return 3;
    case PSCode::kCentre1:
    case PSCode::kCentre2:
        return 4;
    case PSCode::kRightProduct:
    case PSCode::kBatteredProduct:
        return 2;
    case PSCode::kLeftProduct:
        return 1;
    default:
        return -1;
    }
}

// The held code's value at the place of that component value.
int PlaceValue(int code, int value)
{
    const sPSDishParts parts = SplitItemCode(code);
    // The tests go from the sauces down and take the first match, so they depend on the PSCode
    // values rising from left product through right product and centre to sauce.
    if (value >= PSCode::kSauce1)
        return parts.sauce;
    if (value >= PSCode::kCentre1)
        return parts.centre;
    if (value >= PSCode::kRightProduct)
        return parts.tenThousands;
    return parts.thousands;
}

} // namespace

TPSPlate::TPSPlate()
{
    // Init creates the sprites that ClearItems and the loop below use, so it comes first. Sprites
    // are registered here and not in Init, so a second Init would leave the registered ones
    // behind.
    Init();
    ClearItems();
    for (const auto& sprite : mSprites)
        fx::AddSprite(sprite);
}

TPSPlate::~TPSPlate()
{
    for (const auto& sprite : mSprites)
        fx::RemoveSprite(sprite);
}

void TPSPlate::Init()
{
    const TiXmlElement* items = buildRead::Root(PSItemPictures::kItemsFile, PSItemPictures::kItemsElement);
    for (int i = 0; i < kSprites; ++i) {
        const CV50::str x = CV50::str::getFormattedUnsafe("item_%d_off_x", i);
        const CV50::str y = CV50::str::getFormattedUnsafe("item_%d_off_y", i);
        const CV50::str layer = CV50::str::getFormattedUnsafe("item_%d_layer_off", i);
        mOffsets[i] = buildRead::Offset(items, x.get_utf8(), y.get_utf8()) * kOffsetScale;
        mLayerOffsets[i] = buildRead::Int(items, layer.get_utf8(), buildRead::kLayer, buildRead::Or{0});
    }
    TResourceManager* resources = TResourceManager::GetInstance();
    // Without a resource manager the codes are still entered, with null animations; SetSimpleItem
    // treats those like unknown codes.
    for (const auto& [code, name] : PSItemPictures::kPlateAnimations)
        mAnimations[code] = resources ? resources->GetAnimTexture(CV50::str(name), false) : nullptr;
    for (auto& sprite : mSprites) {
        sprite = CV50::TAnimatedSprite::Create(0);
        sprite->SetVisible(false);
        TUtils::SetSpriteScale(sprite.get(), kScale);
    }
}

void TPSPlate::ClearItems()
{
    for (const auto& sprite : mSprites)
        sprite->SetVisible(false);
    // The step count restarts with the pictures, since SetSimpleItem adds to it. The held item is
    // not touched here; SetItem writes it afterwards.
    mSteps = 0;
    mEating = false;
}

void TPSPlate::SetSimpleItem(int code, int sprite)
{
    const auto animation = mAnimations.find(code);
    // The whole plate is cleared, including components already drawn and a meal in progress.
    if (animation == mAnimations.end() || !animation->second) {
        ClearItems();
        return;
    }
    CV50::TAnimatedSprite& picture = *mSprites[sprite];
    // The animation must not run by itself: Update moves the frames one by one as the food is
    // eaten.
    picture.Stop();
    picture.SetTexture(animation->second);
    picture.SetVisible(true);
    picture.SetCurrentFrame(0);
    // Each frame costs one step, the last one being the step that hides the picture. Components of
    // 3 and 4 frames make 7 steps. The plate isn't eaten and adds none.
    if (code != PSCode::kPlate)
        mSteps += picture.GetNumFrames();
}

bool TPSPlate::MakeMultilpeItem(int value, bool withPlate)
{
    mComposed = true;
    const int sprite = SpriteOfComponent(value);
    // A place filled by the held code refuses a second component, so extending a dish draws just
    // the new parts. With a centre held and a code of centre plus sauce, the centre is skipped and
    // the sauce drawn.
    if (sprite < 0 || PlaceValue(mItem.code, value) != 0)
        return false;
    // The held code stays 0 while SetItem draws all the parts, so the plate is set again for each
    // part; this doesn't change the step count.
    if (mItem.code == 0 && withPlate)
        SetSimpleItem(PSCode::kPlate, 0);
    SetSimpleItem(value, sprite);
    return true;
}

bool TPSPlate::SetItem(int code, bool withPlate)
{
    const int held = mItem.code;
    if (code == 0) {
        ClearItems();
    } else if (code == PSCode::kDessert) {
        // The dessert has no plate animation: the plate ends up cleared.
        ClearItems();
        SetSimpleItem(PSCode::kPlate, 0);
        SetSimpleItem(PSCode::kDessert, 1);
    } else if (held == 0 && code >= 2 && code <= PSCode::kPlate) {
        // A simple item goes on sprite 0, and only onto an empty plate. Code 1 misses this range
        // and is refused below.
        SetSimpleItem(code, 0);
    } else if ((held >= 1 && held <= PSCode::kPlate) || code <= PSCode::kPlate) {
        // A held simple item accepts nothing but clearing or the dessert, and a held dish can't
        // take a simple item. The refusal leaves pictures and held code as they were.
        return false;
    } else {
        // The held code is still the previous one while the components are drawn.
        const sPSDishParts parts = SplitItemCode(code);
        for (int part : {parts.sauce, parts.centre, parts.tenThousands, parts.thousands})
            if (part)
                MakeMultilpeItem(part, withPlate);
    }
    mItem = sPSItemInfo(code);
    return true;
}

void TPSPlate::SetEatTime(float t)
{
    // This divides by the steps drawn so far, so the item has to be set first. With t = 4.1 and 8
    // steps, each step lasts 0.5 seconds. With 0 or 1 step the time stays whole, which also avoids
    // dividing by zero.
    mStepTime = t - 0.1f;
    if (mSteps > 1)
        mStepTime /= float(mSteps);
    mStepLeft = mStepTime;
}

void TPSPlate::SetPosition(const CV50::TVec2& position)
{
    TPSGameObject::SetPosition(position);
    for (int i = 0; i < kSprites; ++i)
        PSSprites::Place(*mSprites[i], position + mOffsets[i]);
}

void TPSPlate::SetLayer(int layer)
{
    // The offsets are relative: layer 10 with an offset of 2 puts that sprite on layer 12.
    for (int i = 0; i < kSprites; ++i)
        mSprites[i]->SetLayer(layer + mLayerOffsets[i], false);
    TPSGameObject::SetLayer(layer);
}

void TPSPlate::Update(float dt)
{
    if (!mEating)
        return;
    mStepLeft -= dt;
    if (mStepLeft > 0)
        return;
    // The next step lasts one step time plus this one's overrun.
    mStepLeft = mStepTime - mStepLeft;
    --mSteps;
    // On a composed dish sprite 0 holds the plate, so the search starts at 1. The break after the
    // first visible sprite makes the components go one after the other.
    for (int i = mComposed ? 1 : 0; i < kSprites; ++i) {
        CV50::TAnimatedSprite& picture = *mSprites[i];
        if (!picture.IsVisible())
            continue;
        // A picture of 3 frames shows frames 1 and 2 in two steps and is hidden by the third.
        if (picture.GetCurrentFrame() < picture.GetNumFrames() - 1)
            picture.SetCurrentFrame(picture.GetCurrentFrame() + 1);
        else
            picture.SetVisible(false);
        break;
    }
    if (mSteps <= 0)
        mEating = false;
}
