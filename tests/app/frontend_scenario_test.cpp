// The game's front end driven as a person would, through the real program under an X display
// with a new profile: the name entry takes "Tansy's Cafe", the main menu greets the player, the
// options (over the dimmed menu) store a dragged effects volume only when confirmed, the story map
// opens with world 1 and level 1 alone, the pirate ship's first level opens behind its start
// panel and its pause panel leads back to the map, a second Play goes straight to the
// map (the first comic was seen), the hiscores screen says the local table is empty and shows the
// rows of the local test server, and Quit ends
// the program with status 0; a player at the log ride plays its first level from the map to the
// fail panel, tries again and leaves through the fail panel's Menu, and another serves a guest
// and leaves through the pause panel's Map. Each screen is compared with its golden picture: the whole frame
// where the screen stands still, the regions that do where it is animated. On a failure the
// last frame read back is kept as a PNG in the test's scratch folder, which then stays.
#include "core/str.h"
#include "support/built_assets.h"
#include "online/http_test_server.h"
#include "support/game_prefs.h"
#include "support/golden_picture.h"
#include "support/level_panel.h"
#include "support/program_process.h"
#include "support/x11_scenario.h"
#include "support/x11_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace frontendscenario {

using httptest::TReply;
using httptest::TRequest;
using httptest::TTestServer;
using testsupport::Picture;
using testsupport::ProgramProcess;
using testsupport::Control;
using testsupport::LevelFailShown;
using testsupport::LevelPanelShown;
using testsupport::LevelStartShown;
using testsupport::Point;
using testsupport::Rect;
using testsupport::RegionChanged;
using testsupport::X11Scenario;

constexpr int kGameWidth = X11Scenario::kGameWidth, kGameHeight = X11Scenario::kGameHeight;

// Where a person points on each screen.
constexpr struct {
    // The name entry's rest spot lies on the dimmed screen around its panel.
    Control nameOk{{512, 470}, {880, 700}};
    Control menuStory{{512, 300}, {1010, 10}}, menuOptions{{412, 515}, {1010, 10}};
    Control menuHighscores{{412, 445}, {1010, 10}}, menuQuit{{612, 585}, {1010, 10}};
    Control optionsOk{{512, 560}, {300, 540}};
    Rect optionsPanel{246, 215, 528, 415};
    Point effectsRailStart{362, 272}, effectsRailEnd{662, 272};
    // The slider's thumb picture ("ui/slider_thumb") is this wide: the thumb's travel is the
    // rail less its width.
    int thumbWidth = 36;
    Control mapBack{{90, 715}, {1010, 10}}, mapCasual{{800, 714}, {1010, 10}};
    // A restaurant level's panels: the start panel's big button in the middle of the panel's
    // foot, the fail panel's Try again under its text and its ways out, Map and Menu, below.
    Control panelButton{{testsupport::kPanelButtonX, testsupport::kPanelButtonY}, {1010, 10}};
    Control failTryAgain{{testsupport::kTryAgainX, testsupport::kTryAgainY}, {1010, 10}};
    Control failMap{{417, 506}, {1010, 10}}, failMenu{{607, 506}, {1010, 10}};
    // The start button of the pirate ship's start panel and the panel, and the restaurants'
    // pause panel (inside its frame's rounded corners) with its way to the map.
    Control pirateStart{{512, 529}, {1010, 10}};
    Rect pirateStartPanel{272, 200, 480, 360};
    Control pauseMap{{512, 399}, {1010, 10}};
    Rect pausePanel{330, 252, 364, 264};
    // The map's level markers of the chosen world (64x64, top left corners) and the park's six
    // areas (330x232).
    Point levelMarkers[10] = {{60, 567}, {154, 593}, {248, 567}, {342, 593}, {436, 567},
                              {530, 593}, {624, 567}, {718, 593}, {812, 567}, {906, 593}};
    Point worldAreas[6] = {{12, 76}, {347, 76}, {682, 76}, {12, 314}, {347, 314}, {682, 314}};
    Control hiscoresView{{700, 690}, {1010, 10}}, hiscoresBack{{90, 715}, {1010, 10}};
    // Where the name is typed (a spot of the field, the text box with its caret), and the ten
    // rows of the hiscores table.
    Point nameField{600, 323};
    Rect nameEdit{366, 306, 292, 36};
    Rect hiscoreRows{176, 212, 600, 320};
} kAt;

