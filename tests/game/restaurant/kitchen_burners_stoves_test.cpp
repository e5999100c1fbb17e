// Burners, stoves and their quality requests, stepped alone in frames of 1/60 s; sounds are
// the runner's record of what was played.
#include "kitchen_test_support.h"
#include "render/animated_sprite.h"
#include "render/sprite.h"
#include "restaurant/primus.h"
#include "restaurant/quality_request.h"
#include "restaurant/stove.h"
#include "restaurant/tutorial_manager.h"
#include "shell/user_data.h"

#include <algorithm>

using namespace CV50;

namespace {

// Played by the burner itself and not named in the burner's file, unlike the sizzle and ready
// sounds below.
const char* const kBurnWarning = "audio/sfx/game/mstation_to_bad.ogg";

// A burner's file: one meat recipe of the given time, its timers and sounds.
std::string BurnerFile(const std::string& timers, const std::string& time = "1")
{
    // The root carries what all levels share: the burnt product, the raw picture, the sounds and
    // the button's shape. The level1 element carries the place, the timers and the recipe. The
    // timers are pasted in as written, so they must be complete attributes; the ones left out are
    // up to the burner.
    return "<primus burnt_meat=\"meat_bad\" product_meat_raw=\"restaurants/items/meat\" "
           "sound_cooking_meat_raw_1=\"audio/sizzle.ogg\" sound_ready_meat_1=\"audio/ready.ogg\">"
           "<quality_button x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\" x3=\"10\" y3=\"10\"/>"
           "<level1 pos=\"100 100\" " + timers + "><work raw=\"meat_raw\" product=\"meat\" time=\"" + time +
           "\"/></level1></primus>";
}

} // namespace

class BurnerTest : public kitchentest::KitchenTest {
protected:
    std::unique_ptr<TLRPrimus> Burner(const std::string& file)
    {
        // Called for its effect: the runner has to exist before a burner is made, and the tests
        // read its sounds through mRunner afterwards.
        Runner();
        // The document is kept in the fixture because it owns the elements handed to Init; they
        // stay valid for as long as a test uses the burner.
        mDocuments.push_back(std::make_unique<TiXmlDocument>());
        mDocuments.back()->Parse(file.c_str());
        const TiXmlElement* root = mDocuments.back()->RootElement();
        auto burner = std::make_unique<TLRPrimus>();
        // Init gets both the level's element and the root, as the attributes are split between
        // them; the position is a separate step after it.
        burner->Init(root->FirstChildElement("level1"), root);
        burner->SetupPos(root->FirstChildElement("level1"));
        return burner;
    }

    // Frames until the state changes (at most a limit), the new state's frame count.
    static int FramesUntilLeaving(TLRHotStation& station, int limit = 2000)
    {
        // The loop compares with the state found on entry, so the frame that changes the state is
        // counted too. The limit keeps a state that never ends from hanging the test: the count
        // then equals the limit and the caller's check fails.
        const TLRHotStation::eState from = station.GetState();
        int frames = 0;
        while (station.GetState() == from && frames < limit) {
            station.Update(TLRLevelRunner::kFrameTime);
            ++frames;
        }
        return frames;
    }

    // Counts since the last ClearSounds, so a test clears the record just before the part it wants
    // to measure.
    int Played(const char* sound) const
    {
        const auto& sounds = mRunner->GetSounds();
        return int(std::count(sounds.begin(), sounds.end(), str(sound)));
    }

    TLRTutorialManager& Tutorial() { return *TLRTutorialManager::GetInstance(); }
};

