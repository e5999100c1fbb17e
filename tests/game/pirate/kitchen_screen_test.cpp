// The pirate kitchen in the running program, until world 1 plays from the map: a screen script
// (tests/fixtures/kitchenscreen) through the real window manager shows the deck with the
// stations, the cook, the heroine and her apprentice built as the level builds them and a display
// of every ordered dish. A click goes through the level's one door: the first unlocked object
// under it joins the heroine's queue, and she walks there and exchanges with it. Frames advance
// in fixed steps of 1/60 s, the game timer's clock with them, and are read back from the window
// on the offscreen driver against golden pictures (FRYHAVEN_UPDATE_GOLDEN writes new ones).
#include "game/pirate/kitchen_build.h"
#include "game/shell/program_test_support.h"

#include "core/clock.h"
#include "core/event.h"
#include "framework/fly_effects.h"
#include "framework/fx_particles.h"
#include "framework/quality.h"
#include "framework/sprite_holder.h"
#include "framework/storage.h"
#include "framework/utils.h"
#include "pirate/item.h"
#include "render/animated_sprite.h"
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

using namespace CV50;
using testsupport::Picture;

namespace pirate_test {
namespace {

constexpr int kStepMs = 1000 / 60;
// Every dish a guest orders, shown in a row along the bottom of the screen.
constexpr int kOrderedDishes[] = {100100, 200100, 1100100, 1200100, 2100100, 2200100, 1100, 1001100, 2001100,
                                  10100, 1010100, 2010100, 20100, 1020100, 2020100, 11100, 21100, 1011100,
                                  2011100, 1021100, 2021100, 9, 5, 6, 4};

// The kitchen as a window: it builds the stations for a record with every upgrade, moves them
// on by one fixed frame each frame (the game timer's clock too) and draws the sprite holder.
class TKitchenWindow : public TWindow {
public:
    static TWindow* DynamicCreate() { return new TKitchenWindow; }
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&DynamicCreate); }
    const char* GetTypeName() const override { return "TKitchenWindow"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
    bool _IsKindOf(TClassId id) const override { return IsKindOf(id); }

    ~TKitchenWindow() override
    {
        mDishes.clear();
        mKitchen.reset();
    }

    void Init(TWindowStyle& style) override
    {
        // World 1's first level: its walk grid.
        TUserData::GetInstance()->SetCurrLevelNum(1);
        TLevelData& r = TUserData::GetInstance()->mCurrentRecord;
        r.mUpgCoffee = 2;
        r.mUpgGarnishSt1 = r.mUpgGarnishSt2 = r.mUpgMeatSt1 = 1;
        r.mUpgYoghurt1 = r.mUpgYoghurt2 = r.mUpgDonut = r.mUpgDessert = 1;
        r.mUpgVegetProd1 = r.mUpgVegetProd2 = r.mUpgGarnishProd1 = r.mUpgMeatProd1 = 1;
        r.mUpgSouse1 = r.mUpgSouse2 = 1;
        r.mUpgHeater = 2;
        r.mDishDay1Type = 11100;
        r.mDishDay1Count = 3;
        mKitchen = BuildKitchen(r);
        mKitchen->holder1->SetItem(sPSItemInfo(1021100));
        for (size_t i = 0; i < std::size(kOrderedDishes); ++i) {
            auto display = std::make_unique<TPSItem>();
            display->SetItem(sPSItemInfo(kOrderedDishes[i]));
            display->SetScale(0.6f);
            display->SetPosition(TVec2(24.0f + 40.0f * float(i), 730.0f));
            display->SetLayer(900);
            mDishes.push_back(std::move(display));
        }
        SetWindowSize(1024, 768);
        TWindow::Init(style);
        SetMouseListen(true);
        StartWindowAnimation(0, TAnimTask::kRepeatFromNow);
    }

    bool OnTaskAnimate() override
    {
        ++mFrames;
        // Held at the frame's time: a running clock would add the real milliseconds between two
        // readings, and the animations would not show the same frame from run to run.
        const auto clock = TUtils::GetInstance()->GetTimer(TUtils::kGameTimer).GetClock();
        clock->Pause();
        clock->SetTime(unsigned(mFrames * kStepMs));
        mKitchen->Update(float(kStepMs) / 1000.0f);
        // The effects the objects start move on every frame, as the level moves them.
        StepEffects<TFHFXParticle>();
        StepEffects<TFHFXSnowflake>();
        StepEffects<TFHFXColoredParticle>();
        StepEffects<cFxQuality>();
        // As the game loop does: the sprites' animations move on in the step, not as drawn.
        TSpriteHolder::GetInstance()->Animate();
        TWindowManager::GetInstance()->InvalidateScreen();
        return true;
    }

    bool OnMouseDown(TPoint const& point) override
    {
        for (const auto& object : mKitchen->objects)
            if (object->HitTest(point, TDrawSpec())) {
                mKitchen->tansy->AddObject(object.get());
                return true;
            }
        return false;
    }

    void Draw() override
    {
        TBegin2d scope;
        TSpriteHolder::GetInstance()->Draw();
    }

    TPSKitchen& Kitchen() { return *mKitchen; }

private:
    template <class E>
    static void StepEffects()
    {
        TStorage<E>::ForEach(&E::Update);
        TStorage<E>::Remove();
    }

    std::unique_ptr<TPSKitchen> mKitchen;
    std::vector<std::unique_ptr<TPSItem>> mDishes;
    int mFrames = 0;
};

class PSKitchenScreen : public shelltest::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        for (const char* built :
             {"pirate_ship", "restaurants", "customers", "config", "fonts", "strings.xml", "tansy", "helper1", "chef", "progress"})
            LinkBuilt(built);
        std::filesystem::copy(std::filesystem::path(FRYHAVEN_FIXTURES) / "kitchenscreen/scripts",
                              mRoot / "resources/assets/scripts");
        Assemble();
        mBoot.GetWindowManager()->AddWindowType(str("PSKitchen"), TKitchenWindow::ClassId(),
                                                &TKitchenWindow::DynamicCreate);
        Launch();
    }

    // Frames as the program makes them; only the last is drawn, since only it is looked at.
    void Steps(int count) { StepFramesOnHeldClock(count, float(kStepMs) / 1000.0f); }
    template <class F>
    void StepsUntil(F done, int frames)
    {
        StepOnHeldClockUntil(done, frames, float(kStepMs) / 1000.0f);
    }

    TKitchenWindow* Window()
    {
        TScreen* screen = mBoot.GetWindowManager()->GetScreen();
        TWindow* window = screen ? screen->GetChildWindow(str("kitchen"), -1) : nullptr;
        return window && window->IsKindOf(TKitchenWindow::ClassId()) ? static_cast<TKitchenWindow*>(window) : nullptr;
    }

    void Click(int x, int y)
    {
        qnEvent(MakeTEvent(TEvent::kMouseMoved, 0, TPoint(x, y), 0));
        qnEvent(MakeTEvent(TEvent::kLeftButtonDown, 0, TPoint(x, y), 0));
        qnEvent(MakeTEvent(TEvent::kLeftButtonUp, 0, TPoint(x, y), 0));
    }

    void ExpectGolden(const char* name)
    {
        const Picture shown = testsupport::ShownFrame(*mDisplay);
        const std::filesystem::path golden = std::filesystem::path(FRYHAVEN_FIXTURES) / "kitchenscreen" / name;
        if (testsupport::UpdatingGoldenPictures())
            testsupport::SavePng(shown, golden);
        EXPECT_LT(testsupport::DifferingShare(shown, testsupport::LoadPng(golden), 24), 0.002)
            << "compare the frame with " << golden;
    }
};