constexpr int kAnswerFrames = X11Scenario::kAnswerFrames;

// The server's two tables and the rows of the first one.
constexpr const char* kTables =
    R"(<hiscore><tables><table table="all" name="All time"/><table table="week" name="This week"/></tables></hiscore>)";
constexpr const char* kScores = R"(<hiscore><scores>)"
                                R"(<score name="Basil" score="98000" rank="1" data="" ver="1" guid="a1"/>)"
                                R"(<score name="Clover" score="87500" rank="2" data="" ver="1" guid="a2"/>)"
                                R"(<score name="Dill" score="76250" rank="3" data="" ver="1" guid="a3"/>)"
                                R"(</scores></hiscore>)";

using testsupport::Around;

// True when more than a share of the pixels (a twentieth unless said) differ clearly between
// two regions of frames.
bool RegionsChanged(const Picture& a, Rect ra, const Picture& b, Rect rb, double share = 0.05)
{
    return testsupport::DifferingShare(testsupport::Crop(a, ra), testsupport::Crop(b, rb), 24) > share;
}
// Two regions of one frame.
bool RegionsChanged(const Picture& frame, Rect a, Rect b)
{
    return RegionsChanged(frame, a, frame, b);
}

// The comic player's frame: black around a picture in the middle.
bool ShowsComic(const Picture& frame)
{
    using testsupport::PixelAt;
    for (Point corner : {Point{4, 4}, Point{1019, 4}, Point{4, 763}, Point{1019, 763}})
        if (PixelAt(frame, corner.x, corner.y) != 0)
            return false;
    return PixelAt(frame, 512, 330) != 0;
}

// The error lines of a run, leaving out the level files the game does not have yet (the story's
// first level is loaded when the map opens, the pirate ship's walk grid when its level starts).
std::string ErrorsBesidesLevelFiles(const std::string& output)
{
    std::string errors;
    for (size_t at = 0; (at = output.find("ERROR: ", at)) != std::string::npos;) {
        const size_t end = output.find('\n', at);
        const std::string line = output.substr(at, end - at);
        if (line.rfind("ERROR: level file ", 0) != 0)
            errors += line + "\n";
        at = end;
    }
    return errors;
}

// The lines of a run that tell of its threads breaking the locks' rules: a lock given up by a
// thread that does not hold it, a time-out, the main thread holding the GL lock between frames.
std::string LockFaults(const std::string& output)
{
    std::string faults;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.find("TMutex") != std::string::npos || line.find("GL lock") != std::string::npos)
            faults += line + "\n";
    return faults;
}

