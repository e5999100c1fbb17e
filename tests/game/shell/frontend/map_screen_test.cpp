// The world map in the running program: the engine's services, the display and the game's
// entry callbacks, over the built content, go to the map as the game does (the loader brings
// the menu's scenes and opens the game's own "scripts/chooserestaurant.lua") for a player
// whose highest level the test sets. Frames advance in fixed steps; the game
// timers run on clocks the test moves 50 ms a frame, and the animations are held on a clock
// of the test's, so the picture of a frame is the same on every run (FRYHAVEN_UPDATE_GOLDEN
// writes a new golden picture from the run).
#include "game/shell/program_test_support.h"

#include "core/clock.h"
#include "core/event.h"
#include "framework/audio_manager.h"
#include "framework/extended_sound.h"
#include "framework/sound_player.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/texture.h"
#include "ui/widgets/image.h"
#include "shell/frontend/anim_image.h"
#include "shell/frontend/blink_image.h"
#include "shell/frontend/map.h"
#include "shell/user_data.h"
#include "support/golden_picture.h"
#include "support/shown_frame.h"
#include "ui/modal_window.h"
#include "ui/widgets/button.h"
#include "ui/widgets/text.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace CV50;

namespace {

constexpr unsigned kTimerStepMs = 50;

class MapScreenTest : public shelltest::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The built content, with the game's map and loader scripts beside a main loop that
        // leaves the first screen to the test.
        const std::filesystem::path built = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets";
        for (const auto& entry : std::filesystem::directory_iterator(built))
            if (entry.path().filename() != "scripts")
                LinkBuilt(entry.path().filename());
        for (const char* script : {"scripts/chooserestaurant.lua", "scripts/loader.lua", "scripts/cutscenes.lua"})
            LinkBuilt(script);
        std::ofstream(mRoot / "resources/assets/scripts/mainloop.lua") << "return function() end\n";
        // The way the game goes to the map: the loader brings the menu's scenes, then the map.
        std::ofstream(mRoot / "resources/assets/scripts/tomap.lua")
            << "SetLoadPart(" << TUtils::kLoadChooseRestaurant << ")\nSwapToModal('scripts/loader.lua')\n";
        // The way a new player's story begins: the first comic, through the loader.
        std::ofstream(mRoot / "resources/assets/scripts/tocomic.lua") << "ShowCutscene(1)\n";
        // The first world's level screen, which names itself.
        std::filesystem::create_directories(mRoot / "resources/assets/scripts/pirate_ship");
        std::ofstream(mRoot / "resources/assets/scripts/pirate_ship/ps_game_loop.lua")
            << "MakeDialog { Window { name = 'level', x = 0, y = 0, w = 10, h = 10 } }\n";
        Assemble();
        Launch();
        ASSERT_NE(TUserData::GetInstance(), nullptr);
        TUtils::Create([this] {
            mTimerClocks.push_back(TClock::Create());
            mTimerClocks.back()->Start();
            mTimerClocks.back()->SetTime(0);
            return mTimerClocks.back();
        });
    }

    // The player's progress in the casual story: the highest level and the current one.
    void SetProgress(unsigned high, unsigned current)
    {
        TUserData* player = TUserData::GetInstance();
        player->mModes[0].mHighLevel = high;
        player->SetCurrLevelNum(current);
    }

    // The first comic, for a player who has not played yet; false when it never showed.
    bool OpenFirstComic()
    {
        SetProgress(0, 1);
        EXPECT_EQ(Script()->DoLuaString(str("return function() DoModal('scripts/tocomic.lua') end")), 0);
        for (int frame = 0; frame < 600 && !Find("cutscenes"); ++frame)
            Step(false);
        return Find("cutscenes") != nullptr;
    }
    // Frames until the map shows (at most 600); the map or null.
    TMap* WaitForMap()
    {
        for (int frame = 0; frame < 600 && !Find("map"); ++frame)
            Step(false);
        return TWindow::GetCast<TMap>(Find("map"));
    }

    TMap* OpenMap()
    {
        EXPECT_EQ(Script()->DoLuaString(str("return function() DoModal('scripts/tomap.lua') end")), 0);
        TMap* map = nullptr;
        for (int frame = 0; frame < 600 && !map; ++frame) {
            Step();
            map = TWindow::GetCast<TMap>(Find("map"));
        }
        return map;
    }

    // One frame as the program makes it; the game timers move on 50 ms. Undrawn, the frame moves
    // the program on without drawing it: for frames whose screen no one looks at.
    void Step(bool drawn = true)
    {
        ++mFrames;
        for (const auto& clock : mTimerClocks)
            clock->SetTime(mFrames * kTimerStepMs);
        StepProgramOnHeldClock(1.0f / 60.0f, drawn);
    }

    // The pointer moved to a point of the frame.
    void MoveTo(int x, int y)
    {
        TEvent event;
        event.mType = TEvent::kMouseMoved;
        event.mPoint = TPoint(x, y);
        qnEvent(event);
        Step();
    }

    // A click as the player makes it, at a point of the 1024 by 768 frame.
    void Click(int x, int y)
    {
        for (int type : {TEvent::kMouseMoved, TEvent::kLeftButtonDown, TEvent::kLeftButtonUp})
            Send(type, x, y);
        Step();
    }
    void Send(int type, int x, int y)
    {
        TEvent event;
        event.mType = type;
        event.mPoint = TPoint(x, y);
        qnEvent(event);
    }

    TWindow* Find(const char* name)
    {
        TModalWindow* top = mBoot.GetWindowManager()->GetTopModalWindow();
        return top ? top->GetChildWindow(str(name), -1) : nullptr;
    }
    bool Shown(const char* name)
    {
        TWindow* window = Find(name);
        return window && (window->GetFlags() & TWindow::kWindowVisible);
    }
    TButton* Level(int level) { return TWindow::GetCast<TButton>(Find(("level" + std::to_string(level)).c_str())); }
    std::string Text(const char* name)
    {
        TText* text = TWindow::GetCast<TText>(Find(name));
        return text ? std::string(text->GetText().view()) : "(none)";
    }
    // How often the sound has been started and not yet finished.
    size_t Playing(const char* sound)
    {
        TExtendedSound* extended = TAudioManager::GetInstance()->GetSoundPlayer().Find(str(sound));
        return extended ? extended->GetPendingPlays() + extended->GetInstances().size() : 0;
    }

    TWindowScript* Script() { return mBoot.GetWindowManager()->GetScript(); }

    std::vector<std::shared_ptr<TClock>> mTimerClocks;
    unsigned mFrames = 0;
};

