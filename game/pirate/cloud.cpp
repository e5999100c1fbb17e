// TPSCloud and TPSCarCloud: the progress bar and the car bubble's layout.
#include "pirate/cloud.h"

#include "core/debug.h"
#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/on_screen.h"
#include "framework/utils.h"
#include "pirate/item.h"
#include "pirate/sprites.h"
#include "render/animated_sprite.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "restaurant/level_sources.h"

namespace {

// Drives two kinds of bubble, each a group of sprites that is moved, scaled, layered and faded as
// one. Show and Hide start a fade, and Update then advances it and writes the new alpha to the
// bubble and its item pictures; a running pulse rescales them from the same place. The bubble
// sprite's own alpha is the stored state of the fade, so it is read back on each step.
// Constructors register the sprites and destructors remove them. The car bubble redoes its art,
// places and layers after a change of its order list, because all three depend on the pictures it
// holds.
std::shared_ptr<CV50::TSprite> BubbleSprite(bool withoutArt, const char* texture)
{
    return CV50::TSprite::Create(0, withoutArt ? nullptr : fx::Texture(CV50::str(texture), false));
}

// Sets or clears the two mirror bits together and leaves the sprite's other draw flags alone, so
// repeating a call with the same value changes nothing.
void MirrorBoth(CV50::TSprite& sprite, bool on)
{
    constexpr unsigned kBoth = CV50::kDrawMirrorX | CV50::kDrawMirrorY;
    if (on)
        sprite.GetDrawSpec().mFlags |= kBoth;
    else
        sprite.GetDrawSpec().mFlags &= ~kBoth;
}

} // namespace

// ---- TPSCloud ----

TPSCloud::TPSCloud(bool withoutArt) : mPicture(std::make_unique<TPSItem>())
{
    mBubble = BubbleSprite(withoutArt, "customers/cloud");
    mHighlight = BubbleSprite(withoutArt, "customers/cloud_a");
    mPicture->HideQuality();
    mProgress = PSSprites::Animated(3, CV50::str("progress/cloud_progress"), false);
    mProgress->SetVisible(false);
    // Bubble and picture start fully transparent, so nothing of them shows until Show has started
    // a fade and Update has raised the alpha.
    mBubble->GetDrawSpec().mAlpha = 0.0f;
    mPicture->SetAlpha(0.0f);
    // The highlight keeps this fixed alpha. SetAlpha does not touch it; it is switched by
    // visibility alone.
    mHighlight->GetDrawSpec().mAlpha = TBubbleFade::kHighlightAlpha;
    mHighlight->SetVisible(false);
    fx::AddSprite(mBubble);
    fx::AddSprite(mHighlight);
    fx::AddSprite(mProgress);
}

TPSCloud::~TPSCloud()
{
    fx::RemoveSprite(mBubble);
    fx::RemoveSprite(mHighlight);
    fx::RemoveSprite(mProgress);
}

bool TPSCloud::SetItem(sPSItemInfo item, bool)
{
    return mPicture->SetItem(item);
}

// The item is also empty after a completed fade-out, because Update has cleared the picture by
// then.
sPSItemInfo TPSCloud::GetItem()
{
    return IsFading() ? sPSItemInfo() : mPicture->GetItem();
}

void TPSCloud::Show()
{
    mFade.FadeIn();
}

void TPSCloud::Hide()
{
    mFade.FadeOut();
    mProgress->SetVisible(false);
    // The highlight takes no part in the fade, so it must go at once or it would stand at full
    // strength over a vanishing bubble.
    SetOrderBlink(false);
}

void TPSCloud::SetOrderBlink(bool on)
{
    mHighlight->SetVisible(on);
    mFade.SetBlinking(on);
}

// Calling it again restarts the bar from zero with the new duration. The frame itself is set by
// the next Update.
void TPSCloud::SetBlinkProgress(float seconds)
{
    mProgressElapsed = 0.0f;
    mProgressDuration = seconds;
    mProgressRunning = true;
    mFade.RestartPulse();
    mProgress->SetVisible(true);
}

void TPSCloud::SetLeftDir(bool left)
{
    MirrorBoth(*mBubble, left);
    MirrorBoth(*mHighlight, left);
}

// The mirroring follows the place Beside chose, before SetPosition shifts the bubble to keep it on
// the screen. With the guest at x 400 and the bubble at x 330, both sprites are mirrored.
void TPSCloud::PlaceBeside(const CV50::TVec2& guest, const CV50::TVec2& offset, float heartsTop)
{
    const CV50::TVec2 at = onScreen::Beside(guest, offset, onScreen::HalfSize(*mBubble), heartsTop);
    // The puffs lead down to the head from whichever side of it the bubble stands.
    SetLeftDir(at.x < guest.x);
    SetPosition(at);
}

