// TPSDishDaySupplySt.
#include "pirate/dish_day_supply_st.h"

#include "core/platform.h"
#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/sprite_text.h"
#include "fs/string_table.h"
#include "pirate/sprites.h"
#include "pirate/supply_st.h"
#include "render/sprite.h"
#include "restaurant/level_sources.h"
#include "shell/statistics.h"
#include "shell/user_data.h"
#include "text/text_graphic.h"

namespace {

// Builds the counter from two elements, one for its pictures and offsets and one for its place on
// the board, and keeps its look in step with the portions left. SetItemQuantity is the one place
// that changes the count, and with it the visibility, the text and the held item. A taken dish
// comes in through SetItem, which lowers the count through the same method. The plate carries the
// dish and the highlight copies as children, so moving or layering the counter deals only with
// plate, count back and text.
constexpr int kTextWidth = 70;
constexpr int kTextHeight = 30;
constexpr unsigned kTextFlags = 5;
constexpr unsigned kLineHeight = 20;
const CV50::str kFont("fonts/arial.mvec");
const CV50::str kLabel("dish_of_the_day_text");

// Without a loaded string table the bare number is shown, so the counter works before any texts
// are there. Otherwise the number is passed to the label's text as its first argument.
CV50::str CountText(int quantity)
{
    const CV50::str count = CV50::str::getFormattedUnsafe("%d", quantity);
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    if (!platform || !platform->IsStringTableLoaded())
        return count;
    return platform->GetStringTable()->GetString(kLabel, count, CV50::str(), CV50::str(), CV50::str(), CV50::str());
}

} // namespace

std::unique_ptr<TPSDishDaySupplySt> TPSDishDaySupplySt::Create(int type)
{
    using namespace levelSources;
    // Both elements are looked up before either is tested, so one missing element does not keep
    // the other from being looked up.
    const TiXmlElement* sub = buildRead::Child(buildRead::Root(kShipSupply.mFile, kShipSupply.mRoot),
                                               CV50::str::getFormatted("dish_day_sub_%d", type));
    const TiXmlElement* interior =
        buildRead::Child(buildRead::Root(kShipInterior.mFile, kShipInterior.mRoot), "dish_of_the_day_on");
    return sub && interior ? std::make_unique<TPSDishDaySupplySt>(sub, interior) : nullptr;
}

// The order matters: SetPosition and SetLayer at the end use the sprites and the offsets, so these
// must be there first. The text starts empty, and SetItemQuantity has to follow to write the count
// and set the visibility.
TPSDishDaySupplySt::TPSDishDaySupplySt(const TiXmlElement* sub, const TiXmlElement* interior)
{
    InitPointers(sub);
    InitBBox(buildRead::Child(sub, "bbox"), mBounds);
    // It stands on the room's board, which the interior's element places: the plate and dish on
    // the board, the count in its frame, clicks on it.
    const CV50::TVec2 position = buildRead::BoardPlace(interior, "pos_x", "pos_y");
    if (const TUserData* user = TUserData::GetInstance())
        mItem = sPSItemInfo(user->mCurrentRecord.mDishDay1Type);
    mPlate = CV50::TSprite::Create(0, PSSprites::Picture(sub, "plate_texture", true));
    mDish = CV50::TSprite::Create(2, PSSprites::Picture(sub, "texture", true));
    mBack = CV50::TSprite::Create(3, PSSprites::Picture(sub, "counter_texture", true));
    // Each copy hangs on the picture it brightens and so moves with it; mHighlight only shows it
    // and sets its alpha.
    mHighlight.AddCopy(*mDish, CV50::TSprite::Create(1, PSSprites::Picture(sub, "texture", false)));
    mHighlight.AddCopy(*mPlate, CV50::TSprite::Create(1, PSSprites::Picture(sub, "plate_texture", false)));
    mPlate->AddChild(mDish, false);
    mText = TSpriteText::Create(1);
    using buildRead::Or;
    mTextOffset = buildRead::Pair(sub, "text_offset", buildRead::kOffset, buildRead::kOffset, Or{CV50::TVec2()});
    mBackOffset = buildRead::Pair(sub, "back_offset", buildRead::kOffset, buildRead::kOffset, Or{CV50::TVec2()});
    mTextLayerOffset = buildRead::Int(sub, "text_layer", buildRead::kLayer, Or{0});
    mBackLayerOffset = buildRead::Int(sub, "back_layer", buildRead::kLayer, Or{0});
    // The text is multiplied by its colour's alpha: opaque, coloured by the label's mark-up.
    mText->mText = CV50::TTextGraphic::Create(CV50::str(), kTextWidth, kTextHeight, kTextFlags, kFont, kLineHeight,
                                              CV50::TColor(0, 0, 0, 1));
    // The count is written in the box left of and above the counter's corner point.
    const CV50::TVec2 corner = position + mBackOffset;
    // The box is 72 wide and 28 high. A corner at (300, 200) gives left 228, top 170, right 300
    // and bottom 198.
    mText->mLeft = int(corner.x - 72);
    mText->mTop = int(corner.y - 30);
    mText->mRight = int(corner.x);
    mText->mBottom = int(corner.y - 2);
    SetPosition(position);
    SetControlPoint(buildRead::Cell(sub, "control_pnt_x", "control_pnt_y"));
    SetLayer(buildRead::Int(sub, "layer", buildRead::kLayer, Or{0}));
    // Only these three are registered; the dish and the highlight copies come along as children.
    // The destructor removes the same three.
    fx::AddSprite(mPlate);
    fx::AddSprite(mBack);
    fx::AddSprite(mText);
}

