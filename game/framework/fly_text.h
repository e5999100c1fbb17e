// TFHFlyText: a short text (a score, a penalty, a message) that moves and fades along the
// curves "off_x", "off_y" and "alpha" of a curve file from its anchor, then asks for its
// removal. It runs on the game timer.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "framework/storage.h"

#include <memory>

class TBezierFunctionUnion;
class TSpriteText;

class TFHFlyText {
public:
    static constexpr int kMessageLayer = 1000;

    // The box size is clamped at 0 and truncated to whole pixels; mark-up is allowed.
    TFHFlyText(int layer, const CV50::str& text, const CV50::TVec2& anchor, const CV50::str& curveFile,
               const CV50::TVec2& boxSize);
    virtual ~TFHFlyText();
    TFHFlyText(const TFHFlyText&) = delete;
    TFHFlyText& operator=(const TFHFlyText&) = delete;

    void Update();
    // The string-table text of the key (the key itself without a table) flying up from the
    // screen's centre above the level, as the goal and expert messages do.
    static void ShowMessage(const char* key);
    const std::shared_ptr<TSpriteText>& GetSprite() const { return mSprite; }

private:
    CV50::TVec2 mAnchor;
    float mAlpha = 1.0f;
    std::shared_ptr<TSpriteText> mSprite;
    unsigned mWidth;
    unsigned mHeight;
    std::unique_ptr<TBezierFunctionUnion> mCurves;
};
