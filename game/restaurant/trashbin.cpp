// TLRTrashbin: what a throw takes from each hand and what it costs.
#include "restaurant/trashbin.h"

#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "restaurant/dish.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/kitchen_parts.h"
#include "restaurant/score_sys.h"

#include <algorithm>
#include <array>

namespace {

// Tested in this order: the items that go before a good dish in the other hand.
constexpr std::array<eProduct, 16> kTrashFirstChance = {
    kProductDirtyPlate,    kProductPotatoBad,   kProductMeatBad,      kProductCutletBad,
    kProductSoupTomatoBad, kProductSoupClamBad, kProductSpaghettiBad, kProductMeatballsBad,
    kProductDirtyGlass,    kProductKebabBad,    kProductDicedPorkBad, kProductRiceBad,
    kProductEggBad,        kProductBeans2Bad,   kProductBeans1Bad,    kProductSkewer};
// All three are in kTrashFirstChance too, so a free item also goes ahead of whatever the other
// hand holds. A product added here alone would cost nothing but would not get that precedence.
constexpr std::array<eProduct, 3> kTrashFree = {kProductDirtyPlate, kProductDirtyGlass, kProductSkewer};

template <size_t N>
bool IsExactlyOneOf(const TLROrder& order, const std::array<eProduct, N>& products)
{
    // The size test comes first because an empty order has no first item to read. A spoilt product
    // lying together with anything else gives a size above one and matches neither list.
    return order.size() == 1 && std::find(products.begin(), products.end(), *order.begin()) != products.end();
}

} // namespace

TLRTrashbin::TLRTrashbin() : mSprite(kitchen::GameClockSprite(0))
{
    fx::AddSprite(mSprite);
}

TLRTrashbin::~TLRTrashbin()
{
    fx::RemoveSprite(mSprite);
}

bool TLRTrashbin::FirstChanceDrop(const TLROrder& order)
{
    return IsExactlyOneOf(order, kTrashFirstChance);
}

bool TLRTrashbin::IsPenalized(const TLROrder& order)
{
    return !IsExactlyOneOf(order, kTrashFree);
}

void TLRTrashbin::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    TLRObject::Init(level, root);
    mSprite->SetTexture(kitchenArt::NeededAnimation(level, "texture", true));
    mName = buildRead::Text(level, "name", buildRead::Or{""});
}

bool TLRTrashbin::PutItems(TLRDish& first, TLRDish& second)
{
    // Copies, because the dishes are overwritten below and both the comparison and the penalties
    // need the orders as they were.
    const TLROrder a = first.GetOrder();
    const TLROrder b = second.GetOrder();
    if (FirstChanceDrop(a))
        first = TLRDish();
    if (FirstChanceDrop(b))
        second = TLRDish();
    const auto unchanged = [&] { return first.GetOrder().Compare(a) && second.GetOrder().Compare(b); };
    // Nothing changed, so neither hand held a first-chance item and both are emptied. With a dirty
    // plate in one hand and a good dish in the other, the plate is already gone here and the dish
    // stays.
    if (unchanged()) {
        first = TLRDish();
        second = TLRDish();
    }
    if (unchanged())
        return false; // both hands were empty
    fx::PlaySound(CV50::str("audio/sfx/game/tansy_throw_out.ogg"));
    AdvanceFill();
    // Emptying an empty hand leaves its order equal, so it is not charged. A good dish beside an
    // empty hand gives 1 + 0 = 1 penalty, two good dishes give 2, a dirty plate gives 0.
    const bool firstThrown = !first.GetOrder().Compare(a);
    const bool secondThrown = !second.GetOrder().Compare(b);
    const int penalties = int(firstThrown && IsPenalized(a)) + int(secondThrown && IsPenalized(b));
    if (TLRScoreSys* score = TLRScoreSys::GetInstance())
        score->AddTrashPenalty(mPos, penalties);
    return true;
}

void TLRTrashbin::AdvanceFill()
{
    const int next = mSprite->GetCurrentFrame() + 1;
    mSprite->Stop();
    // With four frames the picture goes 0, 1, 2, 3; the next throw makes 4, which is no frame, so
    // "main" plays instead.
    if (next < mSprite->GetNumFrames())
        mSprite->SetCurrentFrame(next);
    else
        mSprite->Play(CV50::str("main"));
}

void TLRTrashbin::SetLayer(int layer)
{
    mSprite->SetLayer(layer);
    TLRObject::SetLayer(layer);
}

void TLRTrashbin::SetPosition(const CV50::TVec2& position)
{
    kitchenArt::Place(*mSprite, position);
    TLRObject::SetPosition(position);
}

void TLRTrashbin::SetTint(const CV50::TColor& colour)
{
    mSprite->GetDrawSpec().mColor = colour;
}
