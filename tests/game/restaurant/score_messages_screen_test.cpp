// The score messages as a player sees them: the real program over the built content (strings,
// message curves, font) runs a screen whose window does what the restaurant's game-loop window
// will do with the flying texts: it advances the game timer and the effect registries each
// frame and draws the sprite holder. A delivery combo, a payment with its tip and a penalty
// are scored, and the frames read back from the offscreen driver show each text rising from
// above the place where it happened.
#include "game/shell/program_test_support.h"
#include "restaurant/score_sys.h"

#include "core/clock.h"
#include "framework/fly_effects.h"
#include "framework/fly_text.h"
#include "framework/moution.h"
#include "framework/sprite_holder.h"
#include "framework/utils.h"
#include "render/renderer.h"
#include "shell/statistics.h"
#include "shell/user_data.h"
#include "support/shown_frame.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

using namespace CV50;
using testsupport::Picture;

namespace {

constexpr int kFrameMs = 1000 / 60;

constexpr const char* kMainLoop = R"(return function()
    DoModal("scripts/scorestage.lua")
end
)";
// The pirate deck stands in for a restaurant behind the messages.
constexpr const char* kStage = R"(MakeDialog {
    Bitmap { name = "background", image = "pirate_ship/background", x = 0, y = 0 },
    ScoreStage { name = "stage", x = 0, y = 0, w = 1024, h = 768 },
}
while true do
    WaitForMessage()
end
)";

// Runs and draws the flying effects as the restaurant's game-loop window will.
class TScoreStage : public TWindow {
public:
    static TWindow* DynamicCreate() { return new TScoreStage; }
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&DynamicCreate); }
    const char* GetTypeName() const override { return "TScoreStage"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
    bool _IsKindOf(TClassId id) const override { return IsKindOf(id); }

    void Init(TWindowStyle& style) override
    {
        TWindow::Init(style);
        StartWindowAnimation(0, TAnimTask::kRepeatFromNow);
    }
    bool OnTaskAnimate() override
    {
        if (TUtils* utils = TUtils::GetInstance())
            utils->UpdateTimers();
        Run<TFHFlyText>();
        Run<cFxFlyImage>();
        Run<cFxMoution>();
        // As the game loop does: the sprites' animations move on in the step, not as drawn.
        if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
            holder->Animate();
        TWindowManager::GetInstance()->InvalidateScreen();
        return true;
    }
    void Draw() override
    {
        TBegin2d scope;
        if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
            holder->Draw();
    }

private:
    template <class T>
    static void Run()
    {
        TStorage<T>::ForEach(&T::Update);
        TStorage<T>::Remove();
    }
};

// Where the pixels that changed against a frame before the messages lie within a rectangle.
struct Cluster {
    int pixels = 0;
    double x = 0, y = 0;
};
Cluster Changed(const Picture& before, const Picture& now, int left, int top, int right, int bottom)
{
    Cluster cluster;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const size_t at = (size_t(y) * now.width + x) * 4;
            int difference = 0;
            for (int channel = 0; channel < 3; ++channel)
                difference = std::max(difference, std::abs(int(now.bgra[at + channel]) - int(before.bgra[at + channel])));
            if (difference > 60) {
                ++cluster.pixels;
                cluster.x += x;
                cluster.y += y;
            }
        }
    if (cluster.pixels) {
        cluster.x /= cluster.pixels;
        cluster.y /= cluster.pixels;
    }
    return cluster;
}

class ScoreMessagesScreenTest : public shelltest::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        LinkBuiltWithMainLoop(kMainLoop);
        std::ofstream(mRoot / "resources/assets/scripts/scorestage.lua") << kStage;
        TPlatform::SetConfig(str("encryptionkey"), str("scoreMessagesTestKey"));
        ASSERT_NO_FATAL_FAILURE(Assemble());
        mBoot.GetWindowManager()->AddWindowType(str("ScoreStage"), TScoreStage::ClassId(), &TScoreStage::DynamicCreate);
        ASSERT_NO_FATAL_FAILURE(Launch());
        // The game's timers on clocks that move one frame's time each frame.
        TUtils::Create([this] {
            mClocks.push_back(TClock::Create());
            return mClocks.back();
        });
        TUserData::GetInstance()->mWorld = 2;
        TUserData::GetInstance()->mCurrentRecord.mApprenticeMax = TLRScoreSys::kNoApprentice;
        TLRScoreSys::Create()->Init();
        Steps(3);
    }
    void TearDown() override
    {
        TStorage<TFHFlyText>::DestroyAll();
        TStorage<cFxFlyImage>::DestroyAll();
        TStorage<cFxMoution>::DestroyAll();
        TLRScoreSys::Delete();
        TStatistics::Delete();
        ProgramTest::TearDown();
        TPlatform::SetConfig(str("encryptionkey"), str(""));
    }

    void Steps(int count)
    {
        for (int i = 0; i < count; ++i) {
            ++mFrames;
            for (const auto& clock : mClocks)
                clock->SetTime(unsigned(mFrames * kFrameMs));
            // Only the last frame is drawn, since only it is looked at.
            StepProgramOnHeldClock(float(kFrameMs) / 1000.0f, i + 1 == count);
        }
    }

    std::vector<std::shared_ptr<TClock>> mClocks;
    long mFrames = 0;
};

TEST_F(ScoreMessagesScreenTest, AComboATipAndAPenaltyRiseFromWhereTheyHappened)
{
    TLRScoreSys& scores = *TLRScoreSys::GetInstance();
    const TVec2 dish(300, 420), table(760, 420), door(520, 700);
    scores.AddDeliver(dish, 0, false); // the first of a run
    Steps(100);
    ASSERT_TRUE(TStorage<TFHFlyText>::Live().empty()) << "its message has come and gone";
    const Picture before = testsupport::ShownFrame(*mDisplay);
    ASSERT_EQ(before.width, 1024);

    scores.AddDeliver(dish, 0, false);
    scores.AddMoney(table, 40, 7);
    scores.AddPenalty(door);
    EXPECT_EQ(TStorage<TFHFlyText>::Live().size(), 4u);
    Steps(15);
    const Picture early = testsupport::ShownFrame(*mDisplay);
    Steps(30);
    const Picture later = testsupport::ShownFrame(*mDisplay);

    // Each text starts at the event's place plus the message's offset (x, y here) and its
    // curve's first x, and rises from there; the region around that point holds it alone.
    struct Message {
        const char* what;
        double x, y;
        int left, right;
    };
    const Message messages[] = {
        {"the delivery combo, centred", 300 + 10, 420 - 70, 200, 420},
        {"the payment, on the left", 760 + 10 - 50, 420 - 70, 610, 765},
        {"the tip, on the right", 760 + 10 + 50, 420 - 70, 765, 930},
        {"the penalty, centred", 520, 700 - 60, 400, 640},
    };
    for (const Message& m : messages) {
        SCOPED_TRACE(m.what);
        const int top = int(m.y) - 110, bottom = int(m.y) + 30;
        const Cluster first = Changed(before, early, m.left, top, m.right, bottom);
        const Cluster second = Changed(before, later, m.left, top, m.right, bottom);
        ASSERT_GT(first.pixels, 40) << "the text shows";
        ASSERT_GT(second.pixels, 40);
        EXPECT_NEAR(first.x, m.x, 40);
        EXPECT_LT(first.y, m.y) << "it has begun to rise";
        EXPECT_GT(first.y, m.y - 45);
        EXPECT_LT(second.y, first.y - 5) << "and goes on rising";
    }
}

} // namespace
