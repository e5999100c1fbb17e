// TTextSprite: a sprite that draws a mark-up text (TTextGraphic) in a box of fixed size over an
// optional background texture, so text moves, scales, turns and fades with its sprite tree.
// Its rectangle and hit test come from the background texture alone. Main thread.
#pragma once
#include "core/color.h"
#include "core/str.h"
#include "core/vec.h"
#include "render/sprite.h"

#include <memory>

namespace CV50 {

class TTextGraphic;

class TTextSprite : public TSprite {
public:
    TTextSprite(unsigned width, unsigned height, int layer);
    ~TTextSprite() override;

    static std::shared_ptr<TTextSprite> Create(unsigned width, unsigned height, unsigned flags, const str& font,
                                               unsigned size, const TColor& color, int layer);

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TTextSprite"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TSprite::IsKindOf(id); }

    void Draw(const TDrawSpec& parent, int depth) override;
    TRect GetRect(const TDrawSpec& parent, int depth) override;
    bool HitTest(const TPoint& point, const TDrawSpec& parent, int threshold, int depth) override;

    // Text graphic flags (1 centre, 2 right, 4 vertical centre, 8 bottom, 16 no wrap); they also
    // choose the point of the box that sits at the sprite's position.
    void SetFlags(unsigned flags);
    void SetText(const str& text);
    void SetFont(const str& font);
    void SetColor(const TColor& color);
    void SetLinePadding(int pixels);
    int GetLineCount() const;
    const TVec2& GetOffset() const { return mOffset; }
    TTextGraphic& GetGraphic() { return *mGraphic; }

private:
    unsigned mWidth, mHeight;
    unsigned mFlags = 0;
    TVec2 mOffset;
    std::unique_ptr<TTextGraphic> mGraphic;
};

} // namespace CV50
