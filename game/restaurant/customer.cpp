// TLRCustomer: construction and appearance: the sprite tree, pictures per state and mood,
// placement, layers, facing, fades, rising hearts and the hit test.
#include "restaurant/customer.h"

#include "core/str.h"
#include "framework/audio_manager.h"
#include "framework/bezier_function_union.h"
#include "framework/fx_particles.h"
#include "framework/math.h"
#include "framework/on_screen.h"
#include "framework/random.h"
#include "framework/resource_manager.h"
#include "framework/synchro_animated_sprite.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "restaurant/cloud.h"
#include "restaurant/customer_item.h"
#include "restaurant/dish_visual.h"
#include "shell/user_data.h"

namespace {

// The cloud stands this much higher over a guest facing left.
constexpr float kLeftCloudRise = 40.0f;

void PlaceCustomerSprite(CV50::TSprite& sprite, float x, float y)
{
    sprite.GetDrawSpec().mMatrix.m[2][0] = x;
    sprite.GetDrawSpec().mMatrix.m[2][1] = y;
}

void MirrorCustomerSprite(CV50::TSprite& sprite, bool mirrored)
{
    if (mirrored)
        sprite.GetDrawSpec().mFlags |= CV50::kDrawMirrorX;
    else
        sprite.GetDrawSpec().mFlags &= ~CV50::kDrawMirrorX;
}

bool IsSeatedCustomerState(int state)
{
    return state > 7;
}

} // namespace

void TLRCustomer::PlaySound(const char* name)
{
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlaySoundW(CV50::str(name));
}

std::shared_ptr<CV50::TAnimatedSprite> TLRCustomer::NewSprite(int blend)
{
    auto sprite = CV50::TAnimatedSprite::Create(0);
    sprite->GetDrawSpec().mBlendMode = blend;
    return sprite;
}

TLRCustomer::TLRCustomer()
{
    if (TResourceManager* resources = TResourceManager::GetInstance()) {
        mBonusOpen.reset(resources->GetBezierUnion(CV50::str("config/curves/fx_bonus.xml")));
        mBonusClose.reset(resources->GetBezierUnion(CV50::str("config/curves/fx_bonus_big.xml")));
    }
    mCloud = std::make_unique<TLRCloud>();
    mPlate = std::make_unique<TLRDishVisual>();
    mItem = std::make_unique<TLRCustomerItem>();

    mBonusSprite = NewSprite(CV50::kBlendNormal);
    mBonusSprite->SetVisible(false);
    mBody = NewSprite(CV50::kBlendNormal);
    mBodyMask = std::make_shared<TSynchroAnimatedSprite>(0);
    mBodyMask->GetDrawSpec().mBlendMode = CV50::kBlendAdditiveAlpha;
    mBodyMask->mMaster = mBody;
    mLegs = NewSprite(CV50::kBlendNormal);
    mLegsMask = NewSprite(CV50::kBlendAdditiveAlpha);
    mHeartsSprite = NewSprite(CV50::kBlendNormal);
    mSteamLeft = NewSprite(CV50::kBlendNormal);
    mSteamRight = NewSprite(CV50::kBlendNormal);
    mMoney = NewSprite(CV50::kBlendNormal);

    TUtils* utils = TUtils::GetInstance();
    for (CV50::TAnimatedSprite* sprite : {mBonusSprite.get(), mBody.get(), static_cast<CV50::TAnimatedSprite*>(mBodyMask.get()),
                                          mLegs.get(), mLegsMask.get(), mHeartsSprite.get(), mSteamLeft.get(),
                                          mSteamRight.get(), mMoney.get()}) {
        if (utils)
            sprite->SetClock(utils->GetTimer(TUtils::kGameTimer).GetClock());
        if (sprite != mBonusSprite.get())
            sprite->SetVisible(false);
    }
    if (TResourceManager* resources = TResourceManager::GetInstance())
        mMoney->SetTexture(resources->GetAnimTexture(CV50::str("restaurants/common/money"), false));

    if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) {
        holder->AddChild(mBody);
        holder->AddChild(mLegs);
        holder->AddChild(mBonusSprite);
        holder->AddChild(mMoney);
    }
    mBodyMask->SetLayer(1);
    mHeartsSprite->SetLayer(2);
    mSteamLeft->SetLayer(30);
    mSteamRight->SetLayer(30);
    mLegsMask->SetLayer(1);
    mBody->AddChild(mBodyMask);
    mBody->AddChild(mHeartsSprite);
    mBody->AddChild(mSteamLeft);
    mBody->AddChild(mSteamRight);
    mLegs->AddChild(mLegsMask);

    if (TUserData* user = TUserData::GetInstance())
        ++user->mCurrentRecord.mCustomersTotal;
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->AddSyncObject(this);
}

