// TLRPlace: the dish visual and the quality mark follow the place; the freshness counts down
// unless the tutorial freezes cooking.
#include "restaurant/place.h"

#include "framework/quality.h"
#include "framework/storage.h"
#include "restaurant/kitchen_tutorial.h"
#include "restaurant/kitchen_xml.h"
#include "shell/user_data.h"

namespace {
// The fresh box keeps a dish fresh for the rest of the level.
constexpr float kFreshBoxSeconds = 99999.0f;
constexpr float kPulseSeconds = 5.0f;
} // namespace

TLRPlace::TLRPlace()
{
    mQualityMark = new cFxQuality;
}

TLRPlace::~TLRPlace()
{
    // The registry deletes the mark at its next clean-up.
    TStorage<cFxQuality>::RequestRemove(mQualityMark);
}

void TLRPlace::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    TLRSource::Init(level, root);
    mQualityOffset = kitchenXml::Vec2(level, "quality_pos");
    mQualityLayer = kitchenXml::Int(level, "quality_layer", mQualityLayer);
    mQualityTime = kitchenXml::Float(level, "quality_time");
    const TUserData* user = TUserData::GetInstance();
    if (user && user->mCurrentRecord.mUpgMcFreshBox != 0)
        mQualityTime = kFreshBoxSeconds;
}

void TLRPlace::SetProduct(eProduct product)
{
    mProduct = product;
    mDish.Setup(TLROrder(product, kProductNone, kProductNone, kProductNone, kProductNone));
    mFresh = true;
    mQualityMark->SetVisible(true);
    mQualityLeft = mQualityTime;
}

eProduct TLRPlace::Take()
{
    const eProduct product = mProduct;
    mProduct = kProductNone;
    mDish.Setup(TLROrder());
    mFresh = false;
    mQualityMark->SetVisible(false);
    return product;
}

void TLRPlace::Update(float dt)
{
    if (mFresh && mQualityLeft >= 0.0f) {
        if (!kitchenTutorial::CookingFrozen())
            mQualityLeft -= dt;
        if (mQualityLeft <= kPulseSeconds && mQualityMark->mPulse == 0.0f)
            mQualityMark->mPulse = 1.0f;
        if (mQualityLeft <= 0.0f) {
            mQualityLeft = 0.0f;
            mQualityMark->SetVisible(false);
            mFresh = false;
        }
    }
    TLRSource::Update(dt);
}

void TLRPlace::SetLayer(int layer)
{
    mDish.SetLayer(layer);
    mQualityMark->SetLayer(layer + mQualityLayer);
    TLRSource::SetLayer(layer);
}

void TLRPlace::SetPosition(const CV50::TVec2& position)
{
    mDish.SetPosition(position);
    mQualityMark->SetPosition(CV50::TVec2(position.x + mQualityOffset.x, position.y + mQualityOffset.y));
    TLRSource::SetPosition(position);
}