class X11FrontEnd : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_FAIL() << "the front-end scenario needs an X display: CTest runs it under Xvfb";
        char pattern[] = "/tmp/fryhaven_frontend_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mScratch = pattern;
        mUserFolder = testsupport::GameUserFolder(mScratch / "data");
        // The player chose the window over fullscreen in an earlier run; nothing else is known.
        testsupport::GamePrefs prefs(mUserFolder, true);
        prefs.Db().SetInt(CV50::str("fullscreen"), 0, CV50::TPrefsDB::kGlobal, true);
    }
    void TearDown() override
    {
        // Every walk, whatever it met: the program's threads kept to the locks' rules.
        if (mRun)
            EXPECT_EQ(LockFaults(mRun->Game().ErrorOutput()), "");
        const Picture lastFrame = mRun ? mRun->LastFrame() : Picture();
        mRun.reset();
        if (!HasFailure()) {
            std::filesystem::remove_all(mScratch);
            return;
        }
        const std::filesystem::path picture = mScratch / "last_frame.png";
        if (lastFrame.width > 0)
            testsupport::SavePng(lastFrame, picture);
        std::cerr << "The last frame read back: " << picture << "\n";
    }

    // The real program beside a resources folder of its own: the built resources linked in, and
    // "hiscoreserver.txt" (read from the resources folder) pointing at the local server.
    std::string LayOutProgram(const TTestServer& server)
    {
        return testsupport::LayOutProgram(FRYHAVEN_PROGRAM, mScratch / "program",
                                          {{"hiscoreserver.txt", server.Url("/hiscore") + "\n"}});
    }

    // The program started as a person starts it, with the scratch folder's data home; false when
    // its window never showed.
    bool Start(const std::string& program)
    {
        mRun = std::make_unique<X11Scenario>(program, std::vector<std::string>{}, mScratch / "data",
                                             mScratch / "stderr.txt");
        return mRun->Started();
    }

    bool WaitFor(const std::function<bool(const Picture&)>& shows, int frames = X11Scenario::kScreenFrames)
    {
        return mRun->WaitFor(shows, frames);
    }
    bool WaitForControl(Control control) { return mRun->WaitForControl(control); }
    bool WaitForRest(Rect r) { return mRun->WaitForRest(r); }
    void Click(Control control) { mRun->Click(control); }
    void Rest(Control control) { mRun->Rest(control); }
    void LetFramesPass(int frames) { mRun->LetFramesPass(frames); }
    const Picture& LastFrame() const { return mRun->LastFrame(); }
    const testsupport::X11Window& Window() const { return mRun->Window(); }

    // Compares the frame, once the regions stand still with the pointer at the screen's rest
    // spot, with the screen's golden picture (tests/fixtures/frontend_scenario/<name>.png) in
    // those regions, or in the whole frame when none are given.
    void ExpectLooksLike(const std::string& name, Control screen, std::vector<Rect> regions = {})
    {
        if (regions.empty())
            regions.push_back({0, 0, kGameWidth, kGameHeight});
        mRun->ExpectLooksLike(std::filesystem::path(FRYHAVEN_FIXTURES) / "frontend_scenario", name, screen.rest,
                              regions);
    }

    // What the program's preferences hold for the first player, read as the game reads them.
    std::string PlayerName()
    {
        testsupport::GamePrefs prefs(mUserFolder, false);
        return std::string(prefs.Db().GetStr(CV50::str("name"), CV50::str(), 0).view());
    }
    int PlayerInt(const char* key)
    {
        testsupport::GamePrefs prefs(mUserFolder, false);
        return prefs.Db().GetInt(CV50::str(key), -1, 0);
    }

    // A player with a profile at the log ride's first level (11), and the real program beside the
    // built resources with the log ride's level pack given (no tutorial file: no lessons), up to
    // the main menu.
    void StartAtTheLogRide(const std::string& pack)
    {
        {
            testsupport::GamePrefs prefs(mUserFolder, true);
            CV50::TPrefsDB& db = prefs.Db();
            db.SetStr(CV50::str("name"), CV50::str("Tansy"), 0, false);
            for (const auto& [key, value] : {std::pair{"0_curlevel", 11}, {"0_highlevel", 11}, {"0_comics1", 1},
                                             {"0_comics2", 1}, {"0_world1", 1}, {"0_world2", 1}})
                db.SetInt(CV50::str(key), value, 0, false);
            db.SetCurrentUser(0);
        }
        const std::filesystem::path folder = mScratch / "program";
        const std::filesystem::path assets = folder / "resources/assets";
        const std::filesystem::path built = testsupport::LinkBuiltAssetsButLevels(folder / "resources");
        std::filesystem::copy_file(FRYHAVEN_PROGRAM, folder / "fryhaven");
        std::filesystem::create_symlink(built / "config/levels/path2.xml", assets / "config/levels/path2.xml");
        std::ofstream(assets / "config/levels/pack2.xml") << pack;
        ASSERT_TRUE(Start((folder / "fryhaven").string())) << mRun->Game().ErrorOutput();
        ASSERT_TRUE(WaitForControl(kAt.menuStory)) << "the main menu greets the player";
    }

    std::filesystem::path mScratch, mUserFolder;
    std::unique_ptr<X11Scenario> mRun;
};

