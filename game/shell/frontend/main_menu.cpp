// TMainMenu: set-up, the scenes' lifecycle, the greeting, the story modes and the cheat keys.
#include "shell/frontend/main_menu.h"

#include "core/platform.h"
#include "framework/audio_manager.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "framework/utils.h"
#include "fs/file.h"
#include "fs/string_table.h"
#include "render/renderer.h"
#include "shell/frontend/menu_scene.h"
#include "shell/metrics.h"
#include "shell/settings.h"
#include "shell/user_data.h"
#include "ui/modal_window.h"
#include "ui/widgets/text.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

using CV50::str;

namespace {

// Drives the main menu from the per-frame task that PostChildrenInit starts. OnTaskAnimate first
// runs a script left by SetGameMode, then advances the timers, opens the start loader or builds
// the scenes, and updates the current scene. CreateScenes locks the buttons and the end of the
// start scene unlocks them. Draw picks the scene by the same test as the task, so both agree on
// which one is playing. Child windows are looked up by name at each use, and a missing one is
// skipped.
constexpr const char* kGroups[] = {"copyright_holder", "play_buttons_holder", "buttons_holder", "welcome_holder"};
constexpr const char* kButtons[] = {"changeplayer", "gamemode1",  "gamemode2", "moregames", "strategyguide",
                                    "highscores",   "medals",     "help",      "options",   "quit"};
constexpr const char* kCrossSellList = "xsell/xsell.xml";
constexpr const char* kCheatSound = "audio/sfx/game_interface/cheat.ogg";

CV50::TWindowManager* Windows()
{
    return CV50::TWindowManager::GetInstance();
}

void PlaySound(const char* name)
{
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlaySoundW(str(name));
}

} // namespace

CV50::TWindow* TMainMenuDynamicCreate()
{
    return new TMainMenu;
}

CV50::TClassId TMainMenu::ClassId()
{
    // The factory's address serves as the class id: no other function shares it, so IsKindOf can
    // compare ids without a table of assigned numbers.
    return reinterpret_cast<CV50::TClassId>(&TMainMenuDynamicCreate);
}

TMainMenu::TMainMenu()
{
    if (TSpriteHolder* sprites = TSpriteHolder::GetInstance())
        sprites->RemoveChildren();
    PublishLua();
    CV50::TPlatform::SetConfig(str("qn_context"), str());
    if (TUtils* utils = TUtils::GetInstance())
        utils->SetFadeCount(0);
}

TMainMenu::~TMainMenu()
{
    // Scripts lose the menu's functions before the scenes go, and the scenes are released here,
    // while the menu they were given as their window is still a complete object.
    UnpublishLua();
    DeleteScenes();
}

void TMainMenu::Init(CV50::TWindowStyle& style)
{
    TWindow::Init(style);
    TMetrics::SwitchToMainMenu();
    if (CV50::TModalWindow* modal = FindParentModal())
        modal->SetDefaultFocus(this);
    if (CV50::TWindowManager* windows = Windows())
        windows->SetFocus(this);
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlayMenuMusic();
    TResourceManager* resources = TResourceManager::GetInstance();
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    if (resources && platform)
        if (std::shared_ptr<CV50::TTexture> arrow = resources->GetCursor(str("cursor/arrow")))
            platform->SetCursor(arrow, CV50::TPoint(1, 1));
}

void TMainMenu::PostChildrenInit(CV50::TWindowStyle& style)
{
    if (!CV50::TFile::Exists(str(kCrossSellList)))
        if (CV50::TWindow* more = GetChildWindow(str("moregames"), -1))
            more->RemoveFlags(kWindowVisible);
    SetWelcomeName();
    TWindow::PostChildrenInit(style);
    // Every frame: the scenes take their time from the interface timer, not from the task's
    // clock, so a frame the task skipped would shift them.
    StartWindowAnimation(0, CV50::TAnimTask::kRepeatFromNow);
    // The groups stay hidden from here until CreateScenes shows them, on a later frame or when Lua
    // calls it.
    HideAll();
}

void TMainMenu::ShowGroups(bool show)
{
    for (const char* name : kGroups)
        if (CV50::TWindow* group = GetChildWindow(str(name), -1))
            group->SetFlag(kWindowVisible, show);
}

void TMainMenu::EnableAllButtons(bool enable)
{
    for (const char* name : kButtons)
        if (CV50::TWindow* button = GetChildWindow(str(name), -1))
            button->SetFlag(kWindowEnabled, enable);
}

