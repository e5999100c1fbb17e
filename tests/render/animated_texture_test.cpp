// Animated textures on real frames: finding them by name (".xml" added, ".anm" through an
// ".anm.xml" beside it), frames drawn at their registration points with their opacity,
// animated sprites that share one texture, timelines played through sprites on a fake clock,
// the image override, animated textures packed into an atlas drawing as the loose ones, and an
// effect's animated texture binding its current frame.
#include "render/animated_texture.h"

#include "assets/asset_map.h"
#include "core/clock.h"
#include "core/platform.h"
#include "fs/file.h"
#include "render/animated_sprite.h"
#include "render/animation_instance.h"
#include "render/asset_platform_support.h"
#include "render/effect.h"
#include "render/gl/gl_renderer_impl.h"
#include "render/proxy_texture.h"
#include "render/renderer_fixture.h"
#include "render/texture_atlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CV50;

namespace {

// Frame i of the strip is 8 pixels wide and filled with this colour.
TColor32 FrameColor(int frame)
{
    // Frame 0 is (200, 30, 90) and frame 3 is (80, 150, 150), so a wrong frame shows in all three
    // channels. Red reaches 0 at frame 5 and would wrap beyond it; the tests go up to 4.
    return TColor32(uint8_t(200 - 40 * frame), uint8_t(40 * frame + 30), uint8_t(90 + 20 * frame), 255);
}

// Four frames; the second takes the first one's registration point (2, 3), the third has
// (0, 0) and half opacity, the fourth is half as high.
const char* const kWalkXml = R"(<sequence name="walk"><img name="strip.png"/><framelist>
  <frame name="a" x="0" y="0" w="8" h="8" regx="2" regy="3"><anchor name="hand" x="5" y="6"/></frame>
  <frame x="8" y="0" w="8" h="8"/>
  <frame x="16" y="0" w="8" h="8" regx="0" regy="0" alpha="0.5"/>
  <frame x="24" y="0" w="8" h="4" regx="0" regy="0"/>
</framelist>
<timeline name="run" frametime="100"><keyframe frame="2"/><keyframe frame="3"/><keyframe frame="4" time="50"/></timeline>
</sequence>)";

// Compares the whole packed value, alpha included, with no tolerance, so it suits opaque frames
// drawn unscaled. Blended colours are checked per channel with EXPECT_NEAR instead.
void ExpectColor(TColor32 actual, TColor32 expected, const char* where)
{
    EXPECT_EQ(actual.value, expected.value) << where;
}

} // namespace

// Gives each test the renderer and a platform holding strip.png and walk.xml. Tests draw through
// Frame and look up single pixels of the result with At.
class AnimatedTextureTest : public RendererTest {
protected:
    void SetUp() override
    {
        // The base comes up first and goes down last, so the asset platform lives wholly within
        // the renderer's life.
        RendererTest::SetUp();
        mAssets = std::make_unique<rendertest::AssetPlatform>();
        Strip("strip.png", 0);
        mAssets->Pictures().Bytes("walk.xml", kWalkXml);
    }
    void TearDown() override
    {
        // Released before the base's TearDown, the reverse of the order in SetUp.
        mAssets.reset();
        RendererTest::TearDown();
    }

    // A 32 x 8 strip of four solid frames, the colours shifted by offset.
    void Strip(const std::string& file, int offset)
    {
        // The integer division gives eight columns one colour: x 0 to 7 is frame 0, x 24 to 31 is
        // frame 3. With offset 1 the first frame takes FrameColor(1), which tells two strips
        // apart.
        mAssets->Pictures().Png(file, 32, 8, rendertest::MakePixels(32, 8, [offset](int x, int) {
            return FrameColor(x / 8 + offset);
        }));
    }
    str Name(const std::string& file) { return mAssets->Pictures().Name(file); }
    // Draws one frame over opaque black and reads the whole target back, so a pixel the drawing
    // did not touch compares equal to (0, 0, 0, 255).
    std::vector<TColor32> Frame(const std::function<void()>& draw)
    {
        DrawFrame(TColor32(0, 0, 0, 255), draw);
        return GL().ReadAll();
    }
    // The colour at (x, y) of the last frame read.
    static TColor32 At(const std::vector<TColor32>& pixels, int x, int y) { return pixels[size_t(y) * 64 + size_t(x)]; }

