// TCredits: the texts are written twice over, so the roll loops without a seam: it moves up by
// one copy per period and then starts over. A screen of empty rows follows the credits.
#include "shell/frontend/credits.h"

#include "core/debug.h"
#include "core/platform.h"
#include "framework/content_number.h"
#include "fs/qn_file.h"
#include "render/renderer.h"
#include "text/text_graphic.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

#include <array>
#include <cctype>
#include <string>

using CV50::str;

namespace {

// Reads into the buffer of this size: a longer line comes in chunks, each a row.
constexpr int kLineBuffer = 1024;

// Drops one trailing white-space character (ASCII, or U+FEFF in UTF-8); false when none ends
// the line.
bool DropTrailingSpace(std::string& line)
{
    static const std::string kByteOrderMark = "\xEF\xBB\xBF";
    // The three bytes of the mark are compared and removed as one unit, since isspace judges
    // single bytes and would not recognise them.
    if (line.size() >= kByteOrderMark.size() &&
        line.compare(line.size() - kByteOrderMark.size(), kByteOrderMark.size(), kByteOrderMark) == 0) {
        line.resize(line.size() - kByteOrderMark.size());
        return true;
    }
    // The cast matters: isspace is undefined for negative values, which bytes above 127 become
    // where char is signed.
    if (line.empty() || !std::isspace(static_cast<unsigned char>(line.back())))
        return false;
    line.pop_back();
    return true;
}

// "%02x%02x%02x%02x" of red, green, blue and alpha, each times 255 and truncated.
str HexColor(CV50::TColor const& color)
{
    // A component of 0.5 gives 127.5, cut to 127 and written as 7f. The mask keeps two digits per
    // component even for a value outside 0 to 1.
    auto byte = [](float value) { return unsigned(int(value * 255.0f)) & 0xFFu; };
    return str::getFormatted(str("%02x%02x%02x%02x"), byte(color.r), byte(color.g), byte(color.b), byte(color.a));
}

} // namespace

// Turns "  [Art] " with header colour ff0000ff into "<font color='ff0000ff'>Art</font>" and a line
// feed. A blank line comes out as the line feed alone, which Init tests for.
str CreditLine(str const& text, str const& headerColor)
{
    std::string line(text.view());
    // Each call removes one character, so the loop also clears a mixed tail of blanks, carriage
    // returns and marks.
    while (DropTrailingSpace(line)) {
    }
    // Nothing but an emptied line can give npos here, as trailing blanks are already gone; the
    // erase then removes nothing.
    const size_t first = line.find_first_not_of(" \t");
    line.erase(0, first == std::string::npos ? line.size() : first);
    std::string out;
    for (const char c : line) {
        if (c == '[')
            out += "<font color='" + std::string(headerColor.view()) + "'>";
        else if (c == ']')
            out += "</font>";
        else
            out += c;
    }
    out += '\n';
    return str(std::string_view(out));
}

CV50::TWindow* TCreditsDynamicCreate()
{
    return new TCredits;
}

CV50::TClassId TCredits::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TCreditsDynamicCreate);
}

TCredits::TCredits() = default;
TCredits::~TCredits() = default;

// The window keeps ownership of the graphic returned. An index outside 0 to 2 gives null.
CV50::TTextGraphic* TCredits::GetColumn(int index) const
{
    switch (index) {
    case 0: return mLeft.get();
    case 1: return mRight.get();
    case 2: return mFull.get();
    default: return nullptr;
    }
}

