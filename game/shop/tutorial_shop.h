// The shop tutorial: TTutorial_Shop is the step machine over the frames of the "shop" element
// of "config/levels/tutorial.xml" (framework/tutorial_frames.h): it keeps the upgrade list locked while frames 1 to 6
// explain the screen, unlocks it, waits for a purchase at frame 7 and lets the player leave
// after frame 9. Frames move only when the player asks for the next one. TTutorialCollection
// owns the shop tutorial and hands it out by name. Main thread only.
#pragma once
#include "core/str.h"
#include "framework/tutorial_frames.h"

class TSHUpgradesList;

class TTutorial_Shop : public TTutorial {
public:
    static constexpr float kFrameTime = 5.0f;

    // Locks the upgrade list.
    void OnStart() override;
    // Unlocks the upgrades the cash covers.
    void OnEnd() override;
    void Process() override;
    void SetUpgradesList(TSHUpgradesList* list) { mList = list; }

private:
    void Advance();

    float mFrameTime = kFrameTime;
    TSHUpgradesList* mList = nullptr;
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
