// TFHHogOrders: the lines own their sprites, which live in the sprite holder while the list
// holds them.
#include "minigames/hog/orders.h"

#include "core/platform.h"
#include "framework/content_number.h"
#include "fs/string_table.h"
#include "framework/fx_support.h"
#include "framework/sprite_holder.h"
#include "framework/utils.h"
#include "minigames/hog/level.h"
#include "minigames/mg_data.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "text/text_sprite.h"
#include "ui/window_style.h"

#include <algorithm>
#include <cmath>
#include <string_view>

using CV50::str;

namespace {
// Turns the level's enabled objects into text lines and takes each line through waiting, shown,
// striking and done. Load groups the objects by label and gives every line its place. Each Update
// then takes the reported labels, gives free places to waiting lines, slides the lines and
// advances their strokes. Done lines stay in the list but take up no room, which is what moves the
// lines below them up.
constexpr unsigned kTextWidth = 300, kTextHeight = 100;
constexpr unsigned kCentred = 1;

str Name(const str& label)
{
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    // Without a loaded string table the key itself serves as the name.
    return platform && platform->IsStringTableLoaded() ? platform->GetStringTable()->GetString(label) : label;
}

void MarkHolderDirty()
{
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->MarkDirty();
}
} // namespace

TFHHogOrders::sOrderParams TFHHogOrders::sOrderParams::FromStyle(const CV50::TWindowStyle& style)
{
    auto position = [&style](const char* key) { return style.GetFloat(str(key), contentNumber::kCoordinate, 0); };
    sOrderParams params;
    params.mStartPos = CV50::TVec2(position("order_start_position_x"), position("order_start_position_y"));
    params.mOffset = position("order_additional_offset");
    // At 0 UpdateVisibility shows no line, and AllowPick then refuses every label.
    params.mMaxVisible = style.GetInt(str("order_max_visible"), contentNumber::kSmallCount, 0);
    params.mFont = style.GetString(str("order_text_font"), str());
    params.mTextSize = style.GetInt(str("order_text_size"), contentNumber::kFontSize, 0);
    params.mLinePadding = style.GetInt(str("order_text_line_padding"), contentNumber::kCoordinate, 0);
    params.mColor = style.GetColor(str("order_text_color"), CV50::TColor(0, 0, 0, 1));
    params.mTextLayer = style.GetInt(str("order_text_layer"), contentNumber::kLayer, 0);
    params.mStrokeTexture = style.GetString(str("order_stroke_texture"), str());
    params.mStrokeLayer = style.GetInt(str("order_stroke_layer"), contentNumber::kLayer, 0);
    return params;
}

TFHHogOrders::sOrder::sOrder(const str& label, const sOrderParams& params) : mLabel(label)
{
    // A negative size would wrap to a huge unsigned number, hence the clamp to 0.
    mText = CV50::TTextSprite::Create(kTextWidth, kTextHeight, kCentred, params.mFont, unsigned(std::max(params.mTextSize, 0)),
                                      params.mColor, 0);
    mText->SetLayer(params.mTextLayer);
    mText->SetText(Name(label));
    mText->SetLinePadding(params.mLinePadding);
    // Counted on the name without its number; UpdateName later leaves the height and the strokes
    // as they are.
    const int lines = mText->GetLineCount();
    // Padding lies only between text lines: size 26 and padding 2 over two lines give 26 * 2 + 2 *
    // 1 = 54. The max keeps a text of no lines from subtracting padding.
    mHeight = float(params.mTextSize * lines + params.mLinePadding * std::max(lines - 1, 0));
    // With size 26 and padding 2 the first stroke's centre lies 15.6 below the line's position,
    // and each further one 28 lower.
    mStrokeOffset = float(params.mTextSize) * 0.6f;
    mLineStep = float(params.mTextSize + params.mLinePadding);
    for (int i = 0; i < lines; ++i) {
        std::shared_ptr<CV50::TSprite> stroke = CV50::TSprite::Create(0, fx::Texture(params.mStrokeTexture, false));
        stroke->SetLayer(params.mStrokeLayer);
        stroke->SetVisible(false);
        CV50::TDrawSpec& spec = stroke->GetDrawSpec();
        spec.mBlendMode = CV50::kBlendNormal;
        spec.mFlags |= CV50::kDrawOwnOrigin | CV50::kDrawSourceRect;
        spec.mSourceRect = CV50::TRect(0, 0, 0, 0);
        mStrokes.push_back(stroke);
    }
    // Comes last because it sets the visibility of the text and of every stroke made above.
    SetState(kOrderWaiting);
}

