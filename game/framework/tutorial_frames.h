// TTutorial: the base of the scripted tutorials of the pirate ship and the upgrade shop. A
// tutorial is the element of its name in "config/levels/tutorial.xml": numbered frames
// "frame0" to "frame<framescount>", each a hint text, the place of the hint box, whether the
// player may skip the frame ("skip" 1) and up to two arrows ("arrow1", "arrow2": the tip's
// "end_x", "end_y" and the "direction" LEFT, RIGHT, UP or DOWN). A kind's step machine
// (Process) moves the current frame on; the panel shows a frame when the current one differs
// from the one it showed last, so frame 0, where both start, is never shown. The tutorial ends
// when its frame passes "framescount". A missing attribute reads as 0 or empty. Main thread only.
#pragma once
#include "core/str.h"
#include "core/vec.h"

class TiXmlElement;

class TTutorial {
public:
    static constexpr const char* kFile = "config/levels/tutorial.xml";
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
    // One step of the kind's machine.
    virtual void Process() = 0;

    // The tutorial's element and its last frame; back to frame 0 (the countdown is kept).
    void Init(const TiXmlElement* element);
    // The player's request to end the frame: the countdown becomes -1 and the machine steps once,
    // so a frame that waits for its countdown ends; one that waits for an event does not.
    void SkipFrame();
    // One step of the machine; whether the frame to show differs from the one shown.
    bool FrameChanged();
    void DataRetrieved() { mShownFrame = mCurrentFrame; }

    // Readings of the current frame's element.
    bool AllowSkipFrame() const;
    int GetX() const;
    int GetY() const;
    CV50::str GetFrameText() const;
    // The file's arrows; a kind may aim them at what it picks while it runs.
    virtual sArrows GetArrows() const;
    // "LEFT", "RIGHT", "UP" or "DOWN", compared exactly; any other word points left.
    static int Direction(CV50::str const& word);

    // The element of that name under the file's "tutorials", or null (reported): also when it
    // lacks a frame from 1 to its "framescount", which it would wait at for good, or a frame's
    // arrow lacks its tip or a known direction.
    static const TiXmlElement* Element(CV50::str const& name);
    // The file's "tutorials"/"levels", which names the lessons, or null with one "ERROR: " line
    // naming the file, why, and what goes without its lesson (as "level 1 starts without its
    // lesson"); without resources, null and no line.
    static const TiXmlElement* Lessons(CV50::str const& without);

    const TiXmlElement* GetElement() const { return mElement; }
    int GetCurrentFrame() const { return mCurrentFrame; }
    int GetShownFrame() const { return mShownFrame; }
    int GetFrameCount() const { return mFrameCount; }
    bool IsOver() const { return mCurrentFrame > mFrameCount; }
    float GetCountdown() const { return mStepTimer; }

protected:
    const TiXmlElement* Frame() const;

    // The countdown the kinds' timed frames run down; SkipFrame sets it to -1.
    float mStepTimer = 0;
    const TiXmlElement* mElement = nullptr;
    int mCurrentFrame = 0;
    int mShownFrame = 0;
    int mFrameCount = 0;
};
