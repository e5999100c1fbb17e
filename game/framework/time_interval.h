// sTimeInterval: a random duration between a minimum and a maximum read from XML, and the time
// elapsed in it. The owner loads (or sets) the bounds and calls Reset before using it.
#pragma once
#include <tinyxml.h>

struct sTimeInterval {
    float mMin = 0;      // seconds
    float mMax = 0;      // seconds
    float mElapsed = 0;  // seconds since Reset
    float mDuration = 0; // drawn by Reset in [mMin, mMax)

    // "val" sets both bounds when present and not empty; otherwise "min" and "max" (0 when
    // missing; an element with neither is named once). Elapsed time and duration stay.
    void load(const TiXmlElement* element);
    // Both bounds the same: a fixed length.
    void SetLength(float seconds) { mMin = mMax = seconds; }
    void Reset();
    void Advance(float dt) { mElapsed += dt; }
    bool Elapsed() const { return mElapsed >= mDuration; }
};
