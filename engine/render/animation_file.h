// The two file forms of an animated texture's description: the XML document and the binary
// ".anm" chunks ("ANIM", "IMGN", "FRMS", optional "SCRP"). Both fill a TAnimationDescription:
// names, the source picture, the frames with their registration points, transforms,
// opacities and anchor points, the script text and the timelines. The binary reader checks
// every count, offset and string length against the file before it uses it.
#pragma once
#include "core/str.h"
#include "render/animation.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class TiXmlElement;

namespace CV50 {

struct TAnchorPoint {
    str mName;
    int32_t mX = 0;
    int32_t mY = 0;
};

struct TAnimationFrame {
    // The value of a that means "no transform".
    static constexpr float kNoTransform = -10000000.0f;

    str mName;
    int32_t mX = 0, mY = 0, mW = 0, mH = 0;   // the rectangle in the source picture
    int32_t mRegX = 0, mRegY = 0;             // drawing origin, relative to the rectangle
    std::vector<TAnchorPoint> mAnchors;
    float mXform[6] = {kNoTransform, 0, 0, 0, 0, 0}; // a b c d tx ty
    float mAlpha = 1;

    bool HasTransform() const { return mXform[0] != kNoTransform; }
};

using TTimelineMap = std::map<str, std::shared_ptr<TKeyFramedAnimation>>;

struct TAnimationDescription {
    str mAnimationName;
    str mSource;
    str mImageName;
    str mMaskName;
    int32_t mImageRegX = 0, mImageRegY = 0, mImageWidth = 0, mImageHeight = 0;
    str mScript;
    std::vector<TAnimationFrame> mFrames;
    TTimelineMap mTimelines;
};

// The timeline "main": one key frame per frame at the default time of 50 ms.
std::shared_ptr<TKeyFramedAnimation> qnDefaultTimeline(size_t frameCount);

// The readers write no line of their own for a description that gives no animation: they answer
// false with why in fault, and the animation's caller names it once (the asset faults' register,
// assets/asset_faults.h) with the file. A number out of its range is still a line of its own, and
// the number's nearer end or fallback is read.

// Reads the binary form from the file. False, with the description unchanged where the failure
// came before the frames, for a file that cannot be read, a wrong tag or a count, string or
// record that runs past the file's end ("no \"FRMS\" chunk"). Timelines already held are kept.
bool qnParseAnimationAnm(const str& file, TAnimationDescription& into, str& fault);
// The same from bytes in memory; name is the file its numbers' lines name.
bool qnParseAnimationAnmBytes(const uint8_t* data, size_t size, const str& name, TAnimationDescription& into,
                              str& fault);

// Reads the XML form from the file; with readScript the "script" element as well. False for a
// file that cannot be read or does not parse (its document's fault: "Error reading end tag. (row
// 3, column 1)") or lacks what an animation needs ("has no <framelist>").
bool qnParseAnimationXml(const str& file, bool readScript, TAnimationDescription& into, str& fault);
// The same from a loaded document's root element (null: "has no root element").
bool qnParseAnimationXmlRoot(TiXmlElement* root, bool readScript, TAnimationDescription& into, str& fault);

} // namespace CV50
