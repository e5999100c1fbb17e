// TTextGraphic: settings and layout (mark-up into lines of runs).
#include "text/text_graphic.h"

#include "text/font_data.h"
#include "text/mini_vec_draw.h"
#include "text/text_tag.h"

#include "fs/ranged_number.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace CV50 {

namespace {

// Turns marked-up text into lines of runs, measured with a pen in quarter pixels. A TTextGraphic
// setter that changes its value calls Layout, which resets the tag state and sends one Layouter
// over the characters. LayOutLine calls LayOutRun until a break, an overflow or the end of the
// text closes the line; CloseLine then aligns it and hands it to the graphic. Tags change the
// shared TTextState, which carries over from line to line, while pen, overhang and the places to
// break start anew on each line.
constexpr uint32_t kSoftHyphen = 0xAD;

// The ranges of the mark-up tags' numbers, by meaning.
constexpr rangedNumber::sRange kTagPixels{-100000, 100000}; // a break's padding, a tab's place: no sum of them overflows
constexpr rangedNumber::sRange kTagFontSize{0, 10000};      // a font's line height in pixels
constexpr rangedNumber::sRange kTagOutline{0, 1000};        // an outline's width in pixels
// A text is named in an error line by up to this many bytes of its start.
constexpr size_t kNamedTextBytes = 40;

// Quarter pixels to whole pixels the way line widths are taken.
int QuarterToPixels(float pen)
{
    return RoundToInt(pen) / 4;
}

// A run's start or end in whole pixels: the pixel its last quarter pixel falls in belongs to the
// run, so that its extent holds all of its ink, and the next run starts where it ends.
int RunEdgePixels(float pen)
{
    // A pen at 10.6 becomes 11 quarters, then 2.75 and so 3 pixels; QuarterToPixels makes 2 of it.
    return int(std::ceil(float(RoundToInt(pen)) / 4));
}

std::vector<uint32_t> CodePoints(const str& text)
{
    std::vector<uint32_t> chars;
    const int count = text.length_u();
    chars.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        chars.push_back(text[i]);
    return chars;
}

} // namespace

void TTextState::Reset()
{
    fontIndex = 0;
    bold = italic = underline = false;
    // -1 stands for no alignment tag, so the flags decide. The base font in fonts[0] is not
    // touched here; Layout stores it after this call.
    alignments[0] = -1;
    alignIndex = 0;
    linkId = str();
    linkColor = TColor(0, 0, 0, 0);
    outlineSize = 0;
    outlineColor = TColor(0, 0, 0, 0);
    tracking = 0;
}

// One layout pass over the graphic's characters.
class TTextGraphic::Layouter {
public:
    explicit Layouter(TTextGraphic& g) : g(g), chars(g.mChars), state(g.mState) {}

    void Run()
    {
        fallback = TFontData::Get().GetMvec(str(TFontData::kDefaultFile));
        while (pos < chars.size())
            LayOutLine();
    }

private:
    struct BreakPoint {
        size_t position = 0;
        float pen = 0;
        size_t runIndex = 0;
    };

    // useFallback is a request for one run only: LayOutRun sets it on a character the run's font
    // lacks, and it is used up here. ownFont is set only in such a run, which lets LayOutRun
    // return to the text's own font at the first character that has a glyph there.
    TTextRun NewRun()
    {
        TTextRun run;
        const TFont& font = state.Font();
        const TMvecFont* own = TFontData::Get().GetMvec(font.face);
        run.font = useFallback ? fallback : own;
        run.ownFont = useFallback ? own : nullptr;
        useFallback = false;
        const float height = run.font->GetAscent() + run.font->GetDescent();
        // Quarter pixels per font unit. With ascent plus descent of 1.0, size 16 gives 0.8 times
        // 16 times 4 = 51.2; a font without height gets 0 instead of a division by zero.
        run.scale = height > 0 ? TMvecFont::GetLinePercent() * float(font.size) * 4 / height : 0;
        run.size = int(font.size);
        run.baselineOffset = int(run.scale * (run.font->GetAscent() + run.font->GetLeading(true)));
        run.color = font.color;
        run.bold = state.bold;
        run.italic = state.italic;
        run.underline = state.underline;
        run.first = int(pos);
        run.startX = RunEdgePixels(pen);
        run.linkId = state.linkId;
        run.linkColor = state.linkColor;
        run.outlineSize = state.outlineSize;
        run.outlineColor = state.outlineColor;
        run.tracking = state.tracking;
        run.fontIndex = state.fontIndex;
        return run;
    }

