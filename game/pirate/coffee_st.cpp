// TPSCoffeeSt.
#include "pirate/coffee_st.h"

#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "pirate/sprites.h"
#include "render/animated_sprite.h"
#include "restaurant/day_clock.h"
#include "restaurant/level_sources.h"
#include "shell/user_data.h"

namespace {

// Runs the coffee machine as a cycle of two states. Brewing counts a timer down in Update, and at
// zero the machine turns ready and holds a coffee; SetItem then starts the next brew. SetState is
// where state, item, timer and animation change together, so other methods go through it.
const CV50::str kBrewSound("audio/sfx/game/work_coffee.ogg");

// Without user data the plain machine is used. The constructor asks for the texture once, so a
// machine already built does not change its look.
CV50::str MachineTexture()
{
    const TUserData* user = TUserData::GetInstance();
    const bool brass = user && user->mCurrentRecord.mUpgCoffee >= 2;
    return CV50::str(brass ? "restaurants/pirate_ship/objects/coffee_st/coffee_st02"
                           : "restaurants/pirate_ship/objects/coffee_st/coffee_st01");
}

} // namespace

std::unique_ptr<TPSCoffeeSt> TPSCoffeeSt::Create()
{
    const TiXmlElement* element = buildRead::Root(kFile, levelSources::kShipCoffee.mRoot);
    return element ? std::make_unique<TPSCoffeeSt>(element) : nullptr;
}

TPSCoffeeSt::TPSCoffeeSt(const TiXmlElement* element)
{
    InitPointers(element);
    InitBBox(buildRead::Child(element, "bbox"), mBounds);
    mBrewTime = buildRead::Float(element, "fill_time", buildRead::kDuration);
    mSprite = PSSprites::Animated(0, MachineTexture(), true);
    SetPosition(buildRead::BoardPlace(element, "pos_x", "pos_y"));
    SetControlPoint(buildRead::Cell(element, "control_pnt_x", "control_pnt_y"));
    SetLayer(buildRead::Int(element, "layer", buildRead::kLayer, buildRead::Or{0}));
    fx::AddSprite(mSprite);
    // This must come after the brew time is read and the sprite is made, since entering the
    // brewing state loads the timer and plays an animation.
    SetState(kBrewing);
}

TPSCoffeeSt::~TPSCoffeeSt()
{
    fx::RemoveSprite(mSprite);
}

void TPSCoffeeSt::SetState(int state)
{
    mState = state;
    if (state == kBrewing) {
        mItem.Clear();
        mTimer = mBrewTime;
        mSprite->Play(CV50::str("work"));
    } else if (state == kReady) {
        mSprite->Stop();
        mItem = sPSItemInfo(PSCode::kCoffee);
        mSprite->SetCurrentFrame(0);
        mSprite->Play(CV50::str("ready"));
    }
}

void TPSCoffeeSt::Update(float dt)
{
    if (mState != kBrewing)
        return;
    // The brew runs on the day clock's share of the frame time, not on the raw dt.
    mTimer -= TDayClock::Share(dt);
    if (mTimer <= 0) {
        mTimer = 0;
        SetState(kReady);
    }
}

// The answer is true even while brewing, when the call changes nothing, so it does not tell
// whether a cup was taken.
bool TPSCoffeeSt::SetItem(sPSItemInfo)
{
    if (mState == kReady) {
        SetState(kBrewing);
        fx::PlaySound(kBrewSound);
    }
    return true;
}

bool TPSCoffeeSt::HitTest(const CV50::TPoint& point, const CV50::TDrawSpec&)
{
    return !mLocked && HitBBox(point, mPosition, mBounds);
}

// A layer of 10 puts the sprite on 11 and hands 12 to the base class.
void TPSCoffeeSt::SetLayer(int layer)
{
    mSprite->SetLayer(layer + 1, false);
    TPSGameObject::SetLayer(layer + 2);
}

void TPSCoffeeSt::SetPosition(const CV50::TVec2& position)
{
    TPSGameObject::SetPosition(position);
    PSSprites::Place(*mSprite, position);
}

void TPSCoffeeSt::SetTint(CV50::TColor color)
{
    mSprite->GetDrawSpec().mColor = color;
}