void TPSCloud::SetScale(float scale)
{
    TUtils::SetSpriteScale(mBubble.get(), scale);
    TUtils::SetSpriteScale(mHighlight.get(), scale);
    mPicture->SetScale(scale);
}

// Four consecutive layers are used: a base of 10 puts the bubble on 10, the highlight on 11, the
// picture on 12 and the progress bar on 13. Objects placed between two clouds must leave that gap.
void TPSCloud::SetLayer(int layer)
{
    mBubble->SetLayer(layer, false);
    mHighlight->SetLayer(layer + 1, false);
    mPicture->SetLayer(layer + 2);
    mProgress->SetLayer(layer + 3, false);
    TPSGameObject::SetLayer(layer);
}

void TPSCloud::SetPosition(const CV50::TVec2& position)
{
    // A guest by the screen's edge still shows the whole of what she wants.
    const CV50::TVec2 kept = onScreen::Keep(position, onScreen::HalfSize(*mBubble));
    // The base class gets the corrected point, not the requested one, so the object's position
    // agrees with where its sprites are drawn.
    TPSGameObject::SetPosition(kept);
    PSSprites::Place(*mBubble, kept);
    PSSprites::Place(*mHighlight, kept);
    PSSprites::Place(*mProgress, kept);
    mPicture->SetPosition(kept);
}

void TPSCloud::SetAlpha(float alpha)
{
    mBubble->GetDrawSpec().mAlpha = alpha;
    mPicture->SetAlpha(alpha);
    mProgress->GetDrawSpec().mAlpha = alpha;
}

// The bubble's own area does not count, only its contents. The progress bar needs its own
// visibility test because it can be hidden while the alpha is above zero.
bool TPSCloud::Covers(const CV50::TPoint& point, const CV50::TDrawSpec& parent) const
{
    return GetAlpha() > 0.0f &&
           (mPicture->HitTest(point, parent) || (mProgress->IsVisible() && mProgress->HitTest(point, parent, -1, -1)));
}

float TPSCloud::GetAlpha() const
{
    return mBubble->GetDrawSpec().mAlpha;
}

void TPSCloud::Update(float dt)
{
    if (mFade.IsFading()) {
        float alpha = GetAlpha();
        // Fade changes alpha through its argument and returns true when the item is due to be
        // emptied. Clearing it already in Hide would blank the picture while the bubble is still
        // fading.
        if (mFade.Fade(alpha, dt))
            mPicture->SetItem(sPSItemInfo());
        SetAlpha(alpha);
    }
    // Without a value from the pulse the sprites keep the scale they last had.
    if (const std::optional<float> scale = mFade.Pulse())
        SetScale(*scale);
    // The duration test guards the division below: a bar started with zero or negative seconds is
    // shown but its frame does not move.
    if (mProgressRunning && mProgressDuration > 0.0f) {
        mProgressElapsed += dt;
        const int frames = mProgress->GetNumFrames();
        // Elapsed time is mapped to a frame and rounded down. With 10 frames over 5 seconds, 2.6
        // seconds gives 5.2 and so frame 5; at 5 seconds the result is 10, which is no valid frame
        // and is skipped below.
        const int frame = int(mProgressElapsed / mProgressDuration * float(frames));
        // Past the last frame the bar stays full.
        if (frame < frames)
            mProgress->SetCurrentFrame(frame);
    }
}

// ---- TPSCarCloud ----

TPSCarCloud::TPSCarCloud(bool withoutArt) : mWithoutArt(withoutArt)
{
    // The art for three orders is only a start; UpdateCloudGraphics swaps it once SetOrders has
    // brought the real count.
    mBubble = BubbleSprite(withoutArt, "customers/car_cloud3");
    mHighlight = BubbleSprite(withoutArt, "customers/car_cloud3_a");
    mBubble->GetDrawSpec().mAlpha = 0.0f;
    mHighlight->GetDrawSpec().mAlpha = TBubbleFade::kHighlightAlpha;
    mHighlight->SetVisible(false);
    fx::AddSprite(mBubble);
    fx::AddSprite(mHighlight);

    constexpr const char* kFile = levelSources::kShipWindow.mFile;
    // Where each of a bubble's one to three orders stands in it.
    const TiXmlElement* window = buildRead::Root(kFile, levelSources::kShipWindow.mRoot);
    // The table is triangular: row 0 reads one offset from "items1", row 2 reads three from
    // "items3". Entries with column above row are not read here, and SetPosition does not use
    // them, as its column stays below the count.
    for (int row = 0; row < kMaxOrders; ++row) {
        const TiXmlElement* items = buildRead::Child(window, CV50::str::getFormattedUnsafe("items%d", row + 1));
        for (int column = 0; column <= row; ++column)
            mOffsets[row][column] = buildRead::Offset(items, CV50::str::getFormattedUnsafe("off_x%d", column + 1).get_utf8(),
                                                      CV50::str::getFormattedUnsafe("off_y%d", column + 1).get_utf8());
    }
}

