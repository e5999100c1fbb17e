// One fault, one line: a picture or a sound that cannot be read is named in one "ERROR: " line a
// run, with the file that names it, however many times the level asks for it or draws it. Each
// case breaks a file of each kind in one shape (missing, a FIFO, a folder in its place, cut short)
// before the program starts; the level bot then plays the log ride's first level in the running
// program (the loader loads the world's pictures ahead, the dishes' pictures are asked for with
// every order and dish, the rollercoaster's car with every car, the sound with every guest
// seated), and each file is named in one line, naming the file that names it.
#include "game/restaurant/game_loop_screen_fixture.h"

#include "framework/random.h"
#include "levels/level_bot.h"
#include "levels/mouse_door.h"
#include "restaurant/customer_place.h"
#include "restaurant/level.h"
#include "support/event_mouse.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <iterator>
#include <sstream>

namespace levelbotassetfaults {

using namespace CV50;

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

// The file stands as itself in the test's tree and is broken there: each linked folder on its way
// becomes a folder of links first, so that the built content stays as it is.
void Break(const std::filesystem::path& assets, const std::filesystem::path& file, eShape shape)
{
    namespace fs = std::filesystem;
    const fs::path built = fs::path(FRYHAVEN_RESOURCES) / "assets";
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
    std::ifstream in(built / file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const fs::path target = assets / file;
    fs::remove(target);
    switch (shape) {
    case eShape::kMissing: break;
    case eShape::kFifo: ASSERT_EQ(mkfifo(target.c_str(), 0600), 0); break;
    case eShape::kFolder: fs::create_directory(target); break;
    case eShape::kCutShort: std::ofstream(target, std::ios::binary) << bytes.substr(0, 300); break;
    }
}

// A new casual player's first level of the log ride, its tutorial left out, with a file of each
// kind broken in the shape.
class AssetFaultScreenTest : public gameloopscreen::GameLoopScreenTest,
                             public ::testing::WithParamInterface<ShapeCase> {
protected:
    static constexpr uint32_t kSeed = 11;

    void SetUp() override
    {
        GameLoopScreenTest::SetUp();
        cRandom::Seed(kSeed);
        SetLevelSeed(kSeed);
    }
    // Broken before the program starts, which reads the sound effects' file as it starts: what it
    // writes from then on is kept.
    void AddTestContent(const std::filesystem::path& assets) override
    {
        for (const KindCase& kind : kKindCases)
            Break(assets, kind.file, GetParam().shape);
        testing::internal::CaptureStderr();
    }

    testsupport::TEventMouse mMouse;
};

// The bot plays the level's first minutes: guests seated and served, dishes made, groups of cars
// rushing past the room; every thirtieth frame is drawn. Each picture and the sound is named in
// one line, with the file that names it, and no other line speaks of it; the level plays on
// without them.
TEST_P(AssetFaultScreenTest, AFileThatCannotBeReadIsNamedOnceWithTheFileThatNamesIt)
{
    TLRGameLoop* loop = StartThroughTheLoader(11);
    std::string output;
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
    output = testing::internal::GetCapturedStderr();
    EXPECT_GE(seated, 2) << "guests were seated";
    for (const KindCase& kind : kKindCases) {
        std::vector<std::string> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            if (line.find(kind.asset) != std::string::npos)
                lines.push_back(line);
        const std::string expected =
            std::string(kind.line) + (kind.sound ? GetParam().soundFault : GetParam().pictureFault);
        EXPECT_EQ(lines, std::vector<std::string>{expected}) << output;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, AssetFaultScreenTest, ::testing::ValuesIn(kShapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace levelbotassetfaults