    std::unique_ptr<rendertest::AssetPlatform> mAssets;
};

TEST(AnimatedTextureFind, NamesGainXmlAndKeepTheirOptions)
{
    rendertest::AssetPlatform assets;
    static const char kXml[] = "<s/>";
    // The size leaves out the literal's closing zero, which is no part of the XML.
    TFile::AddMemoryFile(str("anims/walk.xml"), kXml, sizeof kXml - 1);
    // The first case is lowered in case and gains ".xml" before the "?" rather than at the end;
    // the second has its extension already and gets no further one; the third has no file and
    // gives an empty name.
    const struct {
        const char *name, *found;
    } cases[] = {{"Anims/Walk?norotate", "anims/walk.xml?norotate"},
                 {"anims/walk.XML", "anims/walk.xml"},
                 {"anims/run", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(TAnimatedTexture::Find(str(c.name)), str(c.found)) << c.name;
    TFile::AddMemoryFile(str("anims/walk.xml"), nullptr, 0);
}

TEST_F(AnimatedTextureTest, FramesDrawAtTheirRegistrationPointsWithTheirOpacity)
{
    auto walk = TAnimatedTexture::Get(Name("walk"), true);
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->GetLoadState(), TAsset::kLoaded);
    // A second Get for the same name hands back the registered object instead of making another.
    EXPECT_EQ(TAnimatedTexture::Get(Name("walk"), false), walk);
    EXPECT_EQ(walk->GetNumFrames(), 4);
    // Rectangles are compared by their edges, not by size: x 8 and width 8 give the right edge 16.
    EXPECT_EQ(walk->GetFrameRect(1), TRect(8, 0, 16, 8));
    // Index 4 is one past the last frame and gives an empty rectangle rather than an error.
    EXPECT_EQ(walk->GetFrameRect(4), TRect(0, 0, 0, 0));
    EXPECT_EQ(walk->GetRegistrationPoint(1), TPoint(2, 3));
    int x = 0;
    // Either coordinate may be left out by passing null; here just x is wanted.
    EXPECT_TRUE(walk->GetAnchorPoint(0, str("hand"), &x, nullptr));
    EXPECT_EQ(x, 5);
    // Unlike the registration point, anchors are not inherited from the frame before.
    EXPECT_FALSE(walk->GetAnchorPoint(1, str("hand"), &x, nullptr));
    // Frames are registered textures of their own.
    EXPECT_TRUE(TProxyTexture::Get(Name("walk") + str("[3]")));

    auto sprite = TAnimatedSprite::Create(0);
    sprite->SetTexture(walk);
    sprite->GetDrawSpec() = TDrawSpec(TVec2(20, 20), 1, 1, 0);
    sprite->SetCurrentFrame(1);
    std::vector<TColor32> pixels = Frame([&] { sprite->Draw(TDrawSpec(), -1); });
    // Registration point (2, 3): the frame's top left lands at (18, 17).
    ExpectColor(At(pixels, 18, 17), FrameColor(1), "top left");
    // The frame covers x 18 to 25 and y 17 to 24, so this is its last pixel and the one right of
    // it, at x 26, must stay black.
    ExpectColor(At(pixels, 25, 24), FrameColor(1), "bottom right");
    ExpectColor(At(pixels, 17, 17), TColor32(0, 0, 0, 255), "left of it");
    ExpectColor(At(pixels, 26, 24), TColor32(0, 0, 0, 255), "right of it");
    // The right and bottom edges lie one past the last pixel: 18 + 8 = 26 and 17 + 8 = 25.
    EXPECT_EQ(sprite->GetRect(TDrawSpec(), 0), TRect(18, 17, 26, 25));

    // Frame alpha 0.5 under a sprite alpha 0.8: drawn at 0.4 over black.
    sprite->SetCurrentFrame(2);
    sprite->GetDrawSpec().mAlpha = 0.8f;
    pixels = Frame([&] { sprite->Draw(TDrawSpec(), -1); });
    // This frame's registration point is (0, 0), so its top left pixel is at the sprite's position
    // itself.
    const TColor32 half = At(pixels, 20, 20);
    // Red 120 becomes 48 and green 110 becomes 44; the tolerance of 2 leaves room for rounding in
    // the blend.
    EXPECT_NEAR(half.Red(), FrameColor(2).Red() * 0.4, 2);
    EXPECT_NEAR(half.Green(), FrameColor(2).Green() * 0.4, 2);

    // -1 shows nothing; below -1 and beyond the frames change the texture's frame not.
    sprite->SetCurrentFrame(-2);
    EXPECT_EQ(sprite->GetCurrentFrame(), 2);
    // Sprite and texture part here: the sprite keeps the 7 it was given, while the texture, which
    // has four frames, stays at 2. The -2 before was dropped by the sprite as well.
    sprite->SetCurrentFrame(7);
    EXPECT_EQ(sprite->GetCurrentFrame(), 7);
    EXPECT_EQ(walk->GetCurrentFrame(), 2);
    sprite->SetCurrentFrame(-1);
    // Back to full opacity, so that a black pixel can come from the missing frame alone and not
    // from a faded one.
    sprite->GetDrawSpec().mAlpha = 1;
    pixels = Frame([&] { sprite->Draw(TDrawSpec(), -1); });
    ExpectColor(At(pixels, 20, 20), TColor32(0, 0, 0, 255), "no frame");
}

// The current frame is a state of the shared texture, so a sprite has to put its own frame there
// before it draws. If it did not, both sprites would show the frame set last.
TEST_F(AnimatedTextureTest, SpritesSharingATextureEachDrawTheirOwnFrame)
{
    auto walk = TAnimatedTexture::Get(Name("walk"), true);
    ASSERT_TRUE(walk);
    std::shared_ptr<TAnimatedSprite> sprites[2] = {TAnimatedSprite::Create(0), TAnimatedSprite::Create(0)};
    const int frames[2] = {1, 3};
    for (int i = 0; i < 2; ++i) {
        sprites[i]->SetTexture(walk);
        sprites[i]->SetCurrentFrame(frames[i]);
        sprites[i]->GetDrawSpec() = TDrawSpec(TVec2(10 + 30 * float(i), 10), 1, 1, 0);
    }
    // Both sprites draw within one frame, so the texture has to change its frame between two draws
    // of the same picture.
    const std::vector<TColor32> pixels = Frame([&] {
        for (auto& sprite : sprites)
            sprite->Draw(TDrawSpec(), -1);
    });
    // Frame 1 is registered at (2, 3), so from (10, 10) it starts at (8, 7) and covers (9, 8).
    // Frame 3 is registered at (0, 0) and starts at (40, 10).
    ExpectColor(At(pixels, 9, 8), FrameColor(1), "first sprite");
    ExpectColor(At(pixels, 41, 11), FrameColor(3), "second sprite");
    // A sprite without a texture counts as having one frame, not none.
    EXPECT_EQ(TAnimatedSprite::Create(0)->GetNumFrames(), 1);
}

TEST_F(AnimatedTextureTest, SpritesPlayTimelinesOnTheirClock)
{
    auto walk = TAnimatedTexture::Get(Name("walk"), true);
    auto clock = TClock::Create();
    auto sprite = TAnimatedSprite::Create(0);
    // With a clock of its own the sprite's time moves just when the test sets it, which makes the
    // steps below exact.
    sprite->SetClock(clock);
    sprite->SetTexture(walk);
    sprite->GetDrawSpec() = TDrawSpec(TVec2(20, 20), 1, 1, 0);
    sprite->Play(str("run"));
    // The timeline advances while the sprite is drawn, even when it is invisible.
    sprite->SetVisible(false);
    // Key frames are numbered from 1 in the XML and frames from 0 here, so "run" shows 1, 2 and 3.
    // The first two last 100 ms, the third 50 ms by its own time: it starts at 200, still plays at
    // 249 and has ended at 250.
    const struct {
        unsigned ms;
        int frame;
        bool playing;
    } steps[] = {{0, 1, true}, {99, 1, true}, {100, 2, true}, {200, 3, true}, {249, 3, true}, {250, 3, false}};
    for (const auto& step : steps) {
        // The time is set before the draw, because drawing is what moves the timeline on.
        clock->SetTime(step.ms);
        Frame([&] { sprite->Draw(TDrawSpec(), -1); });
        EXPECT_EQ(sprite->GetCurrentFrame(), step.frame) << step.ms;
        EXPECT_EQ(sprite->IsPlaying(0), step.playing) << step.ms;
    }
    sprite->SetVisible(true);
    const std::vector<TColor32> pixels = Frame([&] { sprite->Draw(TDrawSpec(), -1); });
    ExpectColor(At(pixels, 20, 20), FrameColor(3), "the last frame stays");

    // A playing grandchild is found only through animated sprites.
    auto parent = TAnimatedSprite::Create(0);
    auto plain = TSprite::Create(0, nullptr);
    auto child = TAnimatedSprite::Create(0);
    child->SetTexture(walk);
    child->SetClock(clock);
    child->Play(str("run"));
    auto middle = TAnimatedSprite::Create(0);
    middle->AddChild(child);
    parent->AddChild(middle);
    // The argument is a depth: 0 asks the sprite itself, 1 its children too, and -1 goes all the
    // way down. The playing sprite is two levels below parent, so -1 alone finds it.
    EXPECT_FALSE(parent->IsPlaying(0));
    EXPECT_FALSE(parent->IsPlaying(1));
    EXPECT_TRUE(parent->IsPlaying(-1));
    plain->AddChild(child);
    EXPECT_FALSE(parent->IsPlaying(-1));

    // A name without a timeline stops the sprite.
    child->Play(str("main"));
    EXPECT_FALSE(child->GetInstance());
    // Played again first, so that the next check sees a running timeline being stopped and not one
    // that was stopped already.
    child->Play(str("run"));
    child->Play(str("none"));
    EXPECT_FALSE(child->GetInstance());
}

TEST_F(AnimatedTextureTest, TheAssetManagerAndAssetMapsMakeAnimationsFromXmlFiles)
{
    // The manager makes animated textures from XML files through this factory, so it is installed
    // before the load.
    TAnimatedTexture::InstallFactory(mAssets->Manager());
    const std::shared_ptr<TAsset> asset = mAssets->Manager().LoadAsset(Name("walk"), true, false);
    ASSERT_TRUE(asset);
    const auto walk = asset->GetCast<TAnimatedTexture>();
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->GetNumFrames(), 4);
    // With and without the extension the name leads to the same registered object.
    EXPECT_EQ(TAnimatedTexture::Get(Name("walk.xml"), false), walk);

    TAssetMap map;
    map.AddAsset(str("hero"), asset, false);
    // The map was given a plain TAsset and hands it back as the animated texture it is.
    EXPECT_EQ(map.GetAnimatedTexture(str("hero")), walk);
}

