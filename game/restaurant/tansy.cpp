// TLRTansy: her configuration, the walk, poses, depth and scale, the frame, the hint and the
// power-ups.
#include "restaurant/tansy.h"

#include "core/platform.h"
#include "fs/string_table.h"
#include "framework/build_read.h"
#include "framework/fly_text.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "framework/sprite_text.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "restaurant/cooking_manager.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/level.h"
#include "restaurant/level_sources.h"
#include "restaurant/tutorial_manager.h"
#include "shell/user_data.h"
#include "text/text_graphic.h"

namespace {

// Prepares the heroine's pictures and numbers and turns her route into poses and positions. The
// constructor runs Init first, because SetPosition and SetState use the sprites and the hint
// without testing them. Each frame Update advances the hint and the walk; Move then follows the
// route, changing pose through SetState and place through SetPosition. The pose and the number of
// full hands together choose her picture, and the pose also decides where the hand dishes are
// drawn.
constexpr const char* kTansyFile = levelSources::kHeroine.mFile;
constexpr int kFullHandsLayer = 1000;
// The hint waits above her head.
const CV50::TVec2 kFullHandsOffset(-60.0f, -130.0f);
// Animations 0 to 11; the left walk (12 to 14) mirrors the right one.
constexpr const char* kAnimationNames[12] = {"tansy/stand", "tansy/stand1", "tansy/stand2", "tansy/run_u",
                                             "tansy/run_u1", "tansy/run_u2", "tansy/run_d", "tansy/run_d1",
                                             "tansy/run_d2", "tansy/run_r", "tansy/run_r1", "tansy/run_r2"};

// Can be null; the callers here test it and fall back on defaults.
TUserData* User()
{
    return TUserData::GetInstance();
}

// Without a loaded string table the key itself becomes the text, so a caller gets something to
// show in either case.
CV50::str StringText(const char* key)
{
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    return platform && platform->IsStringTableLoaded() ? platform->GetStringTable()->GetString(CV50::str(key))
                                                       : CV50::str(key);
}

// Her file's root, or null (a fault: she stands with zeros).
const TiXmlElement* TansyRoot()
{
    return buildRead::Root(CV50::str(kTansyFile), "tansy");
}

// The live cooking manager's orders-changed event, or null.
Event0<void>* OrdersChangedEvent()
{
    // Looked up afresh on each call, so the destructor skips the unsubscribing when the manager is
    // already gone.
    TLRCookingManager* cooking = TLRCookingManager::GetInstance();
    return cooking ? &cooking->GetOrdersChanged() : nullptr;
}

} // namespace

TLRTansy::TLRTansy()
{
    const TUserData* user = User();
    // The grid is loaded before her start cell is converted to a screen position. Without user
    // data she starts as in world 2.
    mGrid.Load(user ? user->mPathElement : nullptr);
    Init();
    SetPosition(CalcNetToScreen(TWalkGrid::HeroineStart(user ? int(user->mWorld) : 2)));
    SetState(kStand);
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) {
        holder->AddChild(mBody);
        holder->AddChild(mSpeedSprite);
    }
    // Subscribed last, once her sprites, pose and position exist for the handler to work with.
    if (Event0<void>* event = OrdersChangedEvent())
        event->Subscribe(MakeDelegate(this, &TLRTansy::UpdateOrdersBlink));
}

TLRTansy::~TLRTansy()
{
    // Left subscribed, the event would call into a destroyed heroine.
    if (Event0<void>* event = OrdersChangedEvent())
        event->Unsubscribe(*MakeDelegate(this, &TLRTansy::UpdateOrdersBlink));
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) {
        holder->RemoveChild(mBody);
        holder->RemoveChild(mSpeedSprite);
        holder->RemoveChild(mFullHands.text);
    }
}

