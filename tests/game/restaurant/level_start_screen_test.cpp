// Every level the game starts is judged as it starts, whichever way it comes in: from the map
// through the loader, by Next after a won level, by a restart, by a developer key, and back from
// a mini-game (the load part the mini-games and so the shop's continue end in), in the pirate
// ship's loop and in that of worlds 2 to 6. A level that cannot be played is refused as the
// loader refuses a screen that cannot open: one "ERROR: " line, and the loading screen with its
// word and its way back to the map in place of the game loop, never a level without tables.
#include "game/restaurant/game_loop_screen_fixture.h"

#include "core/platform.h"
#include "framework/content_number.h"
#include "framework/resource_manager.h"
#include "framework/shell_links.h"
#include "fs/xml.h"
#include "fs/string_table.h"
#include "pirate/screen/game_loop.h"
#include "pirate/screen/panels.h"
#include "restaurant/screen/panel_end.h"
#include "ui/widgets/text.h"

#include <tinyxml.h>

#include <iterator>
#include <sys/stat.h>

namespace {

using namespace gameloopscreen;

// The ship's second level and the haunted house's first have lost their seats.
const std::string kShipLevelTwo = "ERROR: config/levels/pack1.xml: level 2: level2/places: no seat";
const std::string kHauntedLevelOne = "ERROR: config/levels/pack3.xml: level 1: level1/places: no seat";

// The ways in and what the player is shown when the level is refused.
class LevelRefusalTest : public GameLoopScreenTest {
protected:
    void AddTestContent(const std::filesystem::path& assets) override
    {
        // What a mini-game's end, and so the shop's continue, runs: the current story level.
        std::ofstream(assets / "scripts/tostory.lua")
            << "SetLoadPart(" << TUtils::kLoadStoryLevel << ")\nSwapToModal('scripts/loader.lua')\n";
    }
    // The pack written again without the level's "places" (a link to the built pack goes, and
    // the built file stays as it is).
    static void RemoveSeats(const std::filesystem::path& pack, const char* level)
    {
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(pack.c_str())) << pack;
        TiXmlElement* element = document.RootElement()->FirstChildElement(level);
        ASSERT_NE(element, nullptr) << level;
        element->RemoveChild(element->FirstChildElement("places"));
        std::filesystem::remove(pack);
        ASSERT_TRUE(document.SaveFile(pack.c_str())) << pack;
    }
    // The level the player data holds, as a restart builds it again, loses its seats.
    static void RemoveHeldSeats()
    {
        TiXmlElement* level = TUserData::GetInstance()->mLevelElement;
        level->RemoveChild(level->FirstChildElement("places"));
    }

    TPSGameLoop* PSLoop() { return TWindow::GetCast<TPSGameLoop>(Find("ps_gameloop")); }
    TPSPanelStart* PSStart() { return TWindow::GetCast<TPSPanelStart>(Find("ps_panelstart")); }
    TPSPanelWin* PSWin() { return TWindow::GetCast<TPSPanelWin>(Find("ps_panelwin")); }

    void PlayTheShip()
    {
        ASSERT_TRUE(StepUntil([this] { return PSStart() && !PSStart()->IsEntering(); }));
        Run("PS_HideStartPanel()");
        ASSERT_TRUE(StepUntil([this] { return !PSStart(); }));
        Run("PS_SkipTutorial()");
    }
    // The level closing with its expert score: the win panel, once it has flown in.
    template <class F>
    void WinTheLevel(F winPanel)
    {
        TUserData* user = TUserData::GetInstance();
        user->mCurrentRecord.mLevelScore = int32_t(user->GetLevelExpert());
        user->mLevelTime = 0.0f;
        ASSERT_TRUE(StepUntil([&] { return winPanel() && !winPanel()->IsEntering(); }, 3000));
    }