TEST_F(BurnerTest, ADishCooksWaitsOvercooksAndBurnsOnItsTimeline)
{
    // With the cooking time of 1 s these timers give stages of 1, 2, 1 and 1.5 s, which are the
    // 60, 120, 60 and 90 frames of the table below.
    auto burner = Burner(BurnerFile("cooking_delay=\"2\" burning_time=\"1\" burning_delay=\"1.5\" burn_sound_lead=\"0.5\""));
    // Burnt dishes are counted in the shared user record, so the test compares with the count
    // found before cooking.
    const int burnt = TUserData::GetInstance()->mCurrentRecord.mBurnCount;
    mRunner->ClearSounds();
    EXPECT_EQ(burner->GetState(), TLRHotStation::kEmpty);
    burner->Run(kProductMeatRaw);
    EXPECT_EQ(burner->GetState(), TLRHotStation::kCooking);
    EXPECT_TRUE(burner->GetProductSprite()->IsVisible()) << "the raw meat has a picture";
    // Each stage ends on the frame its time is reached (float sums may take one more).
    const struct {
        TLRHotStation::eState next;
        int frames;
    } stages[] = {{TLRHotStation::kCooked, 60},
                  {TLRHotStation::kOverCooking, 120},
                  {TLRHotStation::kAboutToBurn, 60},
                  {TLRHotStation::kBurnt, 90}};
    // The rows must stay in this order: each one measures from the state in which the row before
    // left the burner.
    for (const auto& stage : stages) {
        const int frames = FramesUntilLeaving(*burner);
        EXPECT_NEAR(frames, stage.frames, 1) << "to state " << stage.next;
        EXPECT_EQ(burner->GetState(), stage.next);
        // On entering this state the warning has not sounded yet; the single warning checked after
        // the loop therefore belongs to the last stage.
        if (stage.next == TLRHotStation::kAboutToBurn) {
            EXPECT_EQ(Played(kBurnWarning), 0);
        }
    }
    EXPECT_EQ(Played(kBurnWarning), 1) << "a second before it burns";
    EXPECT_EQ(Played("audio/sizzle.ogg"), 1);
    EXPECT_EQ(Played("audio/ready.ogg"), 1);
    // The product that burnt_meat names in the burner's file replaces the meat once it is burnt.
    EXPECT_EQ(burner->GetProductType(), kProductMeatBad);
    EXPECT_EQ(TUserData::GetInstance()->mCurrentRecord.mBurnCount, burnt + 1);
    // Take hands out the burnt product as it would a good one, and leaves the burner ready for the
    // next Run.
    EXPECT_EQ(burner->Take(), kProductMeatBad);
    EXPECT_EQ(burner->GetState(), TLRHotStation::kEmpty);
    EXPECT_TRUE(burner->IsEmpty());
}

TEST_F(BurnerTest, ZeroTimesPassSeveralStatesInOneUpdate)
{
    // The 5 s of cooking_delay stop the chain at cooked, so the single update shows the effect of
    // the cooking time of 0 alone.
    auto instant = Burner(BurnerFile("cooking_delay=\"5\"", "0"));
    instant->Run(kProductMeatRaw);
    instant->Update(TLRLevelRunner::kFrameTime);
    EXPECT_EQ(instant->GetState(), TLRHotStation::kCooked) << "time 0 cooks in the first update";

    // Both the cooking time and the delay are 0, so one update runs through cooked into
    // overcooking, where the 3 s of burning_time stop it. Passing through cooked must not skip its
    // sound.
    auto hasty = Burner(BurnerFile("cooking_delay=\"0\" burning_time=\"3\"", "0"));
    mRunner->ClearSounds();
    hasty->Run(kProductMeatRaw);
    hasty->Update(TLRLevelRunner::kFrameTime);
    EXPECT_EQ(hasty->GetState(), TLRHotStation::kOverCooking);
    EXPECT_EQ(Played("audio/ready.ogg"), 1) << "the ready sound still comes first";

    HoldTheDay(true);
    auto held = Burner(BurnerFile("cooking_delay=\"1\"", "0"));
    held->Run(kProductMeatRaw);
    // 300 frames are 5 s, far more than the delay of 1 s. The dish still stays cooked, so the hold
    // stops the delay though not a cooking time of 0.
    Step(*held, 300);
    EXPECT_EQ(held->GetState(), TLRHotStation::kCooked) << "time 0 cooks while the day is held, which holds the dish";
    // Released again, so that nothing after this point runs under a held day.
    HoldTheDay(false);
}