void TFHHogOrders::sOrder::UpdateName()
{
    const str name = Name(mLabel);
    mText->SetText(mCount > 1 ? str::getFormatted("%s (%d)", name, mCount) : name);
}

void TFHHogOrders::sOrder::SetState(eOrderState state)
{
    mState = state;
    // The text stays up while it is being struck; waiting and done lines show neither text nor
    // strokes.
    mText->SetVisible(state == kOrderShown || state == kOrderStriking);
    for (const auto& stroke : mStrokes)
        stroke->SetVisible(state == kOrderStriking);
}

void TFHHogOrders::sOrder::SetPosition(CV50::TVec2 position)
{
    mPos = position;
    mText->GetDrawSpec().mMatrix.m[2][0] = position.x;
    mText->GetDrawSpec().mMatrix.m[2][1] = position.y;
    for (size_t i = 0; i < mStrokes.size(); ++i) {
        const std::shared_ptr<CV50::TTexture>& texture = mStrokes[i]->GetTexture();
        const float width = texture ? float(texture->GetWidth()) : 0.0f;
        const float height = texture ? float(texture->GetHeight()) : 0.0f;
        CV50::TDrawSpec& spec = mStrokes[i]->GetDrawSpec();
        // Strokes are placed by their corner, so half the picture is taken off to centre them. At
        // position (865, 150) a 200 by 10 stroke with offset 15.6 starts at (765, 160.6). Without
        // a texture both sizes are 0.
        spec.mMatrix.m[2][0] = position.x - width / 2.0f;
        spec.mMatrix.m[2][1] = position.y - height / 2.0f + mStrokeOffset + float(i) * mLineStep;
    }
}

void TFHHogOrders::sOrder::UpdateMoving(float dt)
{
    const CV50::TVec2 way = mTarget - mPos;
    const float distance = std::sqrt(DotProduct(way, way));
    // Already there; going on would divide by zero below.
    if (distance == 0.0f)
        return;
    const float step = kSlideSpeed * dt;
    SetPosition(step >= distance ? mTarget : mPos + way / distance * step);
}

void TFHHogOrders::sOrder::UpdateStroke(float dt)
{
    mStrokeProgress += kStrokeSpeed * dt;
    if (mStrokeProgress >= 1.0f) {
        // Strokes fill one after the other, and the last one ends the line. The cast to int
        // matters for a line without strokes: 0 - 1 gives -1, so it too goes to done once its
        // progress reaches 1.
        if (mStrokeLine < int(mStrokes.size()) - 1) {
            TUtils::SetSpriteProgress(mStrokes[size_t(mStrokeLine)].get(), 1.0f);
            ++mStrokeLine;
            mStrokeProgress = 0.0f;
        } else
            SetState(kOrderDone);
        return;
    }
    if (!mStrokes.empty())
        TUtils::SetSpriteProgress(mStrokes[size_t(mStrokeLine)].get(), mStrokeProgress);
}

TFHHogOrders::TFHHogOrders(const sOrderParams& params) : mParams(params) {}

TFHHogOrders::~TFHHogOrders()
{
    Clear();
}

void TFHHogOrders::Clear()
{
    // The sprites were added one by one in Load, so they are taken out the same way before the
    // list lets go of them.
    for (const sOrder& order : mOrders) {
        fx::RemoveSprite(order.mText);
        for (const auto& stroke : order.mStrokes)
            fx::RemoveSprite(stroke);
    }
    mOrders.clear();
}