void TMainMenu::UpdateExpertButton()
{
    CV50::TWindow* expert = GetChildWindow(str("gamemode2"), -1);
    if (!expert)
        return;
    TSettings* settings = TSettings::GetInstance();
    const TUserData* player = TUserData::GetInstance();
    const bool users = settings && settings->GetNumUsers() > 0;
    // A mode other than 0 shows the button whatever the level, so a player already in the expert
    // story keeps it. In mode 0 the highest level decides: 10 hides the button, 11 shows it.
    const bool shown = users && player && (player->mGameMode != 0 || player->GetHighLevelNum() > 10);
    expert->SetFlag(kWindowVisible, shown);
}

void TMainMenu::SetWelcomeName()
{
    TSettings* settings = TSettings::GetInstance();
    // True only when the settings exist, so the loop below uses them without another check.
    const bool users = settings && settings->GetNumUsers() > 0;
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    for (const char* name : {"welcome", "welcome_shadow"}) {
        CV50::TWindow* window = GetChildWindow(str(name), -1);
        if (!window)
            continue;
        window->SetFlag(kWindowVisible, users);
        if (!users)
            continue;
        const str user = settings->GetCurrentUserName();
        // Without a loaded string table the bare name stands in for the greeting.
        const str text = platform && platform->IsStringTableLoaded()
                             ? platform->GetStringTable()->GetString(str("welcome"), user)
                             : user;
        if (CV50::TText* label = GetCast<CV50::TText>(window))
            label->SetText(text);
    }
    if (CV50::TWindow* change = GetChildWindow(str("changeplayer"), -1))
        change->SetFlag(kWindowVisible, users);
    // The expert button depends on the current player as the greeting does, so one call after a
    // change of player refreshes both.
    UpdateExpertButton();
}

// Menu modes count from 1 and game modes from 0: mode 1 yields SetCurrentGameMode(0) and mode 2
// yields SetCurrentGameMode(1). Mode 3 also sets game mode 1 but goes straight to the restaurant
// choice, with no comic. Any other number gives an empty text.
str TMainMenu::GameModeScript(int mode)
{
    // The first comic opens a story only once: the comic player marks it seen as it starts, and
    // a player who has seen it goes on to the map even before finishing a level.
    if (mode == 1 || mode == 2)
        return str::getFormatted("SetCurrentGameMode(%d); \n"
                                 "StopMetricTimers(); \n"
                                 "SetLoadPart(2); \n"
                                 "PlaySound('audio/sfx/menu/switch_screen.ogg'); \n"
                                 "if (GetHighLevelNum() == 0 and IsNeedShowComics(1)) then \n"
                                 "ShowCutscene(1); \n"
                                 "else \n"
                                 "SwapToModal('scripts/chooserestaurant.lua'); \n"
                                 "end; \n",
                                 mode - 1);
    if (mode == 3)
        return str("SetCurrentGameMode(1); \n"
                   "StopMetricTimers(); \n"
                   "PlaySound('audio/sfx/menu/switch_screen.ogg'); \n"
                   "SwapToModal('scripts/chooserestaurant.lua'); \n");
    return str();
}

void TMainMenu::SetGameMode(int mode)
{
    CV50::TWindowManager* windows = Windows();
    CV50::TWindowScript* script = windows ? windows->GetScript() : nullptr;
    if (!script)
        return;
    // With the coroutine waiting, the text can run at once. Otherwise it is kept for
    // OnTaskAnimate; a second call before that frame replaces the first, and an empty text is
    // passed over there because its length is tested.
    if (script->CoroutineWaiting())
        windows->DoLuaString(this, GameModeScript(mode));
    else
        mPendingScript = GameModeScript(mode);
}

void TMainMenu::CreateScenes()
{
    // The lock lasts until OnTaskAnimate sees the start scene finish. The groups are made visible
    // before either scene is built on this window.
    DisableButtons();
    ShowAll();
    mStartScene = std::make_unique<TMenuScene>(str(kStartScene), this);
    mMainScene = std::make_unique<TMenuScene>(str(kMainScene), this);
}

void TMainMenu::DeleteScenes()
{
    // Both scenes' holders put the windows back where the script placed them.
    mStartScene.reset();
    mMainScene.reset();
}

