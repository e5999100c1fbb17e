// TCutsceneLoop: a missing index or scene is an error and plays as nothing; an index section
// without scenes leaves at once.
#include "framework/cutscene_loop.h"

#include "core/debug.h"
#include "core/platform.h"
#include "framework/audio_manager.h"
#include "framework/content_number.h"
#include "framework/data_container.h"
#include "framework/ini.h"
#include "framework/resource_manager.h"
#include "framework/shell_links.h"
#include "framework/utils.h"
#include "render/renderer.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

using CV50::str;

namespace {
// Loads the list of scenes chosen on the blackboard and plays it from the window's animation task.
// PostChildrenInit builds the scenes and starts the animation; each OnTaskAnimate then advances
// the current scene and moves on when it ends. The end of the list is marked by mCurrent standing
// one past the last scene, where GetCurrent gives null and the next tick calls Skip. In the test
// loop Next wraps round instead, and Skip reloads the files. Lua can call Next and Skip as well,
// so both must cope with being called at any point.
constexpr const char* kIndex = "config/cutscenes/cutscenes.ini";
constexpr const char* kToLoader = "SwapToModal('scripts/loader.lua');";
constexpr signed char kReloadKey = 'R';
} // namespace

CV50::TWindow* TCutsceneLoopDynamicCreate()
{
    return new TCutsceneLoop;
}

CV50::TClassId TCutsceneLoop::ClassId()
{
    // The factory function's address serves as the class id, since no other function shares it.
    return reinterpret_cast<CV50::TClassId>(&TCutsceneLoopDynamicCreate);
}

TCutsceneLoop::TCutsceneLoop()
{
    PublishLua();
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlayComicsMusic();
}

TCutsceneLoop::~TCutsceneLoop()
{
    // Destroying the scenes stops their sounds. The Lua globals are bound to this window and must
    // not outlive it.
    mCutscenes.clear();
    UnpublishLua();
}

void TCutsceneLoop::Init(CV50::TWindowStyle& style)
{
    TWindow::Init(style);
    // R reaches the window.
    if (CV50::TModalWindow* modal = FindParentModal())
        modal->SetDefaultFocus(this);
}

void TCutsceneLoop::PostChildrenInit(CV50::TWindowStyle& style)
{
    TWindow::PostChildrenInit(style);
    LoadCutscenes();
    // The animation is started first because the clock is set on the object GetWindowAnim returns.
    // It then runs on the interface timer, the same one OnTaskAnimate takes dt from.
    StartWindowAnimation(0, CV50::TAnimTask::kRepeatFromNow);
    if (TUtils* utils = TUtils::GetInstance(); utils && GetWindowAnim())
        GetWindowAnim()->SetClock(utils->GetTimer(TUtils::kInterfaceTimer).GetClock());
}

void TCutsceneLoop::LoadCutscenes()
{
    cDataContainer* blackboard = cDataContainer::GetInstance();
    const int number = blackboard ? blackboard->GetInt(str("current_cutscene"), 0, contentNumber::kCutscene) : 0;
    TResourceManager* resources = TResourceManager::GetInstance();
    const TIni* index = resources ? resources->GetIni(str(kIndex)) : nullptr;
    if (!index)
        CV50::qnWriteDbg(str::getFormatted("ERROR: The cutscene index %s is not loaded.", str(kIndex)));
    mLooping = number <= 0;
    const str section = mLooping ? str("TEST") : str::getFormatted("CUTSCENE_%d", number);
    // Reads scene1, scene2 and so on up to the first missing or empty key; number 3 reads them
    // from CUTSCENE_3. Without an index the loop does not run and the list stays empty.
    for (int i = 1; index; ++i) {
        const str scene = index->Get(section, str::getFormatted("scene%d", i));
        if (!scene.bytes())
            break;
        mCutscenes.push_back(std::make_unique<TCutscene>(scene));
    }
    mCurrent = 0;
    // Counted as shown on loading, so skipping it at once makes no difference. The test loop is
    // not reported.
    if (!mLooping && sProgress)
        sProgress->ComicShown(number);
    if (IMetricsTimers* metrics = TShellLinks::Metrics())
        metrics->SwitchToComics();
}

bool TCutsceneLoop::PlatformForeground()
{
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    return !platform || platform->IsForeground();
}

TCutscene* TCutsceneLoop::GetCurrent() const
{
    return mCurrent < mCutscenes.size() ? mCutscenes[mCurrent].get() : nullptr;
}

bool TCutsceneLoop::OnTaskAnimate()
{
    float dt = 0.0f;
    if (TUtils* utils = TUtils::GetInstance()) {
        utils->UpdateTimers();
        // In the background the timers are still updated but dt stays 0, so the scene holds its
        // position.
        if (sForeground())
            dt = utils->GetTimer(TUtils::kInterfaceTimer).GetTickTime();
    }
    if (TCutscene* current = GetCurrent()) {
        if (current->Update(dt))
            Next();
    } else {
        // Reached one tick after the last scene ended, or on the first tick when the list is
        // empty.
        Skip();
    }
    if (CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance())
        manager->InvalidateScreen();
    return true;
}

void TCutsceneLoop::Next()
{
    // Stopping silences the scene's sounds and rewinds it, so the loop finds it at its start when
    // it comes round again.
    if (TCutscene* current = GetCurrent())
        current->Stop();
    // The index never goes beyond the size: with three scenes it goes from 2 to 3 and stays there,
    // or returns to 0 in the loop.
    if (mCurrent < mCutscenes.size())
        ++mCurrent;
    if (mLooping && mCurrent >= mCutscenes.size())
        mCurrent = 0;
}

void TCutsceneLoop::Skip()
{
    if (mLooping) {
        Reload();
        return;
    }
    // The swap takes effect later: the window may animate again before it goes.
    if (mLeaving)
        return;
    // Set before the rest, so further ticks or Lua calls do not save and ask for the loader again.
    mLeaving = true;
    if (IMetricsTimers* metrics = TShellLinks::Metrics())
        metrics->StopTimers();
    if (sProgress)
        sProgress->SaveProgress();
    // Set before the script runs, so the loader's target is in place when the swap happens.
    if (TUtils* utils = TUtils::GetInstance())
        utils->SetLoadPart(TUtils::kLoadChooseRestaurant);
    CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance();
    if (CV50::TWindowScript* script = manager ? manager->GetScript() : nullptr)
        script->DoLuaString(str(kToLoader));
}

void TCutsceneLoop::Reload()
{
    if (TCutscene* current = GetCurrent())
        current->Stop();
    // Old scenes go before the configuration is reloaded. LoadCutscenes then reads the blackboard
    // number again and starts from the first scene.
    mCutscenes.clear();
    if (TResourceManager* resources = TResourceManager::GetInstance())
        resources->ReloadConfig();
    LoadCutscenes();
}

bool TCutsceneLoop::OnKeyDown(int key, unsigned)
{
    if (IsCheatMode() && (key == kReloadKey || key == 'r'))
        Reload();
    return false;
}

void TCutsceneLoop::Draw()
{
    CV50::TRenderer* renderer = CV50::TRenderer::GetInstance();
    if (!renderer)
        return;
    // Lives to the end of the method, so both the fill and the scene are drawn within it. With no
    // current scene the screen stays black.
    CV50::TBegin2d begin;
    renderer->FillRect(CV50::TURect(0, 0, 1024, 768), CV50::TColor(0, 0, 0, 1), {});
    if (TCutscene* current = GetCurrent())
        current->Draw();
}