    void LayOutLine()
    {
        line = std::make_shared<TTextLine>();
        pen = 0;
        overhang = 0;
        firstGlyph = true;
        italic = false;
        firstMove = 0;
        breakPoint.reset();
        softHyphen.reset();
        alignTagInLine = false;
        breakPad = 0;
        lineOpen = true;
        while (lineOpen && pos < chars.size())
            LayOutRun();
        CloseLine();
    }

    void LayOutRun()
    {
        TTextRun run = NewRun();
        float italicMove = 0;
        // Room for the slant at a change of style: a third of the descent on entering italics, a
        // third of the ascent on leaving them. At scale 60 and an ascent of 0.75, leaving moves
        // the pen 15 quarter pixels.
        if (run.italic != italic) {
            italicMove = run.scale / 3 * (run.italic ? run.font->GetDescent() : run.font->GetAscent());
            pen += italicMove;
            italic = run.italic;
        }
        bool content = false;
        while (pos < chars.size()) {
            uint32_t c = chars[pos];
            TTextTag tag;
            if (c == '<' && ReadTextTag(chars, pos, tag)) {
                run.last = int(pos) - 1;
                const bool atStart = run.first == int(pos);
                pos += tag.length;
                ApplyTag(tag, run, content);
                // A cursor at the start of the run leaves no glyph for the move to serve. It is
                // taken back and the style flipped back, so the next run makes the move itself.
                if (tag.kind == ETextTag::kCursor && atStart && italicMove != 0) {
                    pen -= italicMove;
                    italic = !italic;
                }
                break;
            }
            size_t next = pos + 1;
            // A backslash makes the next character plain text, so an escaped '<' opens no tag; an
            // escaped line feed still ends the line. At the end of the text the backslash stands
            // for itself.
            if (c == '\\' && pos + 1 < chars.size()) {
                c = chars[pos + 1];
                next = pos + 2;
            }
            if (c == '\n') {
                run.last = int(pos) - 1;
                pos = next;
                lineOpen = false;
                break;
            }
            // The pen is taken before the space is placed, so a cut here leaves the space out of
            // the line's width. The current run is not in the line yet; the index is the one it
            // will get.
            if (c == ' ' && pen != 0)
                breakPoint = BreakPoint{pos, pen, line->runs.size()};
            if (run.ownFont && run.ownFont->HasGlyph(c)) {
                run.last = int(pos) - 1;
                break;
            }
            int index = run.font->GetGlyphIndex(c);
            if (index < 0) {
                if (fallback->HasGlyph(c)) {
                    run.last = int(pos) - 1;
                    useFallback = true;
                    break;
                }
                pos = next; // in neither font: skipped
                content = true;
                continue;
            }
            // A soft hyphen draws nothing unless the line is cut there. The run ends in front of
            // it, and a finished one-glyph run is kept aside for CutAtHyphen; a later soft hyphen
            // in the line replaces it.
            if (c == kSoftHyphen) {
                run.last = int(pos) - 1;
                TTextRun hyphen = run;
                hyphen.first = hyphen.last = int(pos);
                hyphen.startX = RunEdgePixels(pen);
                hyphen.endX = RunEdgePixels(pen + run.font->GetGlyphAdvance(index) * run.scale);
                hyphen.tab = 0;
                hyphen.cursor = false;
                // It comes after the run it ends, which joins the line below.
                softHyphen = PendingHyphen{std::move(hyphen), pos, pen + run.font->GetGlyphAdvance(index) * run.scale,
                                           line->runs.size() + 1};
                pos = next;
                break;
            }
            content = true;
            const float before = pen;
            PlaceGlyph(run, index);
            // The glyph is placed first and judged afterwards. Cuts are tried in the order hyphen,
            // space, in front of this glyph; the last one puts the pen back and leaves pos on the
            // glyph for the next line.
            if (Overflows()) {
                if (softHyphen) {
                    CutAtHyphen();
                    return;
                }
                if (breakPoint) {
                    CutAtSpace(run);
                    return;
                }
                if (!firstCharacter) {
                    pen = before;
                    run.last = int(pos) - 1;
                    run.endX = RunEdgePixels(pen);
                    FinishRun(run, content);
                    lineOpen = false;
                    return;
                }
                // A glyph too wide for a line of its own stays there and pos moves on; otherwise
                // each new line would start with it again and layout would never end.
                run.last = int(pos);
                pos = next;
                firstCharacter = false;
                lineOpen = false;
                break;
            }
            firstCharacter = false;
            run.last = int(pos);
            pos = next;
        }
        if (run.last == -2)
            run.last = int(pos) - 1;
        run.endX = RunEdgePixels(pen);
        FinishRun(run, content);
    }

