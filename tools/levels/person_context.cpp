// The person's level: the thrifty shop walked visit by visit over the line table, the mini-game's
// dish of the day, the tutorial followed while the bot plays.
#include "levels/person_context.h"

#include "core/debug.h"
#include "framework/content_number.h"
#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "fs/xml.h"
#include "levels/bot_mouse.h"
#include "levels/bot_view.h"
#include "levels/ps_level_bot.h"
#include "levels/story_world.h"
#include "levels/tutorial_follower.h"
#include "minigames/flip_plate/level.h"
#include "minigames/hog/level.h"
#include "minigames/stacker/level.h"
#include "minigames/up_in_the_air/level.h"
#include "pirate/level.h"
#include "pirate/level_runner.h"
#include "pirate/screen/game_loop.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "restaurant/next_step.h"
#include "restaurant/tutorial_manager.h"
#include "shell/user_data.h"
#include "shop/shop_file.h"
#include "shop/upgrade_lines.h"
#include "shop/upgrades.h"
#include "shop/upgrades_list.h"

#include <algorithm>
#include <functional>
#include <tinyxml.h>

using CV50::str;

namespace {

constexpr int kShipWorld = 1;

int Cost(int id)
{
    return shopfile::Cost(shopfile::Upgrade(id));
}

// One shop visit: what is owned is charged from the cash the earlier levels paid, and the offered
// useful upgrades are bought cheapest first while the cash covers them. The cash left.
int Visit(const std::vector<TSHLine>& lines, unsigned storyLevel, int levelInWorld, int earned,
          const TLevelData& firstRecord, TLevelData& record, std::vector<sShopPurchase>& bought)
{
    const TLevelData previous = record;
    long cash = earned;
    std::vector<sShopPurchase> offered;
    for (const TSHLine& line : lines) {
        if (line.mDecoration)
            continue; // a thrifty player buys no decoration, so none is owned
        size_t owned = 0;
        while (owned < line.mSteps.size() && line.mSteps[owned].IsOwned(previous))
            ++owned;
        // As the shop charges: an owned step the world's first record did not own.
        for (size_t i = 0; i < owned; ++i)
            if (const int cost = Cost(line.mSteps[i].mId); !line.mSteps[i].IsOwned(firstRecord) && cost != TSHUpgrades::kNotSold)
                cash -= cost;
        if (owned < line.mSteps.size() && storyLevel >= line.mFromLevel && line.IsReachable(owned, previous)) {
            const int id = line.mSteps[owned].mId;
            const int cost = Cost(id);
            if (cost != TSHUpgrades::kNotSold && cost >= 0 && !TSHUpgrades::IsDecorative(id))
                offered.push_back({levelInWorld, id, cost});
        }
    }
    cash = std::max(cash, 0L);
    std::stable_sort(offered.begin(), offered.end(),
                     [](const sShopPurchase& a, const sShopPurchase& b) { return a.cost < b.cost; });
    for (const sShopPurchase& purchase : offered) {
        if (purchase.cost > cash)
            break;
        cash -= purchase.cost;
        TSHUpgradesList::ApplyPurchase(record, purchase.id);
        bought.push_back(purchase);
    }
    return int(cash);
}

const sMgGameInfo* MiniGameInfo(int part)
{
    switch (part) {
    case TUtils::kLoadHog: return &kHiddenObjects;
    case TUtils::kLoadFlipThePlate: return &kFlipThePlate;
    case TUtils::kLoadUpInTheAir: return &kUpInTheAir;
    case TUtils::kLoadStacker: return &kStacker;
    default: return nullptr;
    }
}

// The bot with the follower at one door: the follower looks first and steps the door while the
// tutorial holds the level and no gesture of the bot's is under way; otherwise the bot plays and
// steps it. The frame order is each bot's own Play's. The frames the door holds presses back for a
// hint being read are the reader's and do not count toward maxFrames.
// The result is the bot's after the frames, with the level time left when the tutorial running
// at the start ended (0 when it outlasted the level) and when the score came to hold the goal.
template <class Runner, class Bot>
TBotResult PlayFrames(Runner& runner, TTutorialFollower* follower, bool tutorialRuns, const TMouseDoor& door, Bot& bot,
                      bool botFirst, long maxFrames, const std::function<void()>& watch)
{
    long frames = 0;
    long reading = 0;
    tutorialRuns = tutorialRuns && follower;
    float tutorialLeft = tutorialRuns ? 0.0f : TBotResult::kNoTutorial;
    const TUserData& user = runner.GetUser();
    TScoreTimeline timeline(user.mLevelTimeConfig);
    for (; frames < maxFrames + reading && !runner.GetLevel()->Finished(); ++frames) {
        if (!botFirst)
            runner.Frame();
        const bool held = follower && (door.Free() || follower->Gesturing()) && follower->Step(Runner::kFrameTime);
        if (!held)
            bot.Step(Runner::kFrameTime);
        if (botFirst)
            runner.Frame();
        reading += door.Reading();
        if (tutorialRuns && follower->IsOver()) {
            tutorialRuns = false;
            tutorialLeft = runner.GetUser().GetLevelTime();
        }
        timeline.Add(user.mLevelTimeConfig - user.GetLevelTime(), unsigned(std::max(0, int(user.mCurrentRecord.mLevelScore))));
        if (watch)
            watch();
    }
    TBotResult result = bot.Result(frames);
    result.tutorialLeft = tutorialLeft;
    result.heldFrom = timeline.HeldFrom(result.goal);
    result.held = timeline.Held();
    return result;
}

} // namespace