// Which levels a highest level opens: the worlds, locked and playable markers, the level made
// current and where the fire burns.
TEST_F(MapScreenTest, TheHighestLevelOpensWorldsAndLevels)
{
    struct Case {
        unsigned high;
        int openWorlds;
        int lastPlayable;
    };
    for (const Case& c : {Case{0, 1, 1}, Case{10, 1, 10}, Case{11, 2, 11}, Case{25, 3, 25}, Case{45, 5, 45}}) {
        SCOPED_TRACE("highest level " + std::to_string(c.high));
        EXPECT_EQ(TMap::OpenWorlds(c.high), c.openWorlds);
        SetProgress(c.high, std::max(c.high, 1u));
        TMap* map = OpenMap();
        ASSERT_NE(map, nullptr);
        for (int level = 1; level <= TMap::kLevels; ++level) {
            TButton* button = Level(level);
            ASSERT_NE(button, nullptr) << level;
            EXPECT_EQ(button->GetKind(), level <= c.lastPlayable ? TButton::kRadio : TButton::kPush) << level;
        }
        for (int world = 1; world <= TMap::kWorlds; ++world) {
            TButton* area = TWindow::GetCast<TButton>(Find(("world" + std::to_string(world)).c_str()));
            ASSERT_NE(area, nullptr);
            EXPECT_EQ(area->GetKind(), world <= c.openWorlds ? TButton::kRadio : TButton::kPush) << world;
            EXPECT_EQ(*TUserData::GetInstance()->mModes[0].WorldShown(world), world <= c.openWorlds ? 1 : 0);
        }
        // The world of the current level is chosen, its markers show and its level is on.
        const int current = std::max(int(c.high), 1);
        const int world = (current - 1) / 10 + 1;
        EXPECT_EQ(map->GetSelectedWorld(), world);
        EXPECT_TRUE(Level(current)->IsOn());
        // The marker names the level within its world.
        TText* label = TWindow::GetCast<TText>(Level(current)->GetChildWindow(str("label"), 1));
        ASSERT_NE(label, nullptr);
        EXPECT_NE(std::string(label->GetText().view()).find(">" + std::to_string((current - 1) % 10 + 1) + "<"),
                  std::string::npos)
            << label->GetText().view();
        EXPECT_TRUE(Shown(("level" + std::to_string(world * 10 - 9)).c_str()));
        EXPECT_FALSE(Shown(("level" + std::to_string(world == 1 ? 11 : 1)).c_str()));
        EXPECT_TRUE(Shown("fire"));
        EXPECT_EQ(Text("cafe_name_st"), Text("cafe_name_st_shadow"));
        // Escape takes the player back, as the "back" button does.
        shelltest::PressKey(TEvent::kEscape, true);
        Step();
        Step();
        EXPECT_EQ(Find("map"), nullptr);
    }
}

