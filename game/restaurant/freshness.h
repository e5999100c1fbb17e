// TLRFreshness: how long a finished dish left for the heroine keeps its quality, shown by a
// quality mark that pulses in its last five seconds and vanishes when the time is up. The
// simple granny's places and the juice granny's blenders each hold one. With the fresh box
// upgrade the dish stays fresh for the rest of the level. Main thread only.
#pragma once
#include "core/vec.h"

class TiXmlElement;
class cFxQuality;

class TLRFreshness {
public:
    TLRFreshness();
    ~TLRFreshness();
    TLRFreshness(const TLRFreshness&) = delete;
    TLRFreshness& operator=(const TLRFreshness&) = delete;

    // "quality_pos" and "quality_layer" (the mark's offsets, which it can do without) and
    // "quality_time" (needed: a dish is fresh that long).
    void Read(const TiXmlElement* element);
    // A dish was set down: fresh, with the mark shown.
    void Start();
    // The dish was taken: no longer fresh, the mark hidden.
    void Clear();
    // Counts down on the day (it stands while the day is held).
    void Update(float dt);
    void SetLayer(int layer);
    void SetPosition(const CV50::TVec2& position);

    bool IsFresh() const { return mFresh; }
    float GetLeft() const { return mLeft; }
    cFxQuality* GetMark() const { return mMark; }

private:
    cFxQuality* mMark = nullptr; // the live-effect registry owns it
    bool mFresh = false;
    float mLeft = 0.0f;
    float mTime = 0.0f;
    CV50::TVec2 mOffset;
    int mLayerOffset = 1;
};
