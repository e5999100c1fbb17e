// The tutorial in the running program's game-loop window: a new casual player presses start and
// the first step's hint, its text and its arrow show over the room; at level 11 the player
// drags the guest the hint points at through the program's mouse events and the next hint
// follows. Frames are compared with golden pictures (FRYHAVEN_UPDATE_GOLDEN writes new ones). The
// guest the player drags is drawn over the hint's arrow. Every step's hint fits its text.
#include "game/restaurant/game_loop_screen_fixture.h"

#include "game/hint_fit.h"

#include "render/animated_sprite.h"
#include "restaurant/customer.h"
#include "restaurant/customer_group.h"
#include "restaurant/customer_place.h"
#include "restaurant/customer_queue.h"
#include "restaurant/level.h"
#include "restaurant/screen/panel_tutorial.h"
#include "restaurant/tutorial_manager.h"
#include "ui/widgets/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace tutorialscreen {

using namespace CV50;

class TutorialScreenTest : public gameloopscreen::GameLoopScreenTest {
protected:
    TutorialScreenTest() { mWithTutorial = true; }

    TLRTutorialManager& Tutorial() { return *TLRTutorialManager::GetInstance(); }
    TLRLevel& Level() { return *TLRLevel::GetInstance(); }

    // The mouse as a person moves it: one event a frame.
    void MouseTo(int type, const TPoint& at)
    {
        Mouse(type, at);
        Step();
    }

    // The shown frame drawn again as it stands, without a step.
    testsupport::Picture Drawn()
    {
        mBoot.GetPlatformData()->HandleFrameDraw();
        return testsupport::ShownFrame(*mDisplay);
    }

    // The first step shows its hint, its text and its arrow, and the level is locked.
    void ExpectTheFirstHint(eTutorial first)
    {
        ASSERT_EQ(Tutorial().GetCurrentStep(), first);
        EXPECT_TRUE(Shown("lr_paneltutorial"));
        EXPECT_TRUE(Shown("lr_hint"));
        EXPECT_TRUE(Shown("lr_tutorial_text"));
        EXPECT_TRUE(Shown("lr_button_skip")) << "the whole tutorial can be skipped";
        EXPECT_FALSE(Shown("lr_button_skip_step"));
        auto* panel = TWindow::GetCast<TLRTutorialPanel>(Find("lr_paneltutorial"));
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->GetArrow()->IsVisible());
        EXPECT_TRUE(Level().IsAllLocked());
    }
};

// Level 11 of the log ride: the hint points at the guest in the line; dragged onto a seat, the
// guest reads the menu and the next hint, without an arrow, says so; the hint of the order has
// a skip-step button, and the next one points at the cook's soup ticket.
TEST_F(TutorialScreenTest, LevelElevenLeadsTheNewPlayerFromTheLineToTheTable)
{
    ASSERT_NE(StartFromTheMap(11), nullptr);
    PlayFromTheStartPanel();
    ExpectTheFirstHint(kTutorialLrSoupBegin);
    TLRCustomerQueue& queue = *Level().GetQueue();
    ASSERT_TRUE(StepUntil([&] {
        const TLRCustomerGroup* group = queue.GetSlot(0);
        return group && group->GetCustomers()[0]->GetState() == TLRCustomer::kWait;
    })) << "the step brings its guest at once";
    ExpectLooksAsGolden("tutorial_lr_soup_begin");

    // The drag: over the guest, press, onto the one seat the step opens (the second table's
    // first, clear of the hint), release.
    const TLRCustomer& guest = *queue.GetSlot(0)->GetCustomers()[0];
    const TPoint grab(int(std::lround(guest.GetPosition().x)), int(std::lround(guest.GetPosition().y)) - 65);
    MouseTo(TEvent::kMouseMoved, grab);
    MouseTo(TEvent::kLeftButtonDown, grab);
    const TLRCustomerPlace& seat = *Level().GetSeats()[2];
    // Lifted, the guest is shown where to go: the arrow leaves the line for that seat.
    Step();
    const TDrawSpec& arrow = TWindow::GetCast<TLRTutorialPanel>(Find("lr_paneltutorial"))->GetArrow()->GetDrawSpec();
    EXPECT_FLOAT_EQ(arrow.mMatrix.m[2][0], std::round(seat.GetCustomerPos().x));
    EXPECT_FLOAT_EQ(arrow.mMatrix.m[2][1], std::round(seat.GetCustomerPos().y));
    const TPoint drop(int(std::lround(seat.GetCustomerPos().x)), int(std::lround(seat.GetCustomerPos().y)) - 40);
    MouseTo(TEvent::kMouseMoved, drop);
    MouseTo(TEvent::kLeftButtonUp, drop);
    ASSERT_EQ(seat.GetCustomer(), &guest);
    EXPECT_EQ(Tutorial().GetCurrentStep(), kTutorialLrSoupSit);
    auto* panel = TWindow::GetCast<TLRTutorialPanel>(Find("lr_paneltutorial"));
    EXPECT_FALSE(panel->GetArrow()->IsVisible()) << "this hint has no arrow";
    ExpectLooksAsGolden("tutorial_lr_soup_sit");

    // The guest orders before the hint could be read: it stays, its skip-step button shown, which
    // the player clicks; the next hint offers its own, which the player clicks too.
    const auto clickTheButton = [&] {
        const TRect button = Find("lr_button_skip_step")->GetWindowRect();
        const TPoint middle((button.left + button.right) / 2, (button.top + button.bottom) / 2);
        MouseTo(TEvent::kMouseMoved, middle);
        MouseTo(TEvent::kLeftButtonDown, middle);
        MouseTo(TEvent::kLeftButtonUp, middle);
    };
    ASSERT_TRUE(StepUntil([&] { return Shown("lr_button_skip_step"); }));
    ASSERT_EQ(Tutorial().GetCurrentStep(), kTutorialLrSoupSit);
    clickTheButton();
    ASSERT_EQ(Tutorial().GetCurrentStep(), kTutorialLrSoupWants);
    ASSERT_TRUE(StepUntil([&] { return Shown("lr_button_skip_step"); }));
    ExpectLooksAsGolden("tutorial_lr_soup_wants");
    clickTheButton();
    ASSERT_EQ(Tutorial().GetCurrentStep(), kTutorialLrSoupOrder);
    EXPECT_FALSE(Shown("lr_button_skip_step"));
    // The arrow points at the cook's soup ticket, the one thing left usable.
    EXPECT_TRUE(panel->GetArrow()->IsVisible());
    ExpectLooksAsGolden("tutorial_lr_soup_order");
}

