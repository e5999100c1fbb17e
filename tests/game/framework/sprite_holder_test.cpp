// The sprite holder: drawing order by layer (stable), graphics sync before drawing, removal
// and the blend mode of inheriting sprites; its animations move on in its Animate only, never as
// it draws them.
#include "framework/sprite_holder.h"

#include "core/clock.h"
#include "render/animated_sprite.h"
#include "render/animation.h"
#include "render/animation_instance.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

#include <gtest/gtest.h>

#include <functional>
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

// A timeline of two 50 ms frames, on a clock the test sets, ends between 100 and 150 ms: held
// directly or under a hidden plain sprite, it ends when the holder animates, however often the
// holder draws; a sprite a window draws itself still plays as it is drawn.
TEST_F(SpriteHolderTest, AnimationsMoveOnWhenAnimatedNotWhenDrawn)
{
    const std::shared_ptr<CV50::TClock> clock = CV50::TClock::Create();
    clock->Pause();
    clock->SetTime(0);
    auto timeline = std::make_shared<CV50::TKeyFramedAnimation>(CV50::str("t"), 50);
    for (int frame : {0, 1}) {
        CV50::T2dKeyFrame key;
        key.mKind = CV50::kKeyShowFrame;
        key.mFrame = frame;
        key.mTime = 50;
        timeline->AddKeyFrame(key);
    }
    timeline->ProcessFrames();
    auto Playing = [&] {
        auto sprite = CV50::TAnimatedSprite::Create(0);
        sprite->SetClock(clock);
        sprite->Play(timeline);
        return sprite;
    };
    const auto held = Playing();
    const auto nested = Playing();
    const auto hidden = CV50::TSprite::Create(1, nullptr);
    hidden->SetVisible(false);
    hidden->AddChild(nested);
    const auto windows = Playing();
    mHolder->AddChild(held);
    mHolder->AddChild(hidden);

    clock->SetTime(75);
    mHolder->Draw();
    EXPECT_EQ(held->GetInstance()->GetKeyFrameIndex(), -1) << "drawing moves nothing on";
    mHolder->Animate();
    EXPECT_EQ(held->GetCurrentFrame(), 1);
    EXPECT_EQ(nested->GetCurrentFrame(), 1);

    clock->SetTime(150);
    for (int i = 0; i < 3; ++i)
        mHolder->Draw();
    EXPECT_TRUE(held->IsPlaying(0));
    mHolder->Animate();
    EXPECT_FALSE(held->IsPlaying(0));
    EXPECT_FALSE(nested->IsPlaying(0)) << "a hidden parent's child ends as well";

    windows->Draw(CV50::TDrawSpec(), CV50::TSprite::kWholeTree);
    EXPECT_FALSE(windows->IsPlaying(0));
}

// What a sprite's animation does to the holder while it animates: dropping itself, or every
// sprite, or adding one. The dropped stay alive to the pass's end (a use after free otherwise,
// which the sanitizer build reports), and the holder keeps what is left.
namespace {

class TAnimateProbe : public CV50::TSprite {
public:
    TAnimateProbe() : TSprite(0) {}
    void Animate() override
    {
        if (mOnAnimate)
            mOnAnimate();
        ++mAnimated;
    }
    std::function<void()> mOnAnimate;
    int mAnimated = 0;
};

} // namespace

TEST_F(SpriteHolderTest, ASpriteMayDropOrAddSpritesWhileTheHolderAnimates)
{
    auto dropping = std::make_shared<TAnimateProbe>();
    const std::weak_ptr<TAnimateProbe> dropped = dropping;
    dropping->mOnAnimate = [this, dropped] { mHolder->RemoveChild(dropped.lock()); };
    mHolder->AddChild(dropping);
    dropping.reset();
    const auto stays = std::make_shared<TAnimateProbe>();
    mHolder->AddChild(stays);
    mHolder->Animate();
    EXPECT_TRUE(dropped.expired()) << "the dropped sprite goes once the pass ends";
    ASSERT_EQ(mHolder->GetSprites().size(), 1u);
    EXPECT_EQ(mHolder->GetSprites()[0], stays);

    const auto added = std::make_shared<TAnimateProbe>();
    const auto adder = std::make_shared<TAnimateProbe>();
    adder->mOnAnimate = [&] {
        if (adder->mAnimated == 0)
            mHolder->AddChild(added);
    };
    mHolder->AddChild(adder);
    mHolder->Animate();
    EXPECT_EQ(mHolder->GetSprites().size(), 3u);
    EXPECT_EQ(added->mAnimated, 1) << "a sprite added during the pass animates in it";

    mHolder->RemoveChildren();
    auto clearing = std::make_shared<TAnimateProbe>();
    const std::weak_ptr<TAnimateProbe> cleared = clearing;
    clearing->mOnAnimate = [this] { mHolder->RemoveChildren(); };
    mHolder->AddChild(clearing);
    clearing.reset();
    mHolder->Animate();
    EXPECT_TRUE(mHolder->GetSprites().empty());
    EXPECT_TRUE(cleared.expired());
}
