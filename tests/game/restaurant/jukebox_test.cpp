// The juke box out of a level: a new box rests, then turns ready; the heroine's Interact
// starts the tune; the level finishes it; the five notes leave 0.2 s apart, at most one a
// frame, and a short rest cuts them; a rest time of 0 shows a full gauge; the tune and the rest
// stand while the day is held, the notes go on.
#include "restaurant/jukebox.h"

#include "framework/fx_particles.h"
#include "game/restaurant/kitchen_test_support.h"
#include "render/animated_sprite.h"
#include "render/sprite.h"

using namespace CV50;

namespace kitchentest {

class JukeBoxTest : public KitchenTest {
protected:
    // Builds a level with one juke box. Both times are strings because they are pasted into the
    // object file as attributes, so this has to run before the box is used, with the times the
    // test wants.
    void StartWith(const char* tune, const char* rest)
    {
        // Three frames, one for each timeline, so every state of the box has a picture of its own.
        AddAnimation("restaurants/jukebox", 3,
                     R"(<timeline name="ready"><keyframe frame="1"/></timeline><timeline name="work"><keyframe frame="2"/></timeline>)"
                     R"(<timeline name="close"><keyframe frame="3"/></timeline>)");
        // The bar's height of 30 is the bottom edge that the full gauge test expects.
        AddPicture("restaurants/jukebox_bar", 6, 30);
        AddObjectFile("o_jukebox", std::string(R"(texture="restaurants/jukebox" texture_progress="restaurants/jukebox_bar" )") +
                                       R"(sound="audio/sfx/game/jukebox.ogg" tune_time=")" + tune + R"(" rest_time=")" + rest +
                                       "\"");
        TLRLevel& level = Start([](TLevelData& record) { record.mUpgJukebox = 1; });
        mBox = Find<TLRJukeBox>();
        ASSERT_NE(mBox, nullptr);
        ASSERT_EQ(level.GetJukeBox(), mBox) << "the level watches it";
    }
    // Counts the live notes of all boxes together, since the storage is shared; tests that send
    // notes must destroy them before the next count.
    size_t Notes() const { return TStorage<TFHFXNote>::Live().size(); }
    // Steps the box alone. The level does not run, so it cannot react to the box's state; Frames
    // is for the cases where it should.
    void Updates(int n, float dt)
    {
        for (int i = 0; i < n; ++i)
            mBox->Update(dt);
    }

    TLRJukeBox* mBox = nullptr;
};

TEST_F(JukeBoxTest, ANewBoxRestsWithoutNotesThenTurnsReady)
{
    StartWith("2", "1");
    // A new box is in the same state as one that is playing after a tune, but has no notes to
    // send.
    EXPECT_EQ(mBox->GetState(), iLRJukeBox::kWorking);
    EXPECT_EQ(mBox->GetNotesLeft(), 0);
    EXPECT_TRUE(mBox->GetProgress()->IsVisible());
    EXPECT_FALSE(mBox->Interact()) << "resting";
    // At 60 frames a second 55 frames are about 0.92 s, short of the rest of 1 s, and the 10 more
    // below bring it to about 1.08 s. The margin on both sides keeps rounding out of the result.
    Frames(55);
    EXPECT_EQ(mBox->GetState(), iLRJukeBox::kWorking);
    EXPECT_EQ(Notes(), 0u);
    Frames(10);
    EXPECT_EQ(mBox->GetState(), iLRJukeBox::kReady);
    EXPECT_EQ(mBox->GetCountdown(), 2.0f) << "the tune time waits";
}

TEST_F(JukeBoxTest, InteractTunesOnlyFromReadyAndTheLevelEndsAnUnattendedTune)
{
    StartWith("0.5", "0.5");
    // One long update outlasts the rest of 0.5 s and brings the box to ready.
    Updates(1, 1.0f);
    ASSERT_EQ(mBox->GetState(), iLRJukeBox::kReady);
    Runner().ClearSounds();
    EXPECT_TRUE(mBox->Interact());
    // A repeated call while tuning still answers true but does not start over: the record below
    // holds the sound a single time.
    EXPECT_TRUE(mBox->Interact()) << "still tuning";
    EXPECT_EQ(Runner().GetSounds(), std::vector<str>{str("audio/sfx/game/jukebox.ogg")}) << "played once";
    EXPECT_FALSE(mBox->GetProgress()->IsVisible());
    // One frame of the whole level. It finds nobody at the box and sets it back to ready, with the
    // countdown filled up to 0.5 again.
    Frames(1);
    EXPECT_EQ(mBox->GetState(), iLRJukeBox::kReady) << "nobody stays at it: back to ready";
    EXPECT_EQ(mBox->GetCountdown(), 0.5f) << "the next tune takes its full time";

    EXPECT_TRUE(mBox->Interact());
    // The box is updated without the level, which would otherwise stop the unattended tune first;
    // 0.6 s is more than the tune's 0.5 s.
    Updates(1, 0.6f);
    EXPECT_EQ(mBox->GetState(), iLRJukeBox::kTuneOver);
    EXPECT_FALSE(mBox->Interact()) << "waiting for the level";
    Frames(1);
    EXPECT_EQ(mBox->GetState(), iLRJukeBox::kWorking) << "the level lifted the moods and set it playing";
    EXPECT_FALSE(mBox->Interact());

    auto instant = Make<TLRJukeBox>("TLRJukeBox", R"(<o><level1 tune_time="0" rest_time="1"/></o>)");
    ASSERT_NE(instant, nullptr);
    // A new box rests first, so it is put into ready by hand to let Interact start the tune.
    // Interact itself does not end a tune of 0; the following update does, however short.
    instant->SetState(iLRJukeBox::kReady);
    EXPECT_TRUE(instant->Interact());
    instant->Update(0.001f);
    EXPECT_EQ(instant->GetState(), iLRJukeBox::kTuneOver) << "a tune time of 0 ends on the next update";
}