bool TMainMenu::OnTaskAnimate()
{
    if (mPendingScript.bytes()) {
        // The text is copied and the member cleared before the run: afterwards the menu may be
        // gone and its members out of reach, and a SetGameMode call made by the script itself must
        // not be wiped out.
        const str text = mPendingScript;
        mPendingScript = str();
        // The script may take the menu down: nothing more this frame.
        if (CV50::TWindowManager* windows = Windows())
            windows->DoLuaString(this, text);
        return true;
    }
    TUtils* utils = TUtils::GetInstance();
    // The timers advance before the interface timer is read below, so dt belongs to this frame.
    if (utils)
        utils->UpdateTimers();
    if (utils && utils->IsStartLoaderPending()) {
        // The loader has the scenes built later through Lua, so the pending flag is dropped to
        // pass over the block below; left set, it would build them before the pictures are loaded.
        // The loader's own flag is cleared before the script runs, so the loader opens once.
        mScenesPending = false;
        utils->SetStartLoaderPending(false);
        RunScreenLua(str("DoModal('scripts/start_loader.lua')"));
    }
    if (mScenesPending) {
        mScenesPending = false;
        CreateScenes();
    }
    const float dt = utils ? utils->GetTimer(TUtils::kInterfaceTimer).GetTickTime() : 0.0f;
    if (mStartScene) {
        if (utils)
            utils->SetConfirmExitCanShow(true);
        if (mStartScene->Update(dt)) {
            // Releasing the start scene is what hands over to the main scene: Draw turns to it at
            // once, the update on the next frame.
            mStartScene->Stop();
            mStartScene.reset();
            EnableButtons();
        }
    } else if (mMainScene) {
        // The main scene is stopped but kept, so the next frame updates it again and Draw still
        // has something to show.
        if (mMainScene->Update(dt))
            mMainScene->Stop();
    }
    if (CV50::TWindowManager* windows = Windows())
        windows->InvalidateScreen();
    return true;
}

void TMainMenu::Draw()
{
    if (!CV50::TRenderer::GetInstance())
        return;
    // The 2D scope has a name so that it lasts to the end of the function; an unnamed temporary
    // would end before the scene draws.
    CV50::TBegin2d begin;
    if (mStartScene)
        mStartScene->Draw();
    else if (mMainScene)
        mMainScene->Draw();
}

bool TMainMenu::OnKeyDown(int key, unsigned)
{
    if (IsCheatMode())
        CheatKey(key);
    return true;
}

void TMainMenu::CheatKey(int key)
{
    // The mini-games by key, each after the menu script's check for a player.
    auto miniGame = [](int part) {
        RunScreenLua(str::getFormatted("if CheckUsers() then SetLoadPart(%d); DoModal('scripts/loader.lua'); end", part));
    };
    switch (key) {
    case 'O':
        if (TUserData* player = TUserData::GetInstance()) {
            player->SetHighLevelNum(60, true, true);
            // The worlds are marked shown in each mode block, since the map keeps separate flags
            // for the casual and expert stories. The last world, numbered kWorlds, is marked only
            // in the collector's edition.
            for (sModeInfo& mode : player->mModes)
                for (int world = 1; world <= sModeInfo::kWorlds; ++world)
                    if (world < sModeInfo::kWorlds || (TSettings::GetInstance() && TSettings::GetInstance()->IsCollectorEdition()))
                        *mode.WorldShown(world) = 1;
        }
        // The frame task does not poll the expert button, so it has to be refreshed by hand once
        // the highest level has jumped past 10.
        UpdateExpertButton();
        PlaySound(kCheatSound);
        break;
    case 'S':
        ShowCutscene(-1);
        PlaySound(kCheatSound);
        break;
    case 'C': miniGame(TUtils::kLoadHog); break;
    case 'Z': miniGame(TUtils::kLoadFlipThePlate); break;
    case 'X': miniGame(TUtils::kLoadUpInTheAir); break;
    case 'V': miniGame(TUtils::kLoadStacker); break;
    case 'R':
        // The old scenes go before the new ones are made: CreateScenes alone would build each new
        // scene while the old one still held the windows away from their places.
        DeleteScenes();
        if (TResourceManager* resources = TResourceManager::GetInstance())
            resources->ReloadConfig();
        CreateScenes();
        break;
    case 'T':
        if (TUserData* player = TUserData::GetInstance())
            player->EarnAllMedals();
        break;
    default: break;
    }
}