TEST_F(X11FrontEnd, ANewPlayerGoesThroughTheScreensAndQuits)
{
    TTestServer server([](const TRequest& request) {
        if (request.body.find("action=tables") != std::string::npos)
            return TReply{TReply::kReply, kTables};
        if (request.body.find("action=get") != std::string::npos)
            return TReply{TReply::kReply, kScores};
        return TReply{TReply::kReply, "<hiscore/>"};
    });
    ASSERT_TRUE(Start(LayOutProgram(server))) << mRun->Game().ErrorOutput();
    ProgramProcess& game = mRun->Game();

    // Without players the game asks for a name, with the keyboard focus in the name field: a
    // person types once the caret blinks there.
    ASSERT_TRUE(WaitFor([](const Picture& now) {
        const uint32_t field = testsupport::PixelAt(now, kAt.nameField.x, kAt.nameField.y);
        return (field >> 16) > 230 && ((field >> 8) & 0xff) > 230 && (field & 0xff) > 200;
    })) << "the name entry's field shows";
    const Picture fieldShown = LastFrame();
    ASSERT_TRUE(WaitFor([&](const Picture& now) { return RegionChanged(fieldShown, now, kAt.nameEdit, 0.001); }))
        << "the caret blinks in the name field";
    Window().Type("Tansy's Cafe");
    ASSERT_TRUE(WaitForControl(kAt.nameOk)) << "the name entry's ok answers once a name is typed";
    ExpectLooksLike("name_entry_typed", kAt.nameOk);
    Click(kAt.nameOk);

    // The main menu, once its start scene has played, greets the player by the name as typed;
    // the park goes on moving behind the buttons.
    ASSERT_TRUE(WaitForControl(kAt.menuOptions)) << "the main menu's options button answers";
    EXPECT_EQ(PlayerName(), "Tansy's Cafe");
    ExpectLooksLike("main_menu", kAt.menuOptions,
                    {{312, 215, 400, 40}, Around(kAt.menuStory.at, 96, 28), Around(kAt.menuOptions.at, 96, 28),
                     Around(kAt.menuHighscores.at, 96, 28), Around(kAt.menuQuit.at, 96, 28)});

    // Options: the effects slider dragged from its stored 900 towards the rail's start. The
    // drag alone stores nothing; ok stores the slider's value times 1000.
    Click(kAt.menuOptions);
    // The dialog is known by its panel over the menu's options button.
    ASSERT_TRUE(WaitFor([](const Picture& now) {
        return testsupport::PixelAt(now, kAt.menuOptions.at.x, kAt.menuOptions.at.y) == 0xFFF4D6;
    })) << "the options dialog shows";
    Rest(kAt.optionsOk);
    ASSERT_TRUE(WaitForRest(kAt.optionsPanel)) << "the options dialog stands still";
    const int railLength = kAt.effectsRailEnd.x - kAt.effectsRailStart.x;
    const int travel = railLength - kAt.thumbWidth;
    const Point thumb{kAt.effectsRailStart.x + travel * 9 / 10 + kAt.thumbWidth / 2, kAt.effectsRailStart.y};
    const Point dropped{thumb.x - travel * 6 / 10, thumb.y};
    const uint32_t thumbBefore = testsupport::PixelAt(LastFrame(), thumb.x, thumb.y);
    Window().MoveTo(thumb.x, thumb.y);
    Window().PressButton();
    for (int step = 1; step <= 6; ++step)
        Window().MoveTo(thumb.x + (dropped.x - thumb.x) * step / 6, thumb.y);
    Window().ReleaseButton();
    // The program may draw a few frames before the moves reach it.
    ASSERT_TRUE(WaitFor([&](const Picture& now) { return testsupport::PixelAt(now, dropped.x, dropped.y) == thumbBefore; }))
        << "the thumb follows the pointer";
    ExpectLooksLike("options_effects_lowered", kAt.optionsOk, {kAt.optionsPanel});
    EXPECT_EQ(PlayerInt("soundlevel"), 900) << "a drag is not stored";
    Click(kAt.optionsOk);
    ASSERT_TRUE(WaitForControl(kAt.menuOptions)) << "ok closes the options";
    // The thumb followed the pointer six tenths of its travel down from 0.9 (a pixel is about
    // four thousandths).
    EXPECT_NEAR(PlayerInt("soundlevel"), 300, 5);

    // Story mode for a new player: the first comic, skipped, then the map of the park.
    Click(kAt.menuStory);
    ASSERT_TRUE(WaitFor(ShowsComic)) << "story mode for a new player starts with the first comic";
    Window().Key("Escape");
    ASSERT_TRUE(WaitFor([](const Picture& now) { return !ShowsComic(now); }, kAnswerFrames)) << "Escape skips the comic";
    ASSERT_TRUE(WaitForControl(kAt.mapBack)) << "the map's back button answers";
    // Only world 1 and its first level are open: the other worlds' areas show one padlock in
    // their middle and the other markers another, world 1 and level 1 neither. Smoke rises over
    // world 3 and the pan's fire over the current marker: the picture leaves them out.
    std::vector<Rect> still = {Around(kAt.mapBack.at, 64, 20), {312, 16, 400, 40},
                               {kAt.levelMarkers[0].x, kAt.levelMarkers[0].y + 24, 64, 40}};
    for (int level = 2; level <= 10; ++level)
        still.push_back({kAt.levelMarkers[level - 1].x, kAt.levelMarkers[level - 1].y, 64, 64});
    for (int world : {1, 2, 4, 5, 6})
        still.push_back({kAt.worldAreas[world - 1].x, kAt.worldAreas[world - 1].y, 330, 232});
    ExpectLooksLike("map_story_new_player", kAt.mapBack, still);
    const Picture map = LastFrame();
    const auto areaMiddle = [](int world) {
        return Around({kAt.worldAreas[world - 1].x + 165, kAt.worldAreas[world - 1].y + 116}, 15, 15);
    };
    const auto markerMiddle = [](int level) {
        return Around({kAt.levelMarkers[level - 1].x + 32, kAt.levelMarkers[level - 1].y + 32}, 8, 8);
    };
    EXPECT_TRUE(RegionsChanged(map, areaMiddle(1), areaMiddle(2))) << "world 1 is open";
    for (int world = 3; world <= 6; ++world)
        EXPECT_FALSE(RegionsChanged(map, areaMiddle(2), areaMiddle(world))) << "world " << world << " is locked";
    EXPECT_TRUE(RegionsChanged(map, markerMiddle(1), markerMiddle(2))) << "level 1 is open";
    for (int level = 3; level <= 10; ++level)
        EXPECT_FALSE(RegionsChanged(map, markerMiddle(2), markerMiddle(level))) << "level " << level << " is locked";

    // The pirate ship's first level opens behind its start panel; Start lets it run, and the
    // pause panel's Map leads back to the map.
    Click(kAt.mapCasual);
    ASSERT_TRUE(WaitForControl(kAt.pirateStart)) << "the first level's start panel answers";
    // The text beside the winking heroine, whose wink runs on its own clock.
    ExpectLooksLike("pirate_start", kAt.pirateStart, {{440, 270, 290, 110}});
    const Picture startPanel = LastFrame();
    Click(kAt.pirateStart);
    ASSERT_TRUE(WaitFor([&](const Picture& now) { return RegionChanged(startPanel, now, kAt.pirateStartPanel, 0.5); }))
        << "Start flies the panel out";
    // The pause menu opens once the panel has gone.
    WaitFor([](const Picture&) { return false; }, kAnswerFrames);
    Window().Key("Escape");
    ASSERT_TRUE(WaitForControl(kAt.pauseMap)) << "Escape opens the pause panel with its way to the map";
    ExpectLooksLike("pirate_pause_panel", kAt.pauseMap, {kAt.pausePanel});
    Click(kAt.pauseMap);
    ASSERT_TRUE(WaitForControl(kAt.mapBack)) << "the map comes back";
    Click(kAt.mapBack);
    ASSERT_TRUE(WaitForControl(kAt.menuHighscores)) << "back on the main menu";

    // The comic was seen: Play now goes straight to the map.
    Click(kAt.menuStory);
    ASSERT_TRUE(WaitForControl(kAt.mapBack)) << "a second Play opens the map";
    EXPECT_FALSE(ShowsComic(LastFrame()));
    Click(kAt.mapBack);
    ASSERT_TRUE(WaitForControl(kAt.menuHighscores)) << "back on the main menu";

    // Hiscores: the local table says it is empty; "view" asks the local server for its tables
    // and the first table's scores, and its rows fill the table.
    Click(kAt.menuHighscores);
    ASSERT_TRUE(WaitForControl(kAt.hiscoresView)) << "the hiscores' view button answers";
    ExpectLooksLike("hiscores_local", kAt.hiscoresView);
    const Picture local = LastFrame();
    Click(kAt.hiscoresView);
    const auto asked = [&](const char* action) {
        for (const TRequest& request : server.Requests())
            if (request.body.find(action) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(WaitFor([&](const Picture& now) {
        return asked("action=tables") && asked("action=get") && RegionChanged(local, now, kAt.hiscoreRows, 0.01);
    })) << "the screen asks the server for its tables, then for the scores, and shows its rows";
    ExpectLooksLike("hiscores_server", kAt.hiscoresView);
    Click(kAt.hiscoresBack);

    ASSERT_TRUE(WaitForControl(kAt.menuQuit)) << "back on the main menu";
    Click(kAt.menuQuit);
    EXPECT_EQ(game.WaitForExit(60), 0) << game.ErrorOutput();
    EXPECT_EQ(ErrorsBesidesLevelFiles(game.ErrorOutput()), "") << game.ErrorOutput();
}

// A player with a profile at the log ride's first level (11) starts it from the map: the room
// fades in, the start panel brings the intro and the winking heroine, Start lets the level run
// until its dial says closed (the level's time is cut to three seconds here), the fail panel
// opens with Try again, Map and Menu, and "Try again" brings the start panel of the same level
// back, over which Escape opens nothing. Played again to the fail panel, its Menu leads to the
// main menu.
TEST_F(X11FrontEnd, APlayerAtTheLogRideTriesAgainThenLeavesThroughTheFailPanelsMenu)
{
    // A short first level of the log ride, bare of upgrades, with one guest who orders nothing (a
    // level without guests is refused, and so is one whose guests order what its kitchen cannot
    // make).
    StartAtTheLogRide("<levels><level1 level_time=\"3\" goal=\"300\" expert=\"500\" apprentice_points=\"999999\">"
                      "<places><place x=\"34\" y=\"20\" type=\"2\"/></places><line1><customer1 type=\"0\" "
                      "color=\"1\" count=\"1\" time=\"1\" abs_time=\"1\"/></line1></level1></levels>\n");
    if (HasFatalFailure())
        return;

    // Where a person looks: the heroine's winking eye and the status bar's sign.
    const Control panelButton = kAt.panelButton;
    const Rect eye = Around({370, 322}, 10, 10);
    const Rect sign{752, 694, 106, 44};
    // The panel's text, title and buttons, between the lamps over its top and its foot.
    const Rect failPanel{290, 214, 440, 330};

    Click(kAt.menuStory);
    ASSERT_TRUE(WaitForControl(kAt.mapCasual)) << "the map opens on the log ride";
    Click(kAt.mapCasual);
    // The log-ride room fades in: its log wall comes out of the black.
    ASSERT_TRUE(WaitFor([](const Picture& now) { return (testsupport::PixelAt(now, 100, 100) >> 16) > 60; }))
        << "the room fades in";
    ASSERT_TRUE(WaitFor(LevelStartShown)) << "the start panel flies in";
    ASSERT_TRUE(WaitForControl(panelButton)) << "Start answers once the panel has landed";
    ExpectLooksLike("log_ride_start_panel", panelButton, {{440, 270, 290, 110}});
    const Picture landed = LastFrame();
    EXPECT_TRUE(WaitFor([&](const Picture& now) { return RegionChanged(landed, now, eye, 0.1); }))
        << "the heroine winks";

    // Start, and the level runs out to the fail panel.
    const auto playToTheFailPanel = [&] {
        Click(panelButton);
        ASSERT_TRUE(WaitFor([](const Picture& now) { return !LevelPanelShown(now); })) << "the start panel leaves";
        const Picture open = LastFrame();
        ASSERT_TRUE(WaitFor([&](const Picture& now) { return RegionChanged(open, now, sign, 0.1) && !LevelPanelShown(now); }))
            << "the sign turns to closed as the dial runs out";
        // The level ends once its guest, still in line at closing time, has run out of patience.
        ASSERT_TRUE(WaitFor(LevelFailShown, 6000)) << "the fail panel flies in";
        ASSERT_TRUE(WaitForControl(kAt.failTryAgain)) << "Try again answers";
    };
    playToTheFailPanel();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(WaitForControl(kAt.failMap) && WaitForControl(kAt.failMenu)) << "Map and Menu answer";
    ExpectLooksLike("log_ride_fail_panel", kAt.failTryAgain, {failPanel});
    Click(kAt.failTryAgain);
    ASSERT_TRUE(WaitFor([](const Picture& now) { return !LevelPanelShown(now); })) << "the fail panel leaves";
    ASSERT_TRUE(WaitFor(LevelStartShown)) << "the same level starts again with its start panel";
    ASSERT_TRUE(WaitForControl(panelButton)) << "Start answers once the panel has landed";
    // The start panel is the way on: Escape opens no pause panel over it.
    Window().Key("Escape");
    LetFramesPass(kAnswerFrames);
    ExpectLooksLike("log_ride_start_panel", panelButton, {{440, 270, 290, 110}});

    playToTheFailPanel();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(WaitForControl(kAt.failMenu)) << "Menu answers";
    Click(kAt.failMenu);
    ASSERT_TRUE(WaitForControl(kAt.menuHighscores)) << "the level is left for the main menu";
}

// A player at the log ride serves its first guest with the mouse: the guest dragged from the
// line to a table orders the clam soup on its bread; a click on the soup cook's button, the bread
// crate, the soup stove and the guest's table sends the heroine along that chain, and the guest
// gets the soup: the order bubble goes and the score rises by the serving's points. Escape then
// pauses the level, and the pause panel's Map leaves it for the map.
TEST_F(X11FrontEnd, APlayerAtTheLogRideServesTheFirstGuestThenLeavesForTheMap)
{
    // One guest, two minutes (time for a second drag): the kitchen of the log ride's first level.
    StartAtTheLogRide(
        "<levels><level1 level_time=\"120\" goal=\"10\" expert=\"500\" apprentice_points=\"999999\" is_mc_prod1=\"1\" is_mr_prod1=\"1\" "
        "is_main_right_st1=\"1\"><places><place x=\"30\" y=\"20\" type=\"2\"/><place x=\"36\" y=\"20\" type=\"3\"/>"
        "</places><line1><customer1 type=\"0\" color=\"1\" count=\"1\" time=\"1\" abs_time=\"1\" order_1=\"5\"/>"
        "</line1></level1></levels>\n");
    if (HasFatalFailure())
        return;
    // Where the guest stands in line (its middle), the first table's seat, the soup cook's order
    // button, the bread crate, the soup stove; the order bubble over that seat and the score.
    const Point guest{930, 600}, seat{539, 441}, soupCook{90, 360}, breadCrate{985, 190}, soupStove{350, 340};
    const Rect bubble{444, 225, 70, 35}, score{250, 684, 120, 32};

    Click(kAt.menuStory);
    ASSERT_TRUE(WaitForControl(kAt.mapCasual)) << "the map opens on the log ride";
    Click(kAt.mapCasual);
    ASSERT_TRUE(WaitFor(LevelStartShown)) << "the start panel flies in";
    ASSERT_TRUE(WaitForControl(kAt.panelButton)) << "Start answers once the panel has landed";
    Click(kAt.panelButton);
    ASSERT_TRUE(WaitFor([](const Picture& now) { return !LevelPanelShown(now); })) << "the start panel leaves";
    const Picture empty = LastFrame();
    ASSERT_TRUE(WaitFor([&](const Picture& now) { return RegionChanged(empty, now, Around(guest, 16, 40), 0.2); }))
        << "the guest comes into the line";
    // A person sees it standing before reaching for it.
    LetFramesPass(kAnswerFrames);
    const auto aFewFrames = [this] { LetFramesPass(3); };
    // A person's hand rests a moment between the moves: the level sees every step of the drag.
    const auto dragTheGuest = [&] {
        Window().MoveTo(guest.x, guest.y);
        aFewFrames();
        Window().PressButton();
        for (int step = 1; step <= 6; ++step) {
            Window().MoveTo(guest.x + (seat.x - guest.x) * step / 6, guest.y + (seat.y - guest.y) * step / 6);
            aFewFrames();
        }
        Window().ReleaseButton();
    };
    // The guest sits down, reads and orders; a person whose drag did not take (the guest back
    // in line) drags again.
    Picture seated;
    bool ordering = false;
    for (int tries = 0; tries < 3 && !ordering; ++tries) {
        dragTheGuest();
        if (!WaitFor([&](const Picture& now) { return RegionChanged(empty, now, Around(seat, 16, 40), 0.2); },
                     kAnswerFrames))
            continue;
        seated = LastFrame();
        ordering = WaitFor([&](const Picture& now) { return RegionChanged(seated, now, bubble, 0.3); },
                           X11Scenario::kScreenFrames / 2);
    }
    ASSERT_TRUE(ordering) << "the guest sits down and orders";
    const Picture ordered = LastFrame();

    // The chain, clicked as fast as a person reads it: she goes through it in order and waits at
    // the stove for the soup.
    for (Point spot : {soupCook, breadCrate, soupStove, seat}) {
        Window().Click(spot.x, spot.y);
        LetFramesPass(kAnswerFrames / 3);
    }
    EXPECT_TRUE(WaitFor([&](const Picture& now) {
        return !RegionChanged(seated, now, bubble, 0.3) && RegionChanged(ordered, now, score, 0.02);
    })) << "the guest is served: the bubble goes and the score rises";
    ExpectLooksLike("log_ride_first_guest_served", {{1010, 10}, {1010, 10}}, {score});

    // Escape pauses the level; the pause panel's Map leaves it for the map.
    Window().Key("Escape");
    ASSERT_TRUE(WaitForControl(kAt.pauseMap)) << "Escape opens the pause panel with its way to the map";
    ExpectLooksLike("log_ride_pause_panel", kAt.pauseMap, {kAt.pausePanel});
    Click(kAt.pauseMap);
    ASSERT_TRUE(WaitForControl(kAt.mapBack)) << "the map comes back";
}

} // namespace frontendscenario