// The pixels that differ between two frames.
std::vector<bool> Differing(const testsupport::Picture& a, const testsupport::Picture& b)
{
    std::vector<bool> mask(size_t(a.width) * size_t(a.height), false);
    for (size_t at = 0; at < mask.size(); ++at)
        for (size_t channel = 0; channel < 3; ++channel)
            mask[at] = mask[at] || std::abs(int(a.bgra[at * 4 + channel]) - int(b.bgra[at * 4 + channel])) > 40;
    return mask;
}

// The mask less its pixels within two of its edge, where a picture's soft outline lets what is
// under it show through.
std::vector<bool> Inner(const std::vector<bool>& mask, int width)
{
    std::vector<bool> inner(mask.size(), false);
    const int height = int(mask.size()) / width;
    for (int y = 2; y < height - 2; ++y)
        for (int x = 2; x < width - 2; ++x) {
            bool all = true;
            for (int dy = -2; dy <= 2 && all; ++dy)
                for (int dx = -2; dx <= 2 && all; ++dx)
                    all = mask[size_t(y + dy) * size_t(width) + size_t(x + dx)];
            inner[size_t(y) * size_t(width) + size_t(x)] = all;
        }
    return inner;
}

size_t Shared(const std::vector<bool>& a, const std::vector<bool>& b)
{
    size_t count = 0;
    for (size_t at = 0; at < a.size(); ++at)
        count += a[at] && b[at];
    return count;
}

// Where a dragged guest is drawn over the arrow, showing or hiding the arrow changes her
// picture nowhere but in her soft shadow: frames drawn again without a step, with and without
// the arrow and the guest.
void ExpectDrawnOverTheArrow(const std::function<testsupport::Picture()>& drawn, CV50::TSprite& arrow,
                             const std::function<void(float)>& shiftGuest)
{
    const testsupport::Picture withArrow = drawn();
    arrow.SetVisible(false);
    const testsupport::Picture held = drawn();
    shiftGuest(4000.0f);
    const testsupport::Picture away = drawn();
    arrow.SetVisible(true);
    const testsupport::Picture arrowAlone = drawn();
    shiftGuest(-4000.0f);

    // Her shadow lets the arrow through; her opaque picture, nearly all of her, does not.
    const std::vector<bool> guestPixels = Inner(Differing(held, away), held.width);
    const size_t over = Shared(guestPixels, Differing(arrowAlone, away));
    ASSERT_GT(over, 100u) << "the held guest does not stand over the arrow";
    const size_t shown = Shared(guestPixels, Differing(withArrow, held));
    EXPECT_LT(shown * 10, over) << "the arrow is drawn over the dragged guest at " << shown << " of the " << over
                                << " pixels where she covers it";
}