TEST_F(PSKitchenScreen, TheDeckShowsTheKitchenAndAClickFillsTheTap)
{
    Steps(2);
    TKitchenWindow* window = Window();
    ASSERT_NE(window, nullptr) << "the screen made no kitchen";
    Steps(10);
    ExpectGolden("kitchen.png");

    TPSColaSt& tap = *window->Kitchen().leftCola;
    ASSERT_EQ(tap.GetState(), TPSColaSt::kEmpty);
    Click(98, 540);
    StepsUntil([&] { return tap.GetState() == TPSColaSt::kFilling; }, 600);
    Steps(40);
    EXPECT_EQ(tap.GetState(), TPSColaSt::kFilling);
    EXPECT_TRUE(tap.GetFlowSprite()->IsVisible());
    ExpectGolden("tap_filling.png");
}

// A person clicks the raw fish box, then a fryer, waits, and clicks the fryer again: she walks
// there with numbered marks, the fryer's bar fills, and she carries the plated chips.
TEST_F(PSKitchenScreen, SheFetchesRawChipsFriesThemAndCarriesThePlatedDish)
{
    Steps(2);
    TKitchenWindow* window = Window();
    ASSERT_NE(window, nullptr) << "the screen made no kitchen";
    TPSKitchen& kitchen = window->Kitchen();
    TPSTansy& tansy = *kitchen.tansy;
    TPSMainSt& fryer = *kitchen.left[0];
    TPSSupplySt& box = *kitchen.rawLeft1;

    Click(150, 410);
    Click(285, 490);
    Steps(2);
    EXPECT_TRUE(box.IsPointerShown());
    EXPECT_TRUE(fryer.IsPointerShown());
    EXPECT_FALSE(tansy.GetPath().empty()) << "she sets off";
    ExpectGolden("tansy_walking.png");

    StepsUntil([&] { return fryer.GetState() == TPSMainSt::kCooking; }, 60 * 20);
    ASSERT_EQ(fryer.GetState(), TPSMainSt::kCooking);
    EXPECT_FALSE(box.IsPointerShown());
    EXPECT_TRUE(fryer.GetCookBar()->IsVisible());
    // Past the tool request (missed, its bubble gone), the bar still filling.
    Steps(60 * 5);
    EXPECT_FALSE(fryer.IsRequestPending());
    EXPECT_GT(fryer.GetCookBar()->GetCurrentFrame(), 0) << "the bar fills";
    ExpectGolden("fryer_cooking.png");

    StepsUntil([&] { return fryer.GetState() == TPSMainSt::kReady; }, 60 * 20);
    ASSERT_EQ(fryer.GetState(), TPSMainSt::kReady);
    Click(285, 490);
    StepsUntil([&] { return tansy.GetItem(0).code != 0; }, 60 * 5);
    EXPECT_EQ(tansy.GetItem(0).code, 1100);
    EXPECT_EQ(fryer.GetState(), TPSMainSt::kEmpty);
    Steps(10);
    ExpectGolden("tansy_carrying.png");
}

} // namespace
} // namespace pirate_test
