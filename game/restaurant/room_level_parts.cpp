// TDishBoard, TClosedSign and the customer tables' count.
#include "restaurant/room_level_parts.h"

#include "core/platform.h"
#include "fs/string_table.h"
#include "framework/bezier_function_union.h"
#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/sprite_text.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "restaurant/level_sources.h"
#include "shell/user_data.h"

namespace {

// The glow's alpha until the first Update with the board highlighted, which overwrites it with the
// blink curve's value.
constexpr float kGlowAlpha = 0.5f;
// The closed text's layout box, centred on the sign's point, and the rectangle it is clipped to.
constexpr int kClosedBoxWidth = 100, kClosedBoxHeight = 50;
constexpr unsigned kClosedLineHeight = 20;
// Half extents of the clip rectangle, which is therefore 120 by 40 around the point SetText works
// out.
constexpr float kClosedHalfWidth = 60, kClosedHalfHeight = 20;

// Without user data the count is 0, so the board shows its "off" picture.
int DishOfTheDayCount()
{
    const TUserData* user = TUserData::GetInstance();
    return user ? user->mCurrentRecord.mDishDay1Count : 0;
}

} // namespace

// The lit picture is taken from the board's current texture, so the board must already carry it;
// the name in "on" serves only to load the glow's texture.
TDishBoard::TDishBoard(const std::shared_ptr<CV50::TSprite>& board, const CV50::str& on, const CV50::str& off)
    : mBoard(board), mOn(board->GetTexture()), mOff(fx::Texture(off, true)),
      mBlink(fx::StartCurves(CV50::str(levelSources::kEveryItemBlinkCurves.mFile)))
{
    mGlow = CV50::TSprite::Create(1, fx::Texture(on, false));
    mGlow->GetDrawSpec().mAlpha = kGlowAlpha;
    mGlow->GetDrawSpec().mBlendMode = CV50::kBlendAdditiveAlpha;
    mGlow->SetVisible(false);
    mBoard->AddChild(mGlow);
}

TDishBoard::~TDishBoard() = default;

// The count is not checked here: with no portions left, the next Update hides the glow again.
void TDishBoard::HighLight(bool on)
{
    mGlow->SetVisible(on);
    mGlowing = on;
}

void TDishBoard::RestartBlink()
{
    // Must run before HighLight(true), which sets mGlowing and would make this test fail; a
    // repeated highlight leaves the running blink alone.
    if (!mGlowing && DishOfTheDayCount() != 0 && mBlink)
        mBlink->Start(false);
}

void TDishBoard::Update(float dt)
{
    if (mGlowing && mBlink) {
        mBlink->Advance(dt);
        mGlow->GetDrawSpec().mAlpha = mBlink->getValue(CV50::str("alpha"), 0.0f);
        // Starting again at the end makes the blink loop for as long as the highlight lasts.
        if (mBlink->IsComplete())
            mBlink->Start(false);
    }
    // Comes last so that a count of 0 wins over the highlight. mGlowing stays set, and only
    // another HighLight(true) shows the glow again.
    UpdateDishOfTheDay();
}

void TDishBoard::UpdateDishOfTheDay()
{
    if (DishOfTheDayCount() != 0) {
        mBoard->SetTexture(mOn);
    } else {
        mBoard->SetTexture(mOff);
        mGlow->SetVisible(false);
    }
}

TClosedSign::TClosedSign(const std::shared_ptr<CV50::TSprite>& sign) : mSign(sign), mText(TSpriteText::Create(0))
{
    mSign->SetVisible(false);
    mText->SetVisible(false);
}

void TClosedSign::SetText(int layer, const CV50::TVec2& centre, const char* font)
{
    mText->SetLayer(layer);
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    // Without a loaded string table the key itself is shown.
    const CV50::str text = platform && platform->IsStringTableLoaded()
                               ? platform->GetStringTable()->GetString(CV50::str("closed_rest"))
                               : CV50::str("closed_rest");
    // Black unless the mark-up colours it.
    mText->mText = CV50::TTextGraphic::Create(text, kClosedBoxWidth, kClosedBoxHeight,
                                              CV50::TTextGraphic::kCenter | CV50::TTextGraphic::kVCenter,
                                              CV50::str(font), kClosedLineHeight, CV50::TColor(0, 0, 0, 1));
    // A sprite text draws its layout's top-left corner at its rectangle's centre.
    const CV50::TVec2 corner(centre.x - float(kClosedBoxWidth) * 0.5f, centre.y - float(kClosedBoxHeight) * 0.5f);
    // For a centre of (400, 300) the corner is (350, 275), and the rectangle runs from 290 to 410
    // across and from 255 to 295 down.
    mText->mLeft = int(corner.x - kClosedHalfWidth);
    mText->mTop = int(corner.y - kClosedHalfHeight);
    mText->mRight = int(corner.x + kClosedHalfWidth);
    mText->mBottom = int(corner.y + kClosedHalfHeight);
}

// Nothing here hides the sign again once it is shown.
void TClosedSign::Update()
{
    const TUserData* user = TUserData::GetInstance();
    if (user && user->GetLevelTime() <= 0.0f) {
        mSign->SetVisible(true);
        mText->SetVisible(true);
    }
}

int CustomerTableCount()
{
    const TUserData* user = TUserData::GetInstance();
    // The level check refuses a level without seats before it is built.
    const TiXmlElement* places = buildRead::OptionalChild(user ? user->mLevelElement : nullptr, "places");
    int seats = 0;
    for (const TiXmlElement* place = buildRead::FirstChild(places); place; place = buildRead::Next(place))
        ++seats;
    // Rounds up, so an odd seat still gets a table: 3 seats give 2, 4 give 2, none give 0.
    return (seats + 1) / 2;
}