    // The way in, then frames until the loading screen offers the map (a medal the way in earned
    // is shown first, as the game does, and closed as the player closes it): what was written
    // meanwhile.
    template <class F>
    std::string Refusal(F wayIn)
    {
        testing::internal::CaptureStderr();
        wayIn();
        StepUntil([this] {
            if (Find("medals") && Shown("back"))
                ClickOn("back");
            return Shown("tomap");
        });
        return testing::internal::GetCapturedStderr();
    }
    // The "ERROR: " lines of the output, in order.
    static std::vector<std::string> Errors(const std::string& output)
    {
        std::vector<std::string> errors;
        for (size_t at = output.find("ERROR: "); at != std::string::npos; at = output.find("ERROR: ", at + 1))
            errors.push_back(output.substr(at, output.find('\n', at) - at));
        return errors;
    }
    // Refused with exactly the one line: the loading screen says the level cannot open, with
    // its button back to the map, and no game loop is left.
    void ExpectRefused(const std::string& output, const std::string& line)
    {
        EXPECT_TRUE(Shown("tomap")) << "the way back to the map";
        const TText* label = TWindow::GetCast<TText>(Find("loading_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(std::string(label->GetText().view()),
                  std::string(TPlatform::GetInstance()->GetStringTable()->GetString(str("loader_not_open")).view()));
        EXPECT_EQ(GameLoop(), nullptr);
        EXPECT_EQ(PSLoop(), nullptr);
        EXPECT_EQ(Errors(output), std::vector<std::string>{line}) << output;
    }
};

class LevelStartScreenTest : public LevelRefusalTest {
protected:
    void AddTestContent(const std::filesystem::path& assets) override
    {
        LevelRefusalTest::AddTestContent(assets);
        RemoveSeats(assets / "config/levels/pack1.xml", "level2");
        RemoveSeats(assets / "config/levels/pack3.xml", "level1");
    }
    // The loading screen's button leads to the map, whose casual button opens a level that can
    // be played.
    template <class F>
    void BackToTheMapAndPlay(unsigned level, F opened)
    {
        SetProgress(level);
        ClickOn("tomap");
        ASSERT_TRUE(StepUntil([this] { return Find("map") != nullptr; }));
        for (int type : {TEvent::kMouseMoved, TEvent::kLeftButtonDown, TEvent::kLeftButtonUp})
            Mouse(type, TPoint(kCasualX, kCasualY));
        ASSERT_TRUE(StepUntil(opened));
    }
};

TEST_F(LevelStartScreenTest, TheShipsLevelFromTheMapIsRefused)
{
    SetProgress(2);
    Run("return function() DoModal('scripts/tomap.lua') end");
    ASSERT_TRUE(StepUntil([this] { return Find("map") != nullptr; }));
    const std::string output = Refusal([] {
        for (int type : {TEvent::kMouseMoved, TEvent::kLeftButtonDown, TEvent::kLeftButtonUp})
            Mouse(type, TPoint(kCasualX, kCasualY));
    });
    ExpectRefused(output, kShipLevelTwo);
}

// Won in the casual story, the ship's first level goes on to the second in the same window.
TEST_F(LevelStartScreenTest, TheShipsNextLevelAfterAWinIsRefused)
{
    ASSERT_TRUE(OpenFromTheMap(1, [this] { return PSLoop() && PSLoop()->GetLevel(); }));
    PlayTheShip();
    WinTheLevel([this] { return PSWin(); });
    const std::string output = Refusal([this] { Run("PS_HideWinPanel()"); });
    ExpectRefused(output, kShipLevelTwo);
    EXPECT_EQ(TUserData::GetInstance()->GetCurrLevelNum(), 2u);
}

TEST_F(LevelStartScreenTest, TheShipsRestartAndTheDeveloperKeysAreRefused)
{
    ASSERT_TRUE(OpenFromTheMap(1, [this] { return PSLoop() && PSLoop()->GetLevel(); }));
    PlayTheShip();
    // N (the level won) moves on to the second level, in the same window.
    TPlatform::SetConfig(str(TPlatform::kCheatMode), str("1"));
    std::string output = Refusal([] { shelltest::PressKey('N'); });
    TPlatform::SetConfig(str(TPlatform::kCheatMode), str("0"));
    ExpectRefused(output, kShipLevelTwo);

    // Back to the first level, which plays; then the level a restart builds has lost its seats.
    BackToTheMapAndPlay(1, [this] { return PSLoop() && PSLoop()->GetLevel(); });
    PlayTheShip();
    RemoveHeldSeats();
    output = Refusal([this] { Run("PS_ResetLevel(false)"); });
    ExpectRefused(output, "ERROR: config/levels/pack1.xml: level 1: level1/places: no seat");
}

// Won, the tenth level of the log ride goes on to the haunted house's first through the loader
// (its comic seen), as the game continues a saved game.
TEST_F(LevelStartScreenTest, TheRestaurantsNextLevelAfterAWinIsRefused)
{
    TUserData::GetInstance()->ComicsShowed(3);
    ASSERT_NE(StartThroughTheLoader(20), nullptr);
    PlayFromTheStartPanel();
    WinTheLevel([this] { return WinPanel(); });
    const std::string output = Refusal([this] { Run("LR_HideWinPanel()"); });
    ExpectRefused(output, kHauntedLevelOne);
    EXPECT_EQ(TUserData::GetInstance()->GetCurrLevelNum(), 21u);
}

TEST_F(LevelStartScreenTest, TheRestaurantsRestartIsRefused)
{
    ASSERT_NE(StartThroughTheLoader(31), nullptr);
    PlayFromTheStartPanel();
    RemoveHeldSeats();
    const std::string output = Refusal([this] { Run("LR_ResetLevel(false)"); });
    ExpectRefused(output, "ERROR: config/levels/pack4.xml: level 1: level1/places: no seat");
}

// A mini-game's end (and so the shop's continue, which goes through the mini-game) starts the
// current story level through the loader.
TEST_F(LevelStartScreenTest, TheStoryLevelAfterAMiniGameIsRefused)
{
    SetProgress(21);
    TUserData::GetInstance()->mNewMedal = false;
    const std::string output = Refusal([this] { Run("return function() DoModal('scripts/tostory.lua') end"); });
    ExpectRefused(output, kHauntedLevelOne);
}

// Without an order check no order can be trusted: the level is refused, not played unchecked.
TEST_F(LevelStartScreenTest, ALevelStartWithoutAnOrderCheckIsRefused)
{
    const TShellLinks::TOrderCheck installed = TShellLinks::OrderCheck();
    ASSERT_NE(installed, nullptr) << "the game installs its check";
    TShellLinks::SetOrderCheck(nullptr);
    SetProgress(11);
    TUserData::GetInstance()->mNewMedal = false;
    const std::string output = Refusal([this] { Run("return function() DoModal('scripts/tolevel.lua') end"); });
    TShellLinks::SetOrderCheck(installed);
    ExpectRefused(output,
                  "ERROR: config/levels/pack2.xml: level 1: orders: no order table is installed to check them against");
}

// ---- the files a level is built from beside its pack ----

// How a file is broken before the program starts; kEdited: its tree changed by the case's edit.
enum class eDamage { kDeleted, kTruncated, kFolder, kFifo, kOtherRoot, kNoCurves, kOversized, kEdited };

using TEdit = void (*)(TiXmlElement& root);

struct SourceCase {
    const char* name;
    unsigned level;   // the story level started
    const char* file; // under the assets
    eDamage damage;
    const char* line; // the refusal's one line
    TEdit edit = nullptr; // kEdited's change
};

const SourceCase kSourceCases[] = {
    {"heroine_truncated", 11, "config/log_ride/c_tansy.xml", eDamage::kTruncated,
     "ERROR: config/log_ride/c_tansy.xml: level 1: file: has no root element"}, // cut inside its first comment
    {"heroine_a_folder", 11, "config/log_ride/c_tansy.xml", eDamage::kFolder,
     "ERROR: config/log_ride/c_tansy.xml: level 1: file: is a folder, not a file"},
    // Files named inside others: the cook's burners, the drive-through's and the rollercoaster's
    // curve sets.
    {"burners_deleted", 11, "config/log_ride/o_primus.xml", eDamage::kDeleted,
     "ERROR: config/log_ride/o_primus.xml: level 1: file: missing or not opened"},
    {"burners_a_folder", 51, "config/gold_mine/o_primus.xml", eDamage::kFolder,
     "ERROR: config/gold_mine/o_primus.xml: level 1: file: is a folder, not a file"},
    {"drive_curve_without_its_root", 31, "config/curves/car_submarine.xml", eDamage::kOtherRoot,
     "ERROR: config/curves/car_submarine.xml: level 1: file: has no <Curves>"},
    {"rollercoaster_a_folder", 1, "config/pirate_ship/rollercoaster.ini", eDamage::kFolder,
     "ERROR: config/pirate_ship/rollercoaster.ini: level 1: file: is a folder, not a file"},
    {"rollercoaster_a_fifo", 11, "config/log_ride/rollercoaster.ini", eDamage::kFifo,
     "ERROR: config/log_ride/rollercoaster.ini: level 1: file: is a FIFO, not a file"},
    // Curve sets the objects start by their fixed names, and one without curves.
    {"ship_car_curves_deleted", 10, "config/curves/fx_car.xml", eDamage::kDeleted,
     "ERROR: config/curves/fx_car.xml: level 10: file: missing or not opened"},
    {"ship_bell_curves_a_fifo", 1, "config/curves/fx_car_bell.xml", eDamage::kFifo,
     "ERROR: config/curves/fx_car_bell.xml: level 1: file: is a FIFO, not a file"},
    {"bonus_curves_without_curves", 21, "config/curves/fx_bonus_big.xml", eDamage::kNoCurves,
     "ERROR: config/curves/fx_bonus_big.xml: level 1: file: has no curves"},
    {"pulse_curves_a_folder", 41, "config/curves/fx_blink.xml", eDamage::kFolder,
     "ERROR: config/curves/fx_blink.xml: level 1: file: is a folder, not a file"},
    {"recipes_deleted", 21, "config/haunted_house/recipes.xml", eDamage::kDeleted,
     "ERROR: config/haunted_house/recipes.xml: level 1: file: missing or not opened"},
    {"kitchen_object_deleted", 11, "config/log_ride/o_trashbin.xml", eDamage::kDeleted,
     "ERROR: config/log_ride/o_trashbin.xml: level 1: file: missing or not opened"},
    {"seats_truncated", 11, "config/log_ride/c_customer_tables.xml", eDamage::kTruncated,
     "ERROR: config/log_ride/c_customer_tables.xml: level 1: file: an attribute without a value (row 5, column 60)"},
    {"ship_station_deleted", 1, "config/pirate_ship/o_cola_st.xml", eDamage::kDeleted,
     "ERROR: config/pirate_ship/o_cola_st.xml: level 1: file: missing or not opened"},
    {"ship_window_without_its_root", 1, "config/pirate_ship/c_car_window.xml", eDamage::kOtherRoot,
     "ERROR: config/pirate_ship/c_car_window.xml: level 1: file: has no <c_car_window>"},
    {"ship_queue_oversized", 1, "config/pirate_ship/c_customers_queue.xml", eDamage::kOversized,
     "ERROR: config/pirate_ship/c_customers_queue.xml: level 1: file: 4194322 bytes, more than the 4194304 it may "
     "hold"},
    {"pack_oversized", 11, "config/levels/pack2.xml", eDamage::kOversized,
     "ERROR: config/levels/pack2.xml: level 1: levels: 4194322 bytes, more than the 4194304 it may hold"},
};

// The file stands as itself in the test's tree and is broken there; the built content stays as
// it is. A linked folder becomes a folder of links first, so the file alone goes.
void Damage(const std::filesystem::path& assets, const std::filesystem::path& file, eDamage damage)
{
    namespace fs = std::filesystem;
    const fs::path built = fs::path(FRYHAVEN_RESOURCES) / "assets" / file;
    const fs::path folder = assets / file.parent_path();
    if (fs::is_symlink(folder)) {
        fs::remove(folder);
        fs::create_directory(folder);
        for (const auto& entry : fs::directory_iterator(built.parent_path()))
            fs::create_symlink(entry.path(), folder / entry.path().filename());
    }
    std::ifstream in(built, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const fs::path target = assets / file;
    fs::remove(target);
    switch (damage) {
    case eDamage::kDeleted: break;
    case eDamage::kTruncated: std::ofstream(target, std::ios::binary) << text.substr(0, 300); break;
    case eDamage::kFolder: fs::create_directory(target); break;
    case eDamage::kFifo: ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0); break;
    case eDamage::kOtherRoot: std::ofstream(target, std::ios::binary) << "<other/>\n"; break;
    case eDamage::kNoCurves: std::ofstream(target, std::ios::binary) << "<Curves folder_count=\"0\" count=\"0\"/>\n"; break;
    case eDamage::kEdited: break;
    case eDamage::kOversized:
        std::ofstream(target, std::ios::binary) << "<levels>" << std::string(contentNumber::kFileMaxBytes, ' ')
                                                << "</levels>\n";
        break;
    }
}

// ---- what a level's builders need of the files it is built from ----

// Each child of the parent's children of that name loses its elements of the tag.
void RemoveFromEach(TiXmlElement* parent, const char* child, const char* tag)
{
    for (TiXmlElement* each = parent ? parent->FirstChildElement(child) : nullptr; each;
         each = each->NextSiblingElement(child))
        while (TiXmlElement* gone = each->FirstChildElement(tag))
            each->RemoveChild(gone);
}

void RemoveChild(TiXmlElement* parent, const char* tag)
{
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(parent->FirstChildElement(tag), nullptr) << tag;
    parent->RemoveChild(parent->FirstChildElement(tag));
}

// Every builder's need taken from the file it reads it from, and the pack values no reader knows:
// the level starts, is built and is refused before its first frame in the one line.
const SourceCase kNeedCases[] = {
    {"stove_level", 11, "config/log_ride/o_stove.xml", eDamage::kEdited,
     "ERROR: config/log_ride/o_stove.xml: level 1: center/level1: missing",
     [](TiXmlElement& root) {
         for (const char* side : {"center", "left", "right"})
             RemoveChild(root.FirstChildElement(side), "level1");
     }},
    {"cook_level", 11, "config/log_ride/o_granny.xml", eDamage::kEdited,
     "ERROR: config/log_ride/o_granny.xml: level 1: level0: missing",
     [](TiXmlElement& root) { RemoveChild(&root, "level0"); }},
    {"source_level", 51, "config/gold_mine/o_breadbin.xml", eDamage::kEdited,
     "ERROR: config/gold_mine/o_breadbin.xml: level 1: level1: missing",
     [](TiXmlElement& root) { RemoveChild(&root, "level1"); }},
    {"burner_named_empty", 11, "config/log_ride/o_granny.xml", eDamage::kEdited,
     "ERROR: config/log_ride/o_granny.xml: level 1: level0/primus: \"file\" is empty",
     [](TiXmlElement& root) { root.FirstChildElement("level0")->FirstChildElement("primus")->SetAttribute("file", ""); }},
    {"burner_unnamed", 51, "config/gold_mine/o_granny.xml", eDamage::kEdited,
     "ERROR: config/gold_mine/o_granny.xml: level 1: level0/primus: no file",
     [](TiXmlElement& root) { root.FirstChildElement("level0")->FirstChildElement("primus")->RemoveAttribute("file"); }},
    {"seat_click_area", 11, "config/log_ride/c_customer_tables.xml", eDamage::kEdited,
     "ERROR: config/log_ride/c_customer_tables.xml: level 1: customer_places/set6/place1/bbox_empty: missing",
     [](TiXmlElement& root) {
         RemoveFromEach(root.FirstChildElement("customer_places")->FirstChildElement("set6"), "place1", "bbox_empty");
     }},
    {"ship_seat_click_areas", 1, "config/pirate_ship/c_customer_tables.xml", eDamage::kEdited,
     "ERROR: config/pirate_ship/c_customer_tables.xml: level 1: set6/place1/bbox_empty: missing",
     [](TiXmlElement& root) {
         for (const char* place : {"place1", "place2", "place3", "place4", "place5", "place6"})
             RemoveFromEach(root.FirstChildElement("set6"), place, "bbox_empty");
     }},
    {"ship_seat_layouts", 1, "config/pirate_ship/c_customer_tables.xml", eDamage::kEdited,
     "ERROR: config/pirate_ship/c_customer_tables.xml: level 1: set6: missing",
     [](TiXmlElement& root) { RemoveChild(&root, "set6"); }},
    {"guest_kind", 11, "config/log_ride/c_customers.xml", eDamage::kEdited,
     "ERROR: config/log_ride/c_customers.xml: level 1: customer02: missing",
     [](TiXmlElement& root) { RemoveChild(&root, "customer02"); }},
    {"guest_kind_boxes", 1, "config/c_customers_boxes.xml", eDamage::kEdited,
     "ERROR: config/c_customers_boxes.xml: level 1: customer02/bbox_sit: missing",
     [](TiXmlElement& root) { RemoveChild(root.FirstChildElement("customer02"), "bbox_sit"); }},
    {"line_place", 1, "config/pirate_ship/c_customers_queue.xml", eDamage::kEdited,
     "ERROR: config/pirate_ship/c_customers_queue.xml: level 1: customers_queue: no pos_y1",
     [](TiXmlElement& root) { root.RemoveAttribute("pos_y1"); }},
    {"score_table", 21, "config/haunted_house/scores.xml", eDamage::kEdited,
     "ERROR: config/haunted_house/scores.xml: level 1: scores: missing",
     [](TiXmlElement& root) { root.SetValue("other"); }},
    {"dish_price", 1, "config/pirate_ship/scores.xml", eDamage::kEdited,
     "ERROR: config/pirate_ship/scores.xml: level 1: scores: no dish",
     [](TiXmlElement& root) { root.RemoveAttribute("dish"); }},
    // The pack's values: a guest of a kind no queue knows, a seat of a type no seat knows.
    {"guest_type", 11, "config/levels/pack2.xml", eDamage::kEdited,
     "ERROR: config/levels/pack2.xml: level 1: level1/line1/customer1: type 9 is not 0 to 5",
     [](TiXmlElement& root) {
         root.FirstChildElement("level1")->FirstChildElement("line1")->FirstChildElement("customer1")->SetAttribute("type", "9");
     }},
    {"seat_type", 1, "config/levels/pack1.xml", eDamage::kEdited,
     "ERROR: config/levels/pack1.xml: level 1: level1/places/place[1]: type 9 is not 0 to 7",
     [](TiXmlElement& root) {
         root.FirstChildElement("level1")->FirstChildElement("places")->FirstChildElement()->SetAttribute("type", "9");
     }},
};

// ---- what the builders of worlds 2 to 6 read, required ----

// Every seat layout of a world's seats' file ("c_customer_tables/customer_places/set6/place<n>").
template <class TEach>
void EachSeat(TiXmlElement& root, TEach each)
{
    TiXmlElement* set = root.FirstChildElement("customer_places")->FirstChildElement("set6");
    for (TiXmlElement* place = set->FirstChildElement(); place; place = place->NextSiblingElement())
        each(*place);
}

// The click area becomes the rectangle.
void Outline(TiXmlElement& box, int left, int top, int right, int bottom)
{
    const int corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int i = 0; i < 4; ++i) {
        box.SetAttribute(("x" + std::to_string(i + 1)).c_str(), corners[i][0]);
        box.SetAttribute(("y" + std::to_string(i + 1)).c_str(), corners[i][1]);
    }
}

