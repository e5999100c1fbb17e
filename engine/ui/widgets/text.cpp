// TText: style, label translation, drawing, scrolling and links.
#include "ui/widgets/text.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/string_table.h"
#include "render/renderer.h"
#include "script/lua_value.h"
#include "text/font_data.h"
#include "text/text_graphic.h"
#include "ui/modal_window.h"
#include "ui/style_ranges.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"
#include "ui/window_style.h"

#include <cmath>

namespace CV50 {

// Shows a mark-up text by handing it to a TTextGraphic, which exists only once Create has been
// given a non-zero size; drawing, scrolling and mouse handling therefore test for it first. Init
// reads the style, translates the label, lets TWindow::Init run, and then Create builds the
// graphic and sets the text through the virtual SetText. A mouse press stores the link under the
// pointer, and the release compares against it.
TWindow* TTextDynamicCreate()
{
    return new TText;
}

namespace {

void InvalidateScreen()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->InvalidateScreen();
}

// Without a manager or its script the answer is false, and labels are then shown exactly as
// written.
bool StringTableEnabled()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    return manager && manager->GetScript() && manager->GetScript()->IsStringTableEnabled();
}

// "#word" shows the word, digits and points show themselves, anything else is a key.
str TranslateLabel(str const& label)
{
    // The empty test must come first, because label[0] is read below. With the table off even a
    // leading "#" stays.
    if (label.bytes() == 0 || !StringTableEnabled())
        return label;
    if (label[0] == '#')
        return label.substr(1);
    // "12.5" comes back as it is, while "3 lives" holds other characters and is looked up.
    if (label.find_first_not_of(str("0123456789.")) < 0)
        return label;
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* table = platform ? platform->GetStringTable() : nullptr;
    return table ? table->GetString(label) : label;
}

} // namespace

// The factory's address serves as the id, so IsKindOf needs no more than a pointer-sized
// comparison.
TClassId TText::ClassId()
{
    return reinterpret_cast<TClassId>(&TTextDynamicCreate);
}

TText::TText(bool) {}

// Defined here because the unique_ptr needs the complete TTextGraphic to delete it, and the header
// only declares that class.
TText::~TText() = default;

void TText::Init(TWindowStyle& style)
{
    const str name = style.GetString("name", str());
    str label = style.GetString("label", str());
    str face(TFontData::kBuiltInName);
    unsigned size = 16;
    TColor color(0, 1, 0, 1);
    // The entries go by position: 1 is the face, 2 the size, 3 the colour. Without the table the
    // defaults above stay.
    if (std::unique_ptr<TLuaTable> font{style.GetTable("font")}) {
        face = font->GetString(1.0, face);
        size = unsigned(style.GetFloat("font", 2, styleRange::kFontSize, 16));
        color = style.GetColor("font", 3, color);
    }
    if (size == 0)
        size = 12;
    // "defflags" counts only when "flags" is absent; with neither the value is 0.
    const unsigned flags =
        unsigned(style.GetInt("flags", styleRange::kTextFlags, style.GetInt("defflags", styleRange::kTextFlags, 0)));
    const int padding = style.GetInt("padding", styleRange::kPixels, 0);
    const float rotation = style.GetFloat("rotation", styleRange::kAngle, 0);
    int originX = style.GetInt("rotationOriginX", styleRange::kLayoutPlace, 0);
    int originY = style.GetInt("rotationOriginY", styleRange::kLayoutPlace, 0);
    const int rotationAlign = style.GetInt("rotationAlign", styleRange::kAlign, 0);

    label = TranslateLabel(label);
    TWindow::Init(style);

    const int width = GetWindowWidth(), height = GetWindowHeight();
    if (width == 0 || height == 0) {
        // A size its reader named already (no number, so none) is not named again.
        if ((width == 0 && !style.Named("w")) || (height == 0 && !style.Named("h")))
            qnWriteDbg(str::getFormatted("ERROR: Attempting to create text window of size(0,0): named '%s', label '%s'",
                                         name, label));
        // The window lives on without a graphic, so it draws nothing and takes no clicks.
        return;
    }
    Create(label, unsigned(width), unsigned(height), flags, face, size, color);
    mGraphic->SetLinePadding(padding);
    if (rotation != 0) {
        int w = width, h = height;
        // Bits 1 and 2 of rotationAlign go with x, bits 4 and 8 with y: a value of 9 sets the
        // first x flag and the second y flag. FixSize gets copies of the size.
        FixSize(&originX, &w, &TWindow::GetWindowWidth, rotationAlign & 1, rotationAlign & 2);
        FixSize(&originY, &h, &TWindow::GetWindowHeight, rotationAlign & 4, rotationAlign & 8);
        mGraphic->SetRotation(rotation, -originX, -originY);
    }
}

