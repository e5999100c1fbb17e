// Sources, triggers, buttons and cooking stations built through the runner's factory from
// object XML, stepped alone in frames of 1/60 s.
#include "framework/quality.h"
#include "kitchen_test_support.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "restaurant/button.h"
#include "restaurant/place.h"
#include "restaurant/source.h"
#include "restaurant/station.h"
#include "restaurant/tutorial_manager.h"
#include "shell/user_data.h"

using namespace CV50;

namespace {

// The corners run from 0 to 40 from the object's position, unlike the centred box of the support
// header. At pos 100 100 the box covers 100 to 140 both ways, so the tests' point (110, 110) lies
// inside it.
const char* const kBox = "<bbox x1=\"0\" y1=\"0\" x2=\"40\" y2=\"0\" x3=\"40\" y3=\"40\" x4=\"0\" y4=\"40\"/>";

// The element has to be called "level1" under a root, because Make() looks it up by that name and
// returns null without it. The children follow the box as its siblings.
std::string Level(const std::string& attributes, const std::string& children = "")
{
    return "<o_test><level1 pos=\"100 100\" " + attributes + ">" + kBox + children + "</level1></o_test>";
}

} // namespace

class SourcesTest : public kitchentest::KitchenTest {};

TEST_F(SourcesTest, SourcesGiveForeverTriggersAndButtonsFireOnlyWhileActive)
{
    auto source = Make<TLRSource>("TLRSource", Level("product=\"potato_raw\" name=\"potatoes\""));
    ASSERT_TRUE(source);
    // Two takes in a row give the same product, so a take does not use the source up.
    EXPECT_EQ(source->Take(), kProductPotatoRaw);
    EXPECT_EQ(source->Take(), kProductPotatoRaw);
    EXPECT_TRUE(source->HitTest(TPoint(110, 110)));
    EXPECT_TRUE(source->IsObjectID(kObjectSource));

    auto trigger = Make<TLRTrigger>("TLRTrigger", Level("product=\"soup_clam_raw\""));
    auto blank = Make<TLRTrigger>("TLRTrigger", Level(""));
    ASSERT_TRUE(trigger && blank);
    EXPECT_TRUE(trigger->IsObjectID(kObjectSource) && trigger->IsObjectID(kObjectTrigger));
    // A trigger hands nothing over through Take() even with a product set; the product travels as
    // the argument of mEvent.
    EXPECT_EQ(trigger->Take(), kProductNone);
    std::vector<eProduct> fired;
    // The delegates are made from the address of this local, so it has to live through each
    // Interact() below.
    struct TListener {
        std::vector<eProduct>* fired;
        void Heard(eProduct product) { fired->push_back(product); }
    } listener{&fired};
    trigger->mEvent.Subscribe(MakeDelegate(&listener, &TListener::Heard));
    blank->mEvent.Subscribe(MakeDelegate(&listener, &TListener::Heard));
    EXPECT_FALSE(trigger->HitTest(TPoint(110, 110))) << "inactive";
    trigger->Interact();
    EXPECT_TRUE(fired.empty());
    trigger->SetActive(true);
    blank->SetActive(true);
    EXPECT_TRUE(trigger->HitTest(TPoint(110, 110)));
    trigger->Interact();
    blank->Interact();
    // The list holds one entry per active Interact(), in call order. The call made while inactive
    // added none, and a trigger without a product still fires, with kProductNone.
    EXPECT_EQ(fired, (std::vector<eProduct>{kProductSoupClamRaw, kProductNone}));

    auto button = Make<TLRButton>("TLRButton", Level(""));
    ASSERT_TRUE(button);
    int clicks = 0;
    struct TClicks {
        int* clicks;
        TLRButton* expected;
        // Adds 1 only when the event passes the very button that was clicked; another pointer
        // would leave the count at 0.
        void Clicked(TLRButton* button) { *clicks += button == expected; }
    } counter{&clicks, button.get()};
    button->mEvent.Subscribe(MakeDelegate(&counter, &TClicks::Clicked));
    button->Click();
    EXPECT_FALSE(button->HitTest(TPoint(110, 110)));
    button->SetActive(true);
    button->Click();
    EXPECT_TRUE(button->HitTest(TPoint(110, 110)));
    EXPECT_EQ(clicks, 1);
}