TLRCustomer::~TLRCustomer()
{
    mCloud.reset();
    mPlate.reset();
    mItem.reset();
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) {
        holder->RemoveChild(mBody);
        holder->RemoveChild(mBonusSprite);
        holder->RemoveChild(mLegs);
        holder->RemoveChild(mMoney);
        holder->RemoveSyncObject(this);
    }
    mBodyMask->mMaster.reset();
}

void TLRCustomer::ChangeTexture()
{
    mBody->Stop();
    mBodyMask->Stop();
    if (mState >= 0 && mState < kStates) {
        mBody->SetTexture(mPictures[mState][mMoodCase]);
        if (mKind != kCustomerPlain)
            mBodyMask->SetTexture(mMasks[mState][mMoodCase]);
    }
    float rgb[3];
    if (ColorTint(mColor, rgb))
        for (CV50::TSprite* mask : {static_cast<CV50::TSprite*>(mBodyMask.get()), static_cast<CV50::TSprite*>(mLegsMask.get())})
            mask->GetDrawSpec().mColor = CV50::TColor(rgb[0], rgb[1], rgb[2], 1.0f);

    const bool legs = mState >= kPreview && mState <= kLeaveAngry && mState != kPhoto;
    mLegs->SetVisible(legs);
    mLegsMask->SetVisible(legs);

    const char* timeline = "main";
    switch (mState) {
    case kEatDessert:
    case kEatDish:
    case kEatDonut:
    case 18:
    case kDrink: timeline = "eat"; break;
    case kEatChili: timeline = "eatfast"; break;
    case 16: timeline = "eatveryfast"; break;
    case kLeaveLine:
    case kDirectorNoise:
    case kHearNoise:
    case kLeaveAngry: timeline = "exit"; break;
    case kGreetEnd: timeline = "handdown"; break;
    default: break;
    }
    mBody->Play(CV50::str(timeline));
}

CV50::TVec2 TLRCustomer::SeatOffset() const
{
    return IsSeatedCustomerState(mState) ? CV50::TVec2(mChairOff.x, mChairOff.y) : CV50::TVec2();
}

void TLRCustomer::SetPosition(const CV50::TVec2& p)
{
    TLRObject::SetPosition(p);
    const CV50::TVec2 seat = SeatOffset();
    if (IsSeatedCustomerState(mState)) {
        PlaceCustomerSprite(*mMoney, p.x + mMoneyOff.x, p.y + mMoneyOff.y);
        PlaceCustomerSprite(*mBonusSprite, p.x + seat.x + mPlateOff.x + mChairOff.x + 10, p.y + seat.y + mPlateOff.y + mChairOff.y - 22);
    }
    PlaceCustomerSprite(*mBody, p.x + seat.x, p.y + seat.y);
    PlaceCustomerSprite(*mLegs, p.x + seat.x + mLegsOff.x, p.y + seat.y + mLegsOff.y);
    mCloud->PlaceBeside(p, mCloudOff);
    mPlate->SetPosition(p + mPlateOff);

    auto& left = mSteamLeft->GetDrawSpec().mMatrix;
    auto& right = mSteamRight->GetDrawSpec().mMatrix;
    if (IsSeatedCustomerState(mState)) {
        const float x = mChairOff.x + mSitSteamOff.x, y = mChairOff.y + mSitSteamOff.y + mSteamOff.y;
        left = CV50::TMat3().Rotate(mSteamRotation);
        right = CV50::TMat3().Rotate(-mSteamRotation);
        PlaceCustomerSprite(*mSteamLeft, x - mSteamOff.x, y);
        PlaceCustomerSprite(*mSteamRight, x + mSteamOff.x, y);
        MirrorCustomerSprite(*mSteamLeft, !mLeft);
        MirrorCustomerSprite(*mSteamRight, mLeft);
        onScreen::PlaceChild(*mHeartsSprite, *mBody, CV50::TVec2(mSitMoodOff.x, mSitMoodOff.y));
    } else {
        left = CV50::TMat3();
        right = CV50::TMat3();
        PlaceCustomerSprite(*mSteamLeft, -mSteamOff.x, mSteamOff.y);
        PlaceCustomerSprite(*mSteamRight, mSteamOff.x, mSteamOff.y);
        MirrorCustomerSprite(*mSteamLeft, true);
        MirrorCustomerSprite(*mSteamRight, false);
        onScreen::PlaceChild(*mHeartsSprite, *mBody, CV50::TVec2(mStandMoodOff.x, mStandMoodOff.y));
    }
}

void TLRCustomer::SetLayer(int layer)
{
    if (mBody->GetLayer() != layer + 3) {
        mItem->SetLayer(mItemLayerOff > 0 ? layer + 6 : layer + 2);
        mBody->SetLayer(layer + 3);
        mLegs->SetLayer(layer - 15);
        mPlate->SetLayer(layer - 4);
        mCloud->SetLayer(layer + 7);
        mMoney->SetLayer(layer + 1);
        TLRObject::SetLayer(layer);
    }
    if (layer != mPhotoLayer)
        mNormalLayer = layer;
}

