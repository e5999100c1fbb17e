// fryhaven_judge: every story level judged as the game's level start judges it, with every record
// a player may hold there.
//   fryhaven_judge <assets folder> [--world <1-6>]... [--files]
// The folder is the built game's "assets" folder (resources/assets of a build tree) or a copy of
// it. Each of the 6 worlds' (or the worlds named) 10 levels of the casual and the expert pack is
// judged with each record of HeldRecords (the levels' grants and whatever the shop may have sold
// by then), holding the dish of the day the mini-game before it hands over: its files
// (levelSources::CurrentLevelProblem), then the level built as the game builds it and its orders
// (buildRead::BuildJudged), through the headless level runners' LevelProblem. Each fault the game
// would refuse a level for is printed once on stdout, in the game's line
// "ERROR: <file>: level <n>: <element>: <problem>", with the first level that meets it (worlds in
// order, the casual pack before the expert one, levels in order); an order that cannot be made is
// one fault of its pack, and a product nothing built gives one fault of the pack's kitchen, named
// with the first guest who orders it. What the game itself writes
// while it reads and builds (its "ERROR: " lines among them) goes to stderr, each line once, a
// world's after its levels are judged. Every lesson of the pirate ship is fetched as the ship
// fetches it, so a lesson the ship would not give is named in its line too.
// The last line on stderr says how many levels and records were judged. The status is 0 when no
// level is refused, 1 when one is, 2 on bad arguments.
// With --files it also prints, for each level, every file its start opens with any of those
// records beside its pack and walk grid (levelSources::Files), a line "files <story level> <pack:
// 0 casual, 1 expert> <file>" each, once a level: what the deletion sweep edits.
#include "framework/resource_manager.h"
#include "framework/world_orders.h"
#include "levels/held_records.h"
#include "levels/person_context.h"
#include "pirate/level_runner.h"
#include "pirate/tutorial.h"
#include "pirate/tutorial_kinds.h"
#include "restaurant/level_runner.h"
#include "restaurant/level_sources.h"
#include "shell/user_data.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kWorlds = 6;
constexpr int kLevelsInWorld = 10;

// A folder holding resources/assets for the game's resource manager: the assets folder's own
// build tree where it stands in one, else a scratch folder linking to it, removed at the end.
class TResourcesRoot {
public:
    explicit TResourcesRoot(const fs::path& assets)
    {
        const fs::path folder = fs::absolute(assets).lexically_normal();
        const fs::path named = folder.has_filename() ? folder : folder.parent_path();
        if (named.filename() == "assets" && named.parent_path().filename() == "resources") {
            mRoot = named.parent_path().parent_path();
            return;
        }
        std::string scratch = (fs::temp_directory_path() / "fryhaven_judge.XXXXXX").string();
        if (!mkdtemp(scratch.data()))
            return;
        mScratch = scratch;
        std::error_code error;
        fs::create_directory(mScratch / "resources", error);
        fs::create_directory_symlink(named, mScratch / "resources" / "assets", error);
        if (!error)
            mRoot = mScratch;
    }
    ~TResourcesRoot()
    {
        std::error_code error;
        if (!mScratch.empty())
            fs::remove_all(mScratch, error);
    }
    TResourcesRoot(const TResourcesRoot&) = delete;
    TResourcesRoot& operator=(const TResourcesRoot&) = delete;

    // Empty when no such folder could be made.
    const fs::path& Root() const { return mRoot; }

private:
    fs::path mRoot;
    fs::path mScratch;
};

// The refusals printed so far, each by the fault it names: its line less the level, a fault met
// again at a later level, or with another record, being the same fault. An order that cannot be
// made is a fault of its pack whichever guest places it, and a product nothing built gives one
// fault of the pack's kitchen whichever orders need it.
class TRefusals {
public:
    void Add(const CV50::str& problem)
    {
        if (!problem.bytes())
            return;
        const std::string line = problem.get_utf8();
        if (mFaults.insert(Fault(line)).second) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
    }
    bool Any() const { return !mFaults.empty(); }

private:
    static std::string Fault(const std::string& line)
    {
        const size_t level = line.find(": level ");
        const size_t element = level == std::string::npos ? level : line.find(": ", level + 2);
        const size_t problem = element == std::string::npos ? element : line.find(": ", element + 2);
        if (problem == std::string::npos)
            return line;
        const std::string file = line.substr(0, level);
        const size_t why = line.find(" cannot be made: ", problem);
        if (why == std::string::npos)
            return file + line.substr(element);
        const std::string missing = line.substr(why + std::strlen(" cannot be made: "));
        return file + ": " + (missing.rfind("nothing built gives ", 0) == 0 ? missing : line.substr(problem + 2));
    }

    std::set<std::string> mFaults;
};

