// The pirate restaurant in the running program, until world 1 plays from the map: a screen
// script (tests/fixtures/restaurantscreen) through the real window manager shows the room, two
// tables of seats and the waiting line; the mouse, through the window, reaches the line as the
// level's door passes it on. A person drags the first guest onto a seat and sees it sit, read
// and order. Frames advance in fixed steps of 1/60 s, the game timer's clock with them, and are
// read back on the offscreen driver against golden pictures (FRYHAVEN_UPDATE_GOLDEN writes new
// ones from the run).
#include "game/shell/program_test_support.h"

#include "core/clock.h"
#include "core/event.h"
#include "framework/fly_text.h"
#include "framework/level_effects.h"
#include "framework/fx_particles.h"
#include "framework/quality.h"
#include "framework/random.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "framework/storage.h"
#include "framework/utils.h"
#include "pirate/customer.h"
#include "pirate/customer_group.h"
#include "pirate/customer_place.h"
#include "pirate/customer_queue.h"
#include "pirate/kitchen_processor.h"
#include "pirate/place_holder.h"
#include "pirate/room.h"
#include "pirate/score_sys.h"
#include "render/renderer.h"
#include "shell/user_data.h"
#include "support/golden_picture.h"
#include "support/shown_frame.h"
#include "ui/screen.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <functional>
#include <memory>

using namespace CV50;
using testsupport::Picture;