sThriftyShop ThriftyShop(int world, int levelInWorld, int mode)
{
    sThriftyShop shop;
    TUserData* user = TUserData::GetInstance();
    if (!user || world < 1 || world > sModeInfo::kWorlds || levelInWorld < 1 || levelInWorld > 10) {
        CV50::qnWriteDbg(str::getFormatted("ERROR: no thrifty shop for world %d level %d", world, levelInWorld));
        return shop;
    }
    const TWorldScope scope(world, mode);
    const TPackLevels pack(world, mode);
    const std::vector<TSHLine> lines = shoplines::Load(world);
    const unsigned first = unsigned(world - 1) * 10 + 1;
    // The record each level ends with, as the player data passes it on.
    TLevelData record = user->mDefaultRecord;
    TLevelData firstRecord;
    int earned = 0;
    for (int level = 1; level < levelInWorld; ++level) {
        GrantLevel(world, record, pack.Level(level));
        if (level == 1)
            firstRecord = record;
        earned += kPersonPayPerGuest * pack.Guests(level);
        shop.previous = record;
        shop.cashLeft =
            Visit(lines, first + unsigned(level), level + 1, earned, firstRecord, record, shop.purchases);
    }
    shop.record = record;
    return shop;
}

sDayDish DayDishBefore(int world, int levelInWorld, int mode)
{
    const int step = world == kShipWorld ? TPSGameLoop::StepAfterReset(levelInWorld, mode) : nextStep::AfterReset(levelInWorld);
    if (step != nextStep::kMiniGame)
        return {};
    const sMgGameInfo* game = MiniGameInfo(TUtils::MiniGamePart(world, unsigned(world - 1) * 10 + unsigned(levelInWorld)));
    TResourceManager* resources = TResourceManager::GetInstance();
    if (!game || !resources)
        return {};
    // As the mini-game finds its level file: the world's and level's, else the default.
    const str folder(game->mLevelFiles);
    CV50::TXmlDocument* document = resources->GetXml(folder + str::getFormatted("level%d%02d.xml", world, levelInWorld - 1));
    if (!document)
        document = resources->GetXml(folder + str("level_default.xml"));
    const TiXmlElement* root = document ? document->FirstChildElement() : nullptr;
    // As the mini-game reads it, quietly: the game names it when it runs.
    const int type = contentNumber::Int(root, "need_object_type_game", contentNumber::kItemCode, 0,
                                        contentNumber::eOutOfRange::kClamp, contentNumber::eNaming::kQuiet);
    return type ? sDayDish{type, kPersonDishSets} : sDayDish{};
}

