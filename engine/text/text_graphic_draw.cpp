// TTextGraphic: drawing through the vector rasteriser (an outline pass and a fill pass per
// run), bounds, the scroll limit and link picking.
#include "render/renderer.h"
#include "text/mini_vec_draw.h"
#include "text/text_graphic.h"

#include <climits>
#include <cmath>

namespace CV50 {

// The state of one Draw call.
class TTextGraphic::DrawContext {
public:
    enum PASS { kOutlinePass = 0, kFillPass = 1 };

    DrawContext(const TTextGraphic& g, unsigned clipHeight, float opacity, float scale,
                const std::shared_ptr<TTexture>& target, const TVec2& position)
        : position(position), g(g), clipHeight(clipHeight), opacity(opacity), scale(scale), target(target),
          draw(*TQnMiniVecDraw::GetInstance())
    {
    }

    // The pen and slant restart for each line and then carry over from run to run, so a run begins
    // where the one before it ended. The yCursor step at the end is taken even when the loop
    // breaks, which keeps the lines after a clipped one in place.
    void DrawLine(const TTextLine& l)
    {
        line = &l;
        penX = penY = 0;
        italic = false;
        for (const TTextRun& run : l.runs) {
            // The test uses the line's lower edge, taken as one font size below the cursor: with
            // size 16, cursor 90, scale 1 and a clip height of 100, 106 is past the limit and the
            // line is not drawn.
            const float y = (float(g.mFontSize) + yCursor) * scale;
            if (y > float(clipHeight) || y < 0)
                break;
            // The outline pass moves the pen over the whole run, so pen and slant are put back to
            // let the fill pass cover the same glyphs.
            const float savedX = penX, savedY = penY;
            const bool savedItalic = italic;
            DrawRun(run, kOutlinePass);
            penX = savedX, penY = savedY, italic = savedItalic;
            DrawRun(run, kFillPass);
        }
        yCursor += float(l.height + g.mLineSpacing);
    }

    float yCursor = 0;
    TVec2 position;

private:
    // The pen counts quarter pixels along the turned baseline; at rotation 0 only penX changes.
    void Advance(float distance)
    {
        penX += distance * g.mRotCos;
        penY += distance * g.mRotSin;
    }