// A value the builder cannot do without deleted, or out of the range of what it means, in the
// built content: the level is built and refused before its first frame in one line naming the
// file, the element and the attribute. A guest kind or a car that first comes mid-level is
// judged as the level is built.
const SourceCase kReadCases[] = {
    {"heroine_speed", 11, "config/log_ride/c_tansy.xml", eDamage::kEdited,
     "ERROR: config/log_ride/c_tansy.xml: level 1: tansy: no speed",
     [](TiXmlElement& root) { root.RemoveAttribute("speed"); }},
    {"seat_chair_place", 11, "config/log_ride/c_customer_tables.xml", eDamage::kEdited,
     "ERROR: config/log_ride/c_customer_tables.xml: level 1: customer_places/set6/place1: no chair_pos_x",
     [](TiXmlElement& root) { EachSeat(root, [](TiXmlElement& place) { place.RemoveAttribute("chair_pos_x"); }); }},
    {"chair_off_the_board", 21, "config/haunted_house/c_customer_tables.xml", eDamage::kEdited,
     "ERROR: config/haunted_house/c_customer_tables.xml: level 1: customer_places/set6/place1: chair_pos_x -5000 is "
     "not 0 to 1024",
     [](TiXmlElement& root) { EachSeat(root, [](TiXmlElement& place) { place.SetAttribute("chair_pos_x", -5000); }); }},
    {"seat_click_areas_points", 31, "config/submarine/c_customer_tables.xml", eDamage::kEdited,
     "ERROR: config/submarine/c_customer_tables.xml: level 1: customer_places/set6/place1/bbox_empty: a click area of "
     "no size",
     [](TiXmlElement& root) {
         EachSeat(root, [](TiXmlElement& place) {
             for (TiXmlElement* box = place.FirstChildElement(); box; box = box->NextSiblingElement())
                 Outline(*box, 600, 400, 600, 400);
         });
     }},
    {"seat_click_area_off_the_board", 41, "config/tree_top/c_customer_tables.xml", eDamage::kEdited,
     "ERROR: config/tree_top/c_customer_tables.xml: level 1: customer_places/set6/place1/bbox_busy: a click area "
     "off the board",
     [](TiXmlElement& root) {
         EachSeat(root, [](TiXmlElement& place) { Outline(*place.FirstChildElement("bbox_busy"), -5000, -5000, -4900, -4900); });
     }},
    {"line_scale", 51, "config/gold_mine/c_customers_queue.xml", eDamage::kEdited,
     "ERROR: config/gold_mine/c_customers_queue.xml: level 1: customers_queue: no scale1",
     [](TiXmlElement& root) { root.RemoveAttribute("scale1"); }},
    {"line_place_off_the_board", 11, "config/log_ride/c_customers_queue.xml", eDamage::kEdited,
     "ERROR: config/log_ride/c_customers_queue.xml: level 1: customers_queue: pos_y2 5000 is not 0 to 768",
     [](TiXmlElement& root) { root.SetAttribute("pos_y2", 5000); }},
    {"dish_price", 31, "config/submarine/scores.xml", eDamage::kEdited,
     "ERROR: config/submarine/scores.xml: level 1: scores: dish -40 is not above 0 and at most 1e+06",
     [](TiXmlElement& root) { root.SetAttribute("dish", -40); }},
    // The log ride's first level brings its businessman (customer03) fourth.
    {"guest_patience_mid_level", 11, "config/log_ride/c_customers.xml", eDamage::kEdited,
     "ERROR: config/log_ride/c_customers.xml: level 1: customer03/time_stand_wait: missing",
     [](TiXmlElement& root) { RemoveChild(root.FirstChildElement("customer03"), "time_stand_wait"); }},
    // Its eighth level brings a girl scout (customer01) only in the car, which comes mid-level.
    {"car_patience", 18, "config/log_ride/c_customers.xml", eDamage::kEdited,
     "ERROR: config/log_ride/c_customers.xml: level 8: customer01/time_sit_wait: missing",
     [](TiXmlElement& root) { RemoveChild(root.FirstChildElement("customer01"), "time_sit_wait"); }},
    {"guest_box_a_point", 21, "config/c_customers_boxes.xml", eDamage::kEdited,
     "ERROR: config/c_customers_boxes.xml: level 1: customer02/bbox_sit: a click area of no size",
     [](TiXmlElement& root) {
         for (TiXmlElement* kind = root.FirstChildElement(); kind; kind = kind->NextSiblingElement())
             Outline(*kind->FirstChildElement("bbox_sit"), 0, -20, 0, -20);
     }},
    {"window_cell", 31, "config/submarine/c_car_window.xml", eDamage::kEdited,
     "ERROR: config/submarine/c_car_window.xml: level 1: c_car_window: no control_pnt_x",
     [](TiXmlElement& root) { root.RemoveAttribute("control_pnt_x"); }},
    // On the ship too a kind first coming mid-level is read as the level is built, and so is
    // where the car stops.
    {"ship_guest_patience_mid_level", 1, "config/pirate_ship/c_customers.xml", eDamage::kEdited,
     "ERROR: config/pirate_ship/c_customers.xml: level 1: customer02/time_stand_wait: no val, min or max",
     [](TiXmlElement& root) {
         root.FirstChildElement("customer02")->FirstChildElement("time_stand_wait")->RemoveAttribute("val");
     }},
    {"ship_car_stop", 10, "config/pirate_ship/c_car_window.xml", eDamage::kEdited,
     "ERROR: config/pirate_ship/c_car_window.xml: level 10: c_car_window: no car_pos_x",
     [](TiXmlElement& root) { root.RemoveAttribute("car_pos_x"); }},
};

