// TPSTansy: her configuration, the click queue and its marks, the walk, poses, depth and scale,
// the frame and the full-hands text.
#include "pirate/tansy.h"

#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/resource_manager.h"
#include "framework/sprite_text.h"
#include "framework/utils.h"
#include "pirate/config.h"
#include "pirate/sprites.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "pirate/record.h"
#include "shell/user_data.h"

#include <algorithm>

namespace {

// Sets the heroine up from her configuration and carries her from click to click. AddObject queues
// objects, Update steps the shared walk, Move follows the route, and Action exchanges items with
// the target reached. What is drawn depends on the pose, the number of full hands and the position
// together, so SetState and SetPosition have to run again after an exchange. A refused exchange
// drops the rest of the queue.
constexpr int kFullHandsLayer = 1000;
// Rows: standing, walking up, down, left (the right walk mirrored), right; columns: hands held.
constexpr const char* kTansyPoses[5][3] = {{"tansy/stand", "tansy/stand1", "tansy/stand2"},
                                          {"tansy/run_u", "tansy/run_u1", "tansy/run_u2"},
                                          {"tansy/run_d", "tansy/run_d1", "tansy/run_d2"},
                                          {"tansy/run_r", "tansy/run_r1", "tansy/run_r2"},
                                          {"tansy/run_r", "tansy/run_r1", "tansy/run_r2"}};

} // namespace

const TiXmlElement* TPSTansy::Config()
{
    return buildRead::Root(kFile, kRoot);
}

std::unique_ptr<TPSTansy> TPSTansy::Create()
{
    const TiXmlElement* config = Config();
    return config ? std::make_unique<TPSTansy>(config) : nullptr;
}

TPSTansy::TPSTansy(const TiXmlElement* config)
{
    const TUserData* user = TUserData::GetInstance();
    mGrid.Load(user ? user->mPathElement : nullptr);
    // Both hands must exist before SetLayer, SetPosition and SetState below, which use them
    // without a test.
    for (auto& hand : mHands)
        hand = std::make_unique<TPSItem>();

    mFullHands.text = PSSprites::Label(kFullHandsLayer, "hands_full", 120, 40, "fonts/vagrounded.mvec");
    mFullHands.text->SetColor(CV50::TColor(1, 1, 1, 1));
    fx::AddSprite(mFullHands.text);

    ReadWalk(config, PSConfig::Float);
    // With no working record, or an upgrade level of 1 or less, the walk keeps the numbers just
    // read.
    if (const TLevelData* record = PSRecord::Working(); record && record->mUpgTansy > 1)
        Upgrade();
    // How long "hands full" shows: not at all without it.
    mFullHands.display.load(buildRead::OptionalChild(config, "full_hands_display"));

    // Stored row by row at row * 3 + column: walking down (row 2) with one item is slot 7.
    // SetState uses the same formula, so the table's rows must keep the order of ePose.
    if (TResourceManager* resources = TResourceManager::GetInstance())
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column)
                mPoses[size_t(row * 3 + column)] = resources->GetAnimTexture(CV50::str(kTansyPoses[row][column]), true);

    mSpeedSprite = PSSprites::Animated(0, CV50::str("restaurants/common/tansy_speed_bonus"), true);
    mSpeedSprite->SetVisible(false);
    mBody = PSSprites::Animated(0, CV50::str(), false);
    mLayers.Load(buildRead::OptionalChild(config, "layers"));
    SetLayer(0);

    // SetPosition can run before the first SetState because mPose already starts as kStand.
    // SetState needs mPoses filled and gives the body its first texture.
    SetPosition(CalcNetToScreen(kStartCell));
    SetState(kStand);
    fx::AddSprite(mBody);
    fx::AddSprite(mSpeedSprite);
}

TPSTansy::~TPSTansy()
{
    fx::RemoveSprite(mBody);
    fx::RemoveSprite(mSpeedSprite);
    fx::RemoveSprite(mFullHands.text);
}

void TPSTansy::Upgrade()
{
    const TLevelData* record = PSRecord::Working();
    // Without a working record level 1 is applied.
    ApplyUpgrade(record ? int(record->mUpgTansy) : 1);
}

// ---- click queue ----

void TPSTansy::AddObject(TPSGameObject* object)
{
    // All three conditions are needed: while she is not locked, a second click on the same object
    // queues a second visit.
    if (mLocked && mTarget && Planned(object))
        return;
    // The marks come off before the queue changes and go back on afterwards, so their numbers
    // match the new queue.
    ClearCheckMarks();
    if (object)
        mChain.push_back(object);
    ResetCheckMarks();
}

