// TSlider: style, thumb placement, dragging and paging, and the rail drawn as three quads.
#include "ui/widgets/slider.h"

#include "render/draw_spec.h"
#include "render/effect.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "render/vertex_set.h"
#include "script/message.h"
#include "ui/style_ranges.h"
#include "ui/widgets/image.h"
#include "ui/window_style.h"

#include <algorithm>
#include <cstdlib>

namespace CV50 {

namespace {

// Lets the user pick a value from 0 to 1 by dragging a thumb, a child image, along a rail of up to
// three pictures. The value is the shared state: SetValue clamps it, moves the thumb and tells the
// parent, while dragging turns the pointer's place back into a value. Clicks on the bare rail only
// send page messages and leave the value alone. Rail pictures are laid out as for a vertical
// slider, and Draw exchanges the axes for a horizontal one. Texture changes go through
// SetSliderSize, which keeps the window thick enough for rail and thumb.
constexpr int kSliderNormal = 0;
constexpr int kSliderHighlighted = 1;

float SliderClamp(float value)
{
    return value < 0 ? 0 : value > 1 ? 1 : value;
}

} // namespace

TWindow* TSliderDynamicCreate()
{
    return new TSlider;
}

TClassId TSlider::ClassId()
{
    return reinterpret_cast<TClassId>(&TSliderDynamicCreate);
}

// The thumb exists from the start, so the value and textures can be set before Init. The slider
// owns it until AdoptChild hands it over.
TSlider::TSlider() : mThumb(new TImage) {}

// This body runs before the base class part is destroyed, so the thumb can still be asked for its
// parent.
TSlider::~TSlider()
{
    // An adopted thumb goes with the other children.
    if (mThumb && mThumb->GetParent() != this)
        delete mThumb;
}

void TSlider::Init(TWindowStyle& style)
{
    TWindow::Init(style);
    // The base reads the style on every call, the slider's own entries on the first only.
    if (mInitDone)
        return;
    mInitDone = true;
    const int width = style.GetInt("w", styleRange::kLayoutPlace, 0);
    const int height = style.GetInt("h", styleRange::kLayoutPlace, 0);
    if (style.Has("hslider"))
        mHorizontal = style.GetBool("hslider", false);
    else
        mHorizontal = width > height;
    const str railTop = style.GetString("railtop", str());
    const str railMid = style.GetString("railmid", str());
    const str railBot = style.GetString("railbot", str());
    const str thumb = style.GetString("sliderimage", str());
    const str thumbRoll = style.GetString("sliderrollimage", str());
    SetName(style.GetString("name", str()));
    // Scale and offset come before the value and the textures, because placing and sizing the
    // thumb use them.
    mScale = style.GetFloat("scale", styleRange::kScale, 1);
    mOffset = style.GetInt("yoffset", styleRange::kPixels, 0);
    // Silent, so the parent gets no change message for the starting value.
    SetValue(style.GetFloat("value", styleRange::kShare, 0), true);

    auto picture = [](str const& name) { return name.bytes() > 0 ? TTexture::Get(name) : nullptr; };
    SetRailTexture(picture(railTop), picture(railMid), picture(railBot));
    SetSliderTexture(picture(thumb), picture(thumbRoll));
    // The thumb was first placed before it had its picture; now that thumb and rail have their
    // sizes, the position is worked out again.
    UpdateSliderPos();
    if (!mThumb->GetParent()) {
        AdoptChild(mThumb, true);
        SetSliderSize();
    }
}

// ---- value and geometry ----

void TSlider::SetValue(float value, bool silent)
{
    mValue = SliderClamp(value);
    if (!mThumb)
        return;
    UpdateSliderPos();
    if (!silent)
        Send(TMessage::kSliderValChanged);
}

void TSlider::UpdateSliderPos()
{
    // The thumb travels the rail's length less its own: on a 200 pixel rail a 20 pixel thumb at
    // value 0.5 stands at 90. The offset shifts it across the rail.
    if (mHorizontal)
        mThumb->SetWindowPos(int(float(GetWindowWidth() - mThumb->GetWindowWidth()) * mValue), mOffset);
    else
        mThumb->SetWindowPos(mOffset, int(float(GetWindowHeight() - mThumb->GetWindowHeight()) * mValue));
}

void TSlider::SetRailTexture(std::shared_ptr<TTexture> const& start, std::shared_ptr<TTexture> const& middle,
                             std::shared_ptr<TTexture> const& end)
{
    mRailTextures = {start, middle, end};
    SetSliderSize();
}

void TSlider::SetSliderTexture(std::shared_ptr<TTexture> const& normal, std::shared_ptr<TTexture> const& highlighted)
{
    mThumbTextures = {normal, highlighted};
    // This resizes the thumb, so the slider's thickness has to be worked out afterwards.
    mThumb->SetTexture(normal, mScale);
    if (!mThumb->GetParent())
        AdoptChild(mThumb, true);
    SetSliderSize();
}

void TSlider::SetSliderSize()
{
    // Starts from zero so that thinner pictures can also make the slider thinner.
    mThickness = 0;
    for (auto const& rail : mRailTextures)
        if (rail)
            mThickness = std::max(mThickness, int(float(rail->GetWidth()) * mScale));
    const int across = (mHorizontal ? mThumb->GetWindowHeight() : mThumb->GetWindowWidth()) + std::abs(mOffset);
    // A rail 16 wide at scale 1 with a thumb 20 across and an offset of -3 gives max(16, 23) = 23.
    mThickness = std::max(mThickness, across);
    // Only the thickness changes. The length is kept, raised to zero if negative, because the cast
    // would turn a negative one into a huge size.
    if (mHorizontal)
        SetWindowSize(unsigned(std::max(GetWindowWidth(), 0)), unsigned(mThickness));
    else
        SetWindowSize(unsigned(mThickness), unsigned(std::max(GetWindowHeight(), 0)));
}

// ---- pointer ----

bool TSlider::InThumb(TPoint const& point) const
{
    TRect const& thumb = mThumb->GetRect();
    // Left and top edges count as inside, right and bottom do not. The point is in the slider's
    // coordinates, as the thumb's rectangle is.
    return point.x >= thumb.left && point.y >= thumb.top && point.x < thumb.right && point.y < thumb.bottom;
}

void TSlider::ShowThumb(bool highlighted)
{
    mThumb->SetTexture(mThumbTextures[highlighted ? kSliderHighlighted : kSliderNormal], mScale);
}

bool TSlider::OnMouseDown(TPoint const& point)
{
    if (InThumb(point)) {
        mGrab = point;
        // The grab point is kept in the thumb's own coordinates, so the thumb does not jump under
        // the pointer when the drag begins.
        mThumb->ParentToClient(&mGrab);
        mDragging = true;
        // Listening keeps the moves coming when the pointer leaves the slider during a drag.
        SetMouseListen(true);
        return true;
    }
    TRect const& thumb = mThumb->GetRect();
    const bool before = mHorizontal ? point.x < thumb.left : point.y < thumb.top;
    Send(before ? TMessage::kSliderPageUp : TMessage::kSliderPageDown);
    return true;
}

bool TSlider::OnMouseMove(TPoint const& point)
{
    // A dragged thumb stays highlighted even when the pointer has slipped off it.
    ShowThumb(mDragging || InThumb(point));
    const bool inside = point.x >= 0 && point.y >= 0 && point.x < GetWindowWidth() && point.y < GetWindowHeight();
    if (inside || mDragging) {
        SetMouseListen(true);
    } else {
        SetMouseListen(false);
        ShowThumb(false);
    }
    if (!mDragging)
        return false;
    TRect client;
    GetClientRect(&client);
    const float travel = mHorizontal ? float(GetWindowWidth() - mThumb->GetWindowWidth())
                                     : float(GetWindowHeight() - mThumb->GetWindowHeight());
    // With the client area starting at 0, a travel of 180 and a thumb grabbed at 5, a pointer at
    // 95 gives 90 / 180 = 0.5.
    const float along = mHorizontal ? float(point.x - mGrab.x - client.left) : float(point.y - mGrab.y - client.top);
    // A thumb as long as the rail cannot move: it stays at the start.
    SetValue(travel > 0 ? SliderClamp(along / travel) : 0, false);
    return true;
}

bool TSlider::OnMouseUp(TPoint const& point)
{
    if (!mDragging)
        return false;
    mDragging = false;
    ShowThumb(InThumb(point));
    const bool inside = point.x >= 0 && point.y >= 0 && point.x < GetWindowWidth() && point.y < GetWindowHeight();
    // During the drag the slider listened even with the pointer outside; released out there, it
    // has to stop.
    if (!inside) {
        SetMouseListen(false);
        ShowThumb(false);
    }
    Send(TMessage::kSliderMouseUp);
    mGrab = TPoint(0, 0);
    return true;
}

bool TSlider::OnMouseLeave()
{
    // A drag goes on when the pointer leaves; OnMouseUp ends it.
    if (mDragging)
        return true;
    ShowThumb(false);
    SetMouseListen(false);
    return true;
}

void TSlider::Send(int type)
{
    // The message carries the slider's name, by which a parent can tell several sliders apart.
    // Without a parent nothing is sent.
    if (TWindow* parent = GetParent())
        parent->SendWindowMessage(std::make_unique<TMessage>(type, GetName()));
}

// ---- drawing ----

TTransformedLitVert* TSlider::MakeQuad2d(TTransformedLitVert* out, TVec2 pos, TVec2 size, TVec2 extra,
                                         TVec2 texScale, bool swap, float alpha)
{
    // Two triangles that share the diagonal from the top right to the bottom left corner.
    static constexpr float kCorners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
    const TVec2 s(size.x + extra.x, size.y + extra.y);
    const TColor32 colour(255, 255, 255, uint8_t(std::clamp(int(255 * alpha), 0, 255)));
    for (auto const& corner : kCorners) {
        const float cx = corner[0], cy = corner[1];
        TTransformedLitVert& v = *out++;
        // Swapped, the picture's height runs along x: size (16, 100) at position (50, 2) puts
        // corner (1, 1) at (150, 18). The texture coordinates stay with their corners, so the
        // picture turns with the quad.
        v.mPosition = swap ? TVec3(cy * s.y + pos.x, cx * s.x + pos.y, 0.1f) : TVec3(cx * s.x + pos.x, cy * s.y + pos.y, 0.1f);
        v.mColor = colour;
        v.mUV = TVec2(cx / texScale.x, cy / texScale.y);
    }
    return out;
}

int TSlider::BuildTexture(std::shared_ptr<TTexture> const& picture, int offset, TTransformedLitVert* vertices,
                          bool fill)
{
    if (!picture)
        return 0;
    TVec2 size{float(picture->GetWidth()), float(picture->GetHeight())};
    // The offset is set on both axes; the branch below replaces the one across the rail with a
    // centred place.
    TVec2 position{float(offset), float(offset)};
    int length = 0;
    if (mHorizontal) {
        // A picture 16 wide in a slider 24 high starts at (24 - 16) / 2 = 4.
        position.y = float((GetWindowHeight() - int(picture->GetWidth())) / 2);
        length = GetWindowWidth();
    } else {
        position.x = float((GetWindowWidth() - int(picture->GetWidth())) / 2);
        length = GetWindowHeight();
    }
    if (fill) {
        auto heightOf = [](std::shared_ptr<TTexture> const& t) { return t ? int(t->GetHeight()) : 0; };
        // The middle piece stretches over what the ends leave: 200 - 10 - 10 = 180. A missing end
        // counts as 0.
        size.y = float(length - heightOf(mRailTextures[0]) - heightOf(mRailTextures[2]));
    }
    MakeQuad2d(vertices, position, size, TVec2(0, 0), TVec2(1, 1), mHorizontal, mRailAlpha);
    // The length along the rail, by which Draw moves on to the next piece.
    return int(size.y);
}

void TSlider::Draw()
{
    TBegin2d scope;
    TRenderer* renderer = TRenderer::GetInstance();
    const std::shared_ptr<T2dEffect> effect = renderer->GetDefault2dEffect();
    if (!scope.Began() || !effect)
        return;
    // The default effect is shared with other drawing, so its modes are put back at the end.
    const EBlendMode savedBlend = effect->GetBlendMode();
    const ECullMode savedCull = effect->GetCullMode();
    effect->SetBlendMode(kBlendNormal);
    // Exchanged axes reverse the triangles' winding.
    effect->SetCullMode(kCullNone);
    TTransformedLitVert vertices[6];
    // Grows piece by piece: with ends of 10 on a rail of 200 the pieces start at 0, 10 and 190.
    int offset = 0;
    for (size_t i = 0; i < mRailTextures.size(); ++i) {
        const int length = BuildTexture(mRailTextures[i], offset, vertices, i == 1);
        if (length == 0 && !mRailTextures[i])
            continue; // a missing picture leaves its part of the rail empty
        effect->SetTexture(mRailTextures[i]);
        renderer->DrawVertices(kDrawTriangles, TVertexSet(vertices, 6));
        offset += length;
    }
    effect->SetBlendMode(savedBlend);
    effect->SetCullMode(savedCull);
}

} // namespace CV50
