// The heroine on her first world: the game's entry callbacks run a screen script
// (tests/fixtures/walkscreen) over the built content, in which Tansy's walk animation, made by
// the content build from her rig, crosses the pirate ship's deck at her real size. Frames
// advance in fixed steps of 1/60 s and are read back from the window on the offscreen driver;
// the hundredth frame must match the golden picture (FRYHAVEN_UPDATE_GOLDEN
// writes a new one from the run).
#include "game/shell/program_test_support.h"

#include "core/clock.h"
#include "framework/content_number.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "support/golden_picture.h"
#include "support/shown_frame.h"
#include "ui/screen.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

using namespace CV50;
using testsupport::Picture;

namespace {

constexpr int kFrameMs = 1000 / 60;

// A figure that walks across its screen: its animation plays the walking timeline on a clock
// of its own that moves on one frame's time each frame, and the window steps "step" pixels a
// frame from "from_x" until it reaches "to_x", facing the way it goes.
class TWalker : public TWindow {
public:
    static TWindow* DynamicCreate() { return new TWalker; }
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&DynamicCreate); }
    const char* GetTypeName() const override { return "TWalker"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
    bool _IsKindOf(TClassId id) const override { return IsKindOf(id); }

    void Init(TWindowStyle& style) override
    {
        mStep = style.GetInt(str("step"), contentNumber::kCoordinate, 2);
        mToX = style.GetInt(str("to_x"), contentNumber::kCoordinate, 0);
        const std::shared_ptr<TAnimatedTexture> walk =
            TAnimatedTexture::Get(style.GetString(str("anim"), str()), true);
        mSprite = TAnimatedSprite::Create(0);
        mSprite->SetTexture(walk);
        mSprite->SetClock(mClock);
        mSprite->Play(str(mStep >= 0 ? "main" : "left"));
        // The window holds one frame; the figure stands on the frame's registration point.
        const TRect frame = walk ? walk->GetFrameRect(0) : TRect();
        mFeet = walk ? walk->GetRegistrationPoint(0) : TPoint(0, 0);
        SetWindowSize(unsigned(frame.right - frame.left), unsigned(frame.bottom - frame.top));
        TWindow::Init(style);
        SetWindowPos(style.GetInt(str("from_x"), contentNumber::kCoordinate, 0), GetRect().top);
        StartWindowAnimation(0, TAnimTask::kRepeatFromNow);
    }

    bool OnTaskAnimate() override
    {
        ++mFrames;
        mClock->SetTime(unsigned(mFrames * kFrameMs));
        const int left = GetRect().left;
        if ((mStep > 0 && left < mToX) || (mStep < 0 && left > mToX))
            SetWindowPos(left + mStep, GetRect().top);
        TWindowManager::GetInstance()->InvalidateScreen();
        return true;
    }

    void Draw() override
    {
        TBegin2d scope;
        mSprite->Draw(TDrawSpec(TVec2(float(mFeet.x), float(mFeet.y)), 1, 1, 0), -1);
    }

    int Frames() const { return mFrames; }
    int ShownFrame() const { return mSprite->GetCurrentFrame(); }

private:
    std::shared_ptr<TClock> mClock = TClock::Create();
    std::shared_ptr<TAnimatedSprite> mSprite;
    TPoint mFeet{0, 0};
    int mStep = 2, mToX = 0, mFrames = 0;
};

class WalkScreenTest : public shelltest::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The built content the screen shows, and the screen's own scripts.
        for (const char* folder : {"pirate_ship", "characters"})
            LinkBuilt(folder);
        std::filesystem::copy(std::filesystem::path(FRYHAVEN_FIXTURES) / "walkscreen/scripts",
                              mRoot / "resources/assets/scripts");
        Assemble();
        mBoot.GetWindowManager()->AddWindowType(str("Walker"), TWalker::ClassId(), &TWalker::DynamicCreate);
        Launch();
    }

    void Step() { StepProgramOnHeldClock(float(kFrameMs) / 1000.0f); }

    TWalker* Walker()
    {
        TScreen* screen = mBoot.GetWindowManager()->GetScreen();
        TWindow* window = screen ? screen->GetChildWindow(str("tansy"), -1) : nullptr;
        return window && window->IsKindOf(TWalker::ClassId()) ? static_cast<TWalker*>(window) : nullptr;
    }
};


TEST_F(WalkScreenTest, TansyWalksAcrossTheDeckAsInTheGoldenPicture)
{
    Step();
    TWalker* walker = Walker();
    ASSERT_NE(walker, nullptr) << "the screen made no walker";
    const int start = walker->GetRect().left;
    EXPECT_EQ(walker->GetRect().bottom - walker->GetRect().top, 180) << "her frame, at her real size";

    std::set<int> poses;
    for (int frame = 1; frame < 100; ++frame) {
        Step();
        poses.insert(walker->ShownFrame());
    }
    EXPECT_EQ(walker->GetRect().left - start, 3 * (walker->Frames() - 1)) << "one step a frame";
    EXPECT_EQ(poses.size(), 8u) << "the walk cycle plays all its poses";

    const Picture shown = testsupport::ShownFrame(*mDisplay);
    const std::filesystem::path golden = std::filesystem::path(FRYHAVEN_FIXTURES) / "walkscreen/golden.png";
    if (testsupport::UpdatingGoldenPictures())
        testsupport::SavePng(shown, golden);
    EXPECT_LT(testsupport::DifferingShare(shown, testsupport::LoadPng(golden), 24), 0.002)
        << "compare the frame with " << golden;
}

} // namespace
