// The hand-cursor button in the assembled engine: a screen script creates it as "TButtonHand"
// and mouse events injected into the real window manager walk its states and cursors.
#include "framework/button_ext.h"

#include "app/bootstrapper.h"
#include "core/event.h"
#include "framework/resource_manager.h"
#include "platform/display.h"
#include "platform/platform_test_support.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace CV50;

// Drives one hand-cursor button through a live window manager and checks its state and cursor
// after each mouse event. SetUp writes a dialog script that places the button, registers the
// window type the script names, opens the dialog and keeps the button it finds in mButton. Mouse
// then delivers one event and runs an update. All steps of the test act on the same button, so
// their order matters.
class HandButtonTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        platformtest::ScratchHomeTest::SetUp();
        std::filesystem::create_directories(mRoot / "resources/assets/scripts");
        std::ofstream(mRoot / "resources/assets/scripts/hand.lua")
            << "MakeDialog { TButtonHand { name = \"hand\", x = 100, y = 100, w = 100, h = 50 } }\n";
        TDisplay::GetInstance();
        mBoot.AssembleServices();
        TResourceManager::Create();
        TWindowManager* windows = mBoot.GetWindowManager();
        // Registered before the script runs, because the dialog asks for TButtonHand by name and
        // gets it through this factory.
        windows->AddWindowType(str("TButtonHand"), TButton_ext::ClassId(), &TButton_extDynamicCreate);
        ASSERT_EQ(windows->GetScript()->DoLuaString(str("return function() DoModal('scripts/hand.lua') end")), 0);
        // The chunk above only returns the function that calls DoModal, so the dialog is looked up
        // after an update.
        windows->Update(0.0f);
        TModalWindow* top = windows->GetTopModalWindow();
        // Without a modal window mButton stays null, and the fatal assertion in SetUp then keeps
        // the test body from running.
        mButton = top ? TWindow::GetCast<TButton_ext>(top->GetChildWindow(str("hand"), -1)) : nullptr;
        ASSERT_NE(mButton, nullptr);
    }

    void TearDown() override
    {
        mBoot.DestroyServices();
        TResourceManager::Delete();
        platformtest::ScratchHomeTest::TearDown();
    }

    void Mouse(int type, int x, int y)
    {
        TEvent event;
        event.mType = type;
        event.mPoint = TPoint(x, y);
        mBoot.GetWindowManager()->HandleEvent(&event);
        // An update of zero length lets the event take effect without moving time on.
        mBoot.GetWindowManager()->Update(0.0f);
    }

    TBootstrapper mBoot;
    TButton_ext* mButton = nullptr;
};

TEST_F(HandButtonTest, MouseEventsWalkItsStatesAndCursors)
{
    EXPECT_TRUE(mButton->IsKindOf(TButton::ClassId()));
    struct Step {
        const char* what;
        int type;
        int x, y;
        bool pressed, hovering;
        const char* cursor;
    };
    // The button covers x 100 to 200 and y 100 to 150, so 150,120 is inside it and 10,10 is
    // outside.
    const Step steps[] = {
        {"move over", TEvent::kMouseMoved, 150, 120, false, true, "cursor/click"},
        {"move again", TEvent::kMouseMoved, 160, 125, false, true, "cursor/click"},
        {"press", TEvent::kLeftButtonDown, 160, 125, true, true, "cursor/click2"},
        {"release", TEvent::kLeftButtonUp, 160, 125, false, true, "cursor/click"},
        {"leave", TEvent::kMouseMoved, 10, 10, false, false, "cursor/arrow"},
        // A press before any move over the button leaves the cursor as it was until a move.
        {"press unseen", TEvent::kLeftButtonDown, 150, 120, true, false, "cursor/arrow"},
        {"move while held", TEvent::kMouseMoved, 151, 121, true, true, "cursor/click2"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Mouse(step.type, step.x, step.y);
        EXPECT_EQ(mButton->IsPressed(), step.pressed);
        EXPECT_EQ(mButton->IsHovering(), step.hovering);
        EXPECT_EQ(mButton->GetLastCursor(), str(step.cursor));
    }
}