void TLRCustomer::SetScale(float scale)
{
    CV50::TMat3& matrix = mBody->GetDrawSpec().mMatrix;
    const CV50::TMat3 scaled = CV50::TMat3().Scale(scale);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            matrix.m[row][column] = scaled.m[row][column];
}

void TLRCustomer::SetLeftDir(bool left)
{
    for (CV50::TSprite* sprite : {static_cast<CV50::TSprite*>(mBody.get()), static_cast<CV50::TSprite*>(mLegs.get()),
                                  static_cast<CV50::TSprite*>(mHeartsSprite.get())})
        MirrorCustomerSprite(*sprite, left);
    if (left != mLeft) {
        for (sOffset* offset : {&mSitHeadOff, &mSitMoodOff, &mMoneyOff, &mLegsOff, &mChairOff, &mSitSteamOff})
            offset->x = -offset->x;
        mCloudOff.x = -mCloudOff.x;
        mPlateOff.x = -mPlateOff.x;
        mCloudOff.y += left ? -kLeftCloudRise : kLeftCloudRise;
    }
    // The bubble's puffs lead down to the head, on whichever side of it the bubble stands.
    mCloud->PlaceBeside(GetPosition(), mCloudOff);
    mLeft = left;
}

void TLRCustomer::SetAlpha(float alpha, bool withSteam)
{
    for (CV50::TSprite* sprite : {static_cast<CV50::TSprite*>(mBody.get()), static_cast<CV50::TSprite*>(mBodyMask.get()),
                                  static_cast<CV50::TSprite*>(mHeartsSprite.get()), static_cast<CV50::TSprite*>(mLegs.get()),
                                  static_cast<CV50::TSprite*>(mLegsMask.get())})
        sprite->GetDrawSpec().mAlpha = alpha;
    if (withSteam) {
        mSteamLeft->GetDrawSpec().mAlpha = alpha;
        mSteamRight->GetDrawSpec().mAlpha = alpha;
    }
}

bool TLRCustomer::Appear(float dt)
{
    float alpha = mBody->GetDrawSpec().mAlpha + kFadeSpeed * dt;
    const bool going = alpha < 1.0f;
    if (!going)
        alpha = 1.0f;
    SetAlpha(alpha, false);
    return going;
}

bool TLRCustomer::Disappear(float dt)
{
    float alpha = mBody->GetDrawSpec().mAlpha - kFadeSpeed * dt;
    const bool going = alpha > 0.0f;
    if (!going)
        alpha = 0.0f;
    SetAlpha(alpha, mSteamLeft->IsPlaying(0));
    return going;
}

int TLRCustomer::RisingHeartCurve(float draw)
{
    return draw < 0.3f ? 2 : draw < 0.6f ? 1 : 3;
}

void TLRCustomer::UpdateHearts(float dt)
{
    if (mPendingHearts <= 0)
        return;
    mHeartCountdown -= dt;
    if (mHeartCountdown > 0.0f)
        return;
    --mPendingHearts;
    mHeartCountdown = kHeartPause;
    const int curve = RisingHeartCurve(cRandom::RandFloat());
    const sOffset head = IsSeatedCustomerState(mState) ? mSitHeadOff : mStandHeadOff;
    CV50::TVec2 start = mPos + CV50::TVec2(head.x, head.y);
    start.x += 40.0f * cRandom::RandFloat() - 20.0f;
    new TFHFXHippieHeart(start, CV50::str::getFormatted("config/curves/fx_hippie_heart%d.xml", curve));
}

void TLRCustomer::ShowMood(bool show)
{
    mHeartsSprite->SetVisible(show);
}

void TLRCustomer::SetOver(bool over)
{
    if (mState == kWait && over)
        SetState(kGreet);
    else if (mState == kGreet && !over)
        SetState(kGreetEnd);
}

bool TLRCustomer::HitTest(const CV50::TPoint& point)
{
    if (mLocked || mState <= kLeaveLine || mState > kWaitPay)
        return false;
    CV50::TVec2 local = CV50::TVec2(float(point.x), float(point.y)) - mPos;
    bool inBox;
    if (IsSeatedCustomerState(mState)) {
        local = local - CV50::TVec2(mChairOff.x, mChairOff.y);
        inBox = Math::PointInPolygon(local, mBoxSit);
    } else {
        inBox = Math::PointInPolygon(local, mBoxStand);
    }
    // The box never reaches past what is drawn of the guest, so a guest sitting behind keeps
    // the visible parts of them that a taller box in front would otherwise cover. A room
    // without the guests' pictures has only the boxes.
    const bool drawn = !mBody->GetTexture() || onScreen::Shows(*mBody, point) || onScreen::Shows(*mLegs, point);
    const bool hit = inBox && drawn;
    SetOver(hit);
    return hit;
}