TEST_F(MapScreenTest, ChoosingAWorldMakesItsLastReachedLevelCurrent)
{
    SetProgress(45, 45);
    TMap* map = OpenMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        int world;
        unsigned current;
        bool fire;
    };
    // World 6 lies beyond the highest level: the current level stays in world 5, no fire.
    for (const Case& c : {Case{3, 30, true}, Case{1, 10, true}, Case{5, 45, true}, Case{6, 45, false}}) {
        SCOPED_TRACE("world " + std::to_string(c.world));
        map->ChooseRestaurant(c.world);
        Step();
        EXPECT_EQ(TUserData::GetInstance()->GetCurrLevelNum(), c.current);
        EXPECT_EQ(Shown("fire"), c.fire);
        for (int level = 1; level <= TMap::kLevels; ++level)
            EXPECT_EQ(Shown(("level" + std::to_string(level)).c_str()), (level - 1) / 10 + 1 == c.world) << level;
    }
    // No such world: no name and no markers; the current level stays.
    map->ChooseRestaurant(7);
    Step();
    EXPECT_EQ(Text("cafe_name_st"), "");
    EXPECT_EQ(TUserData::GetInstance()->GetCurrLevelNum(), 45u);
    for (int level = 1; level <= TMap::kLevels; ++level)
        EXPECT_FALSE(Shown(("level" + std::to_string(level)).c_str())) << level;
}

// Clicking an open world's area frames that world alone: the world chosen before loses its gold
// frame, on the button and in the drawn frame.
TEST_F(MapScreenTest, OnlyTheChosenWorldIsFramed)
{
    // The areas' top left corners; the gold frame runs down their left edge.
    constexpr int kAreas[TMap::kWorlds][2] = {{12, 76}, {347, 76}, {682, 76}, {12, 314}, {347, 314}, {682, 314}};
    const auto framed = [&] {
        std::vector<int> worlds;
        const testsupport::Picture shown = testsupport::ShownFrame(*mDisplay);
        for (int world = 1; world <= TMap::kWorlds; ++world) {
            const size_t at = (size_t(kAreas[world - 1][1] + 114) * size_t(shown.width) + size_t(kAreas[world - 1][0] + 4)) * 4;
            const uint8_t* bgra = &shown.bgra[at];
            const bool gold = bgra[2] > 220 && bgra[1] > 160 && bgra[1] < 200 && bgra[0] < 90;
            auto* area = TWindow::GetCast<TButton>(Find(("world" + std::to_string(world)).c_str()));
            EXPECT_EQ(gold, area && area->IsOn()) << "world " << world << ": the frame shows as the button is";
            if (gold)
                worlds.push_back(world);
        }
        return worlds;
    };
    SetProgress(25, 25);
    ASSERT_NE(OpenMap(), nullptr);
    Step();
    EXPECT_EQ(framed(), std::vector<int>{3});
    for (int world : {2, 1, 3}) {
        SCOPED_TRACE("world " + std::to_string(world));
        Click(kAreas[world - 1][0] + 160, kAreas[world - 1][1] + 110);
        // The pointer away, so that no area shows its hovered picture.
        MoveTo(512, 20);
        Step();
        EXPECT_EQ(framed(), std::vector<int>{world});
    }
}