namespace pirate_test {
namespace {

constexpr int kFrameMs = 1000 / 60;
// Four places (two tables), and a red guest then a pair coming aboard.
constexpr const char* kLevel = R"(<level>
  <places><place1 type="1"/><place2 type="1"/><place3 type="3"/><place4 type="3"/></places>
  <line1>
    <customer1 type="1" color="1" count="1" order_1="5" time="0.5" abs_time="1"/>
    <customer2 type="2" color="3" count="2" order_1="2" time="1" abs_time="2"/>
    <customer3 type="1" color="4" count="1" order_1="4" time="1" abs_time="3"/>
  </line1>
</level>)";

// The restaurant as a window: the room, the seats and the queue, stepped in the level's order
// one fixed frame at a time (the game timer's clock too); the mouse goes to the queue.
class TRestaurantWindow : public TWindow {
public:
    static TWindow* DynamicCreate() { return new TRestaurantWindow; }
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&DynamicCreate); }
    const char* GetTypeName() const override { return "TRestaurantWindow"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
    bool _IsKindOf(TClassId id) const override { return IsKindOf(id); }

    ~TRestaurantWindow() override
    {
        mQueue.reset();
        mSeats.clear();
        mRoom.reset();
        TPSPlaceHolder::Delete();
        TPSKitchenProcessor::Destroy();
        TPSScoreSys::Delete();
        // The user data may already be gone when the program shuts down.
        if (TUserData* user = TUserData::GetInstance())
            user->mLevelElement = nullptr;
        TLevelEffects::DestroyAll();
    }

    void Init(TWindowStyle& style) override
    {
        Preload();
        // The program's start draws from the game's generator as it likes; the restaurant starts
        // from one seed.
        cRandom::Seed(7);
        TUserData& user = *TUserData::GetInstance();
        if (sPrepare)
            sPrepare(user.mCurrentRecord);
        user.mWorld = 1;
        user.mLevelTime = 1000.0f;
        mLevelFile.Parse(kLevel);
        user.mLevelElement = mLevelFile.FirstChildElement("level");
        TPSKitchenProcessor::Create();
        TPSScoreSys::Create()->Init();
        TPSPlaceHolder::Create();
        mRoom = std::make_unique<TPSRoom01>();
        const int colours[] = {1, 1, 3, 3};
        for (int i = 0; i < 4; ++i) {
            auto seat = std::make_unique<TPSCustomerPlace>();
            seat->SetColor(colours[i]);
            seat->SetNumber(i + 1);
            seat->Init(4, i + 1);
            TPSPlaceHolder::GetInstance()->AddPlace(seat.get());
            mSeats.push_back(std::move(seat));
        }
        mQueue = std::make_unique<TPSCustomerQueue>();
        for (const auto& seat : mSeats)
            mQueue->AddCustomerPlace(seat.get());
        SetWindowSize(1024, 768);
        TWindow::Init(style);
        SetMouseListen(true);
        StartWindowAnimation(0, TAnimTask::kRepeatFromNow);
    }

    bool OnTaskAnimate() override
    {
        ++mFrames;
        SimulationTime();
        const float dt = float(kFrameMs) / 1000.0f;
        for (auto seat = mSeats.rbegin(); seat != mSeats.rend(); ++seat)
            (*seat)->Update(dt);
        mRoom->Update(dt);
        mQueue->Update(dt);
        // As the game loop does: the sprites' animations move on in the step, not as drawn.
        TSpriteHolder::GetInstance()->Animate();
        TWindowManager::GetInstance()->InvalidateScreen();
        return true;
    }

    bool OnMouseMove(TPoint const& point) override
    {
        SimulationTime();
        mQueue->HitTest(point, TDrawSpec());
        mQueue->OnMouseMove(point);
        return true;
    }
    bool OnMouseDown(TPoint const& point) override
    {
        SimulationTime();
        mQueue->HitTest(point, TDrawSpec());
        mQueue->OnMouseDown();
        return true;
    }
    bool OnMouseUp(TPoint const&) override
    {
        SimulationTime();
        mQueue->OnMouseUp();
        return true;
    }

    void Draw() override
    {
        SimulationTime();
        TBegin2d scope;
        TSpriteHolder::GetInstance()->Draw();
    }

    // The guests' animations load on the loader thread; loaded up front, every run draws the
    // same frames.
    static void Preload()
    {
        static constexpr const char* kPoses[] = {"stand_happy", "stand_angry",    "stand_very_angry", "stand_hello",
                                                 "stand_glad",  "sit_happy",      "sit_angry",        "sit_very_angry",
                                                 "sit_glad",    "sit_read_menu",  "sit_eat_donut",    "sit_eat_from_plate",
                                                 "sit_drink",   "sit_ready_to_pay", "legs"};
        TResourceManager* resources = TResourceManager::GetInstance();
        for (const char* folder : {"customers/02/", "customers/03/"})
            for (const char* pose : kPoses) {
                resources->GetAnimTexture(str(folder) + pose, true);
                resources->GetAnimTexture(str(folder) + pose + "_mask", true);
            }
        for (const char* name : {"customers/mood", "customers/ear_steam", "restaurants/common/money", "progress/cloud_progress"})
            resources->GetAnimTexture(str(name), true);
    }

    // The game timer's clock held at the simulation's time (a running clock would run on in
    // real time), wherever the restaurant plays or draws an animation.
    void SimulationTime()
    {
        const std::shared_ptr<TClock>& clock = TUtils::GetInstance()->GetTimer(TUtils::kGameTimer).GetClock();
        clock->Pause();
        clock->SetTime(unsigned(mFrames * kFrameMs));
    }

    // What the test buys before the room is built (the window is made by the screen script).
    static inline std::function<void(TLevelData&)> sPrepare;

    int Frames() const { return mFrames; }
    TPSCustomerQueue& Queue() { return *mQueue; }
    TPSCustomerPlace& Seat(int i) { return *mSeats[size_t(i)]; }
    TPSRoom01& Room() { return *mRoom; }

private:
    TiXmlDocument mLevelFile;
    std::unique_ptr<TPSRoom01> mRoom;
    std::vector<std::unique_ptr<TPSCustomerPlace>> mSeats;
    std::unique_ptr<TPSCustomerQueue> mQueue;
    int mFrames = 0;
};

class PSRestaurantScreen : public shelltest::ProgramTest {
protected:
    void TearDown() override
    {
        ProgramTest::TearDown();
        TRestaurantWindow::sPrepare = nullptr;
    }

    void Start()
    {
        for (const char* built : {"pirate_ship", "restaurants", "customers", "config", "fonts", "strings.xml", "ui", "progress"})
            LinkBuilt(built);
        std::filesystem::copy(std::filesystem::path(FRYHAVEN_FIXTURES) / "restaurantscreen/scripts",
                              mRoot / "resources/assets/scripts");
        Assemble();
        mBoot.GetWindowManager()->AddWindowType(str("PSRestaurant"), TRestaurantWindow::ClassId(),
                                                &TRestaurantWindow::DynamicCreate);
        Launch();
    }