void TPSTansy::FalseCheckpoint()
{
    ClearCheckMarks();
    mChain.clear();
}

// ---- walking ----

bool TPSTansy::Accelerated() const
{
    return THeroineWalk::Accelerated(PSRecord::ApprenticeOnDuty());
}

void TPSTansy::Move(float dt)
{
    if (!mRoute.Walking()) {
        const int pose = mRoute.Turn(mPosition);
        // SetState stops and restarts the animation, so it is called only when the pose really
        // changes; otherwise a standing heroine would start afresh on each frame.
        if (pose != mPose)
            SetState(pose);
        return;
    }
    SetPosition(mRoute.Advance(mPosition, StepLength(PSRecord::ApprenticeOnDuty(), dt)));
    // The step that uses up the route also makes her stand, in the same frame.
    if (mRoute.Empty())
        SetState(kStand);
}

void TPSTansy::Update(float dt)
{
    mFullHands.Update(dt);
    SetOrdersBlink();
    StepWalk(dt);
}

void TPSTansy::Action()
{
    ClearCheckMarks();
    sPSItemInfo first = mHands[0]->GetItem();
    sPSItemInfo second = mHands[1]->GetItem();
    // Worked out before the exchange, which may change both records and the target's item. The
    // text is meant only for two full hands facing an object that has something to give, and not
    // for other refusals.
    const bool fullHands = first.code != 0 && second.code != 0 && mTarget->GetItem().code != 0;
    if (!ProcessObject(mTarget, first, second, false)) {
        FalseCheckpoint();
        if (fullHands)
            ShowFullHandsFeedback();
    }
    mTarget = nullptr;
    // Needed even if she already stands: the exchange may have changed how many hands are full,
    // and the body's texture depends on that.
    SetState(kStand);
    // The place is the same, but the hand offsets depend on the pose, so the hands are set out
    // again.
    SetPosition(mPosition);
    ResetCheckMarks();
}

// ---- poses, position, layer ----

void TPSTansy::SetState(int pose)
{
    // The pose indexes mPoses and mHandOffsets, so a value outside the enum is ignored.
    if (pose < kStand || pose > kRight)
        return;
    // Setting off on a walk starts fading the full-hands text; standing leaves it to run its time.
    if (pose != kStand)
        mFullHands.StartFading();
    mPose = pose;
    mBody->Stop();
    // Dirty items count as held here. Walking right with two items gives 4 * 3 + 2 = 14, the last
    // slot.
    mBody->SetTexture(mPoses[size_t(pose * 3 + ItemCount(false))]);
    PlayPose(pose == kLeft, pose == kStand, Accelerated());
}

void TPSTansy::PlaceHands()
{
    for (int hand = 0; hand < 2; ++hand) {
        const CV50::TVec2& offset = mHandOffsets[size_t(mPose)][size_t(hand)];
        mHands[size_t(hand)]->SetPosition(mPosition + offset);
    }
}

void TPSTansy::SetPosition(const CV50::TVec2& position)
{
    TPSGameObject::SetPosition(position);
    // Comes after the base call because PlaceHands reads mPosition; before it, the hands would
    // trail one step behind the body.
    PlaceHands();
    PlaceBody(position);
}

void TPSTansy::SetLayer(int layer)
{
    mBody->SetLayer(layer, false);
    mSpeedSprite->SetLayer(layer + 1, false);
    // One above the body, so the items are drawn over her: layer 0 puts them at 1. The full-hands
    // text keeps its own layer.
    for (auto& hand : mHands)
        hand->SetLayer(layer + 1);
    TPSGameObject::SetLayer(layer);
}

// ---- full-hands text and power-ups ----

void TPSTansy::ShowFullHandsFeedback()
{
    // The text sits higher while the speed bonus runs. Standing at (400, 500) without it, the
    // centre is (400, 380) and the box runs from 340 to 460 across and 360 to 400 down, the 120 by
    // 40 the label was made with.
    const float rise = mSpeedBonusLeft > 0.0f ? 155.0f : 120.0f;
    const CV50::TVec2 centre(mPosition.x, mPosition.y - rise);
    PSSprites::SetLabelBox(*mFullHands.text, centre.x - 60.0f, centre.y - 20.0f, centre.x + 60.0f, centre.y + 20.0f);
    mFullHands.Show();
}