// Reads the style, builds three texts with the same number of rows, pads and doubles them, and
// measures one copy for the roll. The early return leaves the columns null, which Draw checks, and
// starts no animation.
void TCredits::Init(CV50::TWindowStyle& style)
{
    CV50::TWindow::Init(style);
    mFont = style.GetString(str("font"), str());
    mFontSize = style.GetInt(str("fontsize"), contentNumber::kFontSize, 16);
    mColor = style.GetColor(str("fontcolor"), CV50::TColor(1, 1, 1, 1));
    mColumnGap = style.GetInt(str("columngap"), contentNumber::kGap, 0);
    mPeriod = style.GetInt(str("time"), contentNumber::kRollTime, 0, contentNumber::eOutOfRange::kRefuse);
    mIntroPause = style.GetInt(str("intropause"), contentNumber::kRollTime, 0);
    mColumnWidth = style.GetInt(str("columnwidth"), contentNumber::kGap, 0);
    mHeaderColor = HexColor(style.GetColor(str("headercolor"), CV50::TColor(1, 1, 1, 1)));
    mFile = style.GetString(str("file"), str());
    // The roll divides by both. One its reader named already (refused, or clamped to 0) is not
    // named again.
    if (mFontSize <= 0 || mPeriod <= 0) {
        if ((mFontSize <= 0 && !style.Named(str("fontsize"))) || (mPeriod <= 0 && !style.Named(str("time"))))
            CV50::qnWriteDbg(str::getFormatted(str("ERROR: The credits %s need a \"time\" and a \"fontsize\" above 0; "
                                                   "they do not roll."),
                                               mFile));
        return;
    }

    // An empty row is written as one blank: the layout gives a line without content no
    // height, and the three columns' rows must stay level with each other.
    const std::string empty = " \n";
    auto row = [&](std::string_view text) {
        const str line = CreditLine(str(text), mHeaderColor);
        return line.view() == "\n" ? empty : std::string(line.view());
    };
    std::string left = empty, right = empty, full = empty;
    if (CV50::TFile* file = CV50::qn_open(mFile, CV50::kFileRead)) {
        std::array<char, kLineBuffer> buffer{};
        // The returned end pointer gives the line's length, and a null one ends the reading. A
        // file that cannot be opened leaves just the blank rows.
        while (char* end = qn_gets(file, buffer.data(), kLineBuffer)) {
            std::string_view line(buffer.data(), size_t(end - buffer.data()));
            if (!line.empty() && line.back() == '\n')
                line.remove_suffix(1);
            // The first bar splits the row, so "a|b|c" puts "a" on the left and "b|c" on the
            // right.
            const size_t bar = line.find('|');
            if (bar != std::string_view::npos) {
                left += row(line.substr(0, bar));
                right += row(line.substr(bar + 1));
                full += empty;
            } else {
                // A full-width row still adds a blank to both side columns; without it, later rows
                // there would slide up against the full column.
                left += empty;
                right += empty;
                full += row(line);
            }
        }
        qn_close(file);
    }
    // Adds as many blank rows as fit the window: a height of 480 at font size 16 gives 30. The
    // starting blank row above and these separate the end of the credits from their next start.
    for (int rows = GetWindowHeight() / mFontSize; rows > 0; --rows) {
        left += empty;
        right += empty;
        full += empty;
    }
    auto column = [&](std::string const& text, int width) {
        // The text is laid out twice in a row, so that the second copy fills the window while the
        // first scrolls out.
        std::unique_ptr<CV50::TTextGraphic> graphic = CV50::TTextGraphic::Create(
            str(std::string_view(text + text)), width, GetWindowHeight(), 1, mFont, unsigned(mFontSize), mColor);
        // The line height must equal the font size, because the row count above and the scroll in
        // Draw both divide pixels by the font size.
        graphic->SetLineHeight(unsigned(mFontSize));
        return graphic;
    };
    mLeft = column(left, mColumnWidth);
    mRight = column(right, mColumnWidth);
    mFull = column(full, GetWindowWidth());
    CV50::TRect bounds;
    // The measured text holds two copies, so half its height is the distance after which the
    // picture repeats. The left column can stand for the three because their rows match.
    mLoopHeight = mLeft->GetTextBounds(bounds, 1.0f) / 2;
    mStartTime = 0;
    StartWindowAnimation(16, CV50::TAnimTask::kRepeatFromNow);
}

// The product is taken before the division to keep the fraction. With a pause of 2000, a period of
// 10000 and a loop height of 500, a time 4500 ms after the start gives 2500 * 500 / 10000 = 125
// pixels.
float TCredits::RollOffset(unsigned now)
{
    // Zero means the clock has not started, so the roll begins at the first draw rather than at
    // Init.
    if (mStartTime == 0)
        mStartTime = now;
    if (mPeriod <= 0)
        return 0;
    // Unsigned subtraction keeps the elapsed time right when the platform's millisecond counter
    // wraps round.
    const unsigned elapsed = now - mStartTime;
    const unsigned rolling = elapsed >= unsigned(mIntroPause) ? elapsed - unsigned(mIntroPause) : 0;
    return float(uint32_t(rolling % unsigned(mPeriod)) * uint32_t(mLoopHeight) / unsigned(mPeriod));
}

void TCredits::Draw()
{
    // Null when Init refused the style; the division by the font size below relies on this check.
    if (!mLeft)
        return;
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    const float offset = RollOffset(platform ? platform->GetTime() : 0);
    CV50::TBegin2d scope;
    const unsigned half = unsigned(GetWindowWidth()) / 2;
    const unsigned halfGap = unsigned(mColumnGap) / 2;
    // Drawing starts one row above the window and covers two rows more than its height, so rows
    // partly past either edge are still drawn.
    const float y = -float(mFontSize);
    const unsigned height = unsigned(GetWindowHeight() + 2 * mFontSize);
    // The scroll is counted in rows, not pixels: 40 pixels at font size 16 is 2.5 rows.
    const float scroll = offset / float(mFontSize);
    const struct {
        CV50::TTextGraphic* graphic;
        // The side columns keep half the gap on either side of the centre. For a window 800 wide,
        // a gap of 20 and columns of 300, they start at 90 and 410. The cast to int comes before
        // the subtraction so that a column wider than its half gives a negative position instead
        // of a wrapped one.
        float x;
    } columns[] = {{mLeft.get(), float(int(half - halfGap) - mColumnWidth)},
                   {mRight.get(), float(half + halfGap)},
                   {mFull.get(), 0.0f}};
    for (auto const& column : columns) {
        column.graphic->SetScroll(scroll);
        column.graphic->Draw(CV50::TVec2(column.x, y), height, 1.0f, 1.0f, nullptr);
    }
}

bool TCredits::OnTaskAnimate()
{
    // The roll's position is worked out in Draw, so this task has just to ask for a redraw.
    if (CV50::TWindowManager* windows = CV50::TWindowManager::GetInstance())
        windows->InvalidateScreen();
    return true;
}