    void DrawRun(const TTextRun& run, PASS pass)
    {
        if (pass == kOutlinePass && run.outlineSize == 0)
            return;
        const TMvecFont& font = *run.font;
        draw.mStrokeWidth = {0, 0};
        int strokes = 0;
        if (pass == kOutlinePass) {
            draw.mStrokeWidth[0] = run.outlineSize;
            draw.SetColor(TQnMiniVecDraw::kStroke0Color, run.outlineColor, opacity);
            strokes = 1;
        }
        // In the outline pass the body colour is set with opacity 0, which leaves the body to the
        // fill pass that follows.
        const float bodyAlpha = pass == kOutlinePass ? 0.0f : opacity;
        // Without the check for an empty highlight, every run outside a link would match it, as
        // both ids are empty, and take linkColor.
        const bool highlighted = g.mHighlight.bytes() != 0 && g.mHighlight == run.linkId;
        const TColor body = highlighted ? run.linkColor : run.color;
        draw.mItalic = run.italic;
        // With tracking on, the baseline drops by the line's outline, converted to quarter pixels:
        // an outline of 2 adds 8.
        const float baseline = float(line->baseline) + (run.tracking ? 4 * line->outline : 0);

        if (run.bold || font.GetForceBold()) {
            // Bold is an extra stroke in the first free slot, 1 behind an outline and 0 in the
            // fill pass. At size 16, scale 1 and a bold scale of 1 it is 0.2 wide.
            const float bold = float(run.size) * scale * 0.0125f * font.GetBoldScale();
            draw.mStrokeWidth[size_t(strokes)] = bold;
            draw.SetColor(255 - strokes, body, bodyAlpha);
            if (strokes == 1)
                draw.mStrokeWidth[0] = run.outlineSize + bold; // the outline stays outside the bold
        }

        // The anchor belongs to the box and is not scaled, while the shift belongs to the text and
        // is: anchorX 100 and shiftX -40 at scale 2 give 20.
        float x = scale * line->shiftX + float(line->anchorX);
        float y = (baseline / 4 + yCursor) * scale;
        // This turns the line's origin about the rotation origin, while Advance turns the steps
        // along the line; both have to use the same angle. At 90 degrees a point 10 to the right
        // of the origin moves to 10 below it.
        if (g.mRotSin != 0) {
            const float ox = float(g.mRotOriginX), oy = float(g.mRotOriginY);
            const float rx = (x - ox) * g.mRotCos - (y - oy) * g.mRotSin + ox;
            const float ry = (x - ox) * g.mRotSin + (y - oy) * g.mRotCos + oy;
            x = rx, y = ry;
        }
        if (!draw.Start(position.x + x, position.y + y, target))
            return;
        draw.SetColor(TQnMiniVecDraw::kMainColor, body, bodyAlpha);

        const float runScale = run.scale * scale;
        // Where the slant changes between runs the pen shifts by a third of the descent or ascent.
        // As the slant is remembered, neighbouring italic runs shift only once.
        if (italic != run.italic) {
            Advance(runScale / 3 * (run.italic ? font.GetDescent() : font.GetAscent()));
            italic = run.italic;
        }
        const float startX = penX, startY = penY;
        // The extra room on each side of a glyph, in quarter pixels: an outline of 1.5 at scale 2
        // gives 12, or 3 pixels.
        const float wide = run.tracking ? 4 * run.outlineSize * scale : 0;
        float underline = 0;
        const std::vector<uint32_t>& chars = g.mChars;
        for (int i = std::max(run.first, 0); i <= run.last && i < int(chars.size()); ++i) {
            uint32_t c = chars[size_t(i)];
            // A backslash makes the next character literal and is not drawn itself; one at the
            // very end of the text is drawn as it is.
            if (c == '\\' && i + 1 < int(chars.size()))
                c = chars[size_t(++i)];
            const int index = font.GetGlyphIndex(c);
            if (index < 0)
                continue;
            draw.mScaleX = runScale;
            draw.mScaleY = runScale * font.GetGlyphScaleY(index);
            Advance(wide);
            draw.Draw(font.GetGlyphData(index), RoundToInt(penX), RoundToInt(penY));
            const float advance = font.GetGlyphAdvance(index);
            Advance(advance * runScale + wide);
            // The underline's length is summed in font units, since it is multiplied by runScale
            // below. The tracking room, twice 4 outline widths, is therefore divided by run.scale.
            underline += advance + (run.tracking && run.scale > 0 ? 8 * run.outlineSize / run.scale : 0);
        }
        // A tab places the pen at a distance from the line's start instead of adding to it, so the
        // text before it does not change where the next run begins.
        if (run.tab) {
            penX = float(run.tab) * g.mRotCos;
            penY = float(run.tab) * g.mRotSin;
        }
        if (run.cursor) {
            // The horizontal scale of 1 keeps the cursor 3 quarter pixels wide at any text size,
            // while its height follows the font.
            draw.mScaleX = 1;
            draw.mScaleY = runScale;
            DrawBox(draw, 0, RoundToInt(font.GetDescent()), 3, RoundToInt(-font.GetAscent()),
                    RoundToInt(penX), RoundToInt(penY));
        }
        if (run.underline && underline > 0) {
            // A box one unit wide is stretched to the run's length: 500 font units at a runScale
            // of 0.1 make 50 quarter pixels. It starts from the saved pen, because the pen now
            // stands at the run's end.
            draw.mScaleX = runScale * underline;
            draw.mScaleY = 1;
            draw.mStrokeWidth = {0, 0};
            draw.mItalic = false;
            DrawBox(draw, 0, 8, 1, 11, RoundToInt(startX), RoundToInt(startY));
        }
    }

