// TBezierFunction: a curve is checked (point count, samples needed) before anything of it
// changes, so a refused element never leaves half a curve.
#include "framework/bezier_function.h"

#include "core/debug.h"
#include "framework/content_number.h"
#include "framework/numbered_children.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr float kSamplesPerUnit = 50.0f;

TBezierFunction::sCurvePoint ReadCurvePoint(const TiXmlElement* element)
{
    auto vec = [element](const char* name) { return contentNumber::Vec2(element, name, contentNumber::kAmount); };
    return {vec("position"), vec("left_anchor"), vec("right_anchor")};
}

// Δy/Δx, or 0 for two samples at the same x.
float CurveSlope(const CV50::TVec2& a, const CV50::TVec2& b)
{
    return b.x == a.x ? 0.0f : (b.y - a.y) / (b.x - a.x);
}

CV50::str CurveName(const TiXmlElement* element)
{
    const char* name = element->Attribute("name");
    return name ? name : "";
}

} // namespace

const TagTable<TBezierFunction::eExtensionType> TBezierFunction::ms_extension_tags{
    {kConstant, "Constant"}, {kLinear, "Linear"}, {kLoop, "Loop"}, {kPingPong, "PingPong"},
    {kRelativeLoop, "RelativeLoop"},
};

TBezierFunction::TBezierFunction(const TiXmlElement* element)
{
    load(element);
}

bool TBezierFunction::load(const TiXmlElement* element)
{
    if (!element) {
        CV50::qnWriteDbg("ERROR: TBezierFunction::load without a curve element");
        return false;
    }
    // A point count out of its range (named by the reader) refuses the curve.
    const char* countText = element->Attribute("point_count");
    const std::optional<double> pointCount =
        contentNumber::Number(countText, contentNumber::TPlace(element, "point_count"), contentNumber::kCurvePoints,
                              contentNumber::eOutOfRange::kRefuse);
    if (countText && !pointCount)
        return false;
    const unsigned long count = pointCount ? (unsigned long)*pointCount : 0;
    std::vector<sCurvePoint> points(count);
    for (const auto& [k, child] : qnNumberedChildren(element, "Point", count))
        points[k - 1] = ReadCurvePoint(child);

    // Steps per segment: 50 per unit of x, none for a segment running backwards.
    std::vector<unsigned long> steps(count > 1 ? count - 1 : 0);
    unsigned long total = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        float s = std::ceil((points[i + 1].position.x - points[i].position.x) * kSamplesPerUnit);
        if (s < 0)
            s = 0;
        if (!(s <= static_cast<float>(kMaxSamples - total))) { // also refuses NaN and infinity
            CV50::qnWriteDbg(CV50::str::getFormatted("ERROR: curve \"%s\" needs more than %lu samples",
                                                     CurveName(element), kMaxSamples));
            return false;
        }
        steps[i] = static_cast<unsigned long>(s);
        total += steps[i];
    }

    *this = TBezierFunction();
    constexpr auto kClamp = contentNumber::eOutOfRange::kClamp;
    mMinValue = contentNumber::Float(element, "min_value", contentNumber::kAmount, mMinValue, kClamp);
    mMaxValue = contentNumber::Float(element, "max_value", contentNumber::kAmount, mMaxValue, kClamp);
    if (const char* text = element->Attribute("left_extension"))
        mLeftExtension = ms_extension_tags.parse(text);
    if (const char* text = element->Attribute("right_extension"))
        mRightExtension = ms_extension_tags.parse(text);

    if (count < 2) {
        mSamples.push_back(count == 0 ? CV50::TVec2{0, 0} : points[0].position);
        mFirst = mLast = mSamples[0];
        mLeftExtension = mRightExtension = kConstant;
        return true;
    }

    mSamples.reserve(total + 1);
    for (size_t i = 0; i < steps.size(); ++i) {
        const CV50::TVec2 p0 = points[i].position;
        const CV50::TVec2 p1 = p0 + points[i].rightAnchor;
        const CV50::TVec2 p3 = points[i + 1].position;
        const CV50::TVec2 p2 = p3 + points[i + 1].leftAnchor;
        for (unsigned long k = 0; k < steps[i]; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps[i]);
            const float u = 1 - t;
            const CV50::TVec2 b = p0 * (u * u * u) + p1 * (3 * t * u * u) + p2 * (3 * t * t * u) + p3 * (t * t * t);
            // Handles that fold the segment back in x would make the polyline run backwards.
            if (mSamples.empty() || (b.x >= mSamples.back().x && b.x <= p3.x))
                mSamples.push_back(b);
        }
    }
    mSamples.push_back(points[count - 1].position);

    mFirst = mSamples.front();
    mLast = mSamples.back();
    mExtent = mLast - mFirst;
    if (mSamples.size() >= 2) {
        mLeftSlope = CurveSlope(mSamples[0], mSamples[1]);
        mRightSlope = CurveSlope(mSamples[mSamples.size() - 2], mSamples.back());
    }
    return true;
}

float TBezierFunction::getAdjustedValue(float x) const
{
    if (mSamples.empty())
        return mFirst.y;
    size_t lo = 0;
    size_t hi = mSamples.size() - 1;
    while (lo + 1 < hi) {
        const size_t mid = (lo + hi) / 2;
        if (x >= mSamples[mid].x)
            lo = mid;
        else
            hi = mid;
    }
    const CV50::TVec2& a = mSamples[lo];
    const CV50::TVec2& b = mSamples[hi];
    if (b.x == a.x)
        return a.y; // samples at one x: no slope to follow
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

float TBezierFunction::Extend(eExtensionType type, float x, bool right) const
{
    // Beyond the right end the periods count from the first sample, beyond the left end
    // backwards from the last one.
    const CV50::TVec2& end = right ? mLast : mFirst;
    const CV50::TVec2& from = right ? mFirst : mLast;
    const float dir = right ? 1.0f : -1.0f;
    const float period = mExtent.x;
    const bool periodic = type == kLoop || type == kPingPong || type == kRelativeLoop;
    // A curve whose ends share one x has no period to repeat: it holds its end value.
    if (type == kConstant || (periodic && (period == 0 || !std::isfinite(period))))
        return end.y;
    const float d = dir * (x - from.x);
    switch (type) {
    case kLinear:
        return end.y + (x - end.x) * (right ? mRightSlope : mLeftSlope);
    case kLoop:
        return getAdjustedValue(from.x + dir * std::fmod(d, period));
    case kPingPong: {
        const float r = std::fmod(d, 2 * period);
        return getAdjustedValue(from.x + dir * (period - std::fabs(r - period)));
    }
    case kRelativeLoop:
        return getAdjustedValue(from.x + dir * std::fmod(d, period)) + dir * std::floor(d / period) * mExtent.y;
    default:
        return 0;
    }
}

float TBezierFunction::getValue(float x) const
{
    float y;
    if (mSamples.size() < 2)
        y = mFirst.y;
    else if (x <= mFirst.x)
        y = Extend(mLeftExtension, x, false);
    else if (x >= mLast.x)
        y = Extend(mRightExtension, x, true);
    else
        y = getAdjustedValue(x);
    if (y < mMinValue)
        return mMinValue;
    if (y > mMaxValue)
        return mMaxValue;
    return y;
}
