// The sprite holder: drawing order by layer (stable), graphics sync before drawing, removal
// and the blend mode of inheriting sprites.
#include "framework/sprite_holder.h"

#include "render/draw_spec.h"
#include "render/sprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gHolderLog;

// Writes its tag when drawn instead of drawing.
class THolderProbe : public CV50::TSprite {
public:
    THolderProbe(int layer, std::string tag) : TSprite(layer), mTag(std::move(tag)) {}
    void Draw(const CV50::TDrawSpec&, int depth) override { gHolderLog.push_back(mTag + (depth == -1 ? "" : "?")); }

private:
    std::string mTag;
};

class THolderSync : public TGraphSyncObject {
public:
    explicit THolderSync(std::string tag) : mTag(std::move(tag)) {}
    void GraphicsSync() override { gHolderLog.push_back(mTag); }

private:
    std::string mTag;
};

std::shared_ptr<CV50::TSprite> HolderProbe(int layer, const char* tag)
{
    return std::make_shared<THolderProbe>(layer, tag);
}

} // namespace

class SpriteHolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gHolderLog.clear();
        mHolder = TSpriteHolder::Create();
    }
    void TearDown() override { TSpriteHolder::Delete(); }
    TSpriteHolder* mHolder = nullptr;
};

TEST_F(SpriteHolderTest, SyncObjectsFirstThenSpritesByLayerKeepingTheirOrder)
{
    for (auto [layer, tag] : {std::pair{5, "5a"}, {1, "1"}, {5, "5b"}, {3, "3"}})
        mHolder->AddChild(HolderProbe(layer, tag));
    THolderSync first("sync1"), second("sync2");
    mHolder->AddSyncObject(&first);
    mHolder->AddSyncObject(&second);
    mHolder->Draw();
    EXPECT_EQ(gHolderLog, (std::vector<std::string>{"sync1", "sync2", "1", "3", "5a", "5b"}));
    EXPECT_FALSE(mHolder->IsDirty());

    mHolder->RemoveSyncObject(&first);
    gHolderLog.clear();
    mHolder->Draw();
    EXPECT_EQ(gHolderLog.front(), "sync2");
}

TEST_F(SpriteHolderTest, RemovingAndTheBlendModeOfInheritingSprites)
{
    auto held = HolderProbe(2, "held");
    auto ownMode = HolderProbe(1, "own");
    ownMode->GetDrawSpec().mBlendMode = CV50::kBlendAdditiveAlpha;
    mHolder->AddChild(held);
    mHolder->AddChild(ownMode);
    EXPECT_EQ(held->GetDrawSpec().mBlendMode, CV50::kBlendNormal);
    EXPECT_EQ(ownMode->GetDrawSpec().mBlendMode, CV50::kBlendAdditiveAlpha);
    mHolder->Draw();

    mHolder->RemoveChild(HolderProbe(2, "stranger"));
    EXPECT_FALSE(mHolder->IsDirty()) << "a sprite not held changes nothing";
    EXPECT_EQ(mHolder->GetSprites().size(), 2u);
    mHolder->RemoveChild(held);
    EXPECT_TRUE(mHolder->IsDirty());
    gHolderLog.clear();
    mHolder->Draw();
    EXPECT_EQ(gHolderLog, (std::vector<std::string>{"own"}));

    THolderSync sync("sync");
    mHolder->AddSyncObject(&sync);
    mHolder->RemoveChildren();
    gHolderLog.clear();
    mHolder->Draw();
    EXPECT_TRUE(gHolderLog.empty());
}