TEST_F(MapScreenTest, TheFireStandsOnTheCurrentLevelsMarkerAndTheTextsShowItsRecord)
{
    SetProgress(25, 25);
    TLevelData& record = TUserData::GetInstance()->mModes[0].mLevels[25];
    record.mLevelHighScore = 1234;
    record.mCustomersLostOnTable = 2;
    record.mCustomersLostOnQueue = 3;
    record.mCustomersLostOnDriveThrough = 4;
    TUserData::GetInstance()->mModes[0].mLevels[22].mExpertCollected = 1;
    TMap* map = OpenMap();
    ASSERT_NE(map, nullptr);
    map->ChooseRestaurant(3);
    Step();
    EXPECT_EQ(TUserData::GetInstance()->GetCurrLevelNum(), 25u);
    TWindow* fire = Find("fire");
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(Shown("fire"));
    // Fifth position, moved by the script's fire offset.
    const TVec2 fifth = map->GetButtonPosition(4);
    EXPECT_EQ(fire->GetRect().left, int(fifth.x) - 4);
    EXPECT_EQ(fire->GetRect().top, int(fifth.y) - 44);
    EXPECT_EQ(Text("bestscore"), "Best score: 1234");
    EXPECT_EQ(Text("customerslost"), "Customers lost: 5") << "drive-through cars are not counted";
    EXPECT_EQ(Text("customerslost_shadow"), "Customers lost: 5");
    EXPECT_EQ(Text("mode_name"), "Casual story");

    // The expert level wears its world's expert pictures, the others the goal ones.
    const auto picture = [this](int level) {
        TWindow* image = Level(level)->GetChildWindow(str("image0"), -1);
        TImage* shown = TWindow::GetCast<TImage>(image);
        return shown && shown->GetTexture() ? std::string(shown->GetTexture()->GetName().view()) : std::string();
    };
    EXPECT_NE(picture(22).find("marker_3_expert_off"), std::string::npos) << picture(22);
    EXPECT_NE(picture(21).find("marker_3_goal_off"), std::string::npos) << picture(21);
    EXPECT_NE(picture(26).find("marker_locked"), std::string::npos) << picture(26);

    // A click on the third marker makes level 23 current; the fire follows.
    const TVec2 third = map->GetButtonPosition(2);
    Click(int(third.x) + 32, int(third.y) + 32);
    Step();
    EXPECT_EQ(TUserData::GetInstance()->GetCurrLevelNum(), 23u);
    EXPECT_TRUE(Level(23)->IsOn());
    EXPECT_FALSE(Level(25)->IsOn());
    EXPECT_EQ(fire->GetRect().left, int(third.x) - 4);
}

TEST_F(MapScreenTest, AWorldOpeningWhileTheMapShowsSoundsItsUnlock)
{
    constexpr const char* kUnlock = "audio/sfx/menu/location_unlock.ogg";
    // World 2 opens with the map: marked shown, no sound.
    SetProgress(11, 11);
    ASSERT_NE(OpenMap(), nullptr);
    for (int frame = 0; frame < 5; ++frame)
        Step();
    EXPECT_EQ(*TUserData::GetInstance()->mModes[0].WorldShown(2), 1);
    EXPECT_EQ(Playing(kUnlock), 0u);
    // World 3 opens while it shows: one fanfare, once.
    TUserData::GetInstance()->mModes[0].mHighLevel = 21;
    Step();
    EXPECT_EQ(*TUserData::GetInstance()->mModes[0].WorldShown(3), 1);
    const size_t started = Playing(kUnlock);
    EXPECT_GT(started, 0u);
    Step();
    EXPECT_LE(Playing(kUnlock), started) << "played once, not every frame";
}

TEST_F(MapScreenTest, TheGlowFadesUpAndDownInTwoSecondsEach)
{
    SetProgress(1, 1);
    ASSERT_NE(OpenMap(), nullptr);
    TBlinkImage* glow = TWindow::GetCast<TBlinkImage>(Find("glow"));
    ASSERT_NE(glow, nullptr);
    // The frames at which the opacity turns, and its value there.
    std::vector<unsigned> turns;
    std::vector<float> values;
    float before = glow->GetAlpha(), last = before;
    int direction = 0;
    for (int frame = 0; frame < 200; ++frame) {
        Step(false);
        const float now = glow->GetAlpha();
        const int moving = now > last ? 1 : now < last ? -1 : 0;
        if (moving != 0 && direction != 0 && moving != direction) {
            turns.push_back(mFrames - 1);
            values.push_back(last);
        }
        if (moving != 0)
            direction = moving;
        last = now;
    }
    ASSERT_GE(turns.size(), 3u);
    for (size_t i = 1; i < turns.size(); ++i) {
        // 2 s of 50 ms frames, give or take the frame the interval ends in.
        EXPECT_NEAR(double(turns[i] - turns[i - 1]), 40.0, 1.0) << i;
        EXPECT_NEAR(values[i], values[i - 1] < 0.6f ? 1.0f : 0.3f, 0.03f) << i;
    }
    EXPECT_NEAR(std::min(values[0], values[1]), 0.3f, 0.03f);
}

