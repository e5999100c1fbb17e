// Sprite trees: layer order and depth limits of drawing (recorded, and on a real frame),
// relative specifications, parents and children, the sprite count, rectangles and hit tests.
#include "render/sprite.h"

#include "core/platform.h"
#include "render/renderer_fixture.h"
#include "render/surface_texture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace CV50;

namespace {

// A private surface texture of one colour or of the given pixels: in memory only when slow
// (no GL needed), otherwise a GL texture.
std::shared_ptr<TSurfaceTexture> SpriteTexture(unsigned width, unsigned height,
                                               const std::function<TColor32(unsigned x, unsigned y)>& pixel,
                                               bool slow = false)
{
    auto texture = TSurfaceTexture::Create(width, height, true, slow ? TTexture::kTypeSlow : TTexture::kTypePlain,
                                           true, true);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!texture || !texture->Lock(&pixels, &pitch, TTexture::kLockWrite))
        return nullptr;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            pixels[y * pitch + x] = pixel(x, y);
    texture->Unlock();
    return texture;
}

// Records the order in which sprites draw themselves and the draw specification each one gets.
class TRecordedSprite : public TSprite {
public:
    TRecordedSprite(int layer, std::string id, std::vector<std::string>* log) : TSprite(layer), mId(std::move(id)), mLog(log) {}
    void DrawSprite(const TDrawSpec& spec) override
    {
        mLog->push_back(mId);
        mLastSpec = spec;
    }
    void SetTexture(const std::shared_ptr<TTexture>& texture) override
    {
        mLog->push_back(mId + " texture");
        TSprite::SetTexture(texture);
    }

    std::string mId;
    std::vector<std::string>* mLog;
    TDrawSpec mLastSpec;
};

class SpriteTreeTest : public ::testing::Test {
protected:
    std::shared_ptr<TRecordedSprite> Make(int layer, const char* id)
    {
        return std::make_shared<TRecordedSprite>(layer, id, &mLog);
    }
    std::vector<std::string> DrawOrder(TSprite& root, int depth = TSprite::kWholeTree)
    {
        mLog.clear();
        root.Draw(TDrawSpec(), depth);
        return mLog;
    }

    std::vector<std::string> mLog;
};

std::shared_ptr<TSprite> SpriteWithTexture(unsigned width, unsigned height, float x, float y)
{
    auto sprite = TSprite::Create(0, SpriteTexture(width, height, [](unsigned, unsigned) { return TColor32(); }, true));
    sprite->GetDrawSpec() = TDrawSpec(TVec2(x, y), 1, 1, 0);
    return sprite;
}

// The tests share the anonymous namespace with their fixture (a unity build otherwise warns that
// a test derives from a type it cannot name).

TEST_F(SpriteTreeTest, NegativeLayersDrawUnderTheParent)
{
    auto parent = Make(0, "parent");
    parent->AddChild(Make(3, "3"));
    parent->AddChild(Make(-1, "-1"));
    parent->AddChild(Make(0, "0"));
    parent->AddChild(Make(-2, "-2"));
    EXPECT_EQ(DrawOrder(*parent), (std::vector<std::string>{"-2", "-1", "parent", "0", "3"}));
}

TEST_F(SpriteTreeTest, EqualLayersKeepTheirOrderUntilALayerChanges)
{
    auto parent = Make(0, "parent");
    auto a = Make(1, "A"), b = Make(1, "B");
    parent->AddChild(a);
    parent->AddChild(b);
    EXPECT_EQ(DrawOrder(*parent), (std::vector<std::string>{"parent", "A", "B"}));
    a->SetLayer(1);
    EXPECT_EQ(DrawOrder(*parent), (std::vector<std::string>{"parent", "A", "B"}));
    a->SetLayer(2);
    EXPECT_EQ(DrawOrder(*parent), (std::vector<std::string>{"parent", "B", "A"}));

    // Without a resort the list stays as it was until the caller sorts it.
    a->SetLayer(0, true);
    EXPECT_EQ(DrawOrder(*parent), (std::vector<std::string>{"parent", "B", "A"}));
    parent->ResortSprites();
    EXPECT_EQ(DrawOrder(*parent), (std::vector<std::string>{"parent", "A", "B"}));

    // Added without sorting: appended; a later sort puts it among its layer's siblings, last.
    auto c = Make(0, "C");
    auto d = Make(-1, "D");
    parent->AddChild(d, true);
    parent->AddChild(c, true);
    EXPECT_EQ(DrawOrder(*parent), (std::vector<std::string>{"parent", "A", "B", "D", "C"}));
    parent->ResortSprites();
    EXPECT_EQ(DrawOrder(*parent), (std::vector<std::string>{"D", "parent", "A", "C", "B"}));
}

