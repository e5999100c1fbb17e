// The nine kinds of guests as a player sees them, until the seats and the queue bring them into
// a restaurant: the real program over the built content runs a screen whose window does what
// the restaurant's game-loop window will do for guests: it advances the game timer, updates the
// guests and draws the sprite holder. A contact sheet lines the kinds up in columns, in their
// colours, over four rows: waiting in line, seated and angry facing left, eating, and very angry
// with steam from the ears. The frames are read back from the offscreen driver and compared with
// a golden picture (FRYHAVEN_UPDATE_GOLDEN writes a new one from the run).
#include "game/shell/program_test_support.h"
#include "restaurant/customer.h"

#include "core/clock.h"
#include "framework/fx_particles.h"
#include "framework/quality.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "framework/storage.h"
#include "framework/synchro_animated_sprite.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/renderer.h"
#include "support/golden_picture.h"
#include "support/shown_frame.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

using namespace CV50;
using testsupport::Picture;

namespace {

constexpr int kFrameMs = 1000 / 60;

constexpr const char* kMainLoop = R"(return function()
    DoModal("scripts/gueststage.lua")
end
)";
constexpr const char* kStage = R"(MakeDialog {
    Bitmap { name = "background", image = "pirate_ship/background", x = 0, y = 0 },
    GuestStage { name = "stage", x = 0, y = 0, w = 1024, h = 768 },
}
while true do
    WaitForMessage()
end
)";

std::vector<std::unique_ptr<TLRCustomer>>* gGuests = nullptr;

// Runs and draws the guests as the restaurant's game-loop window will.
class TGuestStage : public TWindow {
public:
    static TWindow* DynamicCreate() { return new TGuestStage; }
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&DynamicCreate); }
    const char* GetTypeName() const override { return "TGuestStage"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
    bool _IsKindOf(TClassId id) const override { return IsKindOf(id); }

    void Init(TWindowStyle& style) override
    {
        TWindow::Init(style);
        StartWindowAnimation(0, TAnimTask::kRepeatFromNow);
    }
    bool OnTaskAnimate() override
    {
        TUtils* utils = TUtils::GetInstance();
        if (utils)
            utils->UpdateTimers();
        const float dt = utils ? utils->GetTimer(TUtils::kGameTimer).GetTickTime() : 0.0f;
        if (gGuests)
            for (const auto& guest : *gGuests)
                guest->Update(dt);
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
};

class CustomersScreenTest : public shelltest::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        LinkBuiltWithMainLoop(kMainLoop);
        std::ofstream(mRoot / "resources/assets/scripts/gueststage.lua") << kStage;
        TPlatform::SetConfig(str("encryptionkey"), str("customersScreenTestKey"));
        ASSERT_NO_FATAL_FAILURE(Assemble());
        mBoot.GetWindowManager()->AddWindowType(str("GuestStage"), TGuestStage::ClassId(), &TGuestStage::DynamicCreate);
        ASSERT_NO_FATAL_FAILURE(Launch());
        TUtils::Create([this] {
            mClocks.push_back(TClock::Create());
            return mClocks.back();
        });
        TUserData::GetInstance()->mWorld = 2;
        // As the loader does before a level: the guests' pictures are there when they are asked for.
        TResourceManager* resources = TResourceManager::GetInstance();
        std::vector<str> pictures;
        for (const auto& [name, kind] : resources->GetCatalogue())
            for (const char* folder : {"customers/", "restaurants/common/", "restaurants/log_ride/"})
                if (TResourceManager::FileInDirectory(name, str(folder), true))
                    pictures.push_back(name);
        for (const str& name : pictures)
            resources->LoadNow(name);
        gGuests = &mGuests;
        Steps(2);
    }
    void TearDown() override
    {
        gGuests = nullptr;
        mGuests.clear();
        // The effects the plates and guests registered; a level would destroy them.
        TStorage<cFxQuality>::DestroyAll();
        TStorage<TFHFXHippieHeart>::DestroyAll();
        TStorage<TFHFXNoise>::DestroyAll();
        ProgramTest::TearDown();
        TPlatform::SetConfig(str("encryptionkey"), str(""));
    }

    void Steps(int count)
    {
        for (int i = 0; i < count; ++i) {
            ++mFrames;
            // Held at the frame's time: a running clock would add the real milliseconds between
            // two readings, and the animations would not show the same frame from run to run.
            for (const auto& clock : mClocks) {
                clock->Pause();
                clock->SetTime(unsigned(mFrames * kFrameMs));
            }
            // Only the last frame is drawn, since only it is looked at.
            StepProgramOnHeldClock(float(kFrameMs) / 1000.0f, i + 1 == count);
        }
    }

    // A guest as the queue makes one, in the given colour, brought into the state.
    TLRCustomer& Guest(int kind, eCustomerColor colour, const TVec2& position, int layer)
    {
        mGuests.push_back(std::make_unique<TLRCustomer>());
        TLRCustomer& guest = *mGuests.back();
        guest.SetCustomerType(kind);
        guest.SetColor(colour);
        guest.Init();
        guest.SetLayer(layer);
        guest.SetState(TLRCustomer::kAppear);
        guest.SetPosition(position);
        return guest;
    }

    std::vector<std::shared_ptr<TClock>> mClocks;
    std::vector<std::unique_ptr<TLRCustomer>> mGuests;
    long mFrames = 0;
};