TEST_F(BurnerTest, BurnWarningComesLeadBeforeTheBurnAndStandsWithTheDay)
{
    const struct {
        const char* timers;
        int warnings;
    } cases[] = {
        {"burning_delay=\"1\" burn_sound_lead=\"1\"", 0},
        {"burning_delay=\"1\" burn_sound_lead=\"2\"", 0},
        {"burning_delay=\"1\" burn_sound_lead=\"0.5\"", 1},
    };
    for (const auto& c : cases) {
        // The recipe takes no time and the file sets neither cooking_delay nor burning_time, so
        // the burner reaches the last stage before burning within the three frames stepped below.
        auto burner = Burner(BurnerFile(c.timers, "0"));
        burner->Run(kProductMeatRaw);
        Step(*burner, 3);
        ASSERT_EQ(burner->GetState(), TLRHotStation::kAboutToBurn) << c.timers;
        mRunner->ClearSounds();
        // The held and the running part are 40 frames each, about 1.33 s together. Had the held
        // frames counted, the delay of 1 s would be over and the dish burnt by the last check.
        HoldTheDay(true);
        Step(*burner, 40);
        EXPECT_EQ(Played(kBurnWarning), 0) << c.timers;
        EXPECT_EQ(burner->GetState(), TLRHotStation::kAboutToBurn) << "held: it never burns";
        HoldTheDay(false);
        // 40 frames are about 0.67 s: past the half second at which a lead of 0.5 warns, but short
        // of the burn at 1 s. Leads as long as the delay or longer give no warning here.
        Step(*burner, 40);
        EXPECT_EQ(Played(kBurnWarning), c.warnings) << c.timers;
        EXPECT_EQ(burner->GetState(), TLRHotStation::kAboutToBurn) << c.timers;
    }
}

TEST_F(BurnerTest, ClickedRequestIsAnsweredAndItsBubbleVanishesAtOnce)
{
    // Equal minimum and maximum leave no room for chance: the request comes after 0.5 s. The
    // cooking time of 3 s and the wait of 4 s are long enough to outlast the frames stepped below.
    auto burner = Burner(BurnerFile("cooking_delay=\"20\" quality_delay_time_min=\"0.5\" quality_delay_time_max=\"0.5\" "
                                    "quality_wait_time=\"4\"",
                                    "3"));
    burner->Run(kProductMeatRaw);
    // Before the request there is nothing to answer, so the button must not take clicks.
    EXPECT_FALSE(burner->GetQualityButton().Active());
    // 32 frames are about 0.53 s, just past the delay of 0.5 s.
    Step(*burner, 32);
    ASSERT_EQ(burner->GetRequestState(), TLRHotStation::kRequesting);
    EXPECT_TRUE(burner->GetQualityButton().Active());
    // Longer than the bubble's fade of half a second, so it is fully shown before it is answered.
    Step(*burner, 40);
    EXPECT_EQ(burner->GetRequest().GetState(), TLRQualityRequest::kShown);
    std::vector<TLRObject*> children;
    burner->GetChildObjects(children);
    // Compares addresses: the child must be the burner's own button and the only one.
    EXPECT_EQ(children, (std::vector<TLRObject*>{&burner->GetQualityButton()}));

    // The answer closes the request, its button and its bubble in one call, without an update in
    // between. The stove below differs here, as its bubble fades out.
    burner->SetQuality(true); // the granny answers
    EXPECT_EQ(burner->GetRequest().GetState(), TLRQualityRequest::kHidden);
    EXPECT_EQ(burner->GetRequest().GetAlpha(), 0.0f);
    EXPECT_EQ(burner->GetRequestState(), TLRHotStation::kRequestFinished);
    EXPECT_FALSE(burner->GetQualityButton().Active());
    EXPECT_TRUE(burner->IsQuality());
}