TEST_F(SourcesTest, HighlightShowsTheOverlayOnlyWhileHighlighted)
{
    auto source = Make<TLRSource>("TLRSource", Level("product=\"ice\""));
    ASSERT_TRUE(source);
    source->HighLight(true);
    // The overlay is read after an update each time, so the test does not fix whether HighLight()
    // or Update() switches it.
    Step(*source, 1);
    EXPECT_TRUE(source->GetHighlightSprite()->IsVisible());
    source->HighLight(false);
    Step(*source, 1);
    EXPECT_FALSE(source->GetHighlightSprite()->IsVisible());
}

class StationTest : public kitchentest::KitchenTest {
protected:
    // The works become children of "level1" after the box. The result is null when the object
    // cannot be made, so callers assert it before use.
    std::unique_ptr<TLRStation> Station(const std::string& attributes, const std::string& works)
    {
        return Make<TLRStation>("TLRStation", Level(attributes, works));
    }

    // Runner() comes first so that a level has been started before the manager's instance is
    // dereferenced, which happens without a null check.
    TLRTutorialManager& Tutorial()
    {
        Runner();
        return *TLRTutorialManager::GetInstance();
    }
};

TEST_F(StationTest, RecipesAreLookedUpInFileOrderAndEndAtTheFirstOtherNode)
{
    auto station = Station("", "<work raw=\"meat_raw\" product=\"meat\" time=\"2\"/>"
                                "<work raw=\"cutlet_raw\" product=\"meat\" time=\"3\"/>"
                                "<work raw=\"meat_raw\" product=\"cutlet\"/><!-- the end -->"
                                "<work raw=\"potato_raw\" product=\"potato\"/>");
    ASSERT_TRUE(station);
    // Two recipes make meat and two start from meat_raw. Each lookup returns the first match in
    // the file: meat_raw rather than cutlet_raw here, and meat rather than cutlet in the next
    // line.
    EXPECT_EQ(station->WhatNeed(kProductMeat), kProductMeatRaw);
    EXPECT_EQ(station->WhatCook(kProductMeatRaw), kProductMeat);
    EXPECT_TRUE(station->IsProductType(kProductCutlet));
    EXPECT_FALSE(station->IsRawType(kProductPotatoRaw)) << "read no further than the comment";
    station->Run(kProductPotatoRaw);
    EXPECT_FALSE(station->IsWork()) << "no recipe: nothing happens";

    station->Run(kProductCutletRaw);
    EXPECT_TRUE(station->IsWork());
    // Until the work is done the station reports the raw product it holds, not the one it will
    // give.
    EXPECT_EQ(station->GetProductType(), kProductCutletRaw);
    // The recipe takes 3 s, or 180 frames. Stopping at 179 and then at 181 leaves a frame on
    // either side for the rounding of summed frame times.
    Step(*station, 179);
    EXPECT_TRUE(station->IsWork());
    Step(*station, 2);
    EXPECT_FALSE(station->IsWork());
    EXPECT_EQ(station->GetProductType(), kProductMeat);
    EXPECT_EQ(station->Take(), kProductMeat);
    EXPECT_TRUE(station->IsEmpty());
    EXPECT_FALSE(station->GetProgress()->IsVisible());
}

TEST_F(StationTest, QualityMarkShowsPulsesFiveSecondsBeforeItsEndAndGoes)
{
    auto station = Station("quality=\"1\" quality_decrease_time=\"8\" work_sound=\"audio/work.ogg\" "
                           "ready_sound=\"audio/ready.ogg\"",
                           "<work raw=\"none\" product=\"coffee\" time=\"1\"/>");
    ASSERT_TRUE(station);
    // Clears what was recorded while the level and the station were made, so the comparison below
    // sees only the sounds from Run() onward.
    mRunner->ClearSounds();
    station->Run(kProductNone);
    int frames = 0;
    // Stepping singly stops on the very frame that completes the coffee, which the frame counts
    // below start from. The work needs about 60 frames; the limit of 100 ends the loop if it never
    // completes.
    while (station->GetProductType() != kProductCoffee && frames < 100) {
        Step(*station, 1);
        ++frames;
    }
    EXPECT_EQ(mRunner->GetSounds(), (std::vector<str>{str("audio/work.ogg"), str("audio/ready.ogg")}));
    cFxQuality& mark = *station->GetQualityMark();
    EXPECT_TRUE(station->IsQuality());
    EXPECT_TRUE(mark.GetCircle()->IsVisible());
    // The completing frame already counts down: 180 frames in all leave 5 s, 480 none.
    Step(*station, 177);
    // 1 + 177 = 178 frames have counted down, leaving 8 - 178/60 = 5.03 s. Four more make 182 and
    // leave 4.97 s, inside the pulsing span.
    EXPECT_EQ(mark.mPulse, 0.0f) << "just over 5 s left";
    Step(*station, 4);
    EXPECT_NE(mark.mPulse, 0.0f);
    // 182 + 296 = 478 frames leave 0.03 s; the four after that pass the 480 at which the mark
    // goes.
    Step(*station, 296);
    EXPECT_TRUE(station->IsQuality()) << "just before 8 s";
    Step(*station, 4);
    EXPECT_FALSE(station->IsQuality());
    EXPECT_FALSE(mark.GetCircle()->IsVisible());
}