    void PlaceGlyph(const TTextRun& run, int index)
    {
        if (firstGlyph) {
            // Puts the left edge of the line's first ink 4 quarters, one pixel, from the pen: a
            // minimum x of -0.125 at scale 64 gives 4 + 8 = 12.
            firstMove = 4 - run.font->GetGlyphMinX(index) * run.scale;
            pen += firstMove;
            firstGlyph = false;
        }
        float advance = run.font->GetGlyphAdvance(index);
        // In font units, so that scaling yields 8 quarters per outline pixel, one outline width on
        // either side: an outline of 2 adds 16 quarters.
        if (run.tracking && run.scale > 0)
            advance += 8 * run.outlineSize / run.scale;
        const float inkRight = run.font->GetGlyphMaxX(index);
        // Where ink reaches past the advance, the pen goes to the ink's end and overhang leads
        // back to where the next glyph starts. At scale 64, an advance of 0.5 and ink to 0.625
        // move the pen by 40 and set overhang to -8, so the next glyph starts at 32. Overflows and
        // the line width thus include the protruding ink.
        const float start = pen + overhang;
        if (inkRight > advance) {
            pen = start + inkRight * run.scale;
            overhang = -(inkRight - advance) * run.scale;
        } else {
            pen = start + advance * run.scale;
            overhang = 0;
        }
    }

    // A tag's number held to its range: out of it, one "ERROR: " line naming the text, the tag
    // and the number as written, then the nearer end; no number, the line and the fallback. A
    // text is laid out again whenever its box changes: each fault is named once while it stands.
    double TagNumber(const char* tag, const char* attribute, const std::string& value,
                     const rangedNumber::sRange& range, double fallback)
    {
        const rangedNumber::sReading reading = rangedNumber::Read(value.c_str(), range, rangedNumber::eOutOfRange::kClamp);
        if (reading.mFault.bytes()) {
            // The text is named by its start, cut at the start of a UTF-8 character.
            const char* text = g.mText.get_utf8();
            const size_t length = size_t(g.mText.bytes());
            size_t excerpt = std::min(length, kNamedTextBytes);
            while (excerpt > 0 && excerpt < length && (static_cast<unsigned char>(text[excerpt]) & 0xc0) == 0x80)
                --excerpt;
            const str where = str::getFormattedUnsafe("text \"%.*s%s\": tag <%s> %s", int(excerpt), text,
                                                      excerpt < length ? "..." : "", tag, attribute);
            rangedNumber::Report(rangedNumber::TPlace(where, g.mNamedTagNumbers), reading.mFault);
        }
        return reading.mValue.value_or(fallback);
    }