TPSCarCloud::~TPSCarCloud()
{
    fx::RemoveSprite(mBubble);
    fx::RemoveSprite(mHighlight);
}

void TPSCarCloud::SetOrders(const std::list<int>& codes)
{
    for (int code : codes) {
        // The limit includes pictures already in the bubble. With two shown and two more codes
        // passed, the first is added and the second is refused.
        if (mPictures.size() >= size_t(kMaxOrders)) {
            CV50::qnWriteDbg(CV50::str::getFormattedUnsafe("ERROR: a car bubble shows at most %d orders; %d is not shown.",
                                                           kMaxOrders, code));
            continue;
        }
        auto picture = std::make_unique<TPSItem>();
        sPSItemInfo item;
        item.code = code;
        picture->SetItem(item);
        picture->HideQuality();
        if (!mWithoutArt)
            picture->SetScale(0.75f);
        // SetAlpha runs from Update only during a fade, so a picture added to a bubble already
        // showing must take over the current alpha here.
        picture->SetAlpha(GetBubbleSprite()->GetDrawSpec().mAlpha);
        mPictures.push_back(std::move(picture));
    }
    // A new count selects another row of offsets, so the older pictures move too. The position and
    // layer calls also reach the pictures just added.
    UpdateCloudGraphics();
    SetPosition(mPosition);
    SetLayer(mLayer);
}

void TPSCarCloud::EraseOrder(int code)
{
    for (auto picture = mPictures.begin(); picture != mPictures.end(); ++picture)
        if ((*picture)->GetItem().code == code) {
            // Erasing invalidates the iterator, so the loop must end here. It also means one of
            // several equal orders goes: 5, 5, 7 without a 5 leaves 5, 7.
            mPictures.erase(picture);
            break;
        }
    UpdateCloudGraphics();
    SetPosition(mPosition);
    SetLayer(mLayer);
}

void TPSCarCloud::UpdateCloudGraphics()
{
    const size_t count = mPictures.size();
    if (mWithoutArt || count < 1 || count > size_t(kMaxOrders))
        return;
    // Both textures change together so that the highlight keeps matching the bubble: two pictures
    // give "car_cloud2" and "car_cloud2_a".
    mBubble->SetTexture(fx::Texture(CV50::str::getFormattedUnsafe("customers/car_cloud%d", int(count)), false));
    mHighlight->SetTexture(fx::Texture(CV50::str::getFormattedUnsafe("customers/car_cloud%d_a", int(count)), false));
}

void TPSCarCloud::Show()
{
    mFade.FadeIn();
}

void TPSCarCloud::Hide()
{
    mFade.FadeOut();
    SetOrderBlink(false);
}

void TPSCarCloud::SetOrderBlink(bool on)
{
    mHighlight->SetVisible(on);
    mFade.SetBlinking(on);
}

void TPSCarCloud::SetAlpha(float alpha)
{
    mBubble->GetDrawSpec().mAlpha = alpha;
    for (const auto& picture : mPictures)
        picture->SetAlpha(alpha);
}

void TPSCarCloud::SetScale(float scale)
{
    TUtils::SetSpriteScale(mBubble.get(), scale);
    TUtils::SetSpriteScale(mHighlight.get(), scale);
    for (const auto& picture : mPictures)
        picture->SetScale(scale);
}

void TPSCarCloud::SetLayer(int layer)
{
    mBubble->SetLayer(layer, false);
    mHighlight->SetLayer(layer + 1, false);
    for (const auto& picture : mPictures)
        picture->SetLayer(layer + 2);
    TPSGameObject::SetLayer(layer);
}

// Unlike TPSCloud, this bubble is not shifted to stay on the screen; it stands exactly at the
// given point.
void TPSCarCloud::SetPosition(const CV50::TVec2& position)
{
    TPSGameObject::SetPosition(position);
    PSSprites::Place(*mBubble, position);
    PSSprites::Place(*mHighlight, position);
    const size_t count = mPictures.size();
    size_t column = 0;
    for (const auto& picture : mPictures) {
        // The count picks the row and the list order picks the column: two pictures take
        // mOffsets[1][0] and mOffsets[1][1].
        picture->SetPosition(count >= 1 && count <= size_t(kMaxOrders) ? position + mOffsets[count - 1][column] : position);
        ++column;
    }
}

void TPSCarCloud::Update(float dt)
{
    if (mFade.IsFading()) {
        float alpha = mBubble->GetDrawSpec().mAlpha;
        // The result is ignored, so the pictures stay in the list after a fade-out; EraseOrder is
        // what removes them.
        mFade.Fade(alpha, dt);
        SetAlpha(alpha);
    }
    if (const std::optional<float> scale = mFade.Pulse())
        SetScale(*scale);
}