TEST_F(CustomersScreenTest, TheNineKindsInTheirPosesAndMoodsAsInTheGoldenPicture)
{
    enum eRow { kInLine, kSeatedAngry, kEating, kSteaming, kRows };
    const float rowFeet[kRows] = {205, 390, 575, 760};
    std::vector<TLRCustomer*> rows[kRows];
    for (int kind = 0; kind < kCustomerKinds; ++kind) {
        const float x = 64.0f + 112.0f * float(kind);
        for (int row = 0; row < kRows; ++row) {
            const auto colour = eCustomerColor(1 + (kind + row) % 6);
            rows[row].push_back(&Guest(kind, colour, TVec2(x, rowFeet[row]), 100 * row + kind));
        }
    }
    Steps(15); // faded in, waiting in line
    for (int kind = 0; kind < kCustomerKinds; ++kind) {
        TLRCustomer& angry = *rows[kSeatedAngry][kind];
        angry.SetState(TLRCustomer::kPreview);
        angry.SetLeftDir(true);
        angry.mDenyOrder = true;
        angry.SetState(TLRCustomer::kReadMenu);
        angry.SetState(TLRCustomer::kWaitDish);
        angry.DecreaseMood(6);
        angry.SetPosition(angry.GetPosition());

        // Every other kind eats a donut, which it holds in its hand.
        TLRCustomer& eating = *rows[kEating][kind];
        eating.mOrder.AddToOrder(kind % 2 ? kProductSnack : kProductCola);
        eating.SetState(TLRCustomer::kPreview);
        eating.SetState(TLRCustomer::kReadMenu);
        eating.SetState(TLRCustomer::kWaitDish);
        eating.SetState(kind % 2 ? TLRCustomer::kEatDonut : TLRCustomer::kEatDish);
        eating.SetPosition(eating.GetPosition());

        rows[kSteaming][kind]->DecreaseMood(8);
    }
    // The steam starts at the body's first frame; give the animations time to come round.
    Steps(70);

    for (int kind = 0; kind < kCustomerKinds; ++kind) {
        SCOPED_TRACE(kind);
        TLRCustomer& guest = *rows[kInLine][kind];
        auto mask = guest.GetBody().GetChildren().empty() ? nullptr : guest.GetBody().GetChildren().front();
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->GetTexture() != nullptr, kind != kCustomerPlain) << "every kind but 6 shows its colour";
        EXPECT_NE(guest.GetBody().GetAnimatedTexture(), nullptr) << "its picture is there";
        EXPECT_TRUE(rows[kSeatedAngry][kind]->GetBody().GetDrawSpec().mFlags & kDrawMirrorX) << "facing left";
        EXPECT_EQ(rows[kSeatedAngry][kind]->GetMoodCase(), 1);
        EXPECT_EQ(rows[kSteaming][kind]->GetMoodCase(), 2);
    }

    const Picture shown = testsupport::ShownFrame(*mDisplay);
    ASSERT_EQ(shown.width, 1024);
    const std::filesystem::path golden = std::filesystem::path(FRYHAVEN_FIXTURES) / "customers/contact_sheet.png";
    if (testsupport::UpdatingGoldenPictures()) {
        std::filesystem::create_directories(golden.parent_path());
        testsupport::SavePng(shown, golden);
    }
    EXPECT_LT(testsupport::DifferingShare(shown, testsupport::LoadPng(golden), 24), 0.002)
        << "compare the frame with " << golden;
}

} // namespace
