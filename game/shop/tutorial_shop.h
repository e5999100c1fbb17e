// The shop tutorial: TTutorial reads the numbered hint frames of one element of
// "config/levels/tutorial.xml" (text, hint-box place, arrows, whether the player may go on);
// TTutorial_Shop is its step machine: it keeps the upgrade list locked while frames 1 to 6
// explain the screen, unlocks it, waits for a purchase at frame 7 and lets the player leave
// after frame 9. Frames move only when the player asks for the next one. TTutorialCollection
// owns the shop tutorial and hands it out by name. Main thread only.
#pragma once
#include "core/str.h"
#include "core/vec.h"

class TiXmlElement;
class TSHUpgradesList;

class TTutorial {
public:
    enum eDirection { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };
    // The arrows of a frame: whether each is there, its tip and its direction.
    struct sArrows {
        bool mFirst = false;
        CV50::TVec2 mFirstEnd;
        int mFirstDirection = kLeft;
        bool mSecond = false;
        CV50::TVec2 mSecondEnd;
        int mSecondDirection = kLeft;
    };

    TTutorial() = default;
    virtual ~TTutorial() = default;
    TTutorial(const TTutorial&) = delete;
    TTutorial& operator=(const TTutorial&) = delete;

    virtual void OnStart() {}
    virtual void OnEnd() {}
    virtual void Process() = 0;

    // The tutorial's element and its frame count; back to before the first frame.
    void Init(const TiXmlElement* element);
    void SetUpgradesList(TSHUpgradesList* list) { mList = list; }
    // The player's request for the next frame.
    void SkipFrame();
    // One step of the machine; whether the frame to show differs from the one shown.
    bool FrameChanged();
    void DataRetrieved() { mShownFrame = mCurrentFrame; }

    // Readings of the current frame's element.
    bool AllowSkipFrame() const;
    int GetX() const;
    int GetY() const;
    CV50::str GetFrameText() const;
    sArrows GetArrows() const;
    // "LEFT", "RIGHT", "UP" or "DOWN"; any other word points left, with an "ERROR: " line.
    static int Direction(CV50::str const& word);

    const TiXmlElement* GetElement() const { return mElement; }
    int GetCurrentFrame() const { return mCurrentFrame; }
    int GetFrameCount() const { return mFrameCount; }

protected:
    const TiXmlElement* Frame() const;

    float mStepTimer = 0;
    TSHUpgradesList* mList = nullptr;
    const TiXmlElement* mElement = nullptr;
    int mCurrentFrame = 0;
    int mShownFrame = 0;
    int mFrameCount = 0;
};

class TTutorial_Shop : public TTutorial {
public:
    static constexpr float kFrameTime = 5.0f;

    // Locks the upgrade list.
    void OnStart() override;
    // Unlocks the upgrades the cash covers.
    void OnEnd() override;
    void Process() override;

private:
    void Advance();

    float mFrameTime = kFrameTime;
};

class TTutorialCollection {
public:
    TTutorialCollection();
    virtual ~TTutorialCollection();
    TTutorialCollection(const TTutorialCollection&) = delete;
    TTutorialCollection& operator=(const TTutorialCollection&) = delete;

    // The shop tutorial for "shop", set to its element; null for any other name or when the
    // file lacks the element.
    TTutorial* GetTutorial(CV50::str const& name);

private:
    TTutorial_Shop* mShop;
};
