// TLRDishVisual: the items file, the choice of pictures for an order, their placement and the
// bites of the eating animation.
#include "restaurant/dish_visual.h"

#include "assets/asset_faults.h"
#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/quality.h"
#include "framework/random.h"
#include "framework/sprite_holder.h"
#include "framework/storage.h"
#include "render/animated_sprite.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/level_sources.h"
#include "restaurant/product_names.h"

#include <set>

namespace {

// Turns an order or a finished dish into sprites on the screen. The constructor reads the items
// file and registers a sprite for each usable entry; Setup then picks among those sprites into
// mShown, and the position, layer, alpha and scale setters work on that list together with the
// plate and the chili. Eating uses the same list: Setup counts the steps, SetEatTime spreads the
// time over them, StartEat begins, and Update counts the steps down and takes the bites. Setup
// must therefore come before SetEatTime, which divides by the count Setup leaves.
constexpr const char* kItemsFile = levelSources::kItems.mFile;
constexpr float kEatingScale = 0.75f;
// A bite comes this much before the customer's time is up.
constexpr float kEatLead = 0.1f;

// The world's items file, needed: every dish, bubble and hand builds a visual from it.
const TiXmlElement* ItemsRoot()
{
    return buildRead::AnyRoot(CV50::str(kItemsFile));
}

// Gives null for a missing sprite and for a still picture, so callers use the result as their test
// for frames to eat. The class check is what makes the cast valid.
CV50::TAnimatedSprite* Animated(const std::shared_ptr<CV50::TSprite>& sprite)
{
    return sprite && sprite->IsKindOf(CV50::TAnimatedSprite::ClassId())
               ? static_cast<CV50::TAnimatedSprite*>(sprite.get())
               : nullptr;
}

} // namespace

TLRDishVisual::TLRDishVisual() : TLRDishVisual(ItemsRoot()) {}

TLRDishVisual::TLRDishVisual(const TiXmlElement* root)
{
    // The mark must exist before Setup runs, since Setup hides it without a null check. Init has
    // to precede Setup as well, because it makes the plate and chili sprites.
    mQualityMark = new cFxQuality;
    Init(root);
    Setup(TLROrder());
}

TLRDishVisual::~TLRDishVisual()
{
    // The pictures in mShown are copies that share these sprites, so the two maps, the chili and
    // the plate cover everything that was registered.
    for (const auto& [product, item] : mItems)
        fx::RemoveSprite(item.sprite);
    for (const auto& [order, combination] : mOverrides)
        fx::RemoveSprite(combination.sprite);
    fx::RemoveSprite(mChili.sprite);
    fx::RemoveSprite(mPlate.sprite);
    // The registry deletes the mark at its next clean-up.
    TStorage<cFxQuality>::RequestRemove(mQualityMark);
}

