// TSlider: a horizontal or vertical slider (window type "Slider") with a value from 0 to 1. It
// draws a rail of three pictures (start, stretched middle, end) and owns a thumb, a child image
// with a normal and a highlighted picture. Dragging the thumb changes the value
// ("kSliderValChanged", then "kSliderMouseUp"); a click on the rail beside the thumb asks the
// parent to page ("kSliderPageUp", "kSliderPageDown"). The messages are sent at once, named
// after the slider.
#pragma once
#include "core/rect.h"
#include "core/vec.h"
#include "ui/window.h"
#include "ui/window_registry.h"

#include <array>
#include <memory>

namespace CV50 {

class TImage;
struct TTransformedLitVert;

class TSlider : public TWindow {
public:
    TSlider();
    ~TSlider() override;

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TSlider"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
    bool _IsKindOf(TClassId id) const override { return IsKindOf(id); }

    void Init(TWindowStyle& style) override;
    void Draw() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseLeave() override;

    float GetValue() const { return mValue; }
    // Limits the value to 0..1 and moves the thumb; unless silent, sends "kSliderValChanged".
    void SetValue(float value, bool silent);
    void SetRailTexture(std::shared_ptr<TTexture> const& start, std::shared_ptr<TTexture> const& middle,
                        std::shared_ptr<TTexture> const& end);
    void SetSliderTexture(std::shared_ptr<TTexture> const& normal, std::shared_ptr<TTexture> const& highlighted);
    // The size across the rail: the thickest rail picture or the thumb (with its offset).
    void SetSliderSize();
    void UpdateSliderPos();
    bool IsHorizontal() const { return mHorizontal; }
    TImage* GetThumb() const { return mThumb; }

    // Six vertices of a quad (two triangles) at pos of size + extra, the axes exchanged with
    // swap; returns the position after them.
    static TTransformedLitVert* MakeQuad2d(TTransformedLitVert* out, TVec2 pos, TVec2 size, TVec2 extra,
                                           TVec2 texScale, bool swap, float alpha);

private:
    // Writes the quad of one rail picture starting offset pixels along the rail; the length it
    // takes (0 without a picture). The middle picture (fill) stretches between the ends.
    int BuildTexture(std::shared_ptr<TTexture> const& picture, int offset, TTransformedLitVert* vertices, bool fill);
    void Send(int type);
    void ShowThumb(bool highlighted);
    bool InThumb(TPoint const& point) const;

    bool mDragging = false;
    bool mInitDone = false;
    // Owned until adopted, then a child like any other.
    TImage* mThumb;
    std::array<std::shared_ptr<TTexture>, 2> mThumbTextures;
    std::array<std::shared_ptr<TTexture>, 3> mRailTextures;
    float mValue = 0;
    float mScale = 1;
    float mRailAlpha = 1;
    int mOffset = 0;
    int mThickness = 0;
    TPoint mGrab{0, 0};
    bool mHorizontal = false;
};

TWindow* TSliderDynamicCreate();

} // namespace CV50
