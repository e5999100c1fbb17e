// TLRCarCloud: the plates' layout and the pictures by number of orders.
#include "restaurant/car_cloud.h"

#include "framework/build_read.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "restaurant/car_place.h"
#include "restaurant/dish_visual.h"
#include "restaurant/kitchen_art.h"

#include <algorithm>

namespace {

// Null without a resource manager; the sprites then simply get no texture.
std::shared_ptr<CV50::TTexture> CarCloudTexture(const CV50::str& name)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    return resources ? resources->GetTexture(name, false) : nullptr;
}

} // namespace

TLRCarCloud::TLRCarCloud()
{
    // The three-plate picture stands in until SetOrders picks the one that fits the count.
    mBubble = CV50::TSprite::Create(0, CarCloudTexture(CV50::str("customers/car_cloud3")));
    mBlink = CV50::TSprite::Create(0, CarCloudTexture(CV50::str("customers/car_cloud3_a")));
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) {
        holder->AddChild(mBubble);
        holder->AddChild(mBlink);
    }
    const TiXmlElement* root = TLRCarPlace::WindowRoot();
    // The plates' offsets in the bubble, by the count of dishes; one left out is at its centre.
    for (int row = 0; row < kPlates; ++row) {
        // Row 0 reads "items1", row 2 reads "items3". Within a row the plates count from 1 too, so
        // the second plate takes "off_x2" and "off_y2".
        const TiXmlElement* items = buildRead::OptionalChild(root, CV50::str::getFormatted("items%d", row + 1));
        const auto offset = [items](const char* name, int plate) {
            return buildRead::Float(items, CV50::str::getFormatted("%s%d", CV50::str(name), plate + 1).get_utf8(),
                                    buildRead::kOffset, buildRead::Or{0.0f});
        };
        // A row has only as many plates as its count of orders. The entries beyond stay as
        // constructed and are used only for plates that hold an empty order.
        for (int plate = 0; plate <= row; ++plate)
            mLayout[row][plate] = CV50::TVec2(offset("off_x", plate), offset("off_y", plate));
    }
    for (auto& plate : mPlates) {
        plate = std::make_unique<TLRDishVisual>();
        plate->SetScale(kPlateScale);
    }
    // The bubble starts transparent and waits for Show. The highlight isn't part of SetAlpha, so
    // its fixed alpha is set separately below.
    SetAlpha(0.0f);
    mBlink->GetDrawSpec().mAlpha = TBubbleFade::kHighlightAlpha;
    mBlink->SetVisible(false);
}

TLRCarCloud::~TLRCarCloud()
{
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) {
        holder->RemoveChild(mBubble);
        holder->RemoveChild(mBlink);
    }
}

void TLRCarCloud::Show()
{
    // Only picks the direction; the alpha itself moves in Update.
    mFade.FadeIn();
}

void TLRCarCloud::Hide()
{
    mFade.FadeOut();
    SetOrderBlink(false);
}

void TLRCarCloud::SetOrderBlink(bool on)
{
    mBlink->SetVisible(on);
    mFade.SetBlinking(on);
}

void TLRCarCloud::SetOrders(const std::vector<TLROrder>& orders)
{
    // A copy first: EraseOrder passes the bubble's own list.
    mOrders = std::vector<TLROrder>(orders);
    // Plates past the end of the list get an empty order, which clears the dish they showed
    // before.
    for (int i = 0; i < kPlates; ++i)
        mPlates[size_t(i)]->Setup(size_t(i) < mOrders.size() ? mOrders[size_t(i)] : TLROrder());
    UpdateCloudGraphics();
    // The same position again, because the plates' offsets depend on how many orders there are
    // now.
    SetPosition(GetPosition());
    SetLayer(mLayer);
}

void TLRCarCloud::EraseOrder(const TLROrder& order)
{
    const auto found =
        std::find_if(mOrders.begin(), mOrders.end(), [&order](const TLROrder& open) { return open.Compare(order); });
    // Without a match the bubble stays untouched, and nothing is laid out again.
    if (found == mOrders.end())
        return;
    mOrders.erase(found);
    SetOrders(mOrders);
}

void TLRCarCloud::UpdateCloudGraphics()
{
    const size_t count = mOrders.size();
    // When the last order is served the old picture stays, so the bubble keeps its shape while it
    // fades out. More than three orders keep the current picture as well.
    if (count < 1 || count > size_t(kPlates))
        return;
    // Two orders give "customers/car_cloud2", and its highlight is the same name with "_a" added.
    const CV50::str name = CV50::str::getFormatted("customers/car_cloud%d", int(count));
    mBubble->SetTexture(CarCloudTexture(name));
    mBlink->SetTexture(CarCloudTexture(name + "_a"));
}

void TLRCarCloud::SetAlpha(float alpha)
{
    mBubble->GetDrawSpec().mAlpha = alpha;
    // The highlight is left out on purpose of its fixed alpha, which a fade must not change.
    for (auto& plate : mPlates)
        plate->SetAlpha(alpha);
}

float TLRCarCloud::GetAlpha() const
{
    return mBubble->GetDrawSpec().mAlpha;
}

void TLRCarCloud::SetScale(float scale)
{
    kitchenArt::Scale(*mBubble, scale);
    kitchenArt::Scale(*mBlink, scale);
    for (auto& plate : mPlates)
        plate->SetScale(scale);
}

void TLRCarCloud::SetPosition(const CV50::TVec2& position)
{
    TLRObject::SetPosition(position);
    kitchenArt::Place(*mBubble, position);
    kitchenArt::Place(*mBlink, position);
    // More than three orders show the first three in the three-plate layout; with none the
    // plates are empty and wait on the bubble.
    const size_t count = std::min(mOrders.size(), size_t(kPlates));
    // With two orders the second plate stands at position + mLayout[1][1]. The third plate is
    // moved too, but it holds an empty order.
    for (size_t i = 0; i < mPlates.size(); ++i)
        mPlates[i]->SetPosition(count == 0 ? position : position + mLayout[count - 1][i]);
}

void TLRCarCloud::SetLayer(int layer)
{
    mBubble->SetLayer(layer);
    // From the base layer up come the cloud, the highlight and the plates, so the highlight lies
    // between the cloud and the dishes.
    mBlink->SetLayer(layer + 1);
    for (auto& plate : mPlates)
        plate->SetLayer(layer + 2);
    TLRObject::SetLayer(layer);
}

void TLRCarCloud::Update(float dt)
{
    if (mFade.IsFading()) {
        // The sprite's own alpha is the fade's state: it is read, stepped and written back. Once
        // the fade ends, Update leaves the alpha alone.
        float alpha = GetAlpha();
        mFade.Fade(alpha, dt);
        SetAlpha(alpha);
    }
    // There is no value while nothing blinks, and the scale then stays as it is.
    if (const std::optional<float> scale = mFade.Pulse())
        SetScale(*scale);
}