void TFHHogOrders::Load(const TiXmlElement* level)
{
    Clear();
    // A null level leaves the list empty.
    for (const TiXmlElement* child = level ? level->FirstChildElement() : nullptr; child; child = child->NextSiblingElement()) {
        if (mg::IntAttribute(child, "enabled", contentNumber::kFlag) != 1)
            continue;
        const str label = mg::Attribute(child, "label");
        // Objects with the same label share one line: three of them make one line whose mCount
        // goes from 1 to 3.
        auto line = std::find_if(mOrders.begin(), mOrders.end(), [&label](const sOrder& o) { return o.mLabel == label; });
        if (line != mOrders.end())
            ++line->mCount;
        else
            mOrders.emplace_back(label, mParams);
    }
    CV50::TVec2 position = mParams.mStartPos;
    for (sOrder& order : mOrders) {
        // Target and position start out equal, so a fresh list stands still instead of sliding
        // into place.
        order.mTarget = position;
        order.SetPosition(position);
        // The counts are complete only after the loop above, so the numbered names are written
        // here and not in the constructor.
        order.UpdateName();
        fx::AddSprite(order.mText);
        for (const auto& stroke : order.mStrokes)
            fx::AddSprite(stroke);
        // Waiting lines get room as well, so each one is already below the listed lines when it
        // appears.
        position.y += order.mHeight + mParams.mOffset;
    }
    MarkHolderDirty();
    UpdateVisibility();
}

bool TFHHogOrders::AllowPick(const str& label) const
{
    // A line being struck no longer matches, so its label cannot be picked again.
    return std::any_of(mOrders.begin(), mOrders.end(),
                       [&label](const sOrder& o) { return o.mState == kOrderShown && o.mLabel == label; });
}

void TFHHogOrders::UpdateVisibility()
{
    int listed = 0;
    // Goes from the top, so waiting lines appear in list order. A striking line still uses up a
    // place: with four allowed and one of them striking, the fifth waits until that one is done.
    for (sOrder& order : mOrders) {
        if (order.mState == kOrderWaiting && listed < mParams.mMaxVisible)
            order.SetState(kOrderShown);
        if (order.mState == kOrderShown || order.mState == kOrderStriking)
            ++listed;
    }
}

void TFHHogOrders::Found(const str& label)
{
    auto line = std::find_if(mOrders.begin(), mOrders.end(), [&label](const sOrder& o) { return o.mLabel == label; });
    // A label whose line is not listed is taken and ignored.
    if (line == mOrders.end() || line->mState != kOrderShown)
        return;
    if (line->mCount <= 1)
        line->SetState(kOrderStriking);
    else {
        --line->mCount;
        line->UpdateName();
    }
}

void TFHHogOrders::Update(float dt)
{
    const str found = mg::GetStr("hog_mg_found_object");
    if (found.bytes()) {
        // Emptied at once, so the next call does not count the same finds again.
        mg::SetStr("hog_mg_found_object", str());
        const std::string_view all = found.view();
        for (size_t begin = 0; begin <= all.size();) {
            // After the last separator find returns npos, which min turns into the end of the
            // text; begin then passes the size and the loop ends. Empty pieces between separators
            // are skipped.
            const size_t end = std::min(all.find(TFHHogLevel::kFoundSeparator, begin), all.size());
            if (end > begin)
                Found(str(all.substr(begin, end - begin)));
            begin = end + 1;
        }
    }
    UpdateVisibility();
    // Places are dealt out afresh on each call. When a one-line order of size 26 is done and the
    // offset is 14, the targets below it rise by 40 from the next call on.
    CV50::TVec2 position = mParams.mStartPos;
    for (sOrder& order : mOrders) {
        if (order.mState != kOrderDone) {
            order.mTarget = position;
            order.UpdateMoving(dt);
            position.y += order.mHeight + mParams.mOffset;
        }
        if (order.mState == kOrderStriking)
            order.UpdateStroke(dt);
    }
}
