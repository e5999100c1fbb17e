// TTextGraphic: a mark-up text laid out into a box: runs of one style, lines broken at spaces
// and soft hyphens, aligned; drawn through the vector rasteriser, with bounds, scrolling and
// link picking. Horizontal layout positions are quarter pixels, heights whole pixels.
// TTextState is the mark-up state while laying out. Main thread.
#pragma once
#include "core/color.h"
#include "core/rect.h"
#include "core/str.h"
#include "core/vec.h"
#include "text/mvec_font.h"

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace CV50 {

class TTexture;
class TQnMiniVecDraw;

struct TTextState {
    static constexpr int kStackSize = 32;

    void Reset();
    // The top entries; nesting deeper than the stacks counts on but stores nothing more.
    const TFont& Font() const { return fonts[size_t(std::min(fontIndex, kStackSize - 1))]; }
    int Alignment() const { return alignments[size_t(std::min(alignIndex, kStackSize - 1))]; }

    std::array<TFont, kStackSize> fonts{};
    int fontIndex = 0;
    bool bold = false, italic = false, underline = false;
    std::array<int, kStackSize> alignments{};
    int alignIndex = 0;
    str linkId;
    TColor linkColor{0, 0, 0, 0};
    float outlineSize = 0;
    TColor outlineColor{0, 0, 0, 0};
    int tracking = 0; // 1 wide: the outline adds to the spacing
};

struct TTextRun {
    const TMvecFont* font = nullptr;
    float scale = 0; // quarter pixels per font unit
    int size = 0;
    int baselineOffset = 0; // quarter pixels
    const TMvecFont* ownFont = nullptr; // set while the run borrows the fallback font
    TColor color{0, 0, 0, 0};
    bool bold = false, italic = false, underline = false, cursor = false;
    int first = 0, last = -2;
    int startX = 0, endX = 0; // pixels from the line start
    str linkId;
    TColor linkColor{0, 0, 0, 0};
    float outlineSize = 0;
    TColor outlineColor{0, 0, 0, 0};
    int tracking = 0;
    int tab = 0; // quarter pixels, 0 for none
    int fontIndex = 0;
};

struct TTextLine {
    int height = 0;
    float outline = 0;
    int baseline = 0; // quarter pixels
    // The first glyph's origin is drawn at anchorX + shiftX pixels (at scale 1), firstMove
    // quarter pixels past the line's start, from which the runs' positions count.
    int anchorX = 0;
    float shiftX = 0;
    float firstMove = 0;
    std::vector<TTextRun> runs;

    // Where the line's start is drawn at a scale, in pixels from the box's left.
    float DrawnStart(float scale) const { return float(anchorX) + scale * (shiftX - firstMove / 4); }
};

class TTextGraphic {
public:
    enum EFlags : unsigned { kCenter = 1, kRight = 2, kVCenter = 4, kBottom = 8, kNoWrap = 16 };

    TTextGraphic(const str& text, int width, int height, unsigned flags, const str& fontName, unsigned fontSize,
                 const TColor& color);
    static std::unique_ptr<TTextGraphic> Create(const str& text, int width, int height, unsigned flags,
                                                const str& fontName, unsigned fontSize, const TColor& color);
    virtual ~TTextGraphic();
    TTextGraphic(const TTextGraphic&) = delete;
    TTextGraphic& operator=(const TTextGraphic&) = delete;

    // Draws the visible lines at a position (pixels), clipped to a height, onto the current
    // render target or into the texture.
    virtual void Draw(const TVec2& position, unsigned clipHeight, float scale, float opacity,
                      const std::shared_ptr<TTexture>& target);

    void SetText(const str& text);
    void SetFont(const str& name);
    void SetFlags(unsigned flags);
    void SetLineHeight(unsigned size);
    void SetColor(const TColor& color);
    void SetRotation(float degrees, int originX, int originY);
    void SetLinePadding(int pixels) { mLineSpacing = pixels; }
    void SetScroll(float lines) { mScroll = lines; }

    const str& GetText() const { return mText; }
    unsigned GetLineHeight() const { return mFontSize; }
    int GetLineCount() const { return int(mLines.size()); }
    float GetScroll() const { return mScroll; }
    int GetTop() const { return mTop; }
    int GetTotalHeight() const { return mTotalHeight; }
    float GetVerticalShift() const { return mVerticalShift; }
    int GetLeftBound() const { return mLeft; }
    const std::vector<std::shared_ptr<TTextLine>>& GetLines() const { return mLines; }
    const str& GetHighlightedLink() const { return mHighlight; }

    bool IsCodePointPrintable(uint32_t codePoint, bool allowFallback) const;

    // Bounds of the visible lines at a scale; returns the bottom.
    int GetTextBounds(TRect& rect, float scale) const;
    // How many lines the text can scroll before its end shows.
    int GetMaxScroll(float scale) const;
    // The link id under a point (pixels relative to the box), or empty.
    str Pick(const TPoint& point) const;
    // Highlights the link under the point (none without one); true when that changed.
    bool Rollover(const std::optional<TPoint>& point);

private:
    class DrawContext;
    class Layouter;

    void Layout();

    str mText;
    std::vector<uint32_t> mChars;
    TTextState mState;
    int mLeft = 0, mTop = 0, mTotalHeight = 0;
    int mWidth = 0, mHeight = 0;
    float mRotCos = 1, mRotSin = 0;
    int mRotOriginX = 0, mRotOriginY = 0;
    int mLineSpacing = 0;
    std::vector<std::shared_ptr<TTextLine>> mLines;
    str mFontName;
    unsigned mFontSize = 16;
    TColor mColor;
    float mScroll = 0;
    float mVerticalShift = 0;
    str mHighlight;
    unsigned mFlags = 0;
    // The tags' numbers of this text named in an error line already (each once per text).
    std::set<str> mNamedTagNumbers;
};

} // namespace CV50
