// TUtils: timers, flags, load parts and the grid conversions.
#include "framework/utils.h"

#include "core/clock.h"
#include "core/debug.h"
#include "core/platform.h"
#include "framework/data_container.h"
#include "framework/resource_manager.h"
#include "framework/shell_links.h"
#include "fs/xml.h"
#include "render/animated_sprite.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <algorithm>
#include <cmath>

using CV50::str;

TUtils* TUtils::sInstance = nullptr;

namespace {

constexpr const char* kUtilsContextKey = "qn_context";
constexpr const char* kUtilsSwapToLoader = "SwapToModal('scripts/loader.lua');";

void UtilsStopMetricTimers()
{
    if (IMetricsTimers* metrics = TShellLinks::Metrics())
        metrics->StopTimers();
}

} // namespace

// Replaces an existing instance, so pointers to the old one become invalid. An empty factory falls
// back to real clocks. sInstance is still null while the constructor runs.
TUtils* TUtils::Create(TClockFactory clocks)
{
    Delete();
    if (!clocks)
        clocks = [] { return CV50::TClock::Create(); };
    sInstance = new TUtils(clocks);
    return sInstance;
}

void TUtils::Delete()
{
    delete sInstance;
    sInstance = nullptr;
}

TUtils::TUtils(const TClockFactory& clocks)
{
    mTimers.reserve(kTimers);
    // The factory is called once per timer, in index order.
    for (int i = 0; i < kTimers; ++i)
        mTimers.emplace_back(clocks());
    PublishLua();
}

TUtils::~TUtils()
{
    // Clears the pointer only if it still names this object, so destroying another instance does
    // not drop the current one.
    if (sInstance == this)
        sInstance = nullptr;
}

// Only timers 0 to 7 are updated here. Timer 8, which SetGamePause also pauses, is not among them.
void TUtils::UpdateTimers()
{
    for (int i = 0; i < 8; ++i)
        mTimers[i].Update();
}

void TUtils::SetGamePause(bool paused)
{
    mTimers[kGameTimer].SetPause(paused);
    mTimers[8].SetPause(paused);
    IMetricsTimers* metrics = TShellLinks::Metrics();
    if (!metrics)
        return;
    if (paused)
        metrics->StopTimers();
    else
        metrics->SwitchToStory();
}

// Stops at zero, so a surplus call does no harm to later counting.
void TUtils::DecreaseFadeCount()
{
    if (mFadeCount > 0)
        --mFadeCount;
}

// Besides storing the part it publishes a context string and stops the metrics timers. A part
// without a case publishes an empty context, which replaces the one left by the previous screen.
void TUtils::SetLoadPart(int part)
{
    mLoadPart = part;
    str context;
    switch (part) {
    case kLoadHog: context = "minigame_hog"; break;
    case kLoadFlipThePlate: context = "minigame_flip_the_plate"; break;
    case kLoadUpInTheAir: context = "minigame_up_in_the_air"; break;
    case kLoadStacker: context = "minigame_stacker"; break;
    case kLoadShop: {
        const IPlayerProgress* player = TShellLinks::Player();
        context = WorldFolderName(player ? player->GetWorld() : 0) + str("_shop");
        break;
    }
    default: break;
    }
    CV50::TPlatform::SetConfig(str(kUtilsContextKey), context);
    UtilsStopMetricTimers();
}

str TUtils::ShopFile(int mode)
{
    return str(mode == 1 ? "config/{world}/shop_expert.xml" : "config/{world}/shop.xml");
}

