// fryhaven_bot: plays restaurant levels headless with the level bot and prints how each went.
//   fryhaven_bot [--root <folder holding resources/>] [--level 11 | --level 11-20] [--expert] [--seed 7]
//                [--player fast|person] [--tutorial poorer|played|skipped] [--read <seconds>]
//                [--trace <seconds>]
// Both players play each level as a person finds it: the shop bought as a thrifty player would
// have, the dish of the day the mini-game before it stocks (levels/person_context.h); they differ
// in their pace. A level with a tutorial is played with it and with it skipped as it starts, and
// the poorer play counts (a player may press Skip: the goals must hold either way), unless
// --tutorial names one way.
// Levels 1 to 10 are the pirate ship's, played by its own bot; 11 to 60 those of worlds 2 to 6.
// The player is the fast bot (the default) or the person-like one, each at its pace (TPace).
// --read gives the player a reader's pace through a tutorial: after each new hint comes into view
// it presses nothing for so many seconds of game time.
// A range is played in one process, each level from the same seed and a fresh player's data, as if
// it were played alone.
// Without --root the resources beside the program are played, as the game finds its own; in a
// build tree there are none beside it, and --root names the build folder.
// Each line says the level, the mode, the score, the goal, the expert goal and the margin over
// the goal, how the play went (won; lost: its day over below the goal; cut: stopped at the
// play's limit before its day was over, which a reader's hints extend), the guests seated, the
// clicks, the losses and the game time, the share of the day's clock from which the score held
// the goal, then how the tutorial went: the level time left when it ended, or that it was skipped
// and what the other way scored; last, the score held from each twentieth of the day on. Of a
// level played both ways, the earlier way to hold a score counts there: a goal the tutorial alone
// reaches is met by those who follow it, whichever way scored less; then each way's own, the
// lesson played and skipped. The status is 0 when the bot won every level, 1 when it did not, 2
// on bad arguments.
// --trace writes to stderr, for each play of a level of worlds 2 to 6, the level's state every so
// many seconds of game time and each click that took (levels/bot_trace.h).
// A level the game's level start would refuse, as the player holds it with what the shop sold, is
// not played: its "ERROR: " line goes to stderr and it counts as lost.
#include "framework/random.h"
#include "framework/world_orders.h"
#include "levels/bot_trace.h"
#include "levels/level_bot.h"
#include "levels/person_context.h"
#include "levels/ps_level_bot.h"
#include "pirate/level_runner.h"
#include "platform/platform_data.h"
#include "restaurant/level_runner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: fryhaven_bot [--root <folder>] [--level <1-60>[-<1-60>]] [--expert] [--seed <n>] "
                 "[--player fast|person] [--tutorial poorer|played|skipped] [--read <seconds>] "
                 "[--trace <seconds>]\n");
    return 2;
}

// "11" or "11-20" into the first and last level; false unless 1 <= first <= last <= 60.
bool ParseLevels(const char* text, unsigned& first, unsigned& last)
{
    char* end = nullptr;
    first = last = unsigned(std::strtoul(text, &end, 10));
    if (end && *end == '-')
        last = unsigned(std::strtoul(end + 1, &end, 10));
    return end && *end == '\0' && first >= 1 && first <= last && last <= 60;
}

// Which ways of meeting the tutorial are played.
enum class eTutorialPlays { kPoorer, kPlayed, kSkipped };

// A level's play; other: the other way's, when the level has a tutorial and both were played.
struct sPlay {
    TBotResult result;
    bool skipped = false; // the tutorial was skipped as it started
    std::optional<TBotResult> other;
    // Of a level played both ways, the score each way held from each twentieth of the day on.
    TScoreTimeline::THeld heldPlayed{}, heldSkipped{};
};

std::string Parts(const TScoreTimeline::THeld& held)
{
    std::string parts;
    for (const unsigned score : held)
        parts += CV50::str::getFormatted(" %u", score).get_utf8();
    return parts;
}

