// TFHHogObject: one object of a hidden-objects scene, read from its level file element: where
// it sits, its layer (also its key in the level's maps), whether it is still to be found and
// whether it can be hit, its picture, the string-table key of its name and its hit outline.
// A found object stays in the level, hidden and disabled. Missing attributes read as 0 or the
// empty text; an object without a picture shows nothing but can still be hit when visible.
#pragma once
#include "core/rect.h"
#include "core/str.h"
#include "core/vec.h"
#include "minigames/hit_bounds.h"

#include <tinyxml.h>

#include <memory>

namespace CV50 {
class TSprite;
}

class TFHHogObject {
public:
    explicit TFHHogObject(const TiXmlElement* element);
    virtual ~TFHHogObject();
    TFHHogObject(const TFHHogObject&) = delete;
    TFHHogObject& operator=(const TFHHogObject&) = delete;

    void SetLayer(int layer);
    void SetPosition(const CV50::TVec2& position);
    // Found: neither to be found nor hit any more, and hidden.
    void SetHitted();
    bool HitTest(const CV50::TPoint& point) const { return mVisible && mBounds.Hit(point, mPos); }

    const CV50::TVec2& GetPosition() const { return mPos; }
    int GetLayer() const { return mLayer; }
    bool IsEnabled() const { return mEnabled; }
    bool IsVisible() const { return mVisible; }
    const CV50::str& GetPicture() const { return mPicture; }
    const CV50::str& GetLabel() const { return mLabel; }
    const sMgHitBounds& GetBounds() const { return mBounds; }
    const std::shared_ptr<CV50::TSprite>& GetSprite() const { return mSprite; }

private:
    CV50::TVec2 mPos;
    int mLayer = 0;
    bool mEnabled = false;
    bool mVisible = false;
    CV50::str mPicture;
    CV50::str mLabel;
    sMgHitBounds mBounds;
    std::shared_ptr<CV50::TSprite> mSprite;
};