// Chooses the part from the player's progress and writes mLoadPart directly, so unlike SetLoadPart
// it changes neither the context nor the metrics timers.
void TUtils::PrepareLoadGame()
{
    const IPlayerProgress* player = TShellLinks::Player();
    if (!player) {
        mLoadPart = kLoadChooseRestaurant;
        return;
    }
    const int mode = player->GetGameMode();
    // Modes 0 and 1 go by the highest level, the others by the further of the two modes' current
    // levels. Zero means nothing was reached yet and leads to the choice of restaurant.
    const unsigned reached = mode <= 1
                                 ? player->GetHighestLevel()
                                 : std::max(player->GetModeCurrentLevel(0), player->GetModeCurrentLevel(1));
    if (reached == 0) {
        mLoadPart = kLoadChooseRestaurant;
        return;
    }
    const unsigned level = player->GetCurrentLevel();
    const int inWorld = player->GetLevelInWorld();
    // Up to level 10 the shop comes from the world's fourth level in mode 0 and from its second in
    // higher modes. After level 10 it comes from the second level of a world in every mode.
    const bool shop = level <= 10 ? (mode > 0 && inWorld > 1) || inWorld > 3 : inWorld > 1;
    if (shop) {
        // Without its shop the story goes on with the mini-game that follows the shop.
        mLoadPart = ShopOpens(mode) ? kLoadShop : MiniGamePart(player->GetWorld(), level);
        return;
    }
    // The world's level itself, as the story goes on where it has no shop.
    static constexpr int kWorldParts[] = {kLoadPirateShip, kLoadWorld2, kLoadWorld3, kLoadLevel, kLoadWorld5, kLoadWorld6};
    // Ten levels share an entry: level 10 gives index 0, level 11 gives 1 and level 60 gives 5.
    // The range check keeps level 0 from wrapping round in the unsigned subtraction.
    mLoadPart = level >= 1 && level <= 60 ? kWorldParts[(level - 1) / 10] : kNoLoadPart;
}

bool TUtils::ShopOpens(int mode)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    if (!resources)
        return true;
    // A shop without its file would open empty: it is named in one line and left out.
    const str file = ShopFile(mode);
    str fault = resources->XmlFault(file);
    // The document is opened only when XmlFault reported nothing. From here on an empty fault
    // means that the shop can open.
    if (!fault.bytes() && !resources->GetXml(file)->FirstChildElement("shop"))
        fault = str("has no <shop>");
    if (!fault.bytes())
        return true;
    str named = file;
    // The placeholder is replaced in a copy that serves the message alone; the lookups above use
    // the path with {world} in it.
    TResourceManager::ReplaceWorldName(named);
    CV50::qnWriteDbg("ERROR: " + named + ": " + fault + "; the story goes on without the shop");
    return false;
}

// World 2, level 3 in mode 1 gives "log_ride_level_03_expert". Every mode other than 1 is written
// as casual.
void TUtils::PrepareGuideContext()
{
    const IPlayerProgress* player = TShellLinks::Player();
    if (!player)
        return;
    const int inWorld = player->GetLevelInWorld();
    str context = WorldFolderName(player->GetWorld()) + str("_level_");
    if (inWorld <= 9)
        context += str("0");
    context += str::getFormatted("%d_", inWorld);
    context += str(player->GetGameMode() == 1 ? "expert" : "casual");
    CV50::TPlatform::SetConfig(str(kUtilsContextKey), context);
}

// Worlds 1 and 2 compare whole level numbers, the later ones the level's last digit, where 0
// stands for the tenth level. In world 3, level 26 gives the hog part, 27 up in the air, 28 the
// stacker and 24 flip the plate.
int TUtils::MiniGamePart(int world, unsigned level)
{
    const unsigned inWorld = level % 10;
    switch (world) {
    case 1: return (level == 6 || level == 10) ? kLoadHog : kLoadFlipThePlate;
    case 2: return (level == 16 || level == 20) ? kLoadHog : kLoadUpInTheAir;
    case 3:
    case 4:
    case 5:
    case 6:
        // Only levels of the world itself follow its pattern; any other is flip the plate.
        if (level < unsigned(world - 1) * 10 + 1 || level > unsigned(world) * 10)
            return kLoadFlipThePlate;
        switch (inWorld) {
        case 6:
        case 0: return kLoadHog;
        case 7:
        case 9: return kLoadUpInTheAir;
        case 3:
        case 5:
        case 8: return kLoadStacker;
        default: return kLoadFlipThePlate;
        }
    default: return kLoadFlipThePlate;
    }
}

// Sets the part before the loader's script is run. Without a player, world 0 selects flip the
// plate.
void TUtils::ToMiniGame()
{
    const IPlayerProgress* player = TShellLinks::Player();
    SetLoadPart(MiniGamePart(player ? player->GetWorld() : 0, player ? player->GetCurrentLevel() : 0));
    RunScreenLua(str(kUtilsSwapToLoader));
}