void Report(unsigned level, int mode, unsigned long seed, const sPlay& play)
{
    const TBotResult& result = play.result;
    std::string tutorial;
    if (play.skipped)
        tutorial = "; tutorial skipped";
    else if (result.tutorialLeft != TBotResult::kNoTutorial)
        tutorial = CV50::str::getFormatted("; tutorial over with %.1f s left", double(result.tutorialLeft)).get_utf8();
    if (play.other)
        tutorial += CV50::str::getFormatted(", score %u %s", play.other->score, play.skipped ? "played" : "skipped")
                        .get_utf8();
    const std::string held = result.heldFrom == TScoreTimeline::kNotHeld
                                 ? std::string("goal not held")
                                 : CV50::str::getFormatted("goal held from %.3f of the day", double(result.heldFrom)).get_utf8();
    std::string parts = Parts(result.held);
    if (play.other)
        parts += "; lesson played:" + Parts(play.heldPlayed) + "; skipped:" + Parts(play.heldSkipped);
    std::printf("level %u %s seed %lu: score %u goal %u expert %u margin %+ld (%s; %d guests seated, %d clicks, "
                "%d lost, %d cars lost, %.1f s, %s%s) held by twentieths of the day:%s\n",
                level, mode ? "expert" : "casual", seed, result.score, result.goal, result.expert, result.Margin(),
                result.Outcome(), result.seated, result.clicks, result.lost, result.carsLost,
                double(result.frames) * double(TLRLevelRunner::kFrameTime), held.c_str(), tutorial.c_str(), parts.c_str());
    std::fflush(stdout);
}

// Whether the play did worse than the other: it did not end, or scored less.
bool Poorer(const TBotResult& play, const TBotResult& other)
{
    return play.finished != other.finished ? !play.finished : play.score < other.score;
}

// The result holds each score from the earlier of its own way and the other's.
void HoldEarlier(TBotResult& result, const TBotResult& other)
{
    if (other.heldFrom != TScoreTimeline::kNotHeld &&
        (result.heldFrom == TScoreTimeline::kNotHeld || other.heldFrom < result.heldFrom))
        result.heldFrom = other.heldFrom;
    for (size_t part = 0; part < result.held.size(); ++part)
        result.held[part] = std::max(result.held[part], other.held[part]);
}

// How a play is traced: every so many seconds of game time (0: not traced).
struct sTrace {
    float every = 0;
};

// A watcher writing the trace of the runner's level; none for the ship or without a trace.
std::function<void()> Tracer(TPSLevelRunner&, const sTrace&, std::unique_ptr<TBotTrace>&)
{
    return {};
}
std::function<void()> Tracer(TLRLevelRunner& runner, const sTrace& trace, std::unique_ptr<TBotTrace>& tracer)
{
    if (trace.every <= 0 || !runner.GetLevel())
        return {};
    tracer = std::make_unique<TBotTrace>(stderr, trace.every);
    return [&runner, &tracer] { tracer->Watch(*runner.GetLevel(), TLRLevelRunner::kFrameTime); };
}

// Plays the level on the runner in the way of meeting its tutorial; the generator is seeded
// again, so the level plays as it would alone. Whether the level has a tutorial goes to `tutorial`.
template <class Runner>
TBotResult PlayOnce(Runner& runner, unsigned long seed, unsigned level, int mode, const TPace& pace, eTutorialWay way,
                    bool& tutorial, const sTrace& trace)
{
    cRandom::Seed(uint32_t(seed));
    tutorial = PreparePersonLevel(runner, level, mode, way).tutorial;
    if (trace.every > 0)
        std::fprintf(stderr, "level %u seed %lu, tutorial %s\n", level, seed,
                     way == eTutorialWay::kSkipped ? "skipped" : "played");
    std::unique_ptr<TBotTrace> tracer;
    const std::function<void()> watch = Tracer(runner, trace, tracer);
    const TBotResult result = PlayPersonLevel(runner, pace, uint32_t(seed), kPersonPlayFrames, watch);
    runner.EndLevel();
    return result;
}

