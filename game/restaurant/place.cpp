// TLRPlace: the dish visual and the quality mark follow the place.
#include "restaurant/place.h"

// Keeps the product, its dish picture and the freshness mark in step: SetProduct sets all three,
// Take empties all three and hands the product back, and layer and position go to both parts as
// well as to the source.
void TLRPlace::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    TLRSource::Init(level, root);
    mFreshness.Read(level);
}

void TLRPlace::SetProduct(eProduct product)
{
    mProduct = product;
    mDish.Setup(TLROrder(product, kProductNone, kProductNone, kProductNone, kProductNone));
    mFreshness.Start();
}

eProduct TLRPlace::Take()
{
    // Copied before the member is cleared; a second Take in a row gives kProductNone.
    const eProduct product = mProduct;
    mProduct = kProductNone;
    mDish.Setup(TLROrder());
    mFreshness.Clear();
    return product;
}

void TLRPlace::Update(float dt)
{
    mFreshness.Update(dt);
    TLRSource::Update(dt);
}

void TLRPlace::SetLayer(int layer)
{
    mDish.SetLayer(layer);
    mFreshness.SetLayer(layer);
    TLRSource::SetLayer(layer);
}

void TLRPlace::SetPosition(const CV50::TVec2& position)
{
    mDish.SetPosition(position);
    mFreshness.SetPosition(position);
    TLRSource::SetPosition(position);
}