// The lines the game writes to stderr, each passed on once: a fault its readers name each time a
// level is built is one fault. Stderr is held in a scratch file while this lives.
class TDistinctStderr {
public:
    TDistinctStderr() : mFile(std::tmpfile())
    {
        std::fflush(stderr);
        mStderr = dup(STDERR_FILENO);
        if (mFile && mStderr >= 0)
            dup2(fileno(mFile), STDERR_FILENO);
    }
    ~TDistinctStderr()
    {
        PassOn();
        if (!mLine.empty()) // a last line without its end
            Pass(mLine + "\n");
        if (mStderr >= 0) {
            dup2(mStderr, STDERR_FILENO);
            close(mStderr);
        }
        if (mFile)
            std::fclose(mFile);
    }
    TDistinctStderr(const TDistinctStderr&) = delete;
    TDistinctStderr& operator=(const TDistinctStderr&) = delete;

    // The lines written since the last call, those not passed on before.
    void PassOn()
    {
        std::fflush(stderr);
        if (!mFile || mStderr < 0)
            return;
        std::fseek(mFile, mRead, SEEK_SET);
        char buffer[4096];
        while (std::fgets(buffer, sizeof(buffer), mFile)) {
            mLine += buffer;
            if (mLine.back() != '\n')
                continue;
            Pass(mLine);
            mLine.clear();
        }
        mRead = std::ftell(mFile);
        std::fseek(mFile, 0, SEEK_END);
    }

private:
    // The line to stderr, unless it went there before.
    void Pass(const std::string& line)
    {
        if (mStderr >= 0 && mLines.insert(line).second && write(mStderr, line.data(), line.size()) < 0)
            mLines.erase(line);
    }

    std::FILE* mFile;
    int mStderr = -1;
    long mRead = 0;
    std::string mLine;
    std::set<std::string> mLines;
};

// How much was judged.
struct sCount {
    int levels = 0;
    long builds = 0;
};

// Every level of the world in both packs, each with every record held there, on the runner.
template <class Runner>
void JudgeWorld(Runner& runner, int world, TRefusals& refusals, sCount& count, bool listFiles)
{
    for (int mode = 0; mode <= 1; ++mode) {
        const THeldRecords held = HeldRecords(world, mode);
        for (int level = 1; level <= kLevelsInWorld; ++level) {
            const unsigned story = unsigned((world - 1) * kLevelsInWorld + level);
            const sDayDish dish = DayDishBefore(world, level, mode);
            ++count.levels;
            std::set<std::string> opened;
            for (const TLevelData& record : held[size_t(level)]) {
                ++count.builds;
                refusals.Add(runner.LevelProblem(story, mode, &worldOrders::IsOrderOfWorld,
                                                 [&record, &dish](TLevelData& working) {
                                                     working = record;
                                                     working.mDishDay1Type = dish.type;
                                                     working.mDishDay1Count = dish.count;
                                                 }));
                // The runner leaves the level's element current once it has judged it.
                if (const TUserData* user = TUserData::GetInstance(); listFiles && user)
                    for (const levelFiles::sSourceFile& file : levelSources::Files(world, record, user->mLevelElement)) {
                        CV50::str name = file.mFile;
                        TResourceManager::ReplaceWorldName(name);
                        if (opened.insert(name.get_utf8()).second)
                            std::printf("files %u %d %s\n", story, mode, name.get_utf8());
                    }
            }
        }
    }
}

// Each of the ship's lessons as the ship fetches it at its start: one it would not give is named
// by the game's line.
void FetchShipLessons()
{
    TPSTutorialCollection lessons;
    for (const char* name : kPSTutorialNames)
        lessons.GetTutorial(CV50::str(name));
}

} // namespace

int main(int argc, char** argv)
{
    std::set<int> worlds;
    bool listFiles = false;
    bool usage = argc < 2 || !fs::is_directory(fs::path(argv[1]) / "config");
    for (int i = 2; i < argc && !usage; ++i) {
        if (!std::strcmp(argv[i], "--files")) {
            listFiles = true;
            continue;
        }
        const int world = i + 1 < argc && !std::strcmp(argv[i], "--world") ? std::atoi(argv[++i]) : 0;
        usage = world < 1 || world > kWorlds;
        worlds.insert(world);
    }
    if (usage) {
        std::fprintf(stderr, "usage: fryhaven_judge <assets folder holding config/> [--world <1-6>]... [--files]\n");
        return 2;
    }
    if (worlds.empty())
        for (int world = 1; world <= kWorlds; ++world)
            worlds.insert(world);
    const TResourcesRoot resources(argv[1]);
    if (resources.Root().empty()) {
        std::fprintf(stderr, "ERROR: %s: no resources folder could be made for it\n", argv[1]);
        return 2;
    }
    const std::string root = resources.Root().string();
    TRefusals refusals;
    sCount count;
    {
        TDistinctStderr lines;
        if (worlds.count(1)) {
            TPSLevelRunner ship(root, 1);
            JudgeWorld(ship, 1, refusals, count, listFiles);
            FetchShipLessons();
            lines.PassOn();
        }
        if (*worlds.rbegin() >= 2) {
            TLRLevelRunner restaurant(root, 1);
            for (const int world : worlds)
                if (world >= 2) {
                    JudgeWorld(restaurant, world, refusals, count, listFiles);
                    lines.PassOn();
                }
        }
    }
    std::fprintf(stderr, "fryhaven_judge: %d levels judged with %ld records\n", count.levels, count.builds);
    return refusals.Any() ? 1 : 0;
}