TEST_F(JukeBoxTest, FiveNotesLeaveApartAtMostOneAFrameAndAShortRestCutsThem)
{
    StartWith("1", "10");
    // One row: the box's rest time, the step and number of its updates, then the notes and the
    // state expected at the end.
    struct Case {
        const char* name;
        float rest, dt;
        int updates;
        size_t notes;
        int state;
    };
    // The first note leaves after 0.2 s. Nine steps of 0.1 s give notes at 0.2, 0.4, 0.6 and 0.8,
    // so 4. Three seconds would have room for more, but five is the limit. Steps of 1 s send one
    // note each, so 3. A rest of 0.45 s lets out the notes at 0.2 and 0.4, then the box turns
    // ready and the later updates add none.
    const Case cases[] = {
        {"every 0.2 s", 10.0f, 0.1f, 9, 4u, iLRJukeBox::kWorking},
        {"five at most", 10.0f, 0.1f, 30, 5u, iLRJukeBox::kWorking},
        {"one a frame", 10.0f, 1.0f, 3, 3u, iLRJukeBox::kWorking},
        {"a short rest cuts them", 0.45f, 0.1f, 8, 2u, iLRJukeBox::kReady},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the notes of the row before, which would otherwise be counted again.
        TStorage<TFHFXNote>::DestroyAll();
        // The rest time is read at Init: a box of this case's rest.
        auto box = Make<TLRJukeBox>("TLRJukeBox", "<o><level1 tune_time=\"1\" rest_time=\"" + std::to_string(c.rest) + "\"/></o>");
        ASSERT_NE(box, nullptr);
        // The new box is already working, but without notes. Taking it to ready and back to
        // working starts a real play with its notes.
        box->SetState(iLRJukeBox::kReady);
        box->SetState(iLRJukeBox::kWorking);
        for (int i = 0; i < c.updates; ++i)
            box->Update(c.dt);
        EXPECT_EQ(Notes(), c.notes);
        EXPECT_EQ(box->GetState(), c.state);
    }
    // The storage outlives the boxes, so the last row's notes are removed for the tests that
    // follow.
    TStorage<TFHFXNote>::DestroyAll();
}

TEST_F(JukeBoxTest, NoRestTimeShowsAFullGauge)
{
    StartWith("1", "0");
    mBox->Update(0.1f);
    // The source rectangle spans the whole bar, 0 to 30: with no rest time there is no elapsed
    // share to draw, and the gauge counts as full.
    EXPECT_EQ(mBox->GetProgress()->GetDrawSpec().mSourceRect.top, 0);
    EXPECT_EQ(mBox->GetProgress()->GetDrawSpec().mSourceRect.bottom, 30);
}

TEST_F(JukeBoxTest, TheTuneAndTheRestStandWhileTheDayIsHeldAndTheNotesGoOn)
{
    StartWith("1", "2");
    HoldTheDay(true);
    // 120 frames make 2 s, as long as the whole rest. The exact comparison of the countdown holds
    // because nothing was subtracted from it.
    Updates(120, 1.0f / 60);
    EXPECT_EQ(mBox->GetState(), iLRJukeBox::kWorking);
    EXPECT_EQ(mBox->GetCountdown(), 2.0f) << "the new box's rest stood";

    HoldTheDay(false);
    // With the day running, 2.5 s outlasts the rest of 2 s, so the Interact below starts from
    // ready.
    Updates(1, 2.5f);
    ASSERT_TRUE(mBox->Interact());
    HoldTheDay(true);
    Updates(120, 1.0f / 60);
    EXPECT_EQ(mBox->GetState(), iLRJukeBox::kPlaying);
    EXPECT_EQ(mBox->GetCountdown(), 1.0f) << "the tune stood";
    HoldTheDay(false);
    // More than the tune's 1 s, which shows that the hold only paused the countdown.
    Updates(1, 1.5f);
    EXPECT_EQ(mBox->GetState(), iLRJukeBox::kTuneOver) << "and runs with the day";

    HoldTheDay(true);
    // Set by hand in place of the level, which is not stepped here. The 3 s that follow are enough
    // for all five notes at 0.2 s each, while the held rest keeps its full 2 s.
    mBox->SetState(iLRJukeBox::kWorking);
    Updates(30, 0.1f);
    EXPECT_EQ(Notes(), size_t(TLRJukeBox::kNotesPerPlay)) << "the notes are the tune's show";
    EXPECT_EQ(mBox->GetCountdown(), 2.0f) << "the rest stood";
    TStorage<TFHFXNote>::DestroyAll();
}

} // namespace kitchentest
