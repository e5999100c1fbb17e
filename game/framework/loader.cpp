// The loading windows: scene lists by load part, the progress bar and the hand-over.
#include "framework/loader.h"

#include "core/debug.h"
#include "framework/content_number.h"
#include "fs/file.h"
#include "framework/resource_manager.h"
#include "framework/script_state.h"
#include "framework/shell_links.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"
#include "ui/window_style.h"

#include <lua.hpp>

#include <algorithm>

using CV50::str;

namespace {

// Carries a loading window from its first animation tick to the start of the next screen. The
// first tick requests a scene list and each tick asks the resource manager for more loading, while
// progress returns through a Lua global bound to the newest loader's SetProgress. The bar's
// current frame is also the state: one report of 100 fills it, a later one calls the subclass's
// HandOver. TFHLoader takes both scene list and next screen from the load part held by TUtils and
// resets that part when it is spent; TFHStartLoader uses fixed menu data and two fixed Lua calls.
constexpr const char* kProgressGlobal = "SetProgress";
constexpr const char* kWorldsLoop = "scripts/log_ride/lr_game_loop.lua";
constexpr const char* kPirateShipLoop = "scripts/pirate_ship/ps_game_loop.lua";
// The loading screen's own function that tells the player the next screen cannot open and
// offers the way back to the map.
constexpr const char* kShowFailure = "ShowLoadFailure()";
constexpr const char* kLoaderScreen = "SwapToModal('scripts/loader.lua')";

} // namespace

TFHLoaderBase* TFHLoaderBase::sProgressOwner = nullptr;

// The newest loader takes ownership even while an older one is alive, and this is what ShowRefusal
// relies on to find the loader it has just opened. Without a Lua state the owner is still
// recorded, but no global is published.
TFHLoaderBase::TFHLoaderBase()
{
    sProgressOwner = this;
    if (lua_State* L = GameScriptState())
        PublishMethod(L, this, kProgressGlobal, &TFHLoaderBase::SetProgress);
}

TFHLoaderBase::~TFHLoaderBase()
{
    // A loader that follows this one (a swap from loader to loader) has bound the global
    // before this one is deleted: it keeps it.
    lua_State* L = GameScriptState();
    if (sProgressOwner == this && L) {
        CV50::lua_unsetglobalof(L, kProgressGlobal, *this);
    }
    // Cleared even when there is no Lua state, so Newest() cannot return a deleted loader.
    if (sProgressOwner == this)
        sProgressOwner = nullptr;
    mProgress.reset();
}

void TFHLoaderBase::Init(CV50::TWindowStyle& style)
{
    TWindow::Init(style);
    if (CV50::TModalWindow* modal = FindParentModal())
        modal->SetDefaultFocus(this);
    StartWindowAnimation(0, CV50::TAnimTask::kRepeatFromNow);
    const float x = style.GetFloat(str("progress_pos_x"), contentNumber::kCoordinate, 0);
    const float y = style.GetFloat(str("progress_pos_y"), contentNumber::kCoordinate, 0);
    mProgress = CV50::TAnimatedSprite::Create(10);
    mProgress->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
    // ProgressTexture is pure virtual in this class, so it can be asked for here but not in the
    // constructor, where the subclass does not exist yet.
    mProgress->SetTexture(ProgressTexture());
    mProgress->GetDrawSpec().mMatrix.m[2][0] = x;
    mProgress->GetDrawSpec().mMatrix.m[2][1] = y;
    // Has to follow the creation of the sprite: SetProgress returns at once while mProgress is
    // null.
    SetProgress(0);
}

bool TFHLoaderBase::OnTaskAnimate()
{
    // StayOnScreen raises mStarted too, so a loader that refuses before its first tick requests no
    // scene. LoadData is still called on its ticks.
    if (!mStarted) {
        mStarted = true;
        RequestScene();
    }
    if (TResourceManager* resources = TResourceManager::GetInstance())
        resources->LoadData();
    if (CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance())
        manager->InvalidateScreen();
    return true;
}

void TFHLoaderBase::SetProgress(int p)
{
    if (!mProgress)
        return;
    // A negative value must be gone before the unsigned cast below, which would turn it into a
    // huge frame number.
    p = std::max(p, 0);
    const int frames = mProgress->GetNumFrames();
    if (p >= 100) {
        // mHandedOver keeps later reports of 100 from starting the next screen again; they fall
        // through and just keep the bar full.
        if (mProgress->GetCurrentFrame() == frames && !mHandedOver) {
            // The next screen may replace this window: nothing of it is touched after this.
            mHandedOver = true;
            HandOver();
            return;
        }
        p = 100;
    }
    // Rounds down, so only 100 can reach the one-past-the-end value. With 20 frames, 37 gives 740
    // / 100 = frame 7, 99 gives 1980 / 100 = frame 19, and 100 gives 20.
    const int frame = int(unsigned(p) * unsigned(frames) / 100u);
    // At 100 the frame is one past the last, the sign that the next report of 100 hands over;
    // the sprite keeps showing the frame before, which is made the last (full) one first.
    if (frame >= frames && frames > 0)
        mProgress->SetCurrentFrame(frames - 1);
    mProgress->SetCurrentFrame(frame);
}