TEST_F(MapScreenTest, ADifficultyLeavesThroughTheLoaderToTheLevel)
{
    SetProgress(25, 25);
    ASSERT_NE(OpenMap(), nullptr);
    // The "expert" button: the expert story's own current level, through the loader's part 2.
    Click(940, 715);
    EXPECT_EQ(TUserData::GetInstance()->GetCurrGameMode(), 1);
    EXPECT_EQ(TUserData::GetInstance()->GetCurrLevelNum(), 1u);
    EXPECT_EQ(TUtils::GetInstance()->GetLoadPart(), 2);
    EXPECT_NE(Find("loader"), nullptr);
    EXPECT_EQ(Find("map"), nullptr);
    for (int frame = 0; frame < 600 && !Find("level"); ++frame)
        Step(false);
    EXPECT_NE(Find("level"), nullptr) << "the first world's level opens";
}

// Skip on the first comic, which the map's Expert button lies under once the comic has gone:
// the player crosses the comic on the way to Skip, as a person does. The click leaves the comic
// at once (it does not turn its page) for the map of the casual story, and acts on nothing there.
TEST_F(MapScreenTest, SkipOnTheFirstComicLeadsToTheCasualMapAndActsThereOnNothing)
{
    ASSERT_TRUE(OpenFirstComic());
    for (const TPoint at : {TPoint(512, 384), TPoint(700, 600), TPoint(944, 730)})
        MoveTo(at.x, at.y);
    Click(944, 730);
    EXPECT_EQ(Find("cutscenes"), nullptr) << "Skip leaves the comic with the click";
    EXPECT_EQ(TUtils::GetInstance()->GetLoadPart(), TUtils::kLoadChooseRestaurant);
    ASSERT_NE(WaitForMap(), nullptr);
    for (int frame = 0; frame < 30; ++frame)
        Step(false);
    EXPECT_NE(Find("map"), nullptr) << "the map stays: no level starts";
    EXPECT_EQ(TUserData::GetInstance()->GetCurrGameMode(), 0);
    EXPECT_FALSE(TUserData::GetInstance()->IsNeedShowComics(1)) << "the comic counts as seen";
}

// A click belongs to the screen it was pressed on: pressed on the comic's Skip, released after
// the comic has ended by itself and the map has come (its Expert button under the pointer), it
// starts nothing.
TEST_F(MapScreenTest, APressOnTheComicReleasedOnTheMapActsOnNeither)
{
    ASSERT_TRUE(OpenFirstComic());
    MoveTo(944, 730);
    Send(TEvent::kLeftButtonDown, 944, 730);
    // The comic's last scene ends while the button is held.
    EXPECT_EQ(Script()->DoLuaString(str("SkipCutscene()")), 0);
    ASSERT_NE(WaitForMap(), nullptr);
    Send(TEvent::kLeftButtonUp, 944, 730);
    for (int frame = 0; frame < 30; ++frame)
        Step(false);
    EXPECT_NE(Find("map"), nullptr) << "no level starts";
    EXPECT_EQ(TUserData::GetInstance()->GetCurrGameMode(), 0);
}

TEST_F(MapScreenTest, TheParkLooksAsInTheGoldenPicture)
{
    SetProgress(25, 25);
    TUserData::GetInstance()->mModes[0].mLevels[22].mExpertCollected = 1;
    TUserData::GetInstance()->mModes[0].mLevels[25].mLevelHighScore = 1870;
    TMap* map = OpenMap();
    ASSERT_NE(map, nullptr);
    map->ChooseRestaurant(3);
    // The animations stand still on their first frame.
    const std::shared_ptr<TClock> still = TClock::Create();
    for (const char* name : {"fire", "smoke"}) {
        TAnimImage* image = TWindow::GetCast<TAnimImage>(Find(name));
        ASSERT_NE(image, nullptr);
        image->GetSprite()->SetClock(still);
    }
    // The third marker chosen by a click, and the pointer resting on a locked world, which
    // names itself.
    const TVec2 third = map->GetButtonPosition(2);
    Click(int(third.x) + 32, int(third.y) + 32);
    MoveTo(512, 430);
    for (int frame = 0; frame < 30; ++frame)
        Step();
    EXPECT_EQ(TUserData::GetInstance()->GetCurrLevelNum(), 23u);
    const testsupport::Picture shown = testsupport::ShownFrame(*mDisplay);
    const std::filesystem::path golden = std::filesystem::path(FRYHAVEN_FIXTURES) / "mapscreen/golden.png";
    if (testsupport::UpdatingGoldenPictures())
        testsupport::SavePng(shown, golden);
    EXPECT_LT(testsupport::DifferingShare(shown, testsupport::LoadPng(golden), 24), 0.002)
        << "compare the frame with " << golden;
}

} // namespace