TEST_F(BurnerTest, RequestFadesInHalfASecondAndNeverHits)
{
    Runner();
    TLRQualityRequest request;
    request.Show();
    // Half of the fade of 0.5 s, hence the alpha of 0.5. The second Show must not start the fade
    // again from 0.
    request.Update(0.25f);
    EXPECT_EQ(request.GetState(), TLRQualityRequest::kFadingIn);
    request.Show();
    EXPECT_FLOAT_EQ(request.GetAlpha(), 0.5f) << "a second Show changes nothing";
    // With true the bubble goes at once, even in the middle of fading in, and its alpha drops to 0
    // with no update.
    request.Hide(true);
    EXPECT_EQ(request.GetState(), TLRQualityRequest::kHidden);
    EXPECT_EQ(request.GetAlpha(), 0.0f);
    request.Show();
    request.Update(0.6f);
    EXPECT_EQ(request.GetState(), TLRQualityRequest::kShown) << "a long frame completes the fade";
    // The order of the two calls matters: the first starts the fade, and once it runs even a Hide
    // that asks for an immediate end is ignored. The next update then finishes the fade.
    request.Hide(false);
    request.Hide(true);
    EXPECT_EQ(request.GetState(), TLRQualityRequest::kFadingOut) << "Hide while fading out changes nothing";
    request.Update(0.6f);
    EXPECT_EQ(request.GetState(), TLRQualityRequest::kHidden);
    EXPECT_FALSE(request.HitTest(TPoint(0, 0)));
}

class StoveTest : public BurnerTest {
protected:
    // Builds a stove through the common factory. The timers go into level1 and the other
    // attributes into the root, next to a plain product offset and one for the raw cutlet alone.
    // Both coal times are 0, and the trigger gives the stove something to click for its quality
    // request.
    std::unique_ptr<TLRStove> Stove(const std::string& timers, const std::string& rootAttributes = "")
    {
        return Make<TLRStove>("TLRStove",
                              "<o_stove offset_product=\"5 5\" offset_product_cutlet_raw=\"20 -10\" time_coals=\"0 0\" " +
                                  rootAttributes + "><level1 pos=\"300 200\" " + timers +
                                  "><work raw=\"cutlet_raw\" product=\"cutlet\" time=\"1\"/>"
                                  "<work raw=\"potato_raw\" product=\"potato\" time=\"1\"/>"
                                  "<trigger><bbox x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\" x3=\"10\" y3=\"10\"/></trigger>"
                                  "</level1></o_stove>");
    }
};

TEST_F(StoveTest, TriggerAnswersTheRequestAndAHeldDayHoldsItsWindow)
{
    // The wait of 1 s is over after 70 frames, about 1.17 s. The same stove is stepped with and
    // without the hold, so the hold alone decides whether the request is still open.
    for (const bool held : {false, true}) {
        auto stove = Stove("cooking_delay=\"30\" quality_delay_time_min=\"0\" quality_delay_time_max=\"0\" "
                           "quality_wait_time=\"1\"");
        ASSERT_TRUE(stove);
        stove->Run(kProductCutletRaw);
        Step(*stove, 1);
        ASSERT_EQ(stove->GetRequestState(), TLRHotStation::kRequesting);
        auto* trigger = static_cast<TLRTrigger*>(stove->GetQualityTrigger());
        EXPECT_TRUE(trigger->Active());
        // The hold begins only after the request has opened, so it is the waiting window that
        // stands and not the delay before it.
        HoldTheDay(held);
        Step(*stove, 70);
        EXPECT_EQ(stove->GetRequestState(), held ? TLRHotStation::kRequesting : TLRHotStation::kRequestFinished)
            << "held " << held;
        // Released in both passes, so the next stove starts with the day running.
        HoldTheDay(false);
    }

    // A wait of 5 s cannot run out in the single frame stepped here; the click is what finishes
    // the request.
    auto stove = Stove("cooking_delay=\"30\" quality_delay_time_min=\"0\" quality_delay_time_max=\"0\" "
                       "quality_wait_time=\"5\"");
    stove->Run(kProductCutletRaw);
    Step(*stove, 1);
    static_cast<TLRTrigger*>(stove->GetQualityTrigger())->Interact();
    EXPECT_EQ(stove->GetRequestState(), TLRHotStation::kRequestFinished);
    EXPECT_TRUE(stove->IsQuality());
    EXPECT_EQ(stove->GetRequest().GetState(), TLRQualityRequest::kFadingOut) << "the stove's bubble fades out";
}

