// OnScreen: a box that would stand past an edge of the 1024 x 768 screen is moved in, as little as
// it takes; one inside stays; one larger than the screen is centred on it. A bubble beside a person
// by a side of the screen goes to her other side, where it has room. A picture covers only the
// pixels it draws, and nothing where none can be read back.
#include "framework/on_screen.h"

#include "core/str.h"
#include "render/renderer_fixture.h"
#include "render/sprite.h"
#include "render/surface_texture.h"

#include <gtest/gtest.h>

namespace {

struct KeepCase {
    const char* what;
    CV50::TVec2 centre, half, kept;
};

const KeepCase kKeepCases[] = {
    {"inside", {500, 300}, {75, 65}, {500, 300}},
    {"past the left edge", {20, 300}, {75, 65}, {75, 300}},
    {"past the right edge", {1000, 300}, {75, 65}, {949, 300}},
    {"past the top and left", {-10, 30}, {46, 7}, {46, 30}},
    {"past the top", {500, 40}, {75, 65}, {500, 65}},
    {"past the bottom", {500, 760}, {75, 65}, {500, 703}},
    {"wider than the screen", {100, 300}, {600, 10}, {512, 300}},
};

TEST(OnScreenTest, ABoxIsMovedInsideTheScreenAsLittleAsItTakes)
{
    for (const KeepCase& c : kKeepCases) {
        SCOPED_TRACE(c.what);
        const CV50::TVec2 kept = onScreen::Keep(c.centre, c.half);
        EXPECT_FLOAT_EQ(kept.x, c.kept.x);
        EXPECT_FLOAT_EQ(kept.y, c.kept.y);
    }
}

struct SideCase {
    const char* what;
    float x, offset, halfWidth, side;
};

const SideCase kSideCases[] = {
    {"room on the asked side", 500, -60, 75, -60},
    {"past the left edge: the other side", 40, -60, 75, 60},
    {"past the right edge: the other side", 990, 60, 75, -60},
    {"no room on either side: as asked, to be moved in", 40, -60, 600, -60},
    {"just inside the left edge", 135, -60, 75, -60},
};

TEST(OnScreenTest, ABubbleGoesToThePersonsOtherSideWhereTheScreenEnds)
{
    for (const SideCase& c : kSideCases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(onScreen::SideWithRoom(c.x, c.offset, c.halfWidth), c.side);
    }
}

// The tests share the anonymous namespace with their fixture.
class OnScreenCoversTest : public RendererTest {};

TEST_F(OnScreenCoversTest, APictureCoversOnlyWhatItDrawsAndNothingWithoutReadBack)
{
    // Covering (24, 24) to (40, 40): the left half opaque, the right half a faint shadow.
    auto texture = CV50::TSurfaceTexture::Create(16, 16, true, CV50::TTexture::kTypePlain, true, true);
    CV50::TColor32* pixels = nullptr;
    unsigned pitch = 0;
    ASSERT_TRUE(texture && texture->Lock(&pixels, &pitch, CV50::TTexture::kLockWrite));
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < 16; ++x)
            pixels[y * pitch + x] = CV50::TColor32(255, 255, 255, x < 8 ? 255 : 10);
    texture->Unlock();
    auto sprite = CV50::TSprite::Create(0, texture);
    sprite->GetDrawSpec() = CV50::TDrawSpec(CV50::TVec2(32, 32), 1, 1, 0);

    EXPECT_TRUE(onScreen::CanReadBack());
    EXPECT_TRUE(onScreen::Covers(*sprite, CV50::TPoint(26, 30)));
    EXPECT_TRUE(onScreen::Shows(*sprite, CV50::TPoint(36, 30)));
    EXPECT_FALSE(onScreen::Covers(*sprite, CV50::TPoint(36, 30)));
    EXPECT_FALSE(onScreen::Covers(*sprite, CV50::TPoint(20, 30)));
    sprite->SetVisible(false);
    EXPECT_FALSE(onScreen::Covers(*sprite, CV50::TPoint(26, 30)));
    sprite->SetVisible(true);

    // Graphics off: nothing can be read back, and the caller falls back to its own outline.
    mRenderer->SetOption(CV50::str("gfxnull"), CV50::str("1"));
    EXPECT_FALSE(onScreen::CanReadBack());
    EXPECT_FALSE(onScreen::Covers(*sprite, CV50::TPoint(26, 30)));
    mRenderer->SetOption(CV50::str("gfxnull"), CV50::str("0"));
}

} // namespace
