// TPSCustomer: construction, pictures per state and mood, colour tint, placement, layers,
// facing, fades, rising hearts, ear steam and the hit test.
#include "pirate/customer.h"

#include "core/mat.h"
#include "framework/bezier_function_union.h"
#include "framework/fx_particles.h"
#include "framework/fx_support.h"
#include "framework/on_screen.h"
#include "framework/random.h"
#include "framework/resource_manager.h"
#include "framework/synchro_animated_sprite.h"
#include "framework/utils.h"
#include "pirate/cloud.h"
#include "pirate/customer_item.h"
#include "pirate/plate.h"
#include "pirate/sprites.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "shell/user_data.h"

#include <climits>

namespace {

// The bubble stands this much higher over a guest facing left.
constexpr float kLeftCloudRise = 40.0f;
constexpr int kRisingHearts = 3;

void MirrorCustomerSprite(CV50::TSprite& sprite, bool mirrored)
{
    if (mirrored)
        sprite.GetDrawSpec().mFlags |= CV50::kDrawMirrorX;
    else
        sprite.GetDrawSpec().mFlags &= ~CV50::kDrawMirrorX;
}

// Turned by the angle (radians) about the sprite's own origin, at a position.
void PlaceTurned(CV50::TSprite& sprite, const CV50::TVec2& position, float angle)
{
    sprite.GetDrawSpec().mMatrix = CV50::TMat3().Rotate(angle);
    PSSprites::Place(sprite, position);
}

std::shared_ptr<CV50::TAnimatedSprite> GameClockSprite(const std::shared_ptr<CV50::TAnimatedSprite>& sprite, int blend)
{
    if (TUtils* utils = TUtils::GetInstance())
        sprite->SetClock(utils->GetTimer(TUtils::kGameTimer).GetClock());
    sprite->GetDrawSpec().mBlendMode = blend;
    sprite->SetVisible(false);
    return sprite;
}

std::shared_ptr<CV50::TAnimatedSprite> NewSprite(int blend)
{
    return GameClockSprite(CV50::TAnimatedSprite::Create(0), blend);
}

} // namespace

TPSCustomer::TPSCustomer()
{
    // The ship's photo partner is the up neighbour until a photo says otherwise.
    mPhotoPartnerDown = 0;
    mBonusCurve = fx::StartCurves(CV50::str("config/curves/fx_bonus.xml"));
    mBonusBigCurve = fx::StartCurves(CV50::str("config/curves/fx_bonus_big.xml"));
    // Each guest draws from its own generator, seeded from the game's one generator.
    mRandom.Seed(uint32_t(cRandom::RandRange(0, INT_MAX)));
    mCloud = std::make_unique<TPSCloud>(false);
    mPlate = std::make_unique<TPSPlate>();
    mItem = std::make_unique<TPSCustomerItem>();

    mBody = NewSprite(CV50::kBlendNormal);
    mMask = std::make_shared<TSynchroAnimatedSprite>(1);
    GameClockSprite(mMask, CV50::kBlendAdditiveAlpha);
    mMask->mMaster = mBody;
    mLegs = NewSprite(CV50::kBlendNormal);
    mLegsMask = NewSprite(CV50::kBlendAdditiveAlpha);
    mSteamLeft = NewSprite(CV50::kBlendNormal);
    mSteamRight = NewSprite(CV50::kBlendNormal);
    mMood = NewSprite(CV50::kBlendNormal);
    mBonusPicture = NewSprite(CV50::kBlendNormal);
    mMoney = NewSprite(CV50::kBlendNormal);
    if (TResourceManager* resources = TResourceManager::GetInstance())
        mMoney->SetTexture(resources->GetAnimTexture(CV50::str("restaurants/common/money"), false));
    fx::AddSprite(mBody);
    fx::AddSprite(mLegs);
    fx::AddSprite(mBonusPicture);
    fx::AddSprite(mMoney);
    mMask->SetLayer(1, false);
    mMood->SetLayer(2, false);
    mSteamLeft->SetLayer(30, false);
    mSteamRight->SetLayer(30, false);
    mLegsMask->SetLayer(1, false);
    mBody->AddChild(mMask);
    mBody->AddChild(mMood);
    mBody->AddChild(mSteamLeft);
    mBody->AddChild(mSteamRight);
    mLegs->AddChild(mLegsMask);

    if (TUserData* user = TUserData::GetInstance())
        ++user->mCurrentRecord.mCustomersTotal;
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->AddSyncObject(this);
}