    bool Overflows() const
    {
        // Keeps one pixel free on the right: in a box 100 wide, a pen at 396 gives 400 and fits,
        // 396.5 gives 401 and does not.
        return !(g.mFlags & kNoWrap) && g.mWidth * 4 < RoundToInt(pen + 4);
    }

    // Style, link and font tags change only the state and so act from the next run on; the cursor
    // and tab tags write into the run that ends here. Tags that close the line clear lineOpen, and
    // LayOutLine stops after this run.
    void ApplyTag(const TTextTag& tag, TTextRun& run, bool& content)
    {
        std::string value;
        switch (tag.kind) {
        case ETextTag::kBreak:
            content = true;
            if (tag.Attribute("pad", value))
                breakPad = int(TagNumber("br", "pad", value, kTagPixels, 0));
            lineOpen = false;
            break;
        case ETextTag::kEndParagraph:
            lineOpen = false;
            break;
        case ETextTag::kLink:
            if (tag.Attribute("id", value))
                state.linkId = str(value.c_str());
            state.linkColor = tag.Attribute("color", value) ? ParseTagColor(value, false) : state.Font().color;
            break;
        case ETextTag::kEndLink:
            state.linkId = str();
            state.linkColor = state.Font().color;
            break;
        case ETextTag::kBold:
        case ETextTag::kEndBold:
            state.bold = tag.kind == ETextTag::kBold;
            break;
        case ETextTag::kItalic:
        case ETextTag::kEndItalic:
            state.italic = tag.kind == ETextTag::kItalic;
            break;
        case ETextTag::kUnderline:
        case ETextTag::kEndUnderline:
            state.underline = tag.kind == ETextTag::kUnderline;
            break;
        case ETextTag::kCursor:
            content = true;
            run.cursor = true;
            break;
        case ETextTag::kCenter:
        case ETextTag::kLeft:
        case ETextTag::kRight:
            if (state.alignIndex < TTextState::kStackSize - 1)
                state.alignments[size_t(++state.alignIndex)] =
                    tag.kind == ETextTag::kCenter ? 1 : tag.kind == ETextTag::kRight ? 2 : 0;
            alignTagInLine = true;
            lineOpen = false;
            break;
        case ETextTag::kEndCenter:
        case ETextTag::kEndLeft:
        case ETextTag::kEndRight:
            if (state.alignIndex > 0)
                --state.alignIndex;
            alignTagInLine = true;
            lineOpen = false;
            break;
        case ETextTag::kFont: {
            TFont font = state.Font();
            if (tag.Attribute("size", value))
                font.size = uint32_t(TagNumber("font", "size", value, kTagFontSize, font.size));
            if (tag.Attribute("color", value))
                font.color = ParseTagColor(value, true);
            if (tag.Attribute("face", value))
                font.face = str(value.c_str());
            // Counts on even when the stack is full and nothing is stored, so that each closing
            // tag still undoes its own opening tag.
            ++state.fontIndex;
            if (state.fontIndex < TTextState::kStackSize)
                state.fonts[size_t(state.fontIndex)] = font;
            break;
        }
        case ETextTag::kEndFont:
            if (state.fontIndex > 0)
                --state.fontIndex;
            break;
        case ETextTag::kOutline:
            state.outlineColor = tag.Attribute("color", value) ? ParseTagColor(value, false) : TColor(0, 0, 0, 1);
            state.outlineSize = 2.0f;
            if (tag.Attribute("size", value))
                state.outlineSize = float(TagNumber("outline", "size", value, kTagOutline, state.outlineSize));
            state.tracking = tag.Attribute("track", value) && value == "wide" ? 1 : 0;
            break;
        case ETextTag::kEndOutline:
            state.outlineSize = 0;
            state.outlineColor = TColor(0, 0, 0, 0);
            state.tracking = 0;
            break;
        case ETextTag::kTab:
            if (tag.Attribute("pos", value)) {
                run.tab = int(TagNumber("tab", "pos", value, kTagPixels, 0)) * 4;
                pen = float(run.tab);
                overhang = 0;
            }
            break;
        case ETextTag::kUnknown:
            break;
        }
    }