bool TText::Create(str const& text, unsigned width, unsigned height, unsigned flags, str const& face, unsigned size,
                   TColor const& color)
{
    if (width == 0 || height == 0)
        return false;
    // Starts empty, since the text must go through SetText below, where a subclass such as
    // TTextEdit keeps its own copy.
    mGraphic = TTextGraphic::Create(str(), int(width), int(height), flags, face, size, color);
    SetWindowSize(width, height);
    SetText(text);
    return true;
}

void TText::SetText(str const& text)
{
    // TTextEdit calls this on each caret refresh, so an unchanged text must cost no new layout.
    if (!mGraphic || text == mGraphic->GetText())
        return;
    if (mGraphic->GetText().bytes() != 0)
        InvalidateScreen();
    mGraphic->SetText(text);
}

str TText::GetText() const
{
    return mGraphic ? mGraphic->GetText() : str();
}

// Leaves the rectangle untouched when there is no graphic, so the caller should set it beforehand.
void TText::GetTextBounds(TRect* rect) const
{
    if (mGraphic)
        mGraphic->GetTextBounds(*rect, 1.0f);
}

void TText::Draw()
{
    if (!mGraphic)
        return;
    // Must stay a named object: it lasts to the end of the function and so spans the draw call.
    TBegin2d scope;
    // The window's viewport is current: client coordinates from its corner.
    TRect client;
    GetClientRect(&client);
    mGraphic->Draw(TVec2(float(client.left), float(client.top)), unsigned(client.bottom - client.top), mScale,
                   mOpacity, nullptr);
}

void TText::SetScroll(float position, float)
{
    if (!mGraphic)
        return;
    // With a maximum scroll of 20 and the bias of 0.5, position 1 gives 20.5 and position 0 gives
    // 0.
    const float scroll = position * (float(mGraphic->GetMaxScroll(mScale)) + mScrollBias);
    if (scroll == float(mGraphic->GetLineCount()))
        return;
    mGraphic->SetScroll(scroll);
    InvalidateScreen();
}

bool TText::OnMouseDown(TPoint const& point)
{
    mPressedLink = mGraphic ? mGraphic->Pick(point) : str();
    return mPressedLink.bytes() != 0;
}

bool TText::OnMouseUp(TPoint const& point)
{
    if (mPressedLink.bytes() == 0)
        return false;
    // Releasing somewhere else drops the click, yet the release still counts as handled because
    // the press was taken.
    if (mGraphic && mGraphic->Pick(point) == mPressedLink) {
        TModalWindow* modal = FindParentModal();
        TWindow* target = modal ? modal->GetChildWindow(mPressedLink, -1) : nullptr;
        // Buttons are not part of this build yet: every named window is reported as not one.
        if (!target)
            qnWriteDbg(str::getFormatted("ERROR: Command window %s not found", mPressedLink));
        else
            qnWriteDbg(str::getFormatted("ERROR: Command window %s not a derived class of TButton", mPressedLink));
    }
    mPressedLink = str();
    return true;
}

bool TText::OnMouseMove(TPoint const& point)
{
    if (!mGraphic)
        return false;
    const bool changed = mGraphic->Rollover(point);
    InvalidateScreen();
    SetMouseListen(changed);
    return changed;
}

bool TText::OnMouseLeave()
{
    if (mGraphic) {
        mGraphic->Rollover(std::nullopt);
        InvalidateScreen();
    }
    // Done even without a graphic, so listening never outlasts the pointer's stay.
    SetMouseListen(false);
    return true;
}

} // namespace CV50