    // Frames as the program makes them; only the last is drawn, since only it is looked at.
    void Steps(int count) { StepFramesOnHeldClock(count, float(kFrameMs) / 1000.0f); }
    template <class F>
    void StepsUntil(F done, int frames)
    {
        StepOnHeldClockUntil(done, frames, float(kFrameMs) / 1000.0f);
    }

    TRestaurantWindow* Window()
    {
        TScreen* screen = mBoot.GetWindowManager()->GetScreen();
        TWindow* window = screen ? screen->GetChildWindow(str("restaurant"), -1) : nullptr;
        return window && window->IsKindOf(TRestaurantWindow::ClassId()) ? static_cast<TRestaurantWindow*>(window) : nullptr;
    }

    void Mouse(int type, TPoint at)
    {
        qnEvent(MakeTEvent(type, 0, at, 0));
        Steps(1);
    }

    void ExpectGolden(const char* name)
    {
        const Picture shown = testsupport::ShownFrame(*mDisplay);
        const std::filesystem::path golden = std::filesystem::path(FRYHAVEN_FIXTURES) / "restaurantscreen" / name;
        if (testsupport::UpdatingGoldenPictures())
            testsupport::SavePng(shown, golden);
        EXPECT_LT(testsupport::DifferingShare(shown, testsupport::LoadPng(golden), 24), 0.002)
            << "compare the frame with " << golden;
    }
};

TEST_F(PSRestaurantScreen, APersonSeatsTheFirstGuestWhoReadsAndOrders)
{
    Start();
    Steps(2);
    TRestaurantWindow* window = Window();
    ASSERT_NE(window, nullptr) << "the screen made no restaurant";
    // The first guest comes aboard and the pair after it. The script makes the window in the
    // program's first frames: the restaurant's own frames count from then.
    StepsUntil([window] { return window->Frames() >= 150; }, 600);
    TPSCustomerGroup* first = window->Queue().GetSlot(1);
    ASSERT_NE(first, nullptr);
    TPSCustomer* guest = first->GetCustomers().front();
    ASSERT_EQ(guest->GetState(), TPSCustomer::kWait);
    ExpectGolden("line.png");

    // Pressed on, dragged over seat 1: shown seated there.
    const TVec2 feet = guest->GetPosition();
    const TPoint body(int(feet.x), int(feet.y) - 60);
    Mouse(TEvent::kMouseMoved, body);
    Mouse(TEvent::kLeftButtonDown, body);
    const TVec2 seatAt = window->Seat(0).GetCustomerPos();
    const TPoint seat(int(seatAt.x), int(seatAt.y) - 60);
    for (int i = 1; i <= 10; ++i)
        Mouse(TEvent::kMouseMoved, TPoint(body.x + (seat.x - body.x) * i / 10, body.y + (seat.y - body.y) * i / 10));
    EXPECT_EQ(guest->GetState(), TPSCustomer::kPreview);
    Steps(20);
    ExpectGolden("preview.png");

    // Released: it sits and reads the menu, then orders its dish.
    Mouse(TEvent::kLeftButtonUp, seat);
    EXPECT_EQ(window->Seat(0).GetCustomer(), guest);
    EXPECT_EQ(guest->GetState(), TPSCustomer::kReadMenu);
    Steps(30);
    ExpectGolden("reading.png");
    StepsUntil([guest] { return guest->GetState() == TPSCustomer::kWaitDish; }, 600);
    ASSERT_EQ(guest->GetState(), TPSCustomer::kWaitDish);
    Steps(30);
    EXPECT_EQ(guest->GetItem().code, 100100);
    ExpectGolden("ordered.png");
}

TEST_F(PSRestaurantScreen, TheRoomShowsEveryUpgradeBought)
{
    TRestaurantWindow::sPrepare = [](TLevelData& r) {
        r.mUpgWall = r.mUpgFloor = 2;
        r.mUpgFloorKitchen = r.mUpgFloorDecor = 2;
        r.mUpgInterior01 = r.mUpgInterior02 = r.mUpgInterior03 = 2;
        r.mUpgVegetPlace = 1;
        r.mUpgHeater = 2;
        r.mDishDay1Count = 3;
    };
    Start();
    Steps(2);
    TRestaurantWindow* window = Window();
    ASSERT_NE(window, nullptr);
    StepsUntil([window] { return window->Frames() >= 10; }, 600);
    ExpectGolden("room_full.png");
}

} // namespace
} // namespace pirate_test