// Level 11: the player presses on the guest the arrow points at and holds her over the arrow.
TEST_F(TutorialScreenTest, TheDraggedGuestIsDrawnOverTheArrow)
{
    ASSERT_NE(StartFromTheMap(11), nullptr);
    PlayFromTheStartPanel();
    ExpectTheFirstHint(kTutorialLrSoupBegin);
    TLRCustomerQueue& queue = *Level().GetQueue();
    ASSERT_TRUE(StepUntil([&] {
        const TLRCustomerGroup* group = queue.GetSlot(0);
        return group && group->GetCustomers()[0]->GetState() == TLRCustomer::kWait;
    }));
    TLRCustomer& guest = *queue.GetSlot(0)->GetCustomers()[0];
    const TPoint grab(int(std::lround(guest.GetPosition().x)), int(std::lround(guest.GetPosition().y)) - 65);
    MouseTo(TEvent::kMouseMoved, grab);
    MouseTo(TEvent::kLeftButtonDown, grab);
    // Her body over the arrow's tip, which points down at her head in the line until the next
    // step moves it on to her seat: held there, as the hand that lifted her holds her.
    auto* panel = TWindow::GetCast<TLRTutorialPanel>(Find("lr_paneltutorial"));
    CV50::TAnimatedSprite& arrow = *panel->GetArrow();
    ASSERT_TRUE(arrow.IsVisible()) << "the arrow stays while she is held";
    const TPoint tip(int(arrow.GetDrawSpec().mMatrix.m[2][0]), int(arrow.GetDrawSpec().mMatrix.m[2][1]));
    guest.SetPosition(TVec2(float(tip.x), float(tip.y + 30 - (grab.y - int(std::lround(guest.GetPosition().y))))));
    ExpectDrawnOverTheArrow([this] { return Drawn(); }, arrow,
                            [&guest](float dx) { guest.SetPosition(guest.GetPosition() + TVec2(dx, 0)); });
}

// The first hint of the haunted house's and the gold mine's chains on their worlds' rooms, in
// their levels as built from the game's packs (the lesson is given only where its level can play
// it to its end).
class TutorialFirstHintTest : public TutorialScreenTest, public ::testing::WithParamInterface<int> {
protected:
    TutorialFirstHintTest() { mBuiltPacks = true; }
};

TEST_P(TutorialFirstHintTest, TheChainsFirstHintShowsOverItsRoom)
{
    const struct {
        unsigned level;
        eTutorial first;
        const char* golden;
    } chains[] = {{21, kTutorialHhEyesBegin, "tutorial_hh_eyes_begin"}, {51, kTutorialGmBegin, "tutorial_gm_begin"}};
    const auto& chain = chains[GetParam()];
    ASSERT_NE(StartThroughTheLoader(chain.level), nullptr);
    PlayFromTheStartPanel();
    ExpectTheFirstHint(chain.first);
    ExpectLooksAsGolden(chain.golden);
}

INSTANTIATE_TEST_SUITE_P(Chains, TutorialFirstHintTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "haunted_house" : "gold_mine"; });

// Every step's hint as the tutorial shows it: its text is in the string table and fits whole,
// the hint shrinks round it (a one-line hint without a button to less than half the largest
// hint), its skip-step button under the text inside it.
TEST_F(TutorialScreenTest, EveryStepsHintFitsItsText)
{
    ASSERT_NE(StartThroughTheLoader(21), nullptr);
    PlayFromTheStartPanel();
    auto* panel = TWindow::GetCast<TLRTutorialPanel>(Find("lr_paneltutorial"));
    TWindow* hint = Find("lr_hint");
    auto* text = TWindow::GetCast<TText>(Find("lr_tutorial_text"));
    ASSERT_TRUE(panel && hint && text);
    const TRect& layout = panel->GetHintBox().GetLayout();
    for (int step = 0; step < tutorialSteps::kCount; ++step) {
        Tutorial().StartStep(eTutorial(step));
        const TLRTutorialManager::sPanelDesc& desc = Tutorial().GetPanelDesc(eTutorial(step));
        if (desc.mHidden)
            continue;
        const std::string what = "step " + std::to_string(step) + " \"" + desc.mText.get_utf8() + "\"";
        EXPECT_NE(std::string(desc.mText.get_utf8()), "#####") << "step " << step << " has no text";
        EXPECT_EQ(Shown("lr_button_skip_step"), desc.mSkipButton) << what;
        hintfit::ExpectHintFitsItsText(hintfit::ScreenOf(mBoot, *mDisplay), *hint, *text, panel->GetHintBox(), what);
        TRect lines;
        text->GetTextBounds(&lines);
        if (!desc.mSkipButton && lines.bottom - lines.top < 30) {
            EXPECT_LT(hint->GetWindowHeight(), (layout.bottom - layout.top) / 2) << what << ": one line in a large hint";
        }
    }
    // Texts of other lengths, with and without the button.
    for (size_t i = 0; i < hintfit::kSampleTexts.size(); ++i) {
        panel->SetupHint(TPoint(300, 300), str(hintfit::kSampleTexts[i].c_str()), i % 2 == 1);
        panel->Show();
        hintfit::ExpectHintFitsItsText(hintfit::ScreenOf(mBoot, *mDisplay), *hint, *text, panel->GetHintBox(),
                                       "\"" + hintfit::kSampleTexts[i] + "\"");
    }
    Tutorial().SkipTutorial();
}

} // namespace tutorialscreen