TEST_F(AnimatedTextureTest, ImageOptionReplacesTheFilesPicture)
{
    // Same layout as strip.png but one colour further, so frame 0 of this picture has
    // FrameColor(1) and cannot be mistaken for the file's own picture.
    Strip("red.png", 1);
    auto walk = TAnimatedTexture::Get(Name("walk") + str("?image=red.png"), true);
    ASSERT_TRUE(walk);
    walk->SetCurrentFrame(0);
    const std::vector<TColor32> pixels = Frame([&] { walk->DrawSprite(SpecTopLeftAt(0, 0)); });
    ExpectColor(At(pixels, 1, 1), FrameColor(1), "from red.png");
    // A mask that cannot be found fails the whole animation; it is not drawn without its mask.
    EXPECT_FALSE(TAnimatedTexture::Get(Name("walk") + str("?mask=none.png"), false));
    EXPECT_FALSE(TAnimatedTexture::Get(Name("nothing"), false));
}

TEST_F(AnimatedTextureTest, BinaryFormIsReadThroughItsXmlName)
{
    // "walk2.anm" is found through "walk2.anm.xml" and, with the flag, read as the binary form.
    std::string anm = std::string("ANIM") + std::string(4, '\0') + std::string(4, '\0') + std::string(8, '\0');
    // The picture chunk's four numbers are left at zero; the name and the mask follow them.
    anm += std::string("IMGN") + std::string(16, '\0');
    // The explicit length 13 keeps the zeros of the count, at which a plain literal would end:
    // four bytes of count and the nine letters of "strip.png".
    anm += std::string("\x09\0\0\0strip.png", 13) + std::string(4, '\0');
    anm += std::string("FRMS") + std::string("\x01\0\0\0", 4);
    // Copies the number in the machine's own byte order, which matches the file on a little-endian
    // machine.
    auto i32 = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto f32 = [](float v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // Registration point (1, 1), then x 16, y 0, width 8 and height 8: the third frame of the
    // strip.
    anm += i32(1) + i32(1) + i32(16) + i32(0) + i32(8) + i32(8);
    // Version 0 has no opacity field, so the six numbers of the identity transform follow the
    // rectangle directly, then an empty name and no anchors.
    anm += f32(1) + f32(0) + f32(0) + f32(1) + f32(0) + f32(0) + i32(0) + i32(0);
    mAssets->Pictures().Bytes("walk2.anm", anm);
    // The XML file is empty and could give no frames itself, so what is read below must come from
    // the ".anm" beside it.
    mAssets->Pictures().Bytes("walk2.anm.xml", "");
    mAssets->Pictures().Bytes("solo.anm", anm);

    TPlatform::SetConfig(str("animreadoldscript"), str("1"));
    // The setting takes effect through this call, so it follows both changes of the configuration.
    TAnimatedTexture::RefreshReadOldScript();
    auto binary = TAnimatedTexture::Get(Name("walk2.anm"), true);
    // The same bytes without an XML file beside them are not found, even with the flag on.
    EXPECT_FALSE(TAnimatedTexture::Get(Name("solo"), true));
    // Reset before the assertions, since a failing ASSERT leaves the test at once and would leave
    // the flag on for later ones.
    TPlatform::SetConfig(str("animreadoldscript"), str("0"));
    TAnimatedTexture::RefreshReadOldScript();
    ASSERT_TRUE(binary);
    ASSERT_EQ(binary->GetNumFrames(), 1);
    EXPECT_EQ(binary->GetFrameRect(0), TRect(16, 0, 24, 8));
    // A binary file without a script gets a "main" timeline although it describes none.
    ASSERT_TRUE(binary->Get2dAnimation(str("main")));
    const std::vector<TColor32> pixels = Frame([&] { binary->DrawSprite(SpecTopLeftAt(0, 0)); });
    ExpectColor(At(pixels, 3, 3), FrameColor(2), "frame of the binary form");
}

TEST_F(AnimatedTextureTest, AnAtlasMemberDrawsEachFrameAsTheLooseOne)
{
    // Eight frames where the fourth and sixth reuse the first one's rectangle.
    mAssets->Pictures().Bytes("eight.xml", R"(<s><img name="strip.png"/><framelist>
        <frame x="0" y="0" w="8" h="8" regx="1" regy="1"/><frame x="8" y="0" w="8" h="8"/>
        <frame x="16" y="0" w="8" h="8"/><frame x="0" y="0" w="8" h="8"/><frame x="24" y="0" w="8" h="4"/>
        <frame x="0" y="0" w="8" h="8"/><frame x="4" y="0" w="8" h="8"/><frame x="12" y="2" w="6" h="6"/>
        </framelist></s>)");
    const str name = Name("eight");
    auto loose = TAnimatedTexture::Get(name, true);
    ASSERT_TRUE(loose);
    std::vector<std::vector<TColor32>> expected;
    // The loose frames are drawn before the atlas is built, as the atlas then registers its own
    // animation under this name. Frames 6 and 7 straddle two colours of the strip, so a rectangle
    // shifted within the atlas would show.
    for (int i = 0; i < 8; ++i) {
        loose->SetCurrentFrame(i);
        expected.push_back(Frame([&] { loose->DrawSprite(TDrawSpec(TVec2(20, 20), 1, 1, 0)); }));
    }

    auto atlas = TTextureAtlas::Create(str("frames"));
    atlas->Add(name);
    atlas->BuildAtlas(true);
    ASSERT_EQ(atlas->GetLoadState(), TAsset::kLoaded);
    const TTextureAtlasData& data = atlas->GetData();
    ASSERT_EQ(data.mKeptAnimations.size(), 1u);
    // One proxy for each of the eight frames, although three of them have the same rectangle.
    EXPECT_EQ(data.mProxies.size(), 8u);
    EXPECT_EQ(data.mBackingTextures.size(), 1u);
    const std::shared_ptr<TAnimatedTexture> member = data.mKeptAnimations[0];
    EXPECT_NE(member, loose);
    EXPECT_EQ(TAnimatedTexture::Get(name, false), member) << "the atlas's animation is the one registered now";
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        member->SetCurrentFrame(i);
        auto proxy = member->GetCurrentFrameTexture();
        ASSERT_TRUE(proxy && proxy->GetCast<TProxyTexture>());
        // All frames must sample the atlas's one picture; a frame still bound to strip.png would
        // look right and yet break batching.
        EXPECT_EQ(proxy->GetCast<TProxyTexture>()->GetBackingTexture(), data.mBackingTextures[0]);
        const std::vector<TColor32> actual = Frame([&] { member->DrawSprite(TDrawSpec(TVec2(20, 20), 1, 1, 0)); });
        // Stops at the first differing pixel; the target is 64 wide, so the remainder is x and the
        // quotient y.
        for (size_t p = 0; p < actual.size(); ++p)
            ASSERT_EQ(actual[p].value, expected[size_t(i)][p].value) << "pixel " << p % 64 << "," << p / 64;
    }
}