void TFHLoaderBase::Draw()
{
    CV50::TRenderer* renderer = CV50::TRenderer::GetInstance();
    if (!renderer)
        return;
    CV50::TBegin2d begin;
    renderer->FillRect(CV50::TURect(0, 0, 1024, 768), CV50::TColor(0, 0, 0, 1), {});
}

void TFHLoaderBase::PostDraw()
{
    if (!mProgress || !CV50::TRenderer::GetInstance())
        return;
    CV50::TBegin2d begin;
    // The outer spec adds no offset, so the bar appears where Init put it through the sprite's own
    // matrix.
    mProgress->Draw(CV50::TDrawSpec(CV50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}

// ---- TFHLoader ----

CV50::TWindow* TFHLoaderDynamicCreate()
{
    return new TFHLoader;
}

// The address of the factory function serves as the id, which makes it unique to the class without
// a table of numbers to maintain.
CV50::TClassId TFHLoader::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TFHLoaderDynamicCreate);
}

str TFHLoader::ScreenFile(int loadPart)
{
    switch (loadPart) {
    case TUtils::kLoadLevel: {
        // The map sends a level of any world through part 2: the pirate ship has its own loop.
        const IPlayerProgress* player = TShellLinks::Player();
        // World 1 here is the pirate ship, which eWorld numbers 0. Without a player the log ride
        // loop is chosen.
        return str(player && player->GetWorld() == 1 ? kPirateShipLoop : kWorldsLoop);
    }
    case TUtils::kLoadWorld2:
    case TUtils::kLoadWorld3:
    case TUtils::kLoadWorld5:
    case TUtils::kLoadWorld6: return str(kWorldsLoop);
    case TUtils::kLoadHiscores: return str("scripts/hiscore.lua");
    case TUtils::kLoadChooseRestaurant: return str("scripts/chooserestaurant.lua");
    case TUtils::kLoadHog: return str("scripts/minigame_hog/hog_loop.lua");
    case TUtils::kLoadFlipThePlate: return str("scripts/minigame_flip_the_plate/fp_loop.lua");
    case TUtils::kLoadUpInTheAir: return str("scripts/minigame_up_in_the_air/ua_loop.lua");
    case TUtils::kLoadStacker: return str("scripts/minigame_stacker/stacker_loop.lua");
    case TUtils::kLoadStoryLevel: {
        const IPlayerProgress* player = TShellLinks::Player();
        // Story levels up to and including 10 play in the pirate ship loop: level 10 gives
        // ps_game_loop.lua, level 11 gives lr_game_loop.lua. Without a player it is again the log
        // ride loop.
        return str(player && player->GetCurrentLevel() <= 10 ? kPirateShipLoop : kWorldsLoop);
    }
    case TUtils::kLoadPirateShip: return str(kPirateShipLoop);
    case TUtils::kLoadCutscene: return str("scripts/cutscenes.lua");
    case TUtils::kLoadShop: return str("scripts/sh_shop_loop.lua");
    default: return str();
    }
}

str TFHLoader::MiniGameWorldProblem(int loadPart)
{
    str file;
    switch (loadPart) {
    case TUtils::kLoadUpInTheAir: file = str("config/minigame_up_in_the_air/recipes_{world}.xml"); break;
    case TUtils::kLoadStacker: file = str("config/minigame_stacker/products_{world}.xml"); break;
    default: return str();
    }
    // The placeholder must be replaced before the existence test, since the path with "{world}" in
    // it is only a pattern.
    TResourceManager::ReplaceWorldName(file);
    if (CV50::TFile::Exists(file))
        return str();
    return str::getFormatted("ERROR: The mini-game of load part %d has no data for this world: %s is missing.",
                             loadPart, file);
}

// The main menu is reached by a function call instead of a script swap, which is why ScreenFile
// has nothing for it. The shop part, for example, gives
// "SwapToModal('scripts/sh_shop_loop.lua');".
str TFHLoader::ScreenScript(int loadPart)
{
    if (loadPart == TUtils::kLoadMainMenu)
        return str("QuitToMainMenu();");
    const str file = ScreenFile(loadPart);
    return file.bytes() ? str::getFormatted("SwapToModal('%s');", file) : str();
}

