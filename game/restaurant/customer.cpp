// TLRCustomer: construction, the bubble and plate beside the shared pictures
// (restaurant/customer_base.cpp), layers, scaling and the hit test.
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
#include "restaurant/level_sources.h"
#include "shell/user_data.h"

TLRCustomer::TLRCustomer()
{
    if (TResourceManager* resources = TResourceManager::GetInstance()) {
        mBonusCurve.reset(resources->GetBezierUnion(CV50::str(levelSources::kEveryBonusCurves.mFile)));
        mBonusBigCurve.reset(resources->GetBezierUnion(CV50::str(levelSources::kEveryBigBonusCurves.mFile)));
    }
    mCloud = std::make_unique<TLRCloud>();
    mPlate = std::make_unique<TLRDishVisual>();
    mItem = std::make_unique<TLRCustomerItem>();

    MakeSprites();
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->AddSyncObject(this);
}

TLRCustomer::~TLRCustomer()
{
    mCloud.reset();
    mPlate.reset();
    mItem.reset();
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->RemoveSyncObject(this);
}

void TLRCustomer::SetPosition(const CV50::TVec2& p)
{
    TLRObject::SetPosition(p);
    PlaceSprites(p, true);
    mCloud->PlaceBeside(p, mCloudOff, HeartsTop());
    mPlate->SetPosition(p + mPlateOff);
}

void TLRCustomer::PlaceBubble()
{
    mCloud->PlaceBeside(GetPosition(), mCloudOff, HeartsTop());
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

float TLRCustomer::HeartDraw()
{
    return cRandom::RandFloat();
}

bool TLRCustomer::HitTest(const CV50::TPoint& point)
{
    if (mLocked || mState <= kLeaveLine || mState > kWaitPay)
        return false;
    bool hit;
    if (mBody->GetTexture() && onScreen::CanReadBack()) {
        // The guest takes the press wherever the body or legs are drawn (a raised hand, the hat)
        // and nowhere else: the table behind keeps the pixels beside the head.
        hit = onScreen::Covers(*mBody, point) || onScreen::Covers(*mLegs, point);
    } else {
        // Without the drawn pixels the box answers, within the picture's rectangle when there
        // is one (a room without the guests' pictures has only the boxes).
        hit = InOutline(point) && (!mBody->GetTexture() || onScreen::Shows(*mBody, point) || onScreen::Shows(*mLegs, point));
    }
    SetOver(hit);
    return hit;
}

bool TLRCustomer::InOutline(const CV50::TPoint& point) const
{
    const CV50::TVec2 local = CV50::TVec2(float(point.x), float(point.y)) - mPos;
    return IsSeated() ? Math::PointInPolygon(local - mSeatOff, mBBoxSit) : Math::PointInPolygon(local, mBBoxStand);
}
