// OnScreen: a box that would stand past an edge of the 1024 x 768 screen, or within its margin of
// 4 pixels, is moved in, as little as it takes; one inside stays; one larger than the screen is centred on it. A bubble beside a person
// stays on her side, moved in by a side of the screen, or stands over her hearts where the edge
// would push it across her head. A picture covers only the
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
    {"within the margin", {77, 300}, {75, 65}, {79, 300}},
    {"past the left edge", {20, 300}, {75, 65}, {79, 300}},
    {"past the right edge", {1000, 300}, {75, 65}, {945, 300}},
    {"past the top and left", {-10, 30}, {46, 7}, {50, 30}},
    {"past the top", {500, 40}, {75, 65}, {500, 69}},
    {"past the bottom", {500, 760}, {75, 65}, {500, 699}},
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

struct BesideCase {
    const char* what;
    CV50::TVec2 point, offset, kept;
};

// A bubble 150 x 130 beside a head, whose row of hearts starts at y = 160.
const BesideCase kBesideCases[] = {
    {"room on its side", {500, 330}, {-72, -173}, {428, 157}},
    {"pushed in at the right edge, still on its side", {872, 434}, {86, -205}, {945, 229}},
    {"pushed across the head at the left edge: over the hearts", {46, 329}, {-72, -173}, {79, 95}},
    {"pushed across, already above the hearts", {46, 329}, {-72, -250}, {79, 79}},
};

TEST(OnScreenTest, ABubbleStaysOnItsSideOrStandsOverTheHeadWhereTheScreenEnds)
{
    for (const BesideCase& c : kBesideCases) {
        SCOPED_TRACE(c.what);
        const CV50::TVec2 kept = onScreen::Beside(c.point, c.offset, CV50::TVec2(75, 65), 160.0f);
        EXPECT_FLOAT_EQ(kept.x, c.kept.x);
        EXPECT_FLOAT_EQ(kept.y, c.kept.y);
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
