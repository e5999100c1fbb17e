// TLRCloud: the thought bubble over a guest that shows what it wants: a cloud with the ordered
// dish inside, a highlight that pulses the whole bubble while the heroine holds a matching dish,
// and a photo picture that replaces the dish while the guest is in a photo. It fades in and
// out and reports its item only while fully shown, so a dish cannot be handed over before the
// guest has visibly ordered (the fade and the pulse are every bubble's, TBubbleFade). Every guest
// owns one. Main thread only.
#pragma once
#include "restaurant/bubble_fade.h"
#include "restaurant/object.h"
#include "restaurant/order.h"

#include <memory>

class TLRDishVisual;
namespace CV50 {
class TSprite;
}

class TLRCloud : public TLRObject {
public:
    TLRCloud();
    ~TLRCloud() override;

    eObjectID GetObjectID() const override { return kObjectCloud; }
    bool IsObjectID(eObjectID id) const override { return id == GetObjectID(); }
    void Update(float dt) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;

    void SetItem(const TLROrder& order);
    // Empty while the bubble fades in or out.
    TLROrder GetItem() const;
    void Show();
    // Fades out and stops the highlight; the dish picture is cleared once the fade ends.
    void Hide();
    void SetOrderBlink(bool on);
    bool IsOrderBlink() const { return mFade.IsBlinking(); }
    void SetPhotoMode(bool on);
    void SetLeftDir(bool left);
    // Beside the guest at that offset, on the screen; over her head, clear of her hearts (whose row
    // starts at heartsTop), where the screen's edge leaves no room on her side (onScreen::Beside).
    void PlaceBeside(const CV50::TVec2& guest, const CV50::TVec2& offset, float heartsTop);
    void SetAlpha(float alpha);
    void SetScale(float scale);

    float GetAlpha() const;
    bool IsFading() const { return mFade.IsFading(); }
    const TLRDishVisual& GetPicture() const { return *mPicture; }
    const std::shared_ptr<CV50::TSprite>& GetBubbleSprite() const { return mBubble; }
    const std::shared_ptr<CV50::TSprite>& GetHighlightSprite() const { return mHighlight; }
    const std::shared_ptr<CV50::TSprite>& GetPhotoSprite() const { return mPhoto; }

private:
    std::shared_ptr<CV50::TSprite> mBubble;
    std::shared_ptr<CV50::TSprite> mHighlight;
    std::shared_ptr<CV50::TSprite> mPhoto;
    std::unique_ptr<TLRDishVisual> mPicture;
    TLROrder mItem;
    TBubbleFade mFade;
};