void TFHLoader::RequestScene()
{
    TResourceManager* resources = TResourceManager::GetInstance();
    TUtils* utils = TUtils::GetInstance();
    if (!resources)
        return;
    // Missing utilities count as no load part, so nothing new is created in that case.
    switch (utils ? utils->GetLoadPart() : TUtils::kNoLoadPart) {
    case TUtils::kLoadMainMenu:
    case TUtils::kLoadHiscores:
    case TUtils::kLoadChooseRestaurant: resources->CreateMenuData(); break;
    case TUtils::kLoadLevel:
    case TUtils::kLoadStoryLevel:
    case TUtils::kLoadPirateShip:
    case TUtils::kLoadWorld2:
    case TUtils::kLoadWorld3:
    case TUtils::kLoadWorld5:
    case TUtils::kLoadWorld6: resources->CreateWorldData(); break;
    case TUtils::kLoadHog: resources->CreateMGHogData(); break;
    case TUtils::kLoadFlipThePlate: resources->CreateMGFpData(); break;
    case TUtils::kLoadUpInTheAir: resources->CreateMGUaData(); break;
    case TUtils::kLoadStacker: resources->CreateMGStackerData(); break;
    case TUtils::kLoadCutscene: resources->CreateCutsceneData(); break;
    case TUtils::kLoadShop: resources->CreateShopData(); break;
    default: break;
    }
    // Reached for every part, also one that created no list, and only after the new list has been
    // made.
    resources->UnloadData();
}

std::shared_ptr<CV50::TAnimatedTexture> TFHLoader::ProgressTexture()
{
    TResourceManager* resources = TResourceManager::GetInstance();
    return resources ? resources->GetAnimTexture(str("ui/surfaces/timer"), false)
                     : CV50::TAnimatedTexture::Get(str("ui/surfaces/timer"), false);
}

void TFHLoader::HandOver()
{
    TUtils* utils = TUtils::GetInstance();
    if (!utils) {
        CV50::qnWriteDbg(str("ERROR: The loader has no utilities to tell it where to go."));
        return;
    }
    // Kept in a local because the stored part is reset below, while the metrics choice at the end
    // still depends on it.
    const int part = utils->GetLoadPart();
    utils->SetConfirmExitCanShow(false);
    const str script = ScreenScript(part);
    const str file = ScreenFile(part);
    // Content that is not there leaves the player on this screen with a word and a way back,
    // not on a full bar. A level is judged where every level start goes, as it starts.
    if (file.bytes() && !CV50::TFile::Exists(file)) {
        Refuse(str::getFormatted("ERROR: The screen %s of load part %d is missing.", file, part));
        return;
    }
    // Checked apart from the screen file: the mini-game's script may exist while its data for the
    // current world does not.
    if (const str problem = MiniGameWorldProblem(part); problem.bytes()) {
        Refuse(problem);
        return;
    }
    if (script.bytes())
        RunScreenLua(script);
    else
        CV50::qnWriteDbg(str::getFormatted("ERROR: Load part %d has no screen to start.", part));
    // From here on only locals and shared objects are used, because the script just run may have
    // replaced this window.
    utils->SetLoadPart(TUtils::kNoLoadPart);
    IMetricsTimers* metrics = TShellLinks::Metrics();
    if (!metrics)
        return;
    // Parts that are neither a cutscene nor a mini-game leave the timers as they are.
    if (part == TUtils::kLoadCutscene)
        metrics->SwitchToComics();
    else if (TUtils::IsMiniGamePart(part))
        metrics->SwitchToMiniGame();
}

void TFHLoader::Refuse(const str& line)
{
    CV50::qnWriteDbg(line);
    // Comes before the Lua call, so that a further report of 100 cannot hand over once the failure
    // is shown.
    StayOnScreen();
    if (TUtils* utils = TUtils::GetInstance())
        utils->SetLoadPart(TUtils::kNoLoadPart);
    RunScreenLua(str(kShowFailure));
}

void TFHLoader::ShowRefusal(const str& line)
{
    // Reset before the swap, so the new loader finds no scene to request and no screen to start,
    // whatever it does before Refuse reaches it.
    if (TUtils* utils = TUtils::GetInstance())
        utils->SetLoadPart(TUtils::kNoLoadPart);
    // The swap creates a TFHLoader whose constructor makes it the newest one; the cast below
    // depends on that. If the newest loader is of another kind, the line is only written to the
    // debug output.
    RunScreenLua(str(kLoaderScreen));
    // The loading screen's window is the newest loader.
    if (TFHLoader* loader = CV50::TWindow::GetCast<TFHLoader>(Newest()))
        loader->Refuse(line);
    else
        CV50::qnWriteDbg(line);
}

// ---- TFHStartLoader ----

CV50::TWindow* TFHStartLoaderDynamicCreate()
{
    return new TFHStartLoader;
}

CV50::TClassId TFHStartLoader::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TFHStartLoaderDynamicCreate);
}

// Unlike TFHLoader, this one adds the menu data without asking for anything to be unloaded.
void TFHStartLoader::RequestScene()
{
    if (TResourceManager* resources = TResourceManager::GetInstance())
        resources->CreateMenuData();
}

std::shared_ptr<CV50::TAnimatedTexture> TFHStartLoader::ProgressTexture()
{
    return CV50::TAnimatedTexture::Get(str("ui/surfaces/timer"), false);
}

void TFHStartLoader::HandOver()
{
    RunScreenLua(str("CreateScenes()"));
    // Closing comes last, after the scenes have been asked for, and nothing of this window is used
    // afterwards.
    RunScreenLua(str("CloseWindow()"));
}
