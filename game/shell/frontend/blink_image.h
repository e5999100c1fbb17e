// TBlinkImage: a picture window whose opacity pulses (window type "BlinkBitmap"): it fades
// between "min_alpha" and "max_alpha", up and down in turn, each fade lasting a random time
// between "min_time" and "max_time" seconds of the game timer.
#pragma once
#include "framework/time_interval.h"
#include "ui/widgets/image.h"

#include <memory>

namespace CV50 {
class TSprite;
}

class TBlinkImage : public CV50::TImage {
public:
    TBlinkImage();
    ~TBlinkImage() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TBlinkImage"; }
    // Answers to its own id and the window's only, not to the image's.
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }
    bool _IsKindOf(CV50::TClassId id) const override { return IsKindOf(id); }

    void PostChildrenInit(CV50::TWindowStyle& style) override;
    void Draw() override;
    bool OnTaskAnimate() override;

    // The opacity the picture is drawn with now; 0 before the window is set up.
    float GetAlpha() const;

private:
    std::shared_ptr<CV50::TSprite> mSprite;
    sTimeInterval mFade;
    float mMinAlpha = 0.5f;
    float mMaxAlpha = 1.0f;
    bool mRising = false;
};

CV50::TWindow* TBlinkImageDynamicCreate();