// Plays the level on the runner, made at the first level it plays, in the ways asked; of both,
// the poorer play is the result.
template <class Runner>
sPlay PlayOn(std::optional<Runner>& runner, const std::string& root, unsigned long seed, unsigned level, int mode,
             const TPace& pace, eTutorialPlays plays, const sTrace& trace)
{
    if (!runner)
        runner.emplace(root, uint32_t(seed));
    // The level passes the game's level start, or the game would not open it: judged with what the
    // person holds as it starts, the shop's purchases among them, as it is then played.
    const sPersonLevel person = PersonLevel(level, mode);
    const CV50::str problem = runner->LevelProblem(level, mode, &worldOrders::IsOrderOfWorld,
                                                   [&person](TLevelData& working) { HoldPersonLevel(person, working); });
    if (problem.bytes()) {
        std::fprintf(stderr, "%s\n", problem.get_utf8());
        return {};
    }
    sPlay play;
    bool tutorial = false;
    play.skipped = plays == eTutorialPlays::kSkipped;
    play.result = PlayOnce(*runner, seed, level, mode, pace,
                           play.skipped ? eTutorialWay::kSkipped : eTutorialWay::kPlayed, tutorial, trace);
    play.skipped = play.skipped && tutorial;
    if (plays != eTutorialPlays::kPoorer || !tutorial)
        return play;
    const TBotResult skipped = PlayOnce(*runner, seed, level, mode, pace, eTutorialWay::kSkipped, tutorial, trace);
    play.other = skipped;
    play.heldPlayed = play.result.held;
    play.heldSkipped = skipped.held;
    if (Poorer(skipped, play.result)) {
        std::swap(*play.other, play.result);
        play.skipped = true;
    }
    HoldEarlier(play.result, *play.other);
    return play;
}

} // namespace

int main(int argc, char** argv)
{
    std::string root; // empty: the program's own folder
    unsigned first = 11, last = 11;
    int mode = 0;
    unsigned long seed = 7;
    bool person = false; // the person-like player, else the fast bot
    float read = 0;      // seconds each new tutorial hint is read
    eTutorialPlays plays = eTutorialPlays::kPoorer;
    sTrace trace;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--root") && hasValue)
            root = argv[++i];
        else if (!std::strcmp(argv[i], "--level") && hasValue) {
            if (!ParseLevels(argv[++i], first, last))
                return Usage();
        } else if (!std::strcmp(argv[i], "--seed") && hasValue)
            seed = std::strtoul(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--player") && hasValue) {
            const char* player = argv[++i];
            if (!std::strcmp(player, "person"))
                person = true;
            else if (std::strcmp(player, "fast"))
                return Usage();
        } else if (!std::strcmp(argv[i], "--tutorial") && hasValue) {
            const char* way = argv[++i];
            if (!std::strcmp(way, "played"))
                plays = eTutorialPlays::kPlayed;
            else if (!std::strcmp(way, "skipped"))
                plays = eTutorialPlays::kSkipped;
            else if (std::strcmp(way, "poorer"))
                return Usage();
        } else if (!std::strcmp(argv[i], "--read") && hasValue) {
            char* end = nullptr;
            read = std::strtof(argv[++i], &end);
            if (!end || *end || !(read >= 0 && read <= 600))
                return Usage();
        } else if (!std::strcmp(argv[i], "--trace") && hasValue) {
            trace.every = std::strtof(argv[++i], nullptr);
            if (!(trace.every > 0))
                return Usage();
        } else if (!std::strcmp(argv[i], "--expert"))
            mode = 1;
        else
            return Usage();
    }
    if (!root.empty() && !std::filesystem::is_directory(std::filesystem::path(root) / "resources/assets")) {
        std::fprintf(stderr, "ERROR: %s holds no resources/assets folder\n", root.c_str());
        return 2;
    }
    // In a build tree the program stands in tools/levels/, away from the resources the build makes.
    if (root.empty() && CV50::TPlatformData::GetResourcesFolder().empty()) {
        std::fprintf(stderr, "ERROR: The resources folder %s is missing; name the build folder with --root\n",
                     CV50::TPlatformData::ExpectedResourcesFolder().c_str());
        return 2;
    }
    TPace pace = person ? TPace::Person() : TPace::Fast();
    pace.read = read;
    // The resources are loaded once for the ship's levels and once for the other worlds'.
    std::optional<TPSLevelRunner> ship;
    std::optional<TLRLevelRunner> restaurant;
    bool allWon = true;
    for (unsigned level = first; level <= last; ++level) {
        sPlay play;
        if (level <= 10) {
            play = PlayOn(ship, root, seed, level, mode, pace, plays, trace);
        } else {
            ship.reset();
            play = PlayOn(restaurant, root, seed, level, mode, pace, plays, trace);
        }
        Report(level, mode, seed, play);
        allWon = allWon && play.result.Won();
    }
    return allWon ? 0 : 1;
}
