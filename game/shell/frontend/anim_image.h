// TAnimImage: a picture window that plays an animated texture's "main" timeline (window type
// "AnimBitmap"); the map's current-level fire and its smoke are two of them.
#pragma once
#include "ui/widgets/image.h"

#include <memory>

namespace CV50 {
class TAnimatedSprite;
class TAnimatedTexture;
}

class TAnimImage : public CV50::TImage {
public:
    TAnimImage();
    ~TAnimImage() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TAnimImage"; }
    // Answers to its own id and the window's only, not to the image's.
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }
    bool _IsKindOf(CV50::TClassId id) const override { return IsKindOf(id); }

    void PostChildrenInit(CV50::TWindowStyle& style) override;
    void Draw() override;

    // Sizes the window to the texture and plays its "main" timeline; a texture that is not
    // loaded is taken as it is.
    void SetTexture(const std::shared_ptr<CV50::TAnimatedTexture>& texture);
    const std::shared_ptr<CV50::TAnimatedSprite>& GetSprite() const { return mSprite; }

private:
    std::shared_ptr<CV50::TAnimatedSprite> mSprite;
};

CV50::TWindow* TAnimImageDynamicCreate();