// Closing a request advances tree tops' turn by one step: 81 needs a second request.
TEST_F(StoveTest, AnAnsweredRequestAt80CompletesOnly80)
{
    // The passes build on each other. The first starts the turn step, and its one answered request
    // leads to kTutorialTtTurn2. The second leaves the tutorial where it stands, and its request
    // leads on to kTutorialTtWait2. Swapping them would break both.
    for (eTutorial after : {kTutorialTtTurn2, kTutorialTtWait2}) {
        auto stove = Stove("cooking_delay=\"30\" quality_delay_time_min=\"0\" quality_delay_time_max=\"0\" "
                           "quality_wait_time=\"5\"");
        ASSERT_TRUE(stove);
        if (after == kTutorialTtTurn2)
            Tutorial().StartStep(kTutorialTtTurn);
        stove->Run(kProductCutletRaw);
        Step(*stove, 1);
        ASSERT_EQ(stove->GetRequestState(), TLRHotStation::kRequesting);
        static_cast<TLRTrigger*>(stove->GetQualityTrigger())->Interact();
        EXPECT_EQ(Tutorial().GetCurrentStep(), after);
    }
}

TEST_F(StoveTest, ProductSitsWhereItsProductWantsAndCoalsAlternateWithZeroTimes)
{
    auto stove = Stove("");
    ASSERT_TRUE(stove);
    stove->Run(kProductCutletRaw);
    // A reference into the sprite, so it shows the new place after the second Run without being
    // fetched again. The raw cutlet has its own offset: 300 + 20 = 320 and 200 - 10 = 190.
    const TMat3& product = stove->GetProductSprite()->GetDrawSpec().mMatrix;
    EXPECT_EQ(product.m[2][0], 320.0f);
    EXPECT_EQ(product.m[2][1], 190.0f);
    // The stove is emptied first, so the potato goes onto a free stove. It has no offset of its
    // own and falls back on the root's: 300 + 5 = 305.
    stove->Take();
    stove->Run(kProductPotatoRaw);
    EXPECT_EQ(product.m[2][0], 305.0f) << "the root's plain offset";

    // With both coal times 0 the coals change over on every frame, so four single steps give 1, 0,
    // 1, 0. Stepping several frames at once would hide the pattern.
    std::vector<float> alphas;
    for (int i = 0; i < 4; ++i) {
        Step(*stove, 1);
        alphas.push_back(stove->GetCoals()->GetDrawSpec().mAlpha);
    }
    EXPECT_EQ(alphas, (std::vector<float>{1, 0, 1, 0}));
}

TEST_F(StoveTest, SafeFlameComesFromTheUpgradeWord)
{
    Runner();
    // The word is set before each stove is made. The first stove is still safe after the word has
    // gone back to 0, so a stove keeps what it found when it was built.
    TUserData::GetInstance()->mCurrentRecord.mUpgStoveSafeFlames = 1;
    auto safe = Stove("");
    TUserData::GetInstance()->mCurrentRecord.mUpgStoveSafeFlames = 0;
    auto plain = Stove("");
    EXPECT_TRUE(safe->IsSafeFlame());
    EXPECT_FALSE(plain->IsSafeFlame());
}