    // The run joins the line; one without content adds no height.
    void FinishRun(TTextRun& run, bool content)
    {
        if (!content) {
            run.size = 0;
            run.baselineOffset = 0;
        }
        line->runs.push_back(std::move(run));
    }

    // Drops the runs after the hyphen, and the caller drops the one it was building. pos goes back
    // to just behind the hyphen, so their characters are laid out again on the next line.
    void CutAtHyphen()
    {
        line->runs.resize(std::min(softHyphen->runIndex, line->runs.size()));
        line->runs.push_back(softHyphen->run);
        pen = softHyphen->pen;
        pos = softHyphen->position + 1;
        softHyphen.reset();
        lineOpen = false;
    }

    // The space lies either in the run being built, which then joins the line here, or in an
    // earlier one, and the later runs are dropped. In "aa bb" cut at position 2, last becomes 1
    // and pos 3, so the space belongs to neither line.
    void CutAtSpace(TTextRun& run)
    {
        if (breakPoint->runIndex >= line->runs.size()) {
            line->runs.push_back(std::move(run));
        } else {
            line->runs.resize(breakPoint->runIndex + 1);
        }
        TTextRun& cut = line->runs.back();
        cut.last = int(breakPoint->position) - 1;
        cut.endX = RunEdgePixels(breakPoint->pen);
        // Tags after the space are read again on the next line, so the font depth goes back to
        // that of the cut run; a font tag opened after the space would otherwise count twice.
        state.fontIndex = cut.fontIndex;
        pen = breakPoint->pen;
        pos = breakPoint->position + 1;
        lineOpen = false;
    }

    void CloseLine()
    {
        TTextLine& l = *line;
        for (const TTextRun& run : l.runs) {
            l.height = std::max(l.height, run.size);
            l.baseline = std::max(l.baseline, run.baselineOffset);
            if (run.tracking)
                l.outline = std::max(l.outline, run.outlineSize);
        }
        // The outline counts above and below, and only for runs with tracking: size 16, outline 2
        // and a pad of 5 give 25. A negative pad takes height away.
        l.height += int(2 * l.outline) + breakPad;
        const int width = QuarterToPixels(pen);
        const int alignment = lineAlignment >= 0 ? lineAlignment
                              : (g.mFlags & kCenter) ? 1
                              : (g.mFlags & kRight)  ? 2
                                                     : 0;
        if (alignment == 1) {
            l.anchorX = g.mWidth / 2;
            l.shiftX = -float(width) / 2;
        } else if (alignment == 2) {
            l.anchorX = g.mWidth - 1;
            l.shiftX = -float(width);
        }
        l.shiftX += firstMove / 4 + 0.5f;
        l.firstMove = firstMove;
        // Done after placing the line, so a tag acts from the next line on; with no alignment tag
        // open, -1 gives the choice back to the flags.
        if (alignTagInLine)
            lineAlignment = state.alignIndex > 0 ? state.Alignment() : -1;
        g.mLeft = std::min(g.mLeft, l.anchorX);
        g.mTotalHeight += l.height;
        g.mLines.push_back(std::move(line));
        firstCharacter = true;
    }

    struct PendingHyphen {
        TTextRun run;
        size_t position;
        float pen;
        size_t runIndex;
    };

    TTextGraphic& g;
    const std::vector<uint32_t>& chars;
    TTextState& state;
    const TMvecFont* fallback = nullptr;
    size_t pos = 0;
    bool useFallback = false;
    int lineAlignment = -1;

    std::shared_ptr<TTextLine> line;
    float pen = 0, overhang = 0, firstMove = 0;
    bool firstGlyph = true, firstCharacter = true, italic = false, lineOpen = true, alignTagInLine = false;
    int breakPad = 0;
    std::optional<BreakPoint> breakPoint;
    std::optional<PendingHyphen> softHyphen;
};

