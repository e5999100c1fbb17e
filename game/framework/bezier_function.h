// TBezierFunction: one animation curve y = f(x) drawn as a chain of cubic Bezier segments,
// sampled once into a polyline (50 samples per unit of x) and evaluated by interpolation, with
// a rule for x before its first and after its last point.
#pragma once
#include "core/vec.h"
#include "framework/tag_table.h"

#include <tinyxml.h>

#include <vector>

class TBezierFunction {
public:
    enum eExtensionType : int { kConstant = 0, kLinear = 1, kLoop = 2, kPingPong = 3, kRelativeLoop = 4 };

    // A control point while loading; the anchors are handle vectors relative to the position.
    struct sCurvePoint {
        CV50::TVec2 position;
        CV50::TVec2 leftAnchor;
        CV50::TVec2 rightAnchor;
    };

    // "Constant", "Linear", "Loop", "PingPong", "RelativeLoop".
    static const TagTable<eExtensionType> ms_extension_tags;

    // Curves needing more samples than this are refused, and so are those stating more points
    // than contentNumber::kCurvePoints: a typo in a file must not cost the game its memory.
    static constexpr unsigned long kMaxSamples = 100000;

    // The constant 0 curve.
    TBezierFunction() = default;
    // Loads the curve element; a refused element leaves the constant 0 curve.
    explicit TBezierFunction(const TiXmlElement* element);
    TBezierFunction(const TBezierFunction&) = default;
    TBezierFunction& operator=(const TBezierFunction&) = default;
    virtual ~TBezierFunction() = default;

    // Rebuilds the curve from a "Curve%d" element. A refused element ("ERROR: " line, false)
    // leaves the curve as it was.
    bool load(const TiXmlElement* element);

    // The value at x with the extensions applied, clamped to the curve's range.
    float getValue(float x) const;
    // Linear interpolation of the samples at x: no extension, no clamp.
    float getAdjustedValue(float x) const;

    const CV50::TVec2& GetFirst() const { return mFirst; }
    const CV50::TVec2& GetLast() const { return mLast; }
    const std::vector<CV50::TVec2>& GetSamples() const { return mSamples; }

private:
    // The sample at x of a periodic extension, x already folded into the curve's range.
    float Extend(eExtensionType type, float x, bool right) const;

    std::vector<CV50::TVec2> mSamples; // non-decreasing in x
    float mMinValue = -1e10f;
    float mMaxValue = 1e10f;
    eExtensionType mLeftExtension = kConstant;
    eExtensionType mRightExtension = kConstant;
    CV50::TVec2 mFirst{0, 0};
    CV50::TVec2 mLast{1, 0};
    CV50::TVec2 mExtent{1, 0}; // last - first: the period (x) and rise (y) of the extensions
    float mLeftSlope = 0;
    float mRightSlope = 0;
};
