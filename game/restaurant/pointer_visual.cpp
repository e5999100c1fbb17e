// cPointerVisual: the marks share the picture "restaurants/pointer"; the number's 30 by 24 box
// sits 12 pixels right of and 10 above the last mark.
#include "restaurant/pointer_visual.h"

#include "assets/asset_faults.h"
#include "core/platform.h"
#include "core/str.h"
#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/sprite_text.h"
#include "fs/string_table.h"
#include "render/sprite.h"
#include "text/text_graphic.h"

namespace {

// Shows a number and a row of check marks for a queued object. Init builds the sprites hidden,
// each SetQueueNumber reveals one more mark, and Reset hides them again but keeps them for the
// next round. Marks, layers and offsets are three vectors sharing one index, and mShown, counted
// since the last Reset, picks the next mark. SetLayer and SetPosition act on existing sprites, so
// they belong after Init.
constexpr const char* kFont = "fonts/vagrounded.mvec";
// The click-queue marks an object has room for.
constexpr buildRead::sMeaning kMarks{contentNumber::kMarks};
constexpr int kBoxWidth = 30;
constexpr int kBoxHeight = 24;
constexpr unsigned kLineHeight = 24;
// The text's own alpha scales it in this renderer: the digits are opaque black.
const CV50::TColor kTextColour(0, 0, 0, 1);

std::unique_ptr<CV50::TTextGraphic> NumberText(const CV50::str& text, unsigned flags)
{
    return CV50::TTextGraphic::Create(text, kBoxWidth, kBoxHeight, flags, CV50::str(kFont), kLineHeight, kTextColour);
}

CV50::str CheckmarkText(int number)
{
    const CV50::str digits = CV50::str::getFormatted("%d", number);
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    // Without a loaded string table the bare digits are still shown.
    if (!platform || !platform->IsStringTableLoaded())
        return digits;
    return platform->GetStringTable()->GetString(CV50::str("checkmark"), digits);
}

} // namespace

cPointerVisual::~cPointerVisual()
{
    for (const auto& mark : mMarks)
        if (mark)
            fx::RemoveSprite(mark);
    if (mNumber)
        fx::RemoveSprite(mNumber);
}

void cPointerVisual::Init(const TiXmlElement* element)
{
    if (!element)
        return;
    // The marks are the click queue's dressing: each can be done without.
    const int count = buildRead::Int(element, "count", kMarks, buildRead::Or{0});
    // All three vectors get the full count at once, so a mark that is left out keeps its slot as
    // null with layer 0 and no offset.
    mMarks.assign(size_t(count), nullptr);
    mMarkLayers.assign(size_t(count), 0);
    mMarkOffsets.assign(size_t(count), CV50::TVec2());
    for (int i = 0; i < count; ++i) {
        const CV50::str name = CV50::str::getFormatted("mark_%d", i + 1);
        const TiXmlElement* mark = buildRead::OptionalChild(element, name);
        if (!mark)
            continue; // a mark left out is not drawn

        mMarkLayers[size_t(i)] = buildRead::Int(mark, "layer", buildRead::kLayer, buildRead::Or{0});
        mMarkOffsets[size_t(i)] =
            buildRead::Pair(mark, "offset", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
        auto sprite = CV50::TSprite::Create(0, fx::Texture(CV50::str("restaurants/pointer"), false));
        sprite->SetVisible(false);
        fx::AddSprite(sprite);
        mMarks[size_t(i)] = sprite;
    }
    mNumber = TSpriteText::Create(0);
    mNumber->SetVisible(false);
    mNumber->mText = NumberText(CV50::str(), CV50::TTextGraphic::kCenter | CV50::TTextGraphic::kVCenter);
    // The fresh text is blank, so the remembered number is dropped too; otherwise asking for that
    // same number would skip the layout and show nothing.
    mTextNumber.reset();
    fx::AddSprite(mNumber);
}

void cPointerVisual::SetQueueNumber(int number)
{
    // Once every slot is used, further calls change nothing until Reset. With no slots at all, not
    // even the number appears.
    if (mShown >= int(mMarks.size()))
        return;
    if (mShown == 0 && mNumber) {
        // The queue's marks are set anew at every click: the same number keeps its laid-out text.
        if (number != mTextNumber) {
            mNumber->mText = NumberText(CheckmarkText(number), 0);
            mTextNumber = number;
        }
        mNumber->SetVisible(true);
    }
    // Counted up first, so the index runs from the back: with three slots the calls reach 2, 1 and
    // 0. A slot without a sprite still uses up its call.
    ++mShown;
    if (const auto& mark = mMarks[mMarks.size() - size_t(mShown)])
        mark->SetVisible(true);
}

void cPointerVisual::Reset()
{
    for (const auto& mark : mMarks)
        if (mark)
            mark->SetVisible(false);
    if (mNumber)
        mNumber->SetVisible(false);
    mShown = 0;
}

void cPointerVisual::SetLayer(int layer)
{
    for (size_t i = 0; i < mMarks.size(); ++i)
        if (mMarks[i])
            mMarks[i]->SetLayer(layer + mMarkLayers[i]);
    // The number goes with the last slot, the one revealed first, even when that slot has no
    // sprite.
    if (!mMarks.empty() && mNumber)
        mNumber->SetLayer(layer + mMarkLayers.back());
}

void cPointerVisual::SetPosition(const CV50::TVec2& position)
{
    for (size_t i = 0; i < mMarks.size(); ++i)
        if (mMarks[i]) {
            // Only the translation row is written, so scale and rotation in the matrix stay as
            // they are.
            auto& matrix = mMarks[i]->GetDrawSpec().mMatrix;
            matrix.m[2][0] = position.x + mMarkOffsets[i].x;
            matrix.m[2][1] = position.y + mMarkOffsets[i].y;
        }
    if (mMarks.empty() || !mNumber)
        return;
    const double x = double(position.x) + mMarkOffsets.back().x;
    const double y = double(position.y) + mMarkOffsets.back().y;
    // Half the box is 15 by 12, shifted by 12 and -10. With the last mark at (100, 200) the box
    // runs from 97 to 127 across and from 178 to 202 down.
    mNumber->mLeft = contentNumber::ToInt(x - 15.0 + 12.0);
    mNumber->mTop = contentNumber::ToInt(y - 12.0 - 10.0);
    mNumber->mRight = contentNumber::ToInt(x + 15.0 + 12.0);
    mNumber->mBottom = contentNumber::ToInt(y + 12.0 - 10.0);
}