TEST_F(SpriteTreeTest, DepthLimitsTheLevelsDrawn)
{
    auto root = Make(0, "root");
    auto under = Make(-1, "under"), over = Make(1, "over");
    root->AddChild(under);
    root->AddChild(over);
    under->AddChild(Make(-1, "under.under"));
    over->AddChild(Make(1, "over.over"));
    const struct {
        int depth;
        std::vector<std::string> order;
    } cases[] = {
        {0, {"root"}},
        {1, {"under", "root", "over"}},
        {2, {"under.under", "under", "root", "over", "over.over"}},
        {-1, {"under.under", "under", "root", "over", "over.over"}},
        {-7, {"under.under", "under", "root", "over", "over.over"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        EXPECT_EQ(DrawOrder(*root, c.depth), c.order);
    }

    // An invisible sprite hides its subtree too.
    under->SetVisible(false);
    EXPECT_EQ(DrawOrder(*root), (std::vector<std::string>{"root", "over", "over.over"}));
    root->SetVisible(false);
    EXPECT_TRUE(DrawOrder(*root).empty());
}

TEST_F(SpriteTreeTest, ChildSpecsAreRelativeToTheParents)
{
    auto parent = Make(0, "parent");
    auto child = Make(0, "child");
    parent->AddChild(child);
    parent->GetDrawSpec() = TDrawSpec(TVec2(100, 50), 0.5f, 2, 0);
    child->GetDrawSpec() = TDrawSpec(TVec2(10, 20), 0.5f, 1, 0);
    child->GetDrawSpec().mBlendMode = kBlendInherit;
    TDrawSpec root;
    root.mBlendMode = kBlendAdditiveAlpha;
    parent->Draw(root, TSprite::kWholeTree);
    // Scaled by the parent, then moved by it; alphas multiply; the blend mode is inherited.
    EXPECT_FLOAT_EQ(child->mLastSpec.mMatrix.m[2][0], 120);
    EXPECT_FLOAT_EQ(child->mLastSpec.mMatrix.m[2][1], 90);
    EXPECT_FLOAT_EQ(child->mLastSpec.mAlpha, 0.25f);
    EXPECT_EQ(child->mLastSpec.mBlendMode, kBlendAdditiveAlpha);
}

TEST_F(SpriteTreeTest, ChildrenMoveBetweenParents)
{
    auto first = Make(0, "first"), second = Make(0, "second");
    auto child = Make(0, "child");
    first->AddChild(child);
    first->AddChild(child);
    EXPECT_EQ(first->GetChildren().size(), 1);
    EXPECT_EQ(child->GetParent(), first.get());

    second->AddChild(child);
    EXPECT_TRUE(first->GetChildren().empty());
    EXPECT_EQ(child->GetParent(), second.get());
    EXPECT_FALSE(first->RemoveChild(child));
    EXPECT_TRUE(second->RemoveChild(child));
    EXPECT_EQ(child->GetParent(), nullptr);

    // A parent that goes detaches its children; one still referenced lives on as a root.
    second->AddChild(child);
    second->AddChild(Make(1, "other"));
    second.reset();
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(DrawOrder(*child), (std::vector<std::string>{"child"}));
}

TEST_F(SpriteTreeTest, CreateGivesTheTextureThroughTheVirtualSetter)
{
    auto sprite = TSprite::Create(4, nullptr);
    EXPECT_EQ(sprite->GetLayer(), 4);
    EXPECT_TRUE(sprite->IsVisible());
    EXPECT_EQ(sprite->GetCast<TSprite>(), sprite);

    auto recorded = Make(0, "r");
    recorded->SetTexture(nullptr);
    EXPECT_EQ(mLog, std::vector<std::string>{"r texture"});
    EXPECT_EQ(TSprite(0).GetCast<TSprite>(), nullptr); // not shared: nothing to hand out
}

TEST(SpriteCount, PublishedAsTheLiveCount)
{
    const int before = TSprite::GetSpriteCount();
    auto count = [] { return TPlatform::GetConfig(str("current_sprite_count")).to_int(-1); };
    EXPECT_EQ(count(), before);
    {
        auto parent = TSprite::Create(0, nullptr);
        parent->AddChild(TSprite::Create(1, nullptr));
        parent->AddChild(TSprite::Create(2, nullptr));
        EXPECT_EQ(count(), before + 3);
    }
    EXPECT_EQ(count(), before);
    EXPECT_EQ(TSprite::GetSpriteCount(), before);
}

TEST(SpriteRect, BoundsOfTexturesAndChildren)
{
    auto bare = TSprite::Create(0, nullptr);
    EXPECT_EQ(bare->GetRect(TDrawSpec(), -1), TRect(10000000, 10000000, -10000000, -10000000));

    // Corners at 0.5 and 10.5 truncate to 0 and 10.
    auto centred = SpriteWithTexture(10, 10, 5.5f, 5.5f);
    EXPECT_EQ(centred->GetRect(TDrawSpec(), 0), TRect(0, 0, 10, 10));

    auto child = SpriteWithTexture(20, 10, 30, 40);
    bare->AddChild(child);
    EXPECT_EQ(bare->GetRect(TDrawSpec(), -1), TRect(20, 35, 40, 45));
    EXPECT_EQ(bare->GetRect(TDrawSpec(), 0), TRect(10000000, 10000000, -10000000, -10000000));

    // Children count whether visible or not, relative to the parent's spec.
    centred->AddChild(child);
    child->SetVisible(false);
    centred->GetDrawSpec() = TDrawSpec(TVec2(105.5f, 5.5f), 1, 1, 0);
    EXPECT_EQ(centred->GetRect(TDrawSpec(), 1), TRect(100, 0, 145, 50));
}

TEST(SpriteHitTest, RectangleOnlyWithANegativeThreshold)
{
    auto sprite = SpriteWithTexture(10, 10, 5, 5); // (0, 0, 10, 10), all transparent
    const struct {
        TPoint point;
        bool hit;
    } cases[] = {{{0, 0}, true}, {{9, 9}, true}, {{10, 5}, false}, {{5, 10}, false}, {{-1, 5}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(sprite->HitTest(c.point, TDrawSpec(), -1, -1), c.hit);
    }
    sprite->SetVisible(false);
    EXPECT_FALSE(sprite->HitTest({5, 5}, TDrawSpec(), -1, -1));
}

// ---- on real frames ----

class SpriteFrameTest : public RendererTest {
protected:
    static std::shared_ptr<TSprite> Square(int layer, TColor32 colour, float x, float y)
    {
        auto sprite = TSprite::Create(layer, SpriteTexture(16, 16, [colour](unsigned, unsigned) { return colour; }));
        sprite->GetDrawSpec() = TDrawSpec(TVec2(x, y), 1, 1, 0);
        return sprite;
    }
};

TEST_F(SpriteFrameTest, LayersOverlapInDrawingOrder)
{
    const TColor32 red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    // Parent over 24..40; the child under it 4 pixels down and right, the one over it 4 up
    // and left (children's positions are relative to the parent).
    auto parent = Square(0, red, 32, 32);
    parent->AddChild(Square(1, blue, -4, -4));
    parent->AddChild(Square(-1, green, 4, 4));
    DrawFrame(TColor32(0, 0, 0, 0), [&] { parent->Draw(TDrawSpec(), TSprite::kWholeTree); });
    EXPECT_TRUE(GLTestNear(GL().ReadPixel(22, 22), blue, 0));  // only the top child
    EXPECT_TRUE(GLTestNear(GL().ReadPixel(30, 30), blue, 0));  // top child over everything
    EXPECT_TRUE(GLTestNear(GL().ReadPixel(38, 38), red, 0));   // parent over the lower child
    EXPECT_TRUE(GLTestNear(GL().ReadPixel(42, 42), green, 0)); // only the lower child
    EXPECT_TRUE(GLTestNear(GL().ReadPixel(45, 45), TColor32(0, 0, 0, 0), 0));

    // Depth 0 draws the parent alone.
    DrawFrame(TColor32(0, 0, 0, 0), [&] { parent->Draw(TDrawSpec(), 0); });
    EXPECT_TRUE(GLTestNear(GL().ReadPixel(30, 30), red, 0));
    EXPECT_TRUE(GLTestNear(GL().ReadPixel(22, 22), TColor32(0, 0, 0, 0), 0));
}

TEST_F(SpriteFrameTest, AlphaHitTestReadsTheDrawnPixels)
{
    // Left half alpha 255, right half alpha 100; the sprite covers (24, 24) to (40, 40).
    auto texture = SpriteTexture(16, 16, [](unsigned x, unsigned) {
        return TColor32(255, 255, 255, x < 8 ? 255 : 100);
    });
    auto sprite = TSprite::Create(0, texture);
    sprite->GetDrawSpec() = TDrawSpec(TVec2(32, 32), 1, 1, 0);
    const struct {
        TPoint point;
        int threshold;
        bool hit;
    } cases[] = {
        {{26, 30}, 255, true}, {{36, 30}, 128, false}, {{36, 30}, 100, true}, {{36, 30}, 0, true},
        {{20, 30}, 0, false},  // outside the rectangle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << " threshold " << c.threshold);
        EXPECT_EQ(sprite->HitTest(c.point, TDrawSpec(), c.threshold, -1), c.hit);
    }
    // A child over the translucent half adds its alpha at the pick pixel.
    auto child = TSprite::Create(1, texture);
    child->GetDrawSpec() = TDrawSpec(TVec2(0, 0), 1, 1, 0);
    sprite->AddChild(child);
    EXPECT_TRUE(sprite->HitTest({36, 30}, TDrawSpec(), 128, -1));
    EXPECT_FALSE(sprite->HitTest({36, 30}, TDrawSpec(), 128, 0));
}

} // namespace