// An animated texture given to an effect binds the picture of its current frame, looked up
// again at every draw: frames of one picture share the bound texture and its batch, and without
// a current frame nothing is bound, so the white geometry draws white.
TEST_F(AnimatedTextureTest, AnEffectsAnimatedTextureBindsItsCurrentFrame)
{
    auto walk = TAnimatedTexture::Get(Name("walk"), true);
    ASSERT_TRUE(walk);
    auto frameTwo = std::dynamic_pointer_cast<TProxyTexture>(TProxyTexture::Get(Name("walk") + str("[2]")));
    ASSERT_TRUE(frameTwo);
    // This is the picture the effect should bind, not the frame's proxy.
    const std::shared_ptr<TTexture> strip = frameTwo->GetBackingTexture();
    // An 8 x 8 quad at (x, 0) sampling frame f of the 32 x 8 strip.
    auto quad = [&](float x, int frame) {
        TTransformedLitVert corners[4];
        const float at[4][2] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
        for (int i = 0; i < 4; ++i) {
            corners[i].mPosition = TVec3(x + at[i][0], at[i][1], 0.1f);
            corners[i].mColor = TColor32(255, 255, 255, 255);
            // Frame 2 spans u from 16 / 32 = 0.5 to 24 / 32 = 0.75, and v runs over the strip's
            // full height.
            corners[i].mUV = TVec2((float(8 * frame) + at[i][0]) / 32, at[i][1] / 8);
        }
        mRenderer->DrawVertices(kDrawTriangleFan, TVertexSet(corners, 4));
    };
    const std::vector<TColor32> pixels = Frame([&] {
        mRenderer->GetDefault2dEffect()->SetTexture(walk);
        walk->SetCurrentFrame(2);
        quad(0, 2);
        // Checked inside the drawing callback, while the binding made for this quad is still the
        // current one.
        EXPECT_EQ(mRenderer->GetImpl()->GetTexture(), strip);
        // The effect is not given the texture again; the new frame has to be noticed by the next
        // draw itself.
        walk->SetCurrentFrame(3);
        quad(10, 3);
        EXPECT_EQ(mRenderer->GetImpl()->GetTexture(), strip);
    });
    EXPECT_EQ(mRenderer->GetDrawCallCount(), 1u) << "the frames of one picture share a batch";
    ExpectColor(At(pixels, 4, 4), FrameColor(2), "frame 2");
    // The fourth frame is just four rows high, but the quad brings its own UVs over all eight, so
    // row 4 is coloured as well.
    ExpectColor(At(pixels, 14, 4), FrameColor(3), "frame 3");

    const std::vector<TColor32> untextured = Frame([&] {
        mRenderer->GetDefault2dEffect()->SetTexture(walk);
        // The texture stays set on the effect; only its current frame is gone.
        walk->SetCurrentFrame(-1);
        quad(0, 0);
        EXPECT_FALSE(mRenderer->GetImpl()->GetTexture());
    });
    ExpectColor(At(untextured, 4, 4), TColor32(255, 255, 255, 255), "no frame");
}
