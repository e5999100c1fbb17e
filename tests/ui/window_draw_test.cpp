// Window layers drawn through the renderer on a real GL context: the screen clears the frame
// and each window draws in its own client coordinates.
#include "core/platform.h"
#include "platform/platform_data.h"
#include "ui/screen.h"
#include "ui/window_canvas.h"
#include "ui/window_manager.h"

#include "render/renderer_fixture.h"

#include <memory>

using namespace CV50;

namespace {

// Fills its client rectangle (right and bottom edges included by the renderer).
class TWinFilledPanel : public TWindow {
public:
    explicit TWinFilledPanel(TColor color) : mColor(color) {}
    void Draw() override
    {
        // Both edges are inclusive, so the far corner is the size minus one: a 10 x 10 panel
        // passes (0, 0, 9, 9). The size must be at least 1 x 1, since unsigned(0 - 1) wraps to a
        // huge value.
        TWindowManager::GetInstance()->GetCanvas()->FillRect(
            TURect(0, 0, unsigned(GetWindowWidth() - 1), unsigned(GetWindowHeight() - 1)), mColor);
    }

private:
    TColor mColor;
};

class WindowDrawTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the platform and manager would still be built.
        if (HasFatalFailure())
            return;
        mPlatform = std::make_unique<TPlatform>(new TPlatformData("fhtest", "windraw"), nullptr);
        mManager = std::make_unique<TWindowManager>();
    }
    void TearDown() override
    {
        mManager.reset();
        mPlatform.reset();
        RendererTest::TearDown();
    }

    std::unique_ptr<TPlatform> mPlatform;
    std::unique_ptr<TWindowManager> mManager;
};

TEST_F(WindowDrawTest, ScreenClearsAndWindowsDrawAtTheirPlace)
{
    auto* screen = new TScreen;
    screen->SetClearColor(TColor(1, 0, 0, 1));
    mManager->SetScreen(screen);
    EXPECT_EQ(screen->GetWindowWidth(), kGLTestSize) << "sized to the renderer's viewport";

    auto* panel = new TWinFilledPanel(TColor(0, 0, 1, 1));
    panel->SetWindowPos(10, 20);
    panel->SetWindowSize(10, 10);
    screen->AdoptChild(panel);
    auto* hidden = new TWinFilledPanel(TColor(0, 1, 0, 1));
    // At (0, 0) and 64 x 64 it covers each pixel sampled below, so drawing it would show up as
    // green.
    hidden->SetWindowSize(64, 64);
    hidden->RemoveFlags(TWindow::kWindowVisible);
    screen->AdoptChild(hidden);

    // Black is no window's colour here, so red at (5, 5) has to come from the screen's own clear.
    GL().Clear(TColor32(0, 0, 0, 255));
    ASSERT_TRUE(mManager->DrawStack());
    const TColor32 red(255, 0, 0, 255), blue(0, 0, 255, 255);
    EXPECT_EQ(GLTestHex(GL().ReadPixel(5, 5)), GLTestHex(red));
    // The panel spans x 10 to 19 and y 20 to 29. Its first and last pixels are blue, and (20, 30),
    // just past the corner, is red again.
    EXPECT_EQ(GLTestHex(GL().ReadPixel(10, 20)), GLTestHex(blue));
    EXPECT_EQ(GLTestHex(GL().ReadPixel(19, 29)), GLTestHex(blue));
    EXPECT_EQ(GLTestHex(GL().ReadPixel(20, 30)), GLTestHex(red));
    EXPECT_EQ(GLTestHex(GL().ReadPixel(63, 63)), GLTestHex(red));
}

} // namespace