TEST_F(StationTest, AutorunStartsAgainOnTheUpdateAfterATake)
{
    auto station = Station("autorun=\"1\"", "<work raw=\"none\" product=\"snack\" time=\"0.5\"/>");
    ASSERT_TRUE(station);
    // An update of zero length is enough to start the work and puts nothing on its clock, so the
    // 0.5 s is counted from the steps below: 30 frames, and one to spare.
    station->Update(0.0f);
    EXPECT_TRUE(station->IsWork());
    Step(*station, 31);
    EXPECT_EQ(station->Take(), kProductSnack);
    station->Update(0.0f);
    EXPECT_TRUE(station->IsWork());
    // Zero shows that the second run begins afresh instead of carrying on from the first one's
    // time.
    EXPECT_EQ(station->GetElapsed(), 0.0f);
}

TEST_F(StationTest, AHeldDayStandsBothClocksButAStationAtItsTimeCompletes)
{
    auto station = Station("quality=\"1\" quality_decrease_time=\"8\"",
                           "<work raw=\"meat_raw\" product=\"meat\" time=\"1\"/>"
                           "<work raw=\"potato_raw\" product=\"potato\" time=\"0\"/>");
    ASSERT_TRUE(station);
    station->Run(kProductMeatRaw);
    HoldTheDay(true);
    // 120 frames are twice the recipe's 1 s, so the work would have finished had the hold not
    // stopped its clock.
    Step(*station, 120);
    EXPECT_TRUE(station->IsWork());
    EXPECT_EQ(station->GetElapsed(), 0.0f);
    HoldTheDay(false);
    Step(*station, 61);
    ASSERT_TRUE(station->IsQuality());
    HoldTheDay(true);
    const float left = station->GetQualityLeft();
    // 600 frames are 10 s, longer than the whole 8 s of quality. The exact float comparison holds
    // because a held clock is not changed at all.
    Step(*station, 600);
    EXPECT_TRUE(station->IsQuality());
    EXPECT_EQ(station->GetQualityLeft(), left);

    station->Take();
    // With a time of 0 the elapsed 0 already reaches the end. The hold stops the clock from
    // advancing, not the check for completion.
    station->Run(kProductPotatoRaw);
    Step(*station, 1);
    EXPECT_EQ(station->GetProductType(), kProductPotato) << "at its time already: completes while held";
}

TEST_F(StationTest, TheBarGrowsUpwardAndStandsWhileTheDayIsHeld)
{
    // The picture has to be written before Station() starts the runner, which catalogues the files
    // then.
    AddPicture("restaurants/progress_bar", 10, 20);
    auto station = Station("texture_progress=\"restaurants/progress_bar\"",
                           "<work raw=\"cutlet_raw\" product=\"cutlet\" time=\"2\"/>");
    ASSERT_TRUE(station);
    // A reference, so each pass of the loop reads the rectangle as the latest update left it.
    const TRect& bar = station->GetProgress()->GetDrawSpec().mSourceRect;
    station->Run(kProductCutletRaw);
    // Ratios about 0 (one frame in), 0.5, 0.5 again (the day held for a second) and 1.
    const struct {
        int frames;
        bool held;
        // The source rectangle's top is the picture's height of 20 less the filled part. After 61
        // of 120 frames the ratio is about 0.51, some 10 pixels, which puts the top at 10; the
        // bottom stays at 20.
        int top;
    } steps[] = {{1, false, 20}, {60, false, 10}, {60, true, 10}, {60, false, 0}};
    for (const auto& step : steps) {
        HoldTheDay(step.held);
        Step(*station, step.frames);
        EXPECT_EQ(bar.top, step.top) << "after " << step.frames << " more frames";
        EXPECT_EQ(bar.bottom, 20);
    }
    EXPECT_EQ(station->GetProgress()->GetDrawSpec().mOrigin.y, 10.0f);
    EXPECT_EQ(station->GetProductType(), kProductCutlet);
}

