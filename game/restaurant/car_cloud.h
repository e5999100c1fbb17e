// TLRCarCloud: the order bubble over the drive-through car: a cloud with one, two or three
// plates showing the car's open orders, a highlight that pulses the whole bubble while the
// heroine carries a matching dish, and fades in and out with the car's arrival and departure
// (the fade and the pulse are every bubble's, TBubbleFade).
// The plates' offsets are the window file's "items1" to "items3" ("config/{world}/
// c_car_window.xml"). A car owns, moves and updates its bubble; it is not in the level's object
// list. Main thread only.
#pragma once
#include "restaurant/bubble_fade.h"
#include "restaurant/car_guest.h"
#include "restaurant/object.h"
#include "restaurant/order.h"

#include <array>
#include <memory>
#include <vector>

class TLRDishVisual;
namespace CV50 {
class TSprite;
}

class TLRCarCloud : public TLRObject, public ICarBubble {
public:
    static constexpr int kPlates = 3;
    static constexpr float kPlateScale = 0.75f;

    TLRCarCloud();
    ~TLRCarCloud() override;

    eObjectID GetObjectID() const override { return kObjectCarCloud; }
    bool IsObjectID(eObjectID id) const override { return id == GetObjectID(); }
    void Update(float dt) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;

    void Show() override;
    // Fades out and stops the highlight.
    void Hide() override;
    // Switching off leaves the size where the pulse left it.
    void SetOrderBlink(bool on);
    bool IsOrderBlinking() const override { return mFade.IsBlinking(); }
    // The plates show the first three orders; the rest move in as those are served.
    void SetOrders(const std::vector<TLROrder>& orders);
    // Removes the first equal order, if any, and lays the rest out again.
    void EraseOrder(const TLROrder& order);
    // The cloud picture for one to three orders; other counts keep the pictures.
    void UpdateCloudGraphics();
    // The cloud and the plates; the highlight keeps its own alpha.
    void SetAlpha(float alpha);
    // Cloud, highlight and plates take the scale together.
    void SetScale(float scale);

    float GetAlpha() const;
    const std::vector<TLROrder>& GetOrders() const { return mOrders; }
    const TLRDishVisual& GetPlate(int i) const { return *mPlates[size_t(i)]; }
    const std::shared_ptr<CV50::TSprite>& GetBubbleSprite() const { return mBubble; }
    const std::shared_ptr<CV50::TSprite>& GetBlinkSprite() const { return mBlink; }

private:
    std::shared_ptr<CV50::TSprite> mBubble;
    std::shared_ptr<CV50::TSprite> mBlink;
    std::array<std::unique_ptr<TLRDishVisual>, kPlates> mPlates;
    TBubbleFade mFade;
    std::vector<TLROrder> mOrders;
    // Plate offsets from the bubble: row n - 1 with n orders, column i for plate i.
    CV50::TVec2 mLayout[kPlates][kPlates];
};
