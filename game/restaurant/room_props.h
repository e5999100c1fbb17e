// TRoomProps: the moving scenery of a room, read from the "prop" children of its interior file
// (the log riding the log flume's channel): each prop is one picture that slides in a straight
// line from its "from" point to its "to" point in "seconds", then starts again from "from",
// having begun "start" seconds into its run. The restaurant's room and the shop's still copy of
// it both build one from the same file; only the restaurant moves it on. A prop without a
// picture or with a run of no length is reported and left out. Main thread only.
#pragma once
#include "core/color.h"
#include "core/vec.h"

#include <memory>
#include <vector>

class TiXmlElement;
namespace CV50 {
class TSprite;
}

class TRoomProps {
public:
    // The props of the interior element (none for null); their pictures are not yet held.
    explicit TRoomProps(const TiXmlElement* interior);

    // Every prop moves on by dt seconds.
    void Update(float dt);
    void SetTint(CV50::TColor colour);

    const std::vector<std::shared_ptr<CV50::TSprite>>& GetSprites() const { return mSprites; }

private:
    struct TProp {
        CV50::TVec2 mFrom, mTo;
        float mSeconds = 0.0f;
        float mTime = 0.0f;
    };
    // The prop's sprite where its time puts it.
    void Place(size_t index);

    std::vector<TProp> mProps;
    std::vector<std::shared_ptr<CV50::TSprite>> mSprites;
};