TPSCustomer::~TPSCustomer()
{
    mCloud.reset();
    mPlate.reset();
    mItem.reset();
    fx::RemoveSprite(mBody);
    fx::RemoveSprite(mLegs);
    fx::RemoveSprite(mBonusPicture);
    fx::RemoveSprite(mMoney);
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->RemoveSyncObject(this);
    mMask->mMaster.reset();
}

bool TPSCustomer::ColorTint(int colour, CV50::TColor& tint)
{
    static constexpr float kTints[][3] = {{0.5f, 0.5f, 0.5f}, {1, 0, 0}, {0, 0.8f, 0}, {0, 0, 1},
                                          {1, 1, 0},          {0.8f, 0.04f, 0.9f}, {0, 1, 0.8f}};
    if (colour < 0 || colour > 6)
        return false;
    tint = CV50::TColor(kTints[colour][0], kTints[colour][1], kTints[colour][2], 1.0f);
    return true;
}

void TPSCustomer::SetColor(int colour)
{
    TPSGameObject::SetColor(colour);
    ChangeTexture();
}

void TPSCustomer::ChangeTexture()
{
    mBody->Stop();
    mMask->Stop();
    // The initial state 30 has no pictures: nothing is shown until the first state.
    if (mState >= 0 && mState < kStates) {
        mBody->SetTexture(mBodyAnims[mState][mMoodCase]);
        mMask->SetTexture(mMaskAnims[mState][mMoodCase]);
    }
    CV50::TColor tint;
    if (ColorTint(GetColor(), tint)) {
        mMask->GetDrawSpec().mColor = tint;
        mLegsMask->GetDrawSpec().mColor = tint;
    }
    const bool legs = mState >= kPreview && mState <= kLeaveAngry && mState != kPhoto;
    mLegs->SetVisible(legs);
    mLegsMask->SetVisible(legs);

    const char* clip = "main";
    switch (mState) {
    case kEatDessert:
    case kEatDish:
    case kEatSnack:
    case kEatYoghurt:
    case kDrink: clip = "eat"; break;
    case kEatChili: clip = "eatfast"; break;
    case kEatSuperChili: clip = "eatveryfast"; break;
    case kLeaveLine:
    case kDirectorNoise:
    case kHearNoise:
    case kLeaveAngry: clip = "exit"; break;
    case kGreetEnd: clip = "handdown"; break;
    default: break;
    }
    mBody->Play(CV50::str(clip));
}

void TPSCustomer::GraphicsSync()
{
    mMask->SetCurrentFrame(mBody->GetCurrentFrame());
}

void TPSCustomer::SetPosition(const CV50::TVec2& position, bool withTable)
{
    TPSGameObject::SetPosition(position);
    const CV50::TVec2 seat = IsSeated() ? mSeatOff : CV50::TVec2();
    if (withTable && IsSeated()) {
        PSSprites::Place(*mMoney, position + mMoneyOff);
        PSSprites::Place(*mBonusPicture, CV50::TVec2(position.x + seat.x + mPlateOff.x + mSeatOff.x + 10,
                                                     position.y + seat.y + mPlateOff.y + mSeatOff.y - 22));
    }
    PSSprites::Place(*mBody, position + seat);
    PSSprites::Place(*mLegs, position + seat + mLegsOff);
    mCloud->PlaceBeside(position, mCloudOff);
    if (withTable)
        mPlate->SetPosition(position + mPlateOff);

    if (IsSeated()) {
        const float y = mSeatOff.y + mSitSteamOff.y + mSteamOff.y;
        PlaceTurned(*mSteamLeft, CV50::TVec2(mSeatOff.x + mSitSteamOff.x - mSteamOff.x, y), mSteamRotation);
        PlaceTurned(*mSteamRight, CV50::TVec2(mSeatOff.x + mSitSteamOff.x + mSteamOff.x, y), -mSteamRotation);
        MirrorCustomerSprite(*mSteamLeft, !mLeftDir);
        MirrorCustomerSprite(*mSteamRight, mLeftDir);
        onScreen::PlaceChild(*mMood, *mBody, mSitMoodOff);
    } else {
        PlaceTurned(*mSteamLeft, CV50::TVec2(-mSteamOff.x, mSteamOff.y), 0.0f);
        PlaceTurned(*mSteamRight, CV50::TVec2(mSteamOff.x, mSteamOff.y), 0.0f);
        MirrorCustomerSprite(*mSteamLeft, true);
        MirrorCustomerSprite(*mSteamRight, false);
        onScreen::PlaceChild(*mMood, *mBody, mStandMoodOff);
    }
}

