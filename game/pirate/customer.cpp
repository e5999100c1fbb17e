// TPSCustomer: construction, the bubble, plate and power-up beside the shared pictures
// (restaurant/customer_base.cpp), layers, the hand item and the hit test.
#include "pirate/customer.h"

#include "core/mat.h"
#include "framework/bezier_function_union.h"
#include "framework/fx_particles.h"
#include "framework/fx_support.h"
#include "framework/on_screen.h"
#include "framework/random.h"
#include "framework/synchro_animated_sprite.h"
#include "framework/utils.h"
#include "pirate/cloud.h"
#include "pirate/customer_item.h"
#include "pirate/plate.h"
#include "pirate/sprites.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "restaurant/level_sources.h"
#include "shell/user_data.h"

#include <climits>

// The guest joins the holder's sync objects last, when the body and mask that GraphicsSync reads
// have been made.
TPSCustomer::TPSCustomer()
{
    // The ship's photo partner is the up neighbour until a photo says otherwise.
    mPhotoPartnerDown = 0;
    mBonusCurve = fx::StartCurves(CV50::str(levelSources::kEveryBonusCurves.mFile));
    mBonusBigCurve = fx::StartCurves(CV50::str(levelSources::kEveryBigBonusCurves.mFile));
    // Each guest draws from its own generator, seeded from the game's one generator.
    mRandom.Seed(uint32_t(cRandom::RandRange(0, INT_MAX)));
    mCloud = std::make_unique<TPSCloud>(false);
    mPlate = std::make_unique<TPSPlate>();
    mItem = std::make_unique<TPSCustomerItem>();

    MakeSprites();
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->AddSyncObject(this);
}

// The holder was given a plain pointer to this guest, so it must be taken back before the guest is
// gone.
TPSCustomer::~TPSCustomer()
{
    mCloud.reset();
    mPlate.reset();
    mItem.reset();
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->RemoveSyncObject(this);
}

// The base class takes the colour first, so that ChangeTexture works with the new one.
void TPSCustomer::SetColor(int colour)
{
    TPSGameObject::SetColor(colour);
    ChangeTexture();
}

// The mask copies the body's frame, so the two pictures stay in step whatever animation the body
// plays.
void TPSCustomer::GraphicsSync()
{
    mMask->SetCurrentFrame(mBody->GetCurrentFrame());
}

// Without withTable the plate keeps its place while the guest and the bubble move.
void TPSCustomer::SetPosition(const CV50::TVec2& position, bool withTable)
{
    TPSGameObject::SetPosition(position);
    PlaceSprites(position, withTable);
    mCloud->PlaceBeside(position, mCloudOff, HeartsTop());
    if (withTable)
        mPlate->SetPosition(position + mPlateOff);
}

void TPSCustomer::PlaceBubble()
{
    mCloud->PlaceBeside(GetPosition(), mCloudOff, HeartsTop());
}

void TPSCustomer::SetLayer(int layer)
{
    // The body's layer tells whether the stack is already in place. For layer 100 the legs get 85,
    // the plate 96, the money 101, the body 103 and the bubble 107. SetCustomerPictureLayer adds 4
    // or 6 instead of 3, so a later SetLayer with the same layer restacks the guest.
    if (mBody->GetLayer() != layer + 3) {
        // The sign of mDonutLayerOff puts the hand item on a layer above the body's (6 against 3)
        // or below it (2 against 3).
        mItem->SetLayer(mDonutLayerOff > 0 ? layer + 6 : layer + 2);
        mBody->SetLayer(layer + 3, false);
        mLegs->SetLayer(layer - 15, false);
        mPlate->SetLayer(layer - 4);
        mCloud->SetLayer(layer + 7);
        mMoney->SetLayer(layer + 1, false);
        TPSGameObject::SetLayer(layer);
    }
    // The photo layer is passing, so it is not remembered as the guest's normal one.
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

void TPSCustomer::PlaceHandItem()
{
    const bool holding = mState == kEatDessert || mState == kEatSnack || mState == kEatYoghurt;
    const auto& texture = mBody->GetAnimatedTexture();
    int x = 0, y = 0;
    // The item shows only in the three eating states and only on frames that carry a "donut"
    // anchor; on others it is hidden and keeps its old position.
    const bool anchored = holding && texture && texture->GetAnchorPoint(mBody->GetCurrentFrame(), CV50::str("donut"), &x, &y);
    mItem->SetVisible(anchored);
    if (!anchored)
        return;
    // Anchors are given in frame pixels; the body stands on the frame's registration point.
    const CV50::TPoint feet = texture->GetRegistrationPoint(mBody->GetCurrentFrame());
    // With an anchor at (70, 40) and the registration point at (50, 90) the offset is (20, -50).
    // For a body at (300, 400) the item lands at (320, 350), or at (280, 350) when the guest faces
    // left.
    x -= feet.x;
    y -= feet.y;
    const auto& matrix = mBody->GetDrawSpec().mMatrix;
    mItem->SetPosition(CV50::TVec2(matrix.m[2][0] + float(mLeftDir ? -x : x), matrix.m[2][1] + float(y)));
}

// Dividing by 2 to the power of 32 maps the draw to the range 0 to 1: 2147483648 gives 0.5.
float TPSCustomer::HeartDraw()
{
    return float(double(mRandom.Rand32()) / 4294967296.0);
}

bool TPSCustomer::HitTest(const CV50::TPoint& point, const CV50::TDrawSpec&)
{
    // Only states after kLeaveLine, up to and including kWaitPay, take clicks. This early return
    // leaves the over mark as it was.
    if (mLocked || mState <= kLeaveLine || mState > kWaitPay)
        return false;
    const bool hit = IsSeated() ? HitBBox(point, GetPosition() + mSeatOff, mBBoxSit) : HitBBox(point, GetPosition(), mBBoxStand);
    SetOver(hit);
    return hit;
}