void TUtils::SetAnimProgress(CV50::TAnimatedSprite* sprite, float p)
{
    if (!sprite)
        return;
    const int frames = sprite->GetNumFrames();
    if (frames <= 0)
        return;
    const unsigned last = unsigned(frames - 1);
    const float scaled = float(last) * p;
    // The value is limited before the conversion, because casting a negative or too large float to
    // unsigned is undefined. With 11 frames, 0.55 gives 5.5 and so frame 5, while 1 or more gives
    // frame 10.
    const unsigned frame = scaled <= 0.0f ? 0u : std::min(last, unsigned(std::min(scaled, float(last))));
    sprite->SetCurrentFrame(int(frame));
}

// Writes only the two diagonal entries, so the sprite's position in the matrix is kept.
void TUtils::SetSpriteScale(CV50::TSprite* sprite, float s)
{
    if (!sprite)
        return;
    CV50::TMat3& matrix = sprite->GetDrawSpec().mMatrix;
    matrix.m[0][0] = s;
    matrix.m[1][1] = s;
}

void TUtils::SetSpriteProgress(CV50::TSprite* sprite, float p)
{
    if (!sprite || !sprite->GetTexture())
        return;
    const unsigned width = sprite->GetTexture()->GetWidth();
    const unsigned height = sprite->GetTexture()->GetHeight();
    // Shows the left part of the texture at full height: 0.25 of a width of 200 leaves 50 pixels.
    // The value is not limited here, so callers keep it between 0 and 1.
    sprite->GetDrawSpec().mSourceRect = CV50::TRect(0, 0, int32_t(float(width) * p), int32_t(height));
}

str TUtils::PrivacyPolicyAddress()
{
    const str host = CV50::TPlatform::GetConfig(str(kPrivacyHostKey), str(kDefaultPrivacyHost));
    // A configured host that already names its scheme is used as it is; a bare one gets https.
    const str base = host.find(str("://")) >= 0 ? host : str("https://") + host;
    return base + str("/privacypolicy.html");
}

bool TUtils::LaunchPrivacyPolicy()
{
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    return platform && platform->OpenBrowser(PrivacyPolicyAddress());
}

str WorldFolderName(int world)
{
    static const char* const kFolders[] = {"pirate_ship", "log_ride", "haunted_house",
                                           "submarine",   "tree_top", "gold_mine"};
    // Worlds count from 1. Any number outside 1 to 6 gives an empty string, which callers join to
    // their suffix unchecked.
    return world >= 1 && world <= 6 ? str(kFolders[world - 1]) : str();
}

// Gives the centre of a cell of 16 by 16: cell 2 lies at 2 * 16 + 8 = 40.
CV50::TVec2 CalcNetToScreen(CV50::TPoint const& cell)
{
    return CV50::TVec2(float(cell.x * 16 + 8), float(cell.y * 16 + 8));
}

// Undoes CalcNetToScreen for cell centres: 40 gives 32 / 16 = 2. Between centres it cuts toward
// zero, so 40 up to just below 56 gives cell 2, and a point slightly left of the first centre
// still gives 0.
CV50::TPoint CalcScreenToNet(CV50::TVec2 const& point)
{
    return CV50::TPoint(int(std::trunc((point.x - 8.0f) * 0.0625f)), int(std::trunc((point.y - 8.0f) * 0.0625f)));
}

bool IsCheatMode()
{
    return CV50::TPlatform::IsEnabled(str(CV50::TPlatform::kCheatMode));
}

// The cutscene's number and the load part are stored before the loader's script is run. Without a
// blackboard or TUtils that step is left out and the loader is still asked for.
void ShowCutscene(int cutscene)
{
    if (cDataContainer* blackboard = cDataContainer::GetInstance())
        blackboard->SetInt(str("current_cutscene"), cutscene);
    if (TUtils* utils = TUtils::GetInstance())
        utils->SetLoadPart(TUtils::kLoadCutscene);
    RunScreenLua(str(kUtilsSwapToLoader));
}

// True means that the text was handed to the script, not that the Lua in it succeeded.
bool RunScreenLua(str const& text)
{
    CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance();
    CV50::TWindowScript* script = manager ? manager->GetScript() : nullptr;
    if (!script) {
        CV50::qnWriteDbg(str::getFormatted("ERROR: No window script to run: %s", text));
        return false;
    }
    script->DoLuaString(text);
    return true;
}
