// TPSCloud and TPSCarCloud: the bubbles that show what a pirate-ship guest wants. TPSCloud holds
// one item picture over a seated customer (and, built without art, shows a main station's
// request with a progress bar); TPSCarCloud holds one to three item pictures over the
// drive-through car, with art for one, two and three orders. Both fade in and out, report their
// item only while fully shown, and can blink to show that the heroine brings what they ask for
// (the fade and the pulse are every bubble's, TBubbleFade). Their owner places, layers and
// updates them. Main thread only.
#pragma once
#include "pirate/game_object.h"
#include "restaurant/bubble_fade.h"
#include "restaurant/car_guest.h"

#include <list>
#include <memory>

class TPSItem;
namespace CV50 {
class TAnimatedSprite;
class TSprite;
} // namespace CV50

class TPSCloud : public TPSGameObject {
public:
    // withoutArt: no bubble and highlight pictures (a main station's request).
    explicit TPSCloud(bool withoutArt);
    ~TPSCloud() override;

    int GetObjectID() const override { return kPSCloud; }
    void Update(float dt) override;
    void SetLayer(int layer) override;
    // Empty while the bubble fades in or out.
    sPSItemInfo GetItem() override;
    void SetPosition(const CV50::TVec2& position) override;
    // The bubble and highlight take the scale; so does the item picture (not the progress bar).
    void SetScale(float scale) override;
    // Hands the item to the picture; its answer.
    virtual bool SetItem(sPSItemInfo item, bool unused);

    void Show();
    // Fades out (the item is emptied when the fade ends), hides the progress bar and stops the
    // blinking.
    void Hide();
    void SetOrderBlink(bool on);
    bool IsOrderBlinking() const { return mFade.IsBlinking(); }
    // Starts the progress bar over that many seconds.
    void SetBlinkProgress(float seconds);
    // Mirrors bubble and highlight in both axes.
    void SetLeftDir(bool left);
    // Beside the guest at that offset, on the screen; over her head, clear of her hearts (whose row
    // starts at heartsTop), where the screen's edge leaves no room on her side (onScreen::Beside).
    void PlaceBeside(const CV50::TVec2& guest, const CV50::TVec2& offset, float heartsTop);
    void SetAlpha(float alpha);

    float GetAlpha() const;
    bool IsFading() const { return mFade.IsFading(); }
    // The point lies on what it draws now (the item picture or the progress cloud) while it shows.
    bool Covers(const CV50::TPoint& point, const CV50::TDrawSpec& parent) const;
    TPSItem& GetPicture() const { return *mPicture; }
    const std::shared_ptr<CV50::TSprite>& GetBubbleSprite() const { return mBubble; }
    const std::shared_ptr<CV50::TSprite>& GetHighlightSprite() const { return mHighlight; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetProgressSprite() const { return mProgress; }

private:
    using TPSGameObject::SetItem;

    std::shared_ptr<CV50::TSprite> mBubble;
    std::shared_ptr<CV50::TSprite> mHighlight;
    std::unique_ptr<TPSItem> mPicture;
    TBubbleFade mFade;
    bool mProgressRunning = false;
    float mProgressDuration = 0;
    float mProgressElapsed = 0;
    std::shared_ptr<CV50::TAnimatedSprite> mProgress;
};

class TPSCarCloud : public TPSGameObject, public ICarBubble {
public:
    // The bubble has art and places for up to three orders.
    static constexpr int kMaxOrders = 3;

    explicit TPSCarCloud(bool withoutArt);
    ~TPSCarCloud() override;

    int GetObjectID() const override { return kPSCarCloud; }
    void Update(float dt) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    void SetScale(float scale) override;

    // Appends one picture per code; only the first three are shown (the rest are refused with
    // an "ERROR: " line).
    void SetOrders(const std::list<int>& codes);
    // Removes the first picture of that code, if any, and lays the rest out again.
    void EraseOrder(int code);
    void Show() override;
    void Hide() override;
    void SetOrderBlink(bool on);
    bool IsOrderBlinking() const override { return mFade.IsBlinking(); }
    void SetAlpha(float alpha);

    size_t GetOrderCount() const { return mPictures.size(); }
    const std::list<std::unique_ptr<TPSItem>>& GetPictures() const { return mPictures; }
    const std::shared_ptr<CV50::TSprite>& GetBubbleSprite() const { return mBubble; }
    const std::shared_ptr<CV50::TSprite>& GetHighlightSprite() const { return mHighlight; }

private:
    // The bubble's art for the number of pictures (1 to 3; other counts keep the art).
    void UpdateCloudGraphics();

    std::shared_ptr<CV50::TSprite> mBubble;
    std::shared_ptr<CV50::TSprite> mHighlight;
    std::list<std::unique_ptr<TPSItem>> mPictures;
    TBubbleFade mFade;
    bool mWithoutArt = false;
    // Row n - 1: the places of the n pictures of n orders.
    CV50::TVec2 mOffsets[kMaxOrders][kMaxOrders];
};
