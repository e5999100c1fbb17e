// The shop tutorial: TTutorial_Shop is the step machine over the frames of the "shop" element
// of "config/levels/tutorial.xml" (framework/tutorial_frames.h): it keeps the upgrade list locked while frames 1 to 6
// explain the screen, unlocks it, waits for a purchase at frame 7, its arrow on the cheapest
// upgrade the cash covers as the frame began (the player may roll the strip meanwhile), and lets
// the player leave after frame 9. When the cash covers none,
// frame 11 says so instead of 7 to 9 and leads to frame 10. Frames move only when the player
// asks for the next one. TTutorialCollection owns the shop tutorial and hands it out by name.
// Main thread only.
#pragma once
#include "core/str.h"
#include "framework/tutorial_frames.h"

class TSHUpgradesList;

class TTutorial_Shop : public TTutorial {
public:
    static constexpr float kFrameTime = 5.0f;
    static constexpr int kPurchaseFrame = 7;
    static constexpr int kLeaveFrame = 10;
    static constexpr int kNothingToBuyFrame = 11;

    // Locks the upgrade list.
    void OnStart() override;
    // Unlocks the upgrades the cash covers.
    void OnEnd() override;
    void Process() override;
    void SetUpgradesList(TSHUpgradesList* list) { mList = list; }
    // At the purchase frame the first arrow points down at the upgrade the tutorial picked.
    sArrows GetArrows() const override;

private:
    void Advance();
    // Picks the upgrade to buy, rolled into view when none the cash covers is shown.
    void Aim();

    float mFrameTime = kFrameTime;
    TSHUpgradesList* mList = nullptr;
    bool mAimed = false;
    CV50::TVec2 mAim;
};

class TTutorialCollection {
public:
    TTutorialCollection();
    virtual ~TTutorialCollection();
    TTutorialCollection(const TTutorialCollection&) = delete;
    TTutorialCollection& operator=(const TTutorialCollection&) = delete;

    // The shop tutorial for "shop", set to its element; null for any other name or when the
    // file lacks the element.
    TTutorial_Shop* GetTutorial(CV50::str const& name);

private:
    TTutorial_Shop* mShop;
};