// The pack's first level, as the case edits it.
TiXmlElement& FirstLevel(TiXmlElement& root)
{
    return *root.FirstChildElement("level1");
}

TiXmlElement& FirstGuest(TiXmlElement& root)
{
    return *FirstLevel(root).FirstChildElement("line1")->FirstChildElement("customer1");
}

// Every recipe that names the product goes.
void RemoveRecipesOf(TiXmlElement& recipes, const std::string& product)
{
    for (TiXmlElement* recipe = recipes.FirstChildElement("recipe"); recipe;) {
        TiXmlElement* next = recipe->NextSiblingElement("recipe");
        bool names = false;
        for (const TiXmlElement* stage = recipe->FirstChildElement("stage"); stage; stage = stage->NextSiblingElement("stage"))
            for (const TiXmlAttribute* attribute = stage->FirstAttribute(); attribute; attribute = attribute->Next())
                names = names || attribute->Value() == product;
        if (names)
            recipes.RemoveChild(recipe);
        recipe = next;
    }
}

// A guest's order that what was built cannot make: its source not granted, a raw product no hand
// may carry to its stove alone, products no recipe puts on one dish, the dessert after the meal,
// what a guest of a kind that orders again may order, and on the ship a part no station cooks or
// whose raw item no supply hands out. The level is built and refused before its first frame in
// one line naming the pack, the order and what is missing.
const SourceCase kOrderCases[] = {
    {"order_without_its_source", 11, "config/levels/pack2.xml", eDamage::kEdited,
     "ERROR: config/levels/pack2.xml: level 1: level1/line1/customer2/order_1: order 17 (cutlet, bread_for_meat) cannot "
     "be made: nothing built gives \"cutlet\"",
     [](TiXmlElement& root) { FirstLevel(root).RemoveAttribute("is_mr_prod1"); }},
    {"raw_no_hand_carries", 11, "config/log_ride/recipes.xml", eDamage::kEdited,
     "ERROR: config/levels/pack2.xml: level 1: level1/line1/customer2/order_1: order 17 (cutlet, bread_for_meat) cannot "
     "be made: nothing built gives \"cutlet\"",
     [](TiXmlElement& root) { RemoveRecipesOf(root, "cutlet_raw"); }},
    {"no_recipe_puts_it_together", 11, "config/log_ride/recipes.xml", eDamage::kEdited,
     "ERROR: config/levels/pack2.xml: level 1: level1/line1/customer2/order_1: order 17 (cutlet, bread_for_meat) cannot "
     "be made: the recipes put its products on no one dish",
     [](TiXmlElement& root) { RemoveRecipesOf(root, "bread_for_meat"); }},
    {"dessert_after_the_meal", 11, "config/levels/pack2.xml", eDamage::kEdited,
     "ERROR: config/levels/pack2.xml: level 1: level1/line1/customer1/order_5: the dessert (dessert) cannot be made: "
     "nothing built gives \"dessert\"",
     [](TiXmlElement& root) { FirstGuest(root).SetAttribute("order_5", "1"); }},
    {"second_order", 21, "config/levels/pack3.xml", eDamage::kEdited,
     "ERROR: config/levels/pack3.xml: level 1: level1/line1/customer1: a second order 2 (cola) cannot be made: nothing "
     "built gives \"cola\"",
     [](TiXmlElement& root) { FirstGuest(root).SetAttribute("type", "5"); }},
    {"ship_order_without_its_station", 1, "config/levels/pack1.xml", eDamage::kEdited,
     "ERROR: config/levels/pack1.xml: level 1: level1/line1/customer3/order_1: order 17 (item 20100) cannot be made: "
     "nothing built gives part 20000",
     [](TiXmlElement& root) { FirstLevel(root).RemoveAttribute("is_main_left_st1"); }},
    {"ship_supply_without_an_item", 1, "config/pirate_ship/o_supply_st.xml", eDamage::kEdited,
     "ERROR: config/pirate_ship/o_supply_st.xml: level 1: raw_right_1: item 0 is not above 0 and at most 1e+08",
     [](TiXmlElement& root) { root.FirstChildElement("raw_right_1")->SetAttribute("item", "0"); }},
};