void TLRTansy::Init()
{
    mFullHands.text = TSpriteText::Create(kFullHandsLayer);
    mFullHands.text->mText = CV50::TTextGraphic::Create(StringText("hands_full"), 120, 40, 5,
                                                   CV50::str("fonts/vagrounded.mvec"), 20, CV50::TColor(1, 1, 1, 1));
    mFullHands.text->SetVisible(false);
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->AddChild(mFullHands.text);

    const TiXmlElement* root = TansyRoot();
    ReadWalk(root, [](const TiXmlElement* element, const char* name, const contentNumber::sRange& range) {
        return buildRead::Float(element, name, buildRead::sMeaning{range}, buildRead::Or{0.0f});
    });
    // Comes after ReadWalk, so the file's numbers are in place before the upgrade is applied. At
    // level 1 or below they stand as read.
    if (const TUserData* user = User(); user && user->mCurrentRecord.mUpgTansy > 1)
        Upgrade();
    mFullHands.display.load(buildRead::OptionalChild(root, "full_hands_display"));

    TResourceManager* resources = TResourceManager::GetInstance();
    // The 15 slots are five poses times three counts of full hands, the layout SetState indexes.
    // Slots 12 to 14 reuse names 9 to 11: slot 13 loads "tansy/run_r1", as slot 10 does.
    for (size_t i = 0; i < mPoses.size(); ++i)
        if (resources)
            mPoses[i] = resources->GetAnimTexture(CV50::str(kAnimationNames[i < 12 ? i : i - 3]), false);

    // Both sprites animate on the game timer's clock; without the utilities they keep the clock
    // they were created with.
    const std::shared_ptr<CV50::TClock> clock =
        TUtils::GetInstance() ? TUtils::GetInstance()->GetTimer(TUtils::kGameTimer).GetClock() : nullptr;
    mSpeedSprite = CV50::TAnimatedSprite::Create(0);
    mBody = CV50::TAnimatedSprite::Create(0);
    for (CV50::TAnimatedSprite* sprite : {mSpeedSprite.get(), mBody.get()})
        if (clock)
            sprite->SetClock(clock);
    if (resources)
        mSpeedSprite->SetTexture(resources->GetAnimTexture(CV50::str("restaurants/common/tansy_speed_bonus"), false));
    mSpeedSprite->SetVisible(false);

    // The depth layers are read in order until a number is missing.
    mLayers.Load(buildRead::OptionalChild(root, "layers"));
    // Needs both sprites, since SetLayer uses them untested.
    SetLayer(0);
}

void TLRTansy::Upgrade()
{
    const TUserData* user = User();
    ApplyUpgrade(user ? int(user->mCurrentRecord.mUpgTansy) : 1);
}

bool TLRTansy::ApprenticeGaugeFull()
{
    // A level without apprentice points has no gauge to fill: it never counts as full.
    const TUserData* user = User();
    // With a maximum of 10, a progress of 9 is not full and 10 is.
    return user && user->mCurrentRecord.mApprenticeMax > 0 &&
           user->mCurrentRecord.mApprenticeProgress >= user->mCurrentRecord.mApprenticeMax;
}

bool TLRTansy::Accelerated() const
{
    return THeroineWalk::Accelerated(ApprenticeGaugeFull());
}

void TLRTansy::Move(float dt)
{
    if (!mRoute.Walking()) {
        if (mRoute.Empty())
            return;
        // A route that is set but not being walked only turns her in this call; the step waits for
        // a later one. A turn that would merely make her stand keeps the jukebox pose, so the tune
        // is not cut short.
        int pose = mRoute.Turn(mPos);
        if (pose == kStand && mPose == kJukebox)
            pose = kJukebox;
        // SetState stops and restarts the animation, so it is called only for a real change.
        if (pose != mPose)
            SetState(pose);
        return;
    }
    SetPosition(mRoute.Advance(mPos, StepLength(ApprenticeGaugeFull(), dt)));
    if (mRoute.Empty() && mPose != kJukebox)
        SetState(kStand);
}