TLRDishVisual::visual TLRDishVisual::ReadVisual(const TiXmlElement& element, const CV50::str& what)
{
    visual picture;
    picture.pos = buildRead::Pair(&element, "pos", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    picture.layer = buildRead::Int(&element, "layer", buildRead::kLayer, buildRead::Or{0});
    picture.plate = buildRead::Flag(&element, "plate", buildRead::Or{false});
    // The picture is what the entry is for. Named as the world's items file names it:
    // "config/log_ride/items.xml: item \"coffee\"".
    picture.sprite =
        kitchenArt::NewPicture(buildRead::Text(&element, "texture"), 0, buildRead::File(&element) + ": " + what);
    // The sprite is registered here, so code that replaces or drops the returned picture must call
    // fx::RemoveSprite for it.
    fx::AddSprite(picture.sprite);
    return picture;
}

// Leaves the mark with a sprite whether or not the element exists, which is why Setup, SetLayer
// and Place use the plate and the chili unchecked.
void TLRDishVisual::ReadMark(const TiXmlElement* root, const char* name, visual& mark)
{
    const TiXmlElement* element = buildRead::OptionalChild(root, CV50::str(name));
    if (root && !element)
        CV50::qnWriteFaultOnce("ERROR: " + buildRead::File(root) + " has no " + name + "; it is not drawn");
    if (element) {
        mark = ReadVisual(*element, CV50::str(name));
        mark.plate = false;
    } else {
        mark.sprite = CV50::TSprite::Create(0, nullptr);
        mark.sprite->SetVisible(false);
        fx::AddSprite(mark.sprite);
    }
}

void TLRDishVisual::Init(const TiXmlElement* root)
{
    if (root) {
        // Each entry is for its product: one without it is a fault, one of a name that is no
        // product is named and skipped.
        for (const TiXmlElement* item = buildRead::OptionalChild(root, "item"); item; item = buildRead::Next(item, "item")) {
            const CV50::str type = buildRead::Text(item, "type");
            const eProduct product = type.bytes() ? productNames::Parse(type, *item, "type").value_or(kProductNone) : kProductNone;
            if (product == kProductNone)
                continue;
            // A later entry for the same product wins. The earlier sprite is unregistered first,
            // because the assignment below drops the map's hold on it and the destructor would no
            // longer find it.
            if (auto old = mItems.find(product); old != mItems.end())
                fx::RemoveSprite(old->second.sprite);
            mItems[product] = ReadVisual(*item, "item \"" + type + "\"");
        }
        for (const TiXmlElement* element = buildRead::OptionalChild(root, "override"); element;
             element = buildRead::Next(element, "override")) {
            TLROrder combination;
            combination.Init(*element);
            // Tested before ReadVisual, so an override without products makes no sprite.
            if (combination.empty())
                continue;
            if (auto old = mOverrides.find(combination); old != mOverrides.end())
                fx::RemoveSprite(old->second.sprite);
            mOverrides[combination] = ReadVisual(*element, CV50::str("override"));
        }
    }
    ReadMark(root, "chili", mChili);
    ReadMark(root, "plate", mPlate);
    const TiXmlElement* quality = buildRead::OptionalChild(root, "quality");
    if (root && !quality)
        CV50::qnWriteFaultOnce("ERROR: " + buildRead::File(root) + " has no quality; the mark sits on the dish");
    mQualityLayer = buildRead::Int(quality, "layer", buildRead::kLayer, buildRead::Or{0});
    mQualityOffset = buildRead::Pair(quality, "pos", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
}

void TLRDishVisual::Setup(const TLROrder& order)
{
    mEating = false;
    mEatSteps = 0;
    mEatTimer = 0.0f;
    // The old pictures are hidden before the list is cleared, as the list is the record of which
    // product sprites are on show.
    for (const visual& picture : mShown) {
        picture.sprite->SetVisible(false);
        picture.sprite->GetDrawSpec().mAlpha = 1.0f;
    }
    mShown.clear();
    mQualityMark->SetVisible(false);
    mPlate.sprite->SetVisible(false);
    mChili.sprite->SetVisible(false);
    mOrder = order;

    std::set<eProduct> covered;
    bool plate = false;
    // The map runs from the greatest combination down, and one is taken only if none of its
    // products is covered yet. Take an order of P, Q and R with the combinations PQ and QR: if PQ
    // comes first, QR is refused because Q is covered, and R gets its own picture in the loop
    // below.
    for (const auto& [combination, picture] : mOverrides) {
        if (!order.Contain(combination))
            continue;
        bool free = true;
        for (eProduct product : combination)
            free = free && !covered.count(product);
        if (!free)
            continue;
        covered.insert(combination.begin(), combination.end());
        mShown.push_back(picture);
        plate = plate || picture.plate;
    }
    for (eProduct product : order) {
        const auto item = mItems.find(product);
        // A product without an item entry is passed over, and the rest of the order is still
        // drawn.
        if (covered.count(product) || item == mItems.end())
            continue;
        mShown.push_back(item->second);
        plate = plate || item->second.plate;
    }
    for (const visual& picture : mShown)
        if (CV50::TAnimatedSprite* animated = Animated(picture.sprite)) {
            // Each frame of an animated picture counts as one step, so pictures of 3 and 2 frames
            // give 5. Still pictures add none and are not bitten.
            mEatSteps += animated->GetNumFrames();
            animated->SetCurrentFrame(0);
        }
    if (plate)
        mPlate.sprite->SetVisible(true);
    // The stored values are applied again because the setters reach only the pictures in mShown,
    // and those just added may carry a place, layer or alpha from an earlier showing.
    SetPosition(mPos);
    SetLayer(mLayer);
    SetAlpha(mAlpha);
    UpdateTransform();
    for (const visual& picture : mShown)
        picture.sprite->SetVisible(true);
}

void TLRDishVisual::Setup(const TLRDish& dish)
{
    Setup(dish.GetOrder());
    // The order's Setup has just hidden both marks, so they only need showing here.
    if (dish.mQuality >= 1)
        mQualityMark->SetVisible(true);
    if (dish.mChili)
        mChili.sprite->SetVisible(true);
}

void TLRDishVisual::ForceEmptyPlate()
{
    Setup(TLROrder());
    // An empty order has no picture that asks for a plate, so Setup leaves it hidden.
    mPlate.sprite->SetVisible(true);
}

void TLRDishVisual::SetPosition(const CV50::TVec2& position)
{
    mPos = position;
    // The mark's offset is not scaled, and UpdateTransform does not touch the mark, so this is
    // where it gets its place.
    mQualityMark->SetPosition(CV50::TVec2(position.x + mQualityOffset.x, position.y + mQualityOffset.y));
    UpdateTransform();
}

void TLRDishVisual::SetScale(float scale)
{
    mScale = scale;
    UpdateTransform();
}

void TLRDishVisual::SetLayer(int layer)
{
    mChili.sprite->SetLayer(layer + mChili.layer);
    mPlate.sprite->SetLayer(layer + mPlate.layer);
    mQualityMark->SetLayer(layer + mQualityLayer);
    for (const visual& picture : mShown)
        picture.sprite->SetLayer(layer + picture.layer);
    mLayer = layer;
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->MarkDirty();
}

void TLRDishVisual::SetAlpha(float alpha)
{
    mAlpha = alpha;
    mPlate.sprite->GetDrawSpec().mAlpha = alpha;
    mChili.sprite->GetDrawSpec().mAlpha = alpha;
    for (const visual& picture : mShown)
        picture.sprite->GetDrawSpec().mAlpha = alpha;
}

void TLRDishVisual::SetVisible(bool visible)
{
    for (const visual& picture : mShown)
        picture.sprite->SetVisible(visible);
    mQualityMark->SetVisible(visible);
    mPlate.sprite->SetVisible(visible);
    mChili.sprite->SetVisible(visible);
}

void TLRDishVisual::Place(const visual& picture) const
{
    CV50::TMat3& matrix = picture.sprite->GetDrawSpec().mMatrix;
    // Starting from a fresh matrix keeps repeated calls from piling up the scale.
    matrix = CV50::TMat3();
    matrix.Scale(mScale);
    // The offset shrinks with the picture, which keeps the parts of a dish together. With the dish
    // at (100, 50), a scale of 0.75 and an offset of (20, -10), the picture goes to (115, 42.5).
    matrix.m[2][0] = mPos.x + mScale * picture.pos.x;
    matrix.m[2][1] = mPos.y + mScale * picture.pos.y;
}

void TLRDishVisual::UpdateTransform()
{
    for (const visual& picture : mShown)
        Place(picture);
    Place(mChili);
    Place(mPlate);
}

void TLRDishVisual::StartEat()
{
    // The step time must be set before the next Update: Setup leaves the timer at 0, and the first
    // Update would end a step at once.
    mEating = true;
    mQualityMark->SetVisible(false);
    mChili.sprite->SetVisible(false);
    mScale = kEatingScale;
    UpdateTransform();
}

void TLRDishVisual::SetEatTime(float seconds)
{
    // For 10.1 seconds and 5 steps, 10.1 - 0.1 leaves 10, and 10 / 5 gives 2 seconds a step. With
    // 0 or 1 steps the whole 10 seconds are one step, which also avoids a division by zero.
    mEatStep = seconds - kEatLead;
    if (mEatSteps > 1)
        mEatStep /= float(mEatSteps);
    mEatTimer = mEatStep;
}

void TLRDishVisual::Update(float dt)
{
    if (!mEating)
        return;
    mEatTimer -= dt;
    if (mEatTimer >= 0.0f)
        return;
    --mEatSteps;
    mEatTimer = mEatStep - mEatTimer;
    // The step that brings the count to 0 ends the eating and takes no bite. Without an animated
    // picture the count starts at 0 and falls to -1, hence the test for 0 or less.
    if (mEatSteps <= 0) {
        mEating = false;
        return;
    }
    Bite();
}

void TLRDishVisual::Bite()
{
    // Drawing among the candidates picks each as often as drawing among all pictures until a
    // candidate comes up, and never spins when none is left.
    std::vector<CV50::TAnimatedSprite*> candidates;
    for (const visual& picture : mShown)
        if (CV50::TAnimatedSprite* animated = Animated(picture.sprite); animated && animated->IsVisible())
            candidates.push_back(animated);
    if (candidates.empty())
        return;
    CV50::TAnimatedSprite* bitten = candidates[size_t(cRandom::RandRange(0, int(candidates.size()) - 1))];
    // With 3 frames, two bites show frames 1 and 2 and a third hides the sprite, which takes it
    // out of the candidates.
    if (bitten->GetCurrentFrame() < bitten->GetNumFrames() - 1)
        bitten->SetCurrentFrame(bitten->GetCurrentFrame() + 1);
    else
        bitten->SetVisible(false);
}
