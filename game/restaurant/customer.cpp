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

} // namespace

std::shared_ptr<CV50::TAnimatedSprite> TLRCustomer::NewSprite(int blend)
{
    auto sprite = CV50::TAnimatedSprite::Create(0);
    sprite->GetDrawSpec().mBlendMode = blend;
    return sprite;
}

TLRCustomer::TLRCustomer()
{
    if (TResourceManager* resources = TResourceManager::GetInstance()) {
        mBonusCurve.reset(resources->GetBezierUnion(CV50::str("config/curves/fx_bonus.xml")));
        mBonusBigCurve.reset(resources->GetBezierUnion(CV50::str("config/curves/fx_bonus_big.xml")));
    }
    mCloud = std::make_unique<TLRCloud>();
    mPlate = std::make_unique<TLRDishVisual>();
    mItem = std::make_unique<TLRCustomerItem>();

    mBonusPicture = NewSprite(CV50::kBlendNormal);
    mBonusPicture->SetVisible(false);
    mBody = NewSprite(CV50::kBlendNormal);
    mMask = std::make_shared<TSynchroAnimatedSprite>(0);
    mMask->GetDrawSpec().mBlendMode = CV50::kBlendAdditiveAlpha;
    mMask->mMaster = mBody;
    mLegs = NewSprite(CV50::kBlendNormal);
    mLegsMask = NewSprite(CV50::kBlendAdditiveAlpha);
    mMood = NewSprite(CV50::kBlendNormal);
    mSteamLeft = NewSprite(CV50::kBlendNormal);
    mSteamRight = NewSprite(CV50::kBlendNormal);
    mMoney = NewSprite(CV50::kBlendNormal);

    TUtils* utils = TUtils::GetInstance();
    for (CV50::TAnimatedSprite* sprite : {mBonusPicture.get(), mBody.get(), static_cast<CV50::TAnimatedSprite*>(mMask.get()),
                                          mLegs.get(), mLegsMask.get(), mMood.get(), mSteamLeft.get(),
                                          mSteamRight.get(), mMoney.get()}) {
        if (utils)
            sprite->SetClock(utils->GetTimer(TUtils::kGameTimer).GetClock());
        if (sprite != mBonusPicture.get())
            sprite->SetVisible(false);
    }
    if (TResourceManager* resources = TResourceManager::GetInstance())
        mMoney->SetTexture(resources->GetAnimTexture(CV50::str("restaurants/common/money"), false));

    if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) {
        holder->AddChild(mBody);
        holder->AddChild(mLegs);
        holder->AddChild(mBonusPicture);
        holder->AddChild(mMoney);
    }
    mMask->SetLayer(1);
    mMood->SetLayer(2);
    mSteamLeft->SetLayer(30);
    mSteamRight->SetLayer(30);
    mLegsMask->SetLayer(1);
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

TLRCustomer::~TLRCustomer()
{
    mCloud.reset();
    mPlate.reset();
    mItem.reset();
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) {
        holder->RemoveChild(mBody);
        holder->RemoveChild(mBonusPicture);
        holder->RemoveChild(mLegs);
        holder->RemoveChild(mMoney);
        holder->RemoveSyncObject(this);
    }
    mMask->mMaster.reset();
}

void TLRCustomer::ChangeTexture()
{
    mBody->Stop();
    mMask->Stop();
    if (mState >= 0 && mState < kStates) {
        mBody->SetTexture(mBodyAnims[mState][mMoodCase]);
        if (mType != kCustomerPlain)
            mMask->SetTexture(mMaskAnims[mState][mMoodCase]);
    }
    float rgb[3];
    if (ColorTint(mColor, rgb))
        for (CV50::TSprite* mask : {static_cast<CV50::TSprite*>(mMask.get()), static_cast<CV50::TSprite*>(mLegsMask.get())})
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
    return IsSeated() ? CV50::TVec2(mSeatOff.x, mSeatOff.y) : CV50::TVec2();
}