TTextGraphic::TTextGraphic(const str& text, int width, int height, unsigned flags, const str& fontName,
                           unsigned fontSize, const TColor& color)
    : mText(text), mChars(CodePoints(text)), mWidth(width), mHeight(height),
      mFontName(fontName.bytes() == 0 ? str(TFontData::kBuiltInName) : fontName), mFontSize(fontSize), mColor(color),
      mFlags(flags)
{
    Layout();
}

std::unique_ptr<TTextGraphic> TTextGraphic::Create(const str& text, int width, int height, unsigned flags,
                                                   const str& fontName, unsigned fontSize, const TColor& color)
{
    return std::make_unique<TTextGraphic>(text, width, height, flags, fontName, fontSize, color);
}

TTextGraphic::~TTextGraphic() = default;

void TTextGraphic::Layout()
{
    mLines.clear();
    mState.Reset();
    mState.fonts[0] = TFont{mFontName, mFontSize, mColor};
    mLeft = INT_MAX;
    mTop = 0;
    mTotalHeight = 0;
    mVerticalShift = 0;
    Layouter(*this).Run();
    // Centring wins over the bottom flag. A text 60 high in a box of 200 gets top 100 and shift
    // -30, or at the bottom 200 and -60.
    if (mFlags & kVCenter) {
        mTop = mHeight / 2;
        mVerticalShift = -float(mTotalHeight) / 2;
    } else if (mFlags & kBottom) {
        mTop = mHeight;
        mVerticalShift = -float(mTotalHeight);
    }
    if (mLeft == INT_MAX)
        mLeft = 0;
}

void TTextGraphic::SetText(const str& text)
{
    if (text == mText)
        return;
    mText = text;
    mChars = CodePoints(text);
    mNamedTagNumbers.clear();
    Layout();
}

void TTextGraphic::SetFont(const str& name)
{
    // The default is put in before comparing, so an empty name and the built-in name count as the
    // same font.
    const str font = name.bytes() == 0 ? str(TFontData::kBuiltInName) : name;
    if (font == mFontName)
        return;
    mFontName = font;
    Layout();
}

void TTextGraphic::SetFlags(unsigned flags)
{
    if (flags == mFlags)
        return;
    mFlags = flags;
    Layout();
}

void TTextGraphic::SetLineHeight(unsigned size)
{
    if (size == mFontSize)
        return;
    mFontSize = size;
    Layout();
}

// Each run holds a copy of its colour, so even a colour change needs a new layout.
void TTextGraphic::SetColor(const TColor& color)
{
    if (color.r == mColor.r && color.g == mColor.g && color.b == mColor.b && color.a == mColor.a)
        return;
    mColor = color;
    Layout();
}

void TTextGraphic::SetRotation(float degrees, int originX, int originY)
{
    const double radians = double(degrees) * M_PI / 180.0;
    float c = float(std::cos(radians)), s = float(std::sin(radians));
    // Removes the rounding left by sine and cosine, so that 360 degrees compares equal to no
    // rotation and causes no new layout.
    if (std::fabs(c - 1) < 0.0001f && std::fabs(s) < 0.0001f)
        c = 1, s = 0;
    if (c == mRotCos && s == mRotSin && originX == mRotOriginX && originY == mRotOriginY)
        return;
    mRotCos = c;
    mRotSin = s;
    mRotOriginX = originX;
    mRotOriginY = originY;
    Layout();
}

bool TTextGraphic::IsCodePointPrintable(uint32_t codePoint, bool allowFallback) const
{
    TFontData& fonts = TFontData::Get();
    const TMvecFont* font = fonts.GetMvec(mFontName);
    if (font->HasGlyph(codePoint))
        return true;
    // A font without glyphs may always use the default font; one with glyphs only when the caller
    // allows it.
    return (font->GetGlyphCount() == 0 || allowFallback) &&
           fonts.GetMvec(str(TFontData::kDefaultFile))->HasGlyph(codePoint);
}

} // namespace CV50