// A finishing station completes the waiting step of whichever chain runs, one step only; a step
// not in its list stays.
TEST_F(StationTest, FinishingCompletesTheRunningWaitStepOnly)
{
    const struct {
        eTutorial running;
        eTutorial after;
    } cases[] = {{kTutorialLrSoupWait2, kTutorialLrSoupTakeBread},
                 {kTutorialLrSandwichWaitMeat, kTutorialLrSandwichTakeCutletRaw},
                 {kTutorialLrSoupTakeBread, kTutorialLrSoupTakeBread}};
    for (const auto& c : cases) {
        auto station = Station("", "<work raw=\"cutlet_raw\" product=\"cutlet\" time=\"1\"/>");
        ASSERT_TRUE(station);
        // The step is set anew for each case, since the cases share one runner and the previous
        // case may have moved the tutorial on.
        Tutorial().StartStep(c.running);
        station->Run(kProductCutletRaw);
        Step(*station, 61);
        // Makes sure the work really ended; otherwise the last case, whose step must not change,
        // would pass without testing anything.
        ASSERT_EQ(station->GetProductType(), kProductCutlet);
        EXPECT_EQ(Tutorial().GetCurrentStep(), c.after) << "running " << c.running;
    }
}

class PlaceTest : public StationTest {
protected:
    // Builds the place directly instead of through the factory, so Runner() is called here to have
    // the level running first. The document is kept in mDocuments so that its elements outlive
    // this call.
    std::unique_ptr<TLRPlace> Place(const char* qualityTime)
    {
        Runner();
        mDocuments.push_back(std::make_unique<TiXmlDocument>());
        mDocuments.back()->Parse((std::string("<place pos=\"50 60\" quality_time=\"") + qualityTime +
                                  "\" quality_pos=\"10 -10\">" + kBox + "</place>")
                                     .c_str());
        const TiXmlElement* element = mDocuments.back()->RootElement();
        auto place = std::make_unique<TLRPlace>();
        // The element stands for both arguments because it is itself the document's root; Make()
        // has a separate root to pass.
        place->Init(element, element);
        place->SetupPos(element);
        return place;
    }
};

TEST_F(PlaceTest, ADishStaysFreshForTheQualityTimeAndTheFreshBoxKeepsItFresh)
{
    auto place = Place("3");
    EXPECT_TRUE(place->IsObjectID(kObjectSource) && place->IsObjectID(TLRPlace::kObjectPlace));
    EXPECT_EQ(place->GetProductType(), kProductNone);
    place->SetProduct(kProductSaladGreen);
    EXPECT_EQ(place->GetProductType(), kProductSaladGreen);
    Step(*place, 1);
    EXPECT_NE(place->GetQualityMark()->mPulse, 0.0f) << "3 s left: it pulses at once";
    HoldTheDay(true);
    Step(*place, 600);
    EXPECT_TRUE(place->IsFresh()) << "the day held";
    HoldTheDay(false);
    // With the frame before the hold this makes 179 of the 180 frames in 3 s, as the 600 held ones
    // do not count. Three more carry it past the end.
    Step(*place, 178);
    EXPECT_TRUE(place->IsFresh());
    Step(*place, 3);
    EXPECT_FALSE(place->IsFresh());
    EXPECT_FALSE(place->GetQualityMark()->GetCircle()->IsVisible());
    EXPECT_EQ(place->GetProductType(), kProductSaladGreen) << "the stale dish stays until taken";
    EXPECT_EQ(place->Take(), kProductSaladGreen);
    EXPECT_EQ(place->GetProductType(), kProductNone);
    EXPECT_TRUE(place->GetDish().GetOrder().empty());

    // Set before the second place is built, so that both its building and SetProduct() find the
    // upgrade in the record.
    TUserData::GetInstance()->mCurrentRecord.mUpgMcFreshBox = 1;
    auto boxed = Place("3");
    boxed->SetProduct(kProductSaladRed);
    Step(*boxed, 600);
    EXPECT_TRUE(boxed->IsFresh());
    EXPECT_EQ(boxed->GetQualityMark()->mPulse, 0.0f);
    // Floats of this size lie 1/128 apart, so taking off a frame of 0.0167 s removes only 2/128,
    // or 0.0156. Over 600 frames that comes to about 9.4 s instead of 10, which the tolerance of 1
    // allows for.
    EXPECT_NEAR(boxed->GetQualityLeft(), 99989.0f, 1.0f) << "a float that large counts in coarse steps";
}