    const TTextGraphic& g;
    unsigned clipHeight;
    float opacity, scale;
    std::shared_ptr<TTexture> target;
    TQnMiniVecDraw& draw;
    const TTextLine* line = nullptr;
    bool italic = false;
    float penX = 0, penY = 0;
};

void TTextGraphic::Draw(const TVec2& position, unsigned clipHeight, float scale, float opacity,
                        const std::shared_ptr<TTexture>& target)
{
    // Written as a negation so that NaN is refused as well; the scale is a divisor below.
    if (!(scale > 0))
        return;
    TVec2 at = position;
    if (!target) {
        if (TRenderer* renderer = TRenderer::PeekInstance()) {
            // As a sprite's picture: nothing reaches the screen outside a 2D or 3D pass (a
            // program without a window steps its sprites but never opens one).
            if (!renderer->In2d() && !renderer->In3d())
                return;
            const TRect viewport = renderer->GetViewport();
            at.x += float(viewport.left);
            at.y += float(viewport.top);
        }
    }
    TQnMiniVecDraw& draw = *TQnMiniVecDraw::GetInstance();
    draw.mRotCos = mRotCos;
    draw.mRotSin = mRotSin;

    DrawContext context(*this, clipHeight, opacity, scale, target, at);
    // DrawRun multiplies the cursor by the scale, but mTop is already in final pixels, so it is
    // divided first: 30 at scale 2 becomes 15 and is drawn at 30 again.
    context.yCursor = float(mTop) / scale + mVerticalShift;
    const int first = int(std::max(mScroll, 0.0f));
    context.position.y -= (mScroll - float(first)) * float(mFontSize) * scale;
    for (size_t i = size_t(first); i < mLines.size(); ++i)
        context.DrawLine(*mLines[i]);
    draw.Stop();
}

int TTextGraphic::GetTextBounds(TRect& rect, float scale) const
{
    int left = INT_MAX, right = 0;
    for (size_t i = size_t(std::max(int(mScroll), 0)); i < mLines.size(); ++i) {
        const TTextLine& l = *mLines[i];
        if (l.runs.empty() || l.height == 0)
            continue; // nothing drawn: an alignment tag's line
        const float start = l.DrawnStart(scale);
        // Rounding down on the left and up on the right keeps partly covered pixels inside the
        // bounds.
        left = std::min(left, int(std::floor(start + float(l.runs.front().startX) * scale)));
        right = std::max(right, int(std::ceil(start + float(l.runs.back().endX) * scale)));
    }
    // INT_MAX still standing means that no line counted, and the left edge is then reported as 0.
    rect.left = left == INT_MAX ? 0 : left;
    rect.right = right;
    rect.top = mTop + int(scale * mVerticalShift);
    rect.bottom = int(float(rect.top) + float(mTotalHeight) * scale);
    return rect.bottom;
}

// Adds up line heights from the end until they exceed the box. With ten lines of 20 in a box of
// 100, the last five fit exactly, the sixth from the end makes 120, and the result is 5.
int TTextGraphic::GetMaxScroll(float scale) const
{
    float sum = 0;
    for (int i = int(mLines.size()) - 1; i >= 0; --i) {
        sum += float(mLines[size_t(i)]->height + mLineSpacing) * scale;
        if (sum > float(mHeight))
            return i + 1;
    }
    return 0;
}

// Works in unscaled, unturned box coordinates and starts at the whole scrolled line, ignoring the
// fraction. The padding above a line counts as part of it.
str TTextGraphic::Pick(const TPoint& point) const
{
    float y = float(mTop) + mVerticalShift;
    for (size_t i = size_t(std::max(int(mScroll), 0)); i < mLines.size(); ++i) {
        const TTextLine& l = *mLines[i];
        if (float(point.y) >= y - float(mLineSpacing) && float(point.y) < y + float(l.height)) {
            for (const TTextRun& run : l.runs) {
                const float x0 = l.DrawnStart(1) + float(run.startX);
                const float x1 = l.DrawnStart(1) + float(run.endX);
                // The right edge is excluded, so a point on the border of two touching runs
                // belongs to the second.
                if (x0 <= float(point.x) && float(point.x) < x1)
                    return run.linkId;
            }
        }
        y += float(l.height + mLineSpacing);
    }
    return str();
}

// Only the id is stored; DrawRun compares it with each run's link while drawing, so a new
// highlight needs no new layout.
bool TTextGraphic::Rollover(const std::optional<TPoint>& point)
{
    const str link = point ? Pick(*point) : str();
    if (link == mHighlight)
        return false;
    mHighlight = link;
    return true;
}

} // namespace CV50
