// TText: the window that shows a mark-up text (window type "Text"): dialog and screen labels,
// captions, credits. It reads its style, translates its label through the string table, lays
// the text out in a TTextGraphic the size of the window and draws it in its client rectangle.
// Links ("a" tags) act as buttons: a click runs the command of the button named by the link.
#pragma once
#include "core/color.h"
#include "ui/window.h"

#include <memory>

namespace CV50 {

class TTextGraphic;

class TText : public TWindow {
public:
    explicit TText(bool unused = false);
    ~TText() override;

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TText"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
    bool _IsKindOf(TClassId id) const override { return IsKindOf(id); }

    void Init(TWindowStyle& style) override;
    void Draw() override;
    void SetScroll(float position, float unused) override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseLeave() override;

    virtual void SetText(str const& text);
    virtual str GetText() const;
    bool SetLabel(str const& text) override
    {
        SetText(text);
        return true;
    }
    std::optional<str> GetLabel() override { return GetText(); }

    // False for an empty size; otherwise makes the graphic, sizes the window and sets the text.
    bool Create(str const& text, unsigned width, unsigned height, unsigned flags, str const& face, unsigned size,
                TColor const& color);
    void GetTextBounds(TRect* rect) const;
    TTextGraphic* GetGraphic() const { return mGraphic.get(); }

private:
    std::unique_ptr<TTextGraphic> mGraphic;
    float mScale = 1.0f;
    float mOpacity = 1.0f;
    float mScrollBias = 0.5f;
    str mPressedLink;
};

TWindow* TTextDynamicCreate();

} // namespace CV50
