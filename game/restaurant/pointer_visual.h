// cPointerVisual: the click-queue markers beside a restaurant object: the object's place in the
// heroine's queue as a number, and one check mark more for every further time it was queued.
// The marks appear from the last configured one towards the first. Every restaurant object
// (and the pirate kitchen's game objects) owns one; its sprites live in the sprite holder from
// Init until the markers go. Main thread only.
#pragma once
#include "core/vec.h"

#include <memory>
#include <optional>
#include <vector>

class TiXmlElement;
class TSpriteText;
namespace CV50 {
class TSprite;
}

class cPointerVisual {
public:
    cPointerVisual() = default;
    ~cPointerVisual();
    cPointerVisual(const cPointerVisual&) = delete;
    cPointerVisual& operator=(const cPointerVisual&) = delete;

    // Reads "count" and its "mark_1" ... "mark_<count>" children ("layer", "offset"); a null
    // element leaves the markers empty. A missing mark is reported and left out.
    void Init(const TiXmlElement* element);
    // One more mark; the first call after a reset also shows the number.
    void SetQueueNumber(int number);
    void Reset();
    void SetLayer(int layer);
    void SetPosition(const CV50::TVec2& position);

    int GetShown() const { return mShown; }
    size_t GetMarkCount() const { return mMarks.size(); }
    // Null for a mark the configuration left out.
    const std::shared_ptr<CV50::TSprite>& GetMark(size_t index) const { return mMarks[index]; }
    const std::shared_ptr<TSpriteText>& GetNumber() const { return mNumber; }

private:
    std::vector<std::shared_ptr<CV50::TSprite>> mMarks;
    std::vector<int> mMarkLayers;
    std::vector<CV50::TVec2> mMarkOffsets;
    std::shared_ptr<TSpriteText> mNumber;
    // The number mNumber's text was laid out for (none yet).
    std::optional<int> mTextNumber;
    int mShown = 0;
};
