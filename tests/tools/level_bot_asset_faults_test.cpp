// One fault, one line: a fault that the running program meets again and again is named in one
// "ERROR: " line a run, with the file that names it. Each case breaks files before the program
// starts: a picture or a sound of each kind in each shape (missing, a FIFO, a folder in its place,
// cut short), or a content file edited (the items file without its marks or with an unknown
// product, the guests' file without an interval, the seats' file without a check mark, an
// animation cut short or jumping to a key frame it lacks, rollercoaster.ini as a FIFO). The level
// bot then plays the log ride's first level in the running program (the loader loads the world's
// pictures ahead, the dishes' pictures and marks are read with every order and dish, the guests'
// file with every guest, the rollercoaster's car with every car, the sound with every guest
// seated, the heroine's animation every time she stands), and each fault is named in one line.
#include "game/restaurant/game_loop_screen_fixture.h"

#include "framework/random.h"
#include "levels/level_bot.h"
#include "levels/mouse_door.h"
#include "restaurant/customer_place.h"
#include "restaurant/level.h"
#include "support/event_mouse.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <iterator>
#include <regex>
#include <sstream>

namespace levelbotassetfaults {

using namespace CV50;
namespace fs = std::filesystem;

enum class eShape { kMissing, kFifo, kFolder, kCutShort };

// What the line says of each shape, after the file and the asset it names.
struct ShapeCase {
    const char* name;
    eShape shape;
    const char* pictureFault;
    const char* soundFault;
};

const ShapeCase kShapeCases[] = {
    {"missing", eShape::kMissing, "missing or not opened", "missing or not opened"},
    {"a_fifo", eShape::kFifo, "is a FIFO, not a file", "is a FIFO, not a file"},
    {"a_folder", eShape::kFolder, "is a folder, not a file", "is a folder, not a file"},
    {"cut_short", eShape::kCutShort, "Read Error", "holds no Ogg Vorbis sound, or is cut short"},
};

// The kinds, each with a file it breaks (under the assets), the asset as the naming file names it
// and the start of its line: the dishes' coffee, named by the world's items file; the meat crate's
// picture, named by its kitchen file; the rollercoaster's car, named by the world's INI file; the
// sound of a guest sitting down, named by the sound effects' file.
struct KindCase {
    const char* file;
    const char* asset;
    const char* line;
    bool sound;
};

const KindCase kKindCases[] = {
    {"restaurants/common/items/coffee.png", "restaurants/common/items/coffee",
     "ERROR: config/log_ride/items.xml: item \"coffee\": picture \"restaurants/common/items/coffee\": ", false},
    {"restaurants/log_ride/source_meat.png", "restaurants/log_ride/source_meat",
     "ERROR: config/log_ride/o_meat.xml: level1 texture: picture \"restaurants/log_ride/source_meat\": ", false},
    {"restaurants/log_ride/coaster_car.png", "restaurants/log_ride/coaster_car",
     "ERROR: config/log_ride/rollercoaster.ini: [CAR] texture1: picture \"restaurants/log_ride/coaster_car\": ", false},
    {"audio/sfx/game/person_sit.ogg", "audio/sfx/game/person_sit",
     "ERROR: config/sounds.xml: sound path: sound \"audio/sfx/game/person_sit.ogg\": ", true},
};

// The built file of that name (under the assets).
std::string Built(const fs::path& file)
{
    std::ifstream in(fs::path(FRYHAVEN_RESOURCES) / "assets" / file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The file stands as itself in the test's tree, gone for now: each linked folder on its way
// becomes a folder of links first, so that the built content stays as it is.
fs::path Own(const fs::path& assets, const fs::path& file)
{
    fs::path folder = assets;
    for (const fs::path& part : file.parent_path()) {
        folder /= part;
        if (!fs::is_symlink(folder))
            continue;
        const fs::path linked = fs::read_symlink(folder);
        fs::remove(folder);
        fs::create_directory(folder);
        for (const auto& entry : fs::directory_iterator(linked))
            fs::create_symlink(entry.path(), folder / entry.path().filename());
    }
    const fs::path target = assets / file;
    fs::remove(target);
    return target;
}

void Break(const fs::path& assets, const fs::path& file, eShape shape)
{
    const std::string bytes = Built(file);
    const fs::path target = Own(assets, file);
    switch (shape) {
    case eShape::kMissing: break;
    case eShape::kFifo: ASSERT_EQ(mkfifo(target.c_str(), 0600), 0); break;
    case eShape::kFolder: fs::create_directory(target); break;
    case eShape::kCutShort: std::ofstream(target, std::ios::binary) << bytes.substr(0, 300); break;
    }
}

// The built file with every match of the pattern replaced.
void Edit(const fs::path& assets, const fs::path& file, const char* pattern, const char* replacement)
{
    const std::string edited = std::regex_replace(Built(file), std::regex(pattern), replacement);
    ASSERT_NE(edited, Built(file)) << file << " holds no " << pattern;
    std::ofstream(Own(assets, file), std::ios::binary) << edited;
}

// The lines that hold the needle: exactly these, or, with a pattern instead, at least one, each
// matching it and none twice (the guests that come name their kinds).
struct Expected {
    std::string needle;
    std::vector<std::string> lines;
    const char* each = nullptr;
};

// A case: what it breaks before the program starts, what the lines say, and whether the level
// is refused (then nothing is played).
struct FaultCase {
    std::string name;
    std::function<void(const fs::path& assets)> breaks;
    std::vector<Expected> expected;
    bool refused = false;
};

std::vector<FaultCase> Cases()
{
    std::vector<FaultCase> cases;
    for (const ShapeCase& shape : kShapeCases) {
        FaultCase c{shape.name, [shape](const fs::path& assets) {
                        for (const KindCase& kind : kKindCases)
                            Break(assets, kind.file, shape.shape);
                    }};
        for (const KindCase& kind : kKindCases)
            c.expected.push_back(
                {kind.asset, {std::string(kind.line) + (kind.sound ? shape.soundFault : shape.pictureFault)}});
        cases.push_back(std::move(c));
    }
    const std::string items = "ERROR: config/log_ride/items.xml";
    cases.push_back({"items_without_marks",
                     [](const fs::path& assets) {
                         Edit(assets, "config/log_ride/items.xml", "<(chili|plate|quality) [^>]*/>", "");
                     },
                     {{items, {items + " has no chili; it is not drawn", items + " has no plate; it is not drawn",
                               items + " has no quality; the mark sits on the dish"}}}});
    cases.push_back({"item_of_no_product",
                     [](const fs::path& assets) {
                         Edit(assets, "config/log_ride/items.xml", "<item type=\"coffee\"",
                              "<item type=\"nope\" texture=\"restaurants/common/items/coffee\"/><item type=\"coffee\"");
                     },
                     {{"\"nope\"", {items + ": items/item[1]: \"nope\" in type is no product; skipped."}}}});
    // Every guest reads it; it is named once.
    cases.push_back({"guests_with_an_angry_sound_below_no_time",
                     [](const fs::path& assets) {
                         Edit(assets, "config/log_ride/c_customers.xml", "sound_angry_delay=\"[^\"]*\"",
                              "sound_angry_delay=\"-3\"");
                     },
                     {{"sound_angry_delay",
                       {"ERROR: config/log_ride/c_customers.xml: customers sound_angry_delay is -3, out of its range 0 "
                        "to 100000; 0 is used"}}}});
    cases.push_back({"animation_cut_short",
                     [](const fs::path& assets) { Break(assets, "tansy/stand.xml", eShape::kCutShort); },
                     {{"tansy/stand", {},
                       "ERROR: XML file tansy/stand\\.xml: Error parsing Element\\. "
                       "\\(row [0-9]+, column [0-9]+\\)"}}});
    cases.push_back({"animation_jumping_nowhere",
                     [](const fs::path& assets) {
                         Edit(assets, "tansy/stand.xml", "jumpto=\"loop\"", "jumpto=\"40\"");
                     },
                     {{"tansy/stand", {},
                       "ERROR: Animation tansy/stand\\.xml<[a-z]+>: jumpto key frame 40, which it does not have; it "
                       "goes to key frame 0"}}});
    cases.push_back({"rollercoaster_a_fifo",
                     [](const fs::path& assets) { Break(assets, "config/log_ride/rollercoaster.ini", eShape::kFifo); },
                     {{"rollercoaster.ini",
                       {"ERROR: config/log_ride/rollercoaster.ini: level 1: file: is a FIFO, not a file"}}},
                     true});
    return cases;
}

// A new casual player's first level of the log ride, its tutorial left out, with the case's files
// broken.
class AssetFaultScreenTest : public gameloopscreen::GameLoopScreenTest,
                             public ::testing::WithParamInterface<FaultCase> {
protected:
    static constexpr uint32_t kSeed = 11;

    void SetUp() override
    {
        GameLoopScreenTest::SetUp();
        cRandom::Seed(kSeed);
        SetLevelSeed(kSeed);
    }
    // Broken before the program starts, which reads the sound effects' file and the configuration
    // as it starts: what it writes from then on is kept.
    void AddTestContent(const std::filesystem::path& assets) override
    {
        GetParam().breaks(assets);
        testing::internal::CaptureStderr();
    }

    testsupport::TEventMouse mMouse;
};

// The bot plays the level's first minutes: guests seated and served, dishes made, groups of cars
// rushing past the room; every thirtieth frame is drawn. Each fault is named in one line, with the
// file that names it, and no other line speaks of it; the level plays on without what it lacks.
// A level that cannot be played is refused in one line.
TEST_P(AssetFaultScreenTest, AFaultIsNamedOnceWithTheFileThatNamesIt)
{
    TLRGameLoop* loop = StartThroughTheLoader(11);
    std::string output;
    if (GetParam().refused) {
        EXPECT_EQ(loop, nullptr);
    } else {
        if (!loop)
            output = testing::internal::GetCapturedStderr();
        ASSERT_NE(loop, nullptr) << output;
        PlayFromTheStartPanel();
        TLRLevel& level = *loop->GetLevel();
        TMouseDoor door(mMouse, TBotSight::Of(level), TPace::Fast(), kSeed);
        TLevelBot bot(level, door);
        int seated = 0;
        for (int frame = 0; frame < 1200; ++frame) {
            bot.Step(TUtils::GetInstance()->GetTimer(TUtils::kGameTimer).GetTickTime());
            Step(frame % 30 == 0);
            int now = 0;
            for (const TLRCustomerPlace* seat : level.GetSeats())
                now += seat->GetCustomer() != nullptr;
            seated = std::max(seated, now);
        }
        EXPECT_GE(seated, 2) << "guests were seated";
    }
    output = testing::internal::GetCapturedStderr();
    for (const Expected& expected : GetParam().expected) {
        SCOPED_TRACE(expected.needle);
        std::vector<std::string> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            if (line.find(expected.needle) != std::string::npos)
                lines.push_back(line);
        if (!expected.each) {
            EXPECT_EQ(lines, expected.lines) << output;
            continue;
        }
        EXPECT_FALSE(lines.empty()) << output;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(std::regex_match(lines[i], std::regex(expected.each))) << lines[i];
            EXPECT_EQ(std::count(lines.begin(), lines.end(), lines[i]), 1) << lines[i];
        }
    }
}

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, AssetFaultScreenTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

} // namespace levelbotassetfaults