// The file stands as itself in the test's tree, edited there (as Damage leaves the built content).
void Edit(const std::filesystem::path& assets, const std::filesystem::path& file, TEdit edit)
{
    Damage(assets, file, eDamage::kEdited);
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile((std::filesystem::path(FRYHAVEN_RESOURCES) / "assets" / file).c_str())) << file;
    edit(*document.RootElement());
    ASSERT_TRUE(document.SaveFile((assets / file).c_str())) << file;
}

class LevelSourceTest : public LevelRefusalTest, public ::testing::WithParamInterface<SourceCase> {
protected:
    // A level built before it is judged finds its lessons' file, as in the game.
    LevelSourceTest() { mWithTutorial = true; }
    void AddTestContent(const std::filesystem::path& assets) override
    {
        LevelRefusalTest::AddTestContent(assets);
        if (GetParam().edit)
            Edit(assets, GetParam().file, GetParam().edit);
        else
            Damage(assets, GetParam().file, GetParam().damage);
    }
};

// A level is refused as its pack would be, whichever file it is built from is broken, before
// anything of it is built: one line naming the file, never a level without its heroine, recipes
// or station. A file that parses but misses what a builder needs (the element a kitchen object is
// built from, a seat's click area, a guest kind the level brings, the prices) refuses the level
// once it is built, before its first frame, in the same one line naming the file and the element,
// however many seats or guests meet it; so do the pack's values no reader knows.
TEST_P(LevelSourceTest, ALevelWhoseFileIsBrokenIsRefusedNamingIt)
{
    SetProgress(GetParam().level);
    TUserData::GetInstance()->mNewMedal = false;
    const std::string output = Refusal([this] { Run("return function() DoModal('scripts/tostory.lua') end"); });
    ExpectRefused(output, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Files, LevelSourceTest, ::testing::ValuesIn(kSourceCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Needs, LevelSourceTest, ::testing::ValuesIn(kNeedCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Orders, LevelSourceTest, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Reads, LevelSourceTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A restart of a world's second level goes through its mini-game: a level that would be refused
// is refused before the mini-game, which is not played for nothing.
TEST_F(LevelStartScreenTest, ARefusedLevelIsNotPrecededByItsMiniGame)
{
    ASSERT_NE(StartThroughTheLoader(32), nullptr);
    PlayFromTheStartPanel();
    RemoveHeldSeats();
    const std::string output = Refusal([this] { Run("LR_ResetLevel(false)"); });
    ExpectRefused(output, "ERROR: config/levels/pack4.xml: level 2: level2/places: no seat");
}

// The tree tops' batter gives a skewer, not a raw kebab: the heroine's hands make the raw kebab of
// raw diced pork and a skewer (the cooking manager's rule), and the stove cooks it, so the third
// level, whose guests order kebabs, is built and starts.
class HandsMakeTheKebabTest : public LevelRefusalTest {
protected:
    HandsMakeTheKebabTest()
    {
        mWithTutorial = true;
        mBuiltPacks = true;
    }
    void AddTestContent(const std::filesystem::path& assets) override
    {
        LevelRefusalTest::AddTestContent(assets);
        Edit(assets, "config/tree_top/o_batter.xml", [](TiXmlElement& root) {
            for (TiXmlElement* level = root.FirstChildElement(); level; level = level->NextSiblingElement())
                if (level->Attribute("product"))
                    level->SetAttribute("product", "skewer");
        });
    }
};

TEST_F(HandsMakeTheKebabTest, AKebabMadeInTheHandsCanBeOrdered)
{
    testing::internal::CaptureStderr();
    TLRGameLoop* loop = StartThroughTheLoader(43);
    const std::string output = testing::internal::GetCapturedStderr();
    ASSERT_NE(loop, nullptr) << output;
    EXPECT_EQ(Errors(output), std::vector<std::string>{}) << output;
}

// ---- the level a mini-game leads to, judged before the mini-game ----

// A story without its shops (their files cut short), so that a won level goes on to the mini-game
// before the next, and with the mini-games that would be played.
class MiniGameRefusalTest : public LevelRefusalTest {
protected:
    // A level built before it is judged finds its lessons' file, as in the game.
    MiniGameRefusalTest()
    {
        mWithTutorial = true;
        mMoreScripts = {"scripts/minigame", "scripts/minigame_up_in_the_air", "scripts/minigame_flip_the_plate"};
    }
    void AddTestContent(const std::filesystem::path& assets) override
    {
        LevelRefusalTest::AddTestContent(assets);
        Damage(assets, "config/log_ride/shop.xml", eDamage::kTruncated);
        Damage(assets, "config/pirate_ship/shop.xml", eDamage::kTruncated);
    }
    // The root of the file as the resource manager holds it, which the next build reads.
    static TiXmlElement& Held(const char* file)
    {
        return *TResourceManager::GetInstance()->GetXml(str(file))->RootElement();
    }
    // The first guest of the level of the pack the player data holds, which the next level reads.
    static TiXmlElement& HeldFirstGuest(const char* level)
    {
        TiXmlElement* levels = TUserData::GetInstance()->mLevelElement->Parent()->ToElement();
        return *levels->FirstChildElement(level)->FirstChildElement("line1")->FirstChildElement("customer1");
    }
    // Refused before the mini-game: no mini-game was opened, and the one line (after the shop's
    // own, when the story went past the shop) is the level's.
    void ExpectRefusedBeforeTheMiniGame(const std::string& output, const char* shop, const std::string& line)
    {
        EXPECT_TRUE(Shown("tomap")) << "the way back to the map";
        for (const char* miniGame : {"uaminigame", "fpminigame"})
            EXPECT_EQ(Find(miniGame), nullptr) << miniGame;
        std::vector<std::string> errors = Errors(output);
        if (shop) {
            ASSERT_FALSE(errors.empty()) << output;
            EXPECT_EQ(errors.front().rfind(std::string("ERROR: ") + shop + ": ", 0), 0u) << errors.front();
            errors.erase(errors.begin());
        }
        EXPECT_EQ(errors, std::vector<std::string>{line}) << output;
    }
};

// Won, the log ride's second level goes on (without its shop) to the mini-game before the third,
// whose kitchen has lost the element its stove is built from since: the third level is refused
// before the mini-game, in the line its own start would give.
TEST_F(MiniGameRefusalTest, TheNextLevelsBrokenKitchenIsRefusedBeforeItsMiniGame)
{
    ASSERT_NE(StartThroughTheLoader(12), nullptr);
    PlayFromTheStartPanel();
    Run("LR_SkipTutorial()");
    TiXmlElement& stoves = Held("config/log_ride/o_stove.xml");
    RemoveChild(stoves.FirstChildElement("center"), "level1");
    WinTheLevel([this] { return WinPanel(); });
    const std::string output = Refusal([this] { Run("LR_HideWinPanel()"); });
    ExpectRefusedBeforeTheMiniGame(output, "config/log_ride/shop.xml",
                                   "ERROR: config/log_ride/o_stove.xml: level 3: center/level1: missing");
    EXPECT_EQ(TUserData::GetInstance()->GetCurrLevelNum(), 13u);
}

// The ship's fourth level, won (going on without its shop to the mini-game before the fifth) or
// restarted (through its mini-game): a guest of the level the mini-game leads to orders a dish
// whose centre item no supply orders from the cook, and the level is refused before the mini-game.
struct ShipWay {
    const char* name;
    bool won;
    const char* level; // the level the mini-game leads to, whose first guest orders the dish
    const char* shop;  // the shop's own line before the refusal, when the story went past it
    unsigned current;
};

const ShipWay kShipWays[] = {
    {"won", true, "level5", "config/pirate_ship/shop.xml", 5},
    {"restarted", false, "level4", nullptr, 4},
};

class ShipMiniGameRefusalTest : public MiniGameRefusalTest, public ::testing::WithParamInterface<ShipWay> {};

TEST_P(ShipMiniGameRefusalTest, TheLevelAfterTheMiniGameIsJudgedAsBuiltBeforeIt)
{
    const ShipWay& way = GetParam();
    ASSERT_TRUE(OpenFromTheMap(4, [this] { return PSLoop() && PSLoop()->GetLevel(); }));
    PlayTheShip();
    HeldFirstGuest(way.level).SetAttribute("order_1", "8");
    if (way.won)
        WinTheLevel([this] { return PSWin(); });
    const std::string output = Refusal([this, &way] { Run(way.won ? "PS_HideWinPanel()" : "PS_ResetLevel(false)"); });
    ExpectRefusedBeforeTheMiniGame(output, way.shop,
                                   "ERROR: config/levels/pack1.xml: level " + std::to_string(way.current) + ": " + way.level +
                                       "/line1/customer1/order_1: order 8 (item 200100) cannot be made: nothing built "
                                       "gives part 200000");
    EXPECT_EQ(TUserData::GetInstance()->GetCurrLevelNum(), way.current);
}

INSTANTIATE_TEST_SUITE_P(Ways, ShipMiniGameRefusalTest, ::testing::ValuesIn(kShipWays),
                         [](const auto& info) { return std::string(info.param.name); });

class ShopFileTest : public LevelRefusalTest {
protected:
    // The mini-game after the log ride's twelfth level.
    ShopFileTest() { mMoreScripts = {"scripts/minigame", "scripts/minigame_up_in_the_air"}; }
    void AddTestContent(const std::filesystem::path& assets) override
    {
        LevelRefusalTest::AddTestContent(assets);
        Damage(assets, "config/log_ride/shop.xml", eDamage::kTruncated);
    }
};

// Won, the log ride's second level goes on to the story's shop, which cannot read its file: it is
// named once and left out, never opened half-built, and the story goes on as the shop would
// have: to the mini-game that follows it, not past it to the next level.
TEST_F(ShopFileTest, AShopWithoutItsFileIsLeftOutAndItsMiniGameStillPlayed)
{
    ASSERT_NE(StartThroughTheLoader(12), nullptr);
    PlayFromTheStartPanel();
    WinTheLevel([this] { return WinPanel(); });
    testing::internal::CaptureStderr();
    Run("LR_HideWinPanel()");
    const bool played = StepUntil([this] {
        if (Find("medals") && Shown("back"))
            ClickOn("back");
        return Find("uaminigame") != nullptr;
    });
    const std::string output = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(played) << output;
    EXPECT_EQ(Find("shop"), nullptr);
    EXPECT_EQ(GameLoop(), nullptr);
    EXPECT_EQ(TUserData::GetInstance()->GetCurrLevelNum(), 13u);
    // The shop's lines (the level's tutorial, which this content leaves out, says its own).
    std::vector<std::string> errors;
    for (size_t at = output.find("ERROR: "); at != std::string::npos; at = output.find("ERROR: ", at + 1)) {
        const std::string line = output.substr(at, output.find('\n', at) - at);
        if (line.find("shop") != std::string::npos)
            errors.push_back(line);
    }
    ASSERT_EQ(errors.size(), 1u) << output;
    EXPECT_EQ(errors[0].rfind("ERROR: config/log_ride/shop.xml: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("; the story goes on without the shop"), std::string::npos) << errors[0];
}

} // namespace