TPSDishDaySupplySt::~TPSDishDaySupplySt()
{
    fx::RemoveSprite(mPlate);
    fx::RemoveSprite(mBack);
    fx::RemoveSprite(mText);
}

// Reaching 0 also clears the held item, and that lasts: only the constructor fills it, so a later
// higher count shows the counter again without an item.
void TPSDishDaySupplySt::SetItemQuantity(int quantity)
{
    mQuantity = quantity;
    const bool shown = quantity != 0;
    mPlate->SetVisible(shown);
    mBack->SetVisible(shown);
    mText->SetVisible(shown);
    if (!shown)
        mItem.Clear();
    mText->mText->SetText(CountText(quantity));
}

bool TPSDishDaySupplySt::SetItem(sPSItemInfo)
{
    // Going from 3 to 2 only rewrites the text, but going from 1 to 0 hides the counter and clears
    // the item, so a caller must read GetItem before this call. At 0 nothing changes and no use is
    // counted, yet the answer is still true.
    if (mQuantity > 0) {
        SetItemQuantity(mQuantity - 1);
        if (TStatistics* statistics = TStatistics::GetInstance())
            statistics->DishDayUsed();
    }
    return true;
}

bool TPSDishDaySupplySt::HitTest(const CV50::TPoint& point, const CV50::TDrawSpec&)
{
    return !mLocked && mQuantity != 0 && HitBBox(point, GetPosition(), mBounds);
}

void TPSDishDaySupplySt::HighLight(bool on)
{
    mHighlight.Switch(on);
}

void TPSDishDaySupplySt::Update(float dt)
{
    mHighlight.Update(dt);
}

// The base gets one more than the plate. With layer 10 and offsets 2 for the back and 3 for the
// text, the plate is at 10, the back at 12, the text at 13, and GetLayer answers 11.
void TPSDishDaySupplySt::SetLayer(int layer)
{
    mPlate->SetLayer(layer, false);
    mBack->SetLayer(layer + mBackLayerOffset, false);
    mText->SetLayer(layer + mTextLayerOffset, false);
    TPSGameObject::SetLayer(layer + 1);
}

void TPSDishDaySupplySt::SetPosition(const CV50::TVec2& position)
{
    TPSGameObject::SetPosition(position);
    PSSprites::Place(*mPlate, position);
    PSSprites::Place(*mBack, position + mBackOffset);
    PSSprites::Place(*mText, position + mTextOffset);
}

// The dish gets the colour itself besides its parent plate; the count and its back keep theirs.
void TPSDishDaySupplySt::SetTint(CV50::TColor color)
{
    mDish->GetDrawSpec().mColor = color;
    mPlate->GetDrawSpec().mColor = color;
}