void TPSCustomer::SetLayer(int layer)
{
    if (mBody->GetLayer() != layer + 3) {
        mItem->SetLayer(mDonutLayerOff > 0 ? layer + 6 : layer + 2);
        mBody->SetLayer(layer + 3, false);
        mLegs->SetLayer(layer - 15, false);
        mPlate->SetLayer(layer - 4);
        mCloud->SetLayer(layer + 7);
        mMoney->SetLayer(layer + 1, false);
        TPSGameObject::SetLayer(layer);
    }
    if (layer != mPhotoLayer)
        mNormalLayer = layer;
}

void TPSCustomer::SetCustomerPictureLayer(int layer)
{
    mBody->SetLayer(layer + (mPhotoPartnerDown == 0 ? 4 : 6), false);
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->MarkDirty();
}

void TPSCustomer::SetScale(float scale)
{
    TPSGameObject::SetScale(scale);
    TUtils::SetSpriteScale(mBody.get(), scale);
}

void TPSCustomer::SetLeftDir(bool left)
{
    MirrorCustomerSprite(*mBody, left);
    MirrorCustomerSprite(*mLegs, left);
    MirrorCustomerSprite(*mMood, left);
    if (left != mLeftDir) {
        for (CV50::TVec2* offset : {&mSitHeadOff, &mSitMoodOff, &mCloudOff, &mPlateOff, &mMoneyOff, &mLegsOff, &mSeatOff,
                                    &mSitSteamOff})
            offset->x = -offset->x;
        mCloudOff.y += left ? -kLeftCloudRise : kLeftCloudRise;
    }
    // The bubble's puffs lead down to the head, on whichever side of it the bubble stands.
    mCloud->PlaceBeside(GetPosition(), mCloudOff);
    mLeftDir = left;
}

void TPSCustomer::PlaceHandItem()
{
    const bool holding = mState == kEatDessert || mState == kEatSnack || mState == kEatYoghurt;
    const auto& texture = mBody->GetAnimatedTexture();
    int x = 0, y = 0;
    const bool anchored = holding && texture && texture->GetAnchorPoint(mBody->GetCurrentFrame(), CV50::str("donut"), &x, &y);
    mItem->SetVisible(anchored);
    if (!anchored)
        return;
    // Anchors are given in frame pixels; the body stands on the frame's registration point.
    const CV50::TPoint feet = texture->GetRegistrationPoint(mBody->GetCurrentFrame());
    x -= feet.x;
    y -= feet.y;
    const auto& matrix = mBody->GetDrawSpec().mMatrix;
    mItem->SetPosition(CV50::TVec2(matrix.m[2][0] + float(mLeftDir ? -x : x), matrix.m[2][1] + float(y)));
}

float TPSCustomer::HeartDraw()
{
    return float(double(mRandom.Rand32()) / 4294967296.0);
}

void TPSCustomer::ShowBonusPicture()
{
    TResourceManager* resources = TResourceManager::GetInstance();
    if (resources && (mBonus == 1 || mBonus == 2))
        mBonusPicture->SetTexture(resources->GetAnimTexture(
            CV50::str(mBonus == 2 ? "restaurants/common/tansy_speed_bonus" : "restaurants/common/hearts_bonus"), false));
    mBonusPicture->Play(CV50::str("main"));
    mBonusPicture->SetLayer(mBody->GetLayer() + 7, false);
    mBonusPicture->GetDrawSpec().mAlpha = 0.0f;
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->MarkDirty();
    mBonusPicture->SetVisible(true);
}

bool TPSCustomer::HitTest(const CV50::TPoint& point, const CV50::TDrawSpec&)
{
    if (mLocked || mState <= kLeaveLine || mState > kWaitPay)
        return false;
    const bool hit = IsSeated() ? HitBBox(point, GetPosition() + mSeatOff, mBBoxSit) : HitBBox(point, GetPosition(), mBBoxStand);
    SetOver(hit);
    return hit;
}