void TLRTansy::Update(float dt)
{
    mFullHands.Update(dt);
    StepWalk(dt);
}

void TLRTansy::SetState(int pose)
{
    if (pose != kStand)
        mFullHands.StartFading();
    // Only the pictures of the dishes are emptied while she plays; mHands keeps the dishes, and
    // leaving the pose draws them again.
    if (pose == kJukebox && mPose != kJukebox) {
        for (TLRDishVisual& visual : mHandVisuals)
            visual.Setup(TLROrder());
    } else if (pose != kJukebox && mPose == kJukebox) {
        // The pose is set early because PlaceHands does nothing while mPose is still kJukebox.
        mPose = pose;
        UpdateDishes();
        PlaceHands();
    }
    mPose = pose;
    mBody->Stop();
    if (pose != kJukebox && pose >= kStand && pose <= kRight) {
        const int held = (mHands[0].GetOrder().empty() ? 0 : 1) + (mHands[1].GetOrder().empty() ? 0 : 1);
        // Walking down (2) with one full hand gives 2 * 3 + 1 = 7, "tansy/run_d1".
        mBody->SetTexture(mPoses[size_t(pose * 3 + held)]);
    }
    PlayPose(pose == kLeft, pose == kStand || pose == kJukebox, Accelerated());
}

void TLRTansy::PlaceHands()
{
    // Only kStand to kRight have hand offsets; kNoPose and kJukebox would index past them.
    if (mPose < kStand || mPose > kRight)
        return;
    for (int hand = 0; hand < 2; ++hand) {
        const CV50::TVec2& offset = mHandOffsets[size_t(mPose)][size_t(hand)];
        mHandVisuals[size_t(hand)].SetPosition(CV50::TVec2(mPos.x + offset.x, mPos.y + offset.y));
    }
}

void TLRTansy::SetPosition(const CV50::TVec2& position)
{
    // Set before PlaceHands, which reads mPos. The hint hangs on the body's place instead: a body
    // at (500, 400) puts it at (440, 270).
    mPos = position;
    PlaceHands();
    const CV50::TVec2 body = PlaceBody(position);
    kitchenArt::Place(*mFullHands.text, CV50::TVec2(body.x + kFullHandsOffset.x, body.y + kFullHandsOffset.y));
    TLRObject::SetPosition(position);
}

void TLRTansy::SetLayer(int layer)
{
    mBody->SetLayer(layer);
    mSpeedSprite->SetLayer(layer + 1);
    for (TLRDishVisual& visual : mHandVisuals)
        visual.SetLayer(layer + 1);
    TLRObject::SetLayer(layer);
}

void TLRTansy::SetHand(int hand, const TLRDish& dish)
{
    // The mask keeps the index at 0 or 1. UpdateDishes then moves a dish set in hand 1 to hand 0
    // if hand 0 is empty.
    mHands[size_t(hand & 1)] = dish;
    UpdateDishes();
}

// ---- hint and power-ups ----

void TLRTansy::ShowHint()
{
    mFullHands.Show();
}

void TLRTansy::ShowFlyText(const char* key)
{
    // From mPos (300, 400) the text starts at (280, 310).
    new TFHFlyText(TLRLevel::kFlyTextLayer, StringText(key), CV50::TVec2(mPos.x - 20.0f, mPos.y - 90.0f),
                   CV50::str(levelSources::kEveryPowerUpCurves.mFile), CV50::TVec2(300, 200));
}

void TLRTansy::SpeedUp()
{
    ShowFlyText("powerup_tansy_speed");
    StartSpeedBonus();
    if (TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance())
        tutorial->Complete(kTutorialCelebrityBonus);
}

void TLRTansy::HeartUp()
{
    ShowFlyText("powerup_hearts");
    if (TLRLevel* level = TLRLevel::GetInstance())
        level->ChangeCustomersMood(4, false);
}
