// TLRDishOfTheDay: portions, the count text and the apprentice's filter.
#include "restaurant/dish_of_the_day.h"

#include "core/platform.h"
#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/sprite_text.h"
#include "fs/string_table.h"
#include "render/sprite.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/kitchen_parts.h"
#include "shell/statistics.h"
#include "text/text_graphic.h"

namespace {

// Keeps one dish with a count of its portions and redraws itself from them. AddDishes and GetItem
// change the count and then call UpdateDish, which refreshes the count text, its back and the dish
// picture. Init reads the offsets and layers that SetPosition and SetLayer add to the object's
// own, so it has to come before SetupPos.
constexpr const char* kDefaultCounterFont = "fonts/arial.mvec";
constexpr unsigned kCounterLineHeight = 20;

} // namespace

TLRDishOfTheDay::TLRDishOfTheDay()
    : mText(TSpriteText::Create(0)), mFont(kDefaultCounterFont), mTextColour(1, 1, 1, 1),
      mBack(CV50::TSprite::Create(0, nullptr))
{
    fx::AddSprite(mText);
    fx::AddSprite(mBack);
}

TLRDishOfTheDay::~TLRDishOfTheDay()
{
    // Undoes the constructor's two AddSprite calls; a sprite added there needs its removal here.
    fx::RemoveSprite(mText);
    fx::RemoveSprite(mBack);
}

void TLRDishOfTheDay::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    TLRObject::Init(level, root);
    mName = buildRead::Text(level, "name", buildRead::Or{""});
    mFont = buildRead::Text(level, "text_font", buildRead::Or{kDefaultCounterFont});
    mTextColour = buildRead::Color(level, "text_color", buildRead::Or{CV50::TColor(0, 0, 0, 1)});
    mTextOffset = buildRead::Pair(level, "text_offset", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    mBackOffset = buildRead::Pair(level, "back_offset", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    mTextLayer = buildRead::Int(level, "text_layer", buildRead::kLayer, buildRead::Or{0});
    mBackLayer = buildRead::Int(level, "back_layer", buildRead::kLayer, buildRead::Or{0});
    mBack->SetTexture(kitchenArt::Picture(level, "back", true));
    // Comes last because a count text is built with the font and colour read above.
    UpdateDish();
}

void TLRDishOfTheDay::SetupPos(const TiXmlElement* level)
{
    // Applies the current position again, so that the text and back take up the offsets Init has
    // read.
    SetPosition(mPos);
    SetupLayer(level);
}

void TLRDishOfTheDay::AddDishes(const TLRDish& dish, unsigned count)
{
    mOrder = dish.GetOrder();
    mDish = dish;
    mCount = count;
    UpdateDish();
}

void TLRDishOfTheDay::GetItem(TLRDish& out)
{
    // With nothing left, out keeps whatever it held and no use is counted.
    if (mCount == 0)
        return;
    // Copied before UpdateDish, which empties mDish when the last portion goes.
    out = mDish;
    --mCount;
    if (TStatistics* statistics = TStatistics::GetInstance())
        statistics->DishDayUsed();
    UpdateDish();
}

void TLRDishOfTheDay::FilterProducts(TLROrder& order) const
{
    // mOrder outlives the last portion, since UpdateDish resets only mDish; this test keeps the
    // old order from filtering.
    if (mCount == 0)
        return;
    // Collected separately because order is being iterated. An order of A, B and C against a dish
    // of the day holding B leaves A and C.
    TLROrder left;
    for (eProduct product : order)
        if (!mOrder.FindProduct(product))
            left.AddToOrder(product);
    order = left;
}

void TLRDishOfTheDay::UpdateDish()
{
    // Three portions show "3"; after two are taken, one remains and both text and back disappear.
    const bool counted = mCount >= 2;
    mText->SetVisible(counted);
    mBack->SetVisible(counted);
    if (counted) {
        const CV50::str number = CV50::str::getFormatted("%d", mCount);
        CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
        // Without a loaded string table the bare number is shown.
        SetText(platform && platform->IsStringTableLoaded()
                    ? platform->GetStringTable()->GetString(CV50::str("dish_of_the_day_text"), number)
                    : number);
    }
    if (mCount == 0)
        mDish = TLRDish();
    mVisual.Setup(mDish);
}

void TLRDishOfTheDay::SetText(const CV50::str& text)
{
    mText->mText = CV50::TTextGraphic::Create(text, kTextBox, kTextBox, CV50::TTextGraphic::kCenter, mFont,
                                              kCounterLineHeight, mTextColour);
}

void TLRDishOfTheDay::Update(float dt)
{
    mVisual.Update(dt);
}

bool TLRDishOfTheDay::HitTest(const CV50::TPoint& point)
{
    // The count is tested first, so an empty counter lets the click pass whatever the polygon
    // says.
    return mCount != 0 && TLRObject::HitTest(point);
}

void TLRDishOfTheDay::SetLayer(int layer)
{
    mVisual.SetLayer(layer);
    // File layers are relative: with layer 10 and text_layer 2, the text is drawn on 12.
    mText->SetLayer(layer + mTextLayer);
    mBack->SetLayer(layer + mBackLayer);
    TLRObject::SetLayer(layer);
}

void TLRDishOfTheDay::SetPosition(const CV50::TVec2& position)
{
    mVisual.SetPosition(position);
    kitchenArt::Place(*mBack, position + mBackOffset);
    const CV50::TVec2 corner = position + mTextOffset;
    mText->mLeft = kitchen::ToPixel(corner.x);
    mText->mTop = kitchen::ToPixel(corner.y);
    // The box has the same kTextBox side that SetText lays the text out in; the two must change
    // together to keep the number centred.
    mText->mRight = kitchen::ToPixel(corner.x + float(kTextBox));
    mText->mBottom = kitchen::ToPixel(corner.y + float(kTextBox));
    TLRObject::SetPosition(position);
}