void TLRCustomer::SetPosition(const CV50::TVec2& p)
{
    TLRObject::SetPosition(p);
    const CV50::TVec2 seat = SeatOffset();
    if (IsSeated()) {
        PlaceCustomerSprite(*mMoney, p.x + mMoneyOff.x, p.y + mMoneyOff.y);
        PlaceCustomerSprite(*mBonusPicture, p.x + seat.x + mPlateOff.x + mSeatOff.x + 10, p.y + seat.y + mPlateOff.y + mSeatOff.y - 22);
    }
    PlaceCustomerSprite(*mBody, p.x + seat.x, p.y + seat.y);
    PlaceCustomerSprite(*mLegs, p.x + seat.x + mLegsOff.x, p.y + seat.y + mLegsOff.y);
    mCloud->PlaceBeside(p, mCloudOff);
    mPlate->SetPosition(p + mPlateOff);

    auto& left = mSteamLeft->GetDrawSpec().mMatrix;
    auto& right = mSteamRight->GetDrawSpec().mMatrix;
    if (IsSeated()) {
        const float x = mSeatOff.x + mSitSteamOff.x, y = mSeatOff.y + mSitSteamOff.y + mSteamOff.y;
        left = CV50::TMat3().Rotate(mSteamRotation);
        right = CV50::TMat3().Rotate(-mSteamRotation);
        PlaceCustomerSprite(*mSteamLeft, x - mSteamOff.x, y);
        PlaceCustomerSprite(*mSteamRight, x + mSteamOff.x, y);
        MirrorCustomerSprite(*mSteamLeft, !mLeftDir);
        MirrorCustomerSprite(*mSteamRight, mLeftDir);
        onScreen::PlaceChild(*mMood, *mBody, CV50::TVec2(mSitMoodOff.x, mSitMoodOff.y));
    } else {
        left = CV50::TMat3();
        right = CV50::TMat3();
        PlaceCustomerSprite(*mSteamLeft, -mSteamOff.x, mSteamOff.y);
        PlaceCustomerSprite(*mSteamRight, mSteamOff.x, mSteamOff.y);
        MirrorCustomerSprite(*mSteamLeft, true);
        MirrorCustomerSprite(*mSteamRight, false);
        onScreen::PlaceChild(*mMood, *mBody, CV50::TVec2(mStandMoodOff.x, mStandMoodOff.y));
    }
}

void TLRCustomer::SetLayer(int layer)
{
    if (mBody->GetLayer() != layer + 3) {
        mItem->SetLayer(mDonutLayerOff > 0 ? layer + 6 : layer + 2);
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
                                  static_cast<CV50::TSprite*>(mMood.get())})
        MirrorCustomerSprite(*sprite, left);
    if (left != mLeftDir) {
        for (CV50::TVec2* offset : {&mSitHeadOff, &mSitMoodOff, &mMoneyOff, &mLegsOff, &mSeatOff, &mSitSteamOff})
            offset->x = -offset->x;
        mCloudOff.x = -mCloudOff.x;
        mPlateOff.x = -mPlateOff.x;
        mCloudOff.y += left ? -kLeftCloudRise : kLeftCloudRise;
    }
    // The bubble's puffs lead down to the head, on whichever side of it the bubble stands.
    mCloud->PlaceBeside(GetPosition(), mCloudOff);
    mLeftDir = left;
}

float TLRCustomer::HeartDraw()
{
    return cRandom::RandFloat();
}

bool TLRCustomer::HitTest(const CV50::TPoint& point)
{
    if (mLocked || mState <= kLeaveLine || mState > kWaitPay)
        return false;
    CV50::TVec2 local = CV50::TVec2(float(point.x), float(point.y)) - mPos;
    bool inBox;
    if (IsSeated()) {
        local = local - CV50::TVec2(mSeatOff.x, mSeatOff.y);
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