namespace {

// The player data holds the records the earlier levels and shop visits left; the level starts
// from the thrifty shop's record with the dish of the day on its counter. The player data is made
// anew first, so nothing a level played before on the runner left (a lesson's shown flag, a
// record) reaches this one: it plays as it would alone.
template <class Runner>
sPersonLevel Prepare(Runner& runner, unsigned level, int mode)
{
    runner.NewPlayer();
    sPersonLevel person = PersonLevel(level, mode);
    TUserData& user = runner.GetUser();
    // As the game has them after the shop visit: the level before's record, and the level's own
    // holding what the shop sold (the ship's objects lesson introduces what the second owns beyond
    // the first).
    if (const int inWorld = int(level - 1) % 10 + 1; inWorld >= 2) {
        user.mModes[mode == 1 ? 1 : 0].mLevels[level - 1] = person.shop.previous;
        user.mModes[mode == 1 ? 1 : 0].mLevels[level] = person.shop.record;
    }
    runner.StartLevel(level, mode, [&person](TLevelData& working) { HoldPersonLevel(person, working); });
    runner.StartTutorial();
    return person;
}

} // namespace

sPersonLevel PersonLevel(unsigned level, int mode)
{
    sPersonLevel person;
    const int world = int(level - 1) / 10 + 1, inWorld = int(level - 1) % 10 + 1;
    person.shop = ThriftyShop(world, inWorld, mode);
    person.dish = DayDishBefore(world, inWorld, mode);
    return person;
}

void HoldPersonLevel(const sPersonLevel& person, TLevelData& working)
{
    working = person.shop.record;
    working.mDishDay1Type = person.dish.type;
    working.mDishDay1Count = person.dish.count;
}

sPersonLevel PreparePersonLevel(TLRLevelRunner& runner, unsigned level, int mode, eTutorialWay way)
{
    sPersonLevel person = Prepare(runner, level, mode);
    person.tutorial = TLRTutorialManager::GetInstance() &&
                      TLRTutorialManager::GetInstance()->GetCurrentStep() != kTutorialNone;
    if (way == eTutorialWay::kSkipped)
        runner.SkipTutorial();
    return person;
}

sPersonLevel PreparePersonLevel(TPSLevelRunner& runner, unsigned level, int mode, eTutorialWay way)
{
    sPersonLevel person = Prepare(runner, level, mode);
    person.tutorial = runner.GetTutorial() && !runner.GetTutorial()->IsOver();
    if (way == eTutorialWay::kSkipped)
        runner.SkipTutorial();
    return person;
}

TBotResult PlayPersonLevel(TLRLevelRunner& runner, const TPace& pace, uint32_t seed, long maxFrames,
                           const std::function<void()>& watch)
{
    TLRLevel* level = runner.GetLevel();
    if (!level)
        return TBotResult();
    TLevelMouse mouse(*level);
    TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance();
    TMouseDoor door(mouse, tutorial ? TLRTutorialFollower::Sight(*level, *tutorial) : TBotSight::Of(*level), pace, seed);
    TLevelBot bot(*level, door);
    const std::unique_ptr<TTutorialFollower> follower =
        tutorial ? std::make_unique<TLRTutorialFollower>(*level, *tutorial, door) : nullptr;
    const bool runs = tutorial && tutorial->GetCurrentStep() != kTutorialNone;
    return PlayFrames(runner, follower.get(), runs, door, bot, true, maxFrames, watch);
}

TBotResult PlayPersonLevel(TPSLevelRunner& runner, const TPace& pace, uint32_t seed, long maxFrames,
                           const std::function<void()>& watch)
{
    TPSLevel* level = runner.GetLevel();
    if (!level)
        return TBotResult();
    TPSLevelMouse mouse(*level, runner.GetTutorial());
    const std::unique_ptr<TPSHeadlessShown> shown =
        runner.GetTutorial() ? std::make_unique<TPSHeadlessShown>(*runner.GetTutorial()) : nullptr;
    TMouseDoor door(mouse, shown ? TPSTutorialFollower::Sight(*level, *shown) : TBotSight::Of(*level), pace, seed);
    TPSLevelBot bot(*level, door);
    const std::unique_ptr<TTutorialFollower> follower =
        shown ? std::make_unique<TPSTutorialFollower>(*level, *shown, door) : nullptr;
    const bool runs = runner.GetTutorial() && !runner.GetTutorial()->IsOver();
    return PlayFrames(runner, follower.get(), runs, door, bot, false, maxFrames, watch);
}
