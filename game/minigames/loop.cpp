// TFHMgLoop: a panel script that does not open, or a result panel that closes without saying
// where to go, is reported and the loop goes on as if the player had gone on: the game pause
// is released, the run leaves for the restaurant. No frame opens a panel twice.
#include "minigames/loop.h"

#include "core/debug.h"
#include "core/platform.h"
#include "framework/audio_manager.h"
#include "framework/content_number.h"
#include "framework/data_container.h"
#include "framework/fx_support.h"
#include "framework/random.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "framework/utils.h"
#include "minigames/level_cycle.h"
#include "minigames/status_panel.h"
#include "minigames/tutorial.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/sprite.h"
#include "shell/user_data.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

using CV50::str;

namespace {
// Runs a mini-game screen in phases that OnTaskAnimate moves on: fade in, start panel, play,
// result panel, fade out, and then the exit held in mExitMode. LevelStart makes the level and
// begins the fade in; Leave begins the fade out, and the level is destroyed only when the screen
// is black. A replay goes round through LevelStart again, while the other exits run the loader
// script. Panels are opened through Lua and followed by watching which modal window is on top.
constexpr const char* kToLoader = "SwapToModal('scripts/loader.lua')";
constexpr const char* kCheatSound = "audio/sfx/game_interface/cheat.ogg";
constexpr int kCheatDishCount = 5;
} // namespace

TFHMgLoop::TFHMgLoop(const sMgGameInfo& info) : mInfo(info)
{
    TUserData* player = TUserData::GetInstance();
    const int world = player ? player->mWorld : 0;
    const int level = player ? player->mLevelInWorld : 0;
    const int mode = player ? player->GetCurrGameMode() : 0;
    const int passed = cDataContainer::GetInstance() ? cDataContainer::GetInstance()->GetInt(str(mInfo.mTutorialPassedKey), 0, contentNumber::kFlag) : 0;
    // The tutorial run is one fixed world and level in mode 0. Skipping is barred only there, and
    // only until the passed key has been set.
    mTutorialMode = world == mInfo.mTutorialWorld && level == mInfo.mTutorialLevel && mode == 0;
    mAllowSkip = !mTutorialMode || passed != 0;
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->RemoveChildren();
    PublishLua();
    if (TUtils* utils = TUtils::GetInstance())
        utils->SetFadeCount(0);
    mTutorial = std::make_unique<TFHMgTutorial>(str(mInfo.mTutorialFile), mInfo.mTutorialSteps, mInfo.mParseTutorialStep);
    mTutorial->SetSkipResultKey(str(mInfo.mResultKey));
    // The row holds a pointer to a member function of the audio manager, so each game starts its
    // own music.
    if (TAudioManager* audio = TAudioManager::GetInstance())
        (audio->*mInfo.mMusic)();
}

TFHMgLoop::~TFHMgLoop()
{
    // The run goes before the holder is emptied, since the level's destructor still takes its time
    // bar off it.
    mTutorial.reset();
    mLevel.reset();
    if (TUserData* player = TUserData::GetInstance())
        player->UpdateLevelData(false);
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->RemoveChildren();
    UnpublishLua();
}

void TFHMgLoop::Init(CV50::TWindowStyle& style)
{
    TWindow::Init(style);
    if (cDataContainer* blackboard = cDataContainer::GetInstance())
        blackboard->SetInt(str("minigame_skipped"), 0);
    TResourceManager* resources = TResourceManager::GetInstance();
    // Kept out of the sprite holder: PostDraw draws it by itself, over the scene.
    mBlackSprite = CV50::TSprite::Create(1, resources ? resources->GetMenuSceneTexture(str("ui/surfaces/black")) : nullptr);
    CV50::TMat3& matrix = mBlackSprite->GetDrawSpec().mMatrix;
    matrix.Scale(512.0f, 384.0f);
    matrix.m[2][0] = 512.0f;
    matrix.m[2][1] = 384.0f;
    SetBlackAlpha();
    StartWindowAnimation(0, CV50::TAnimTask::kRepeatFromNow);
    if (CV50::TModalWindow* modal = FindParentModal())
        modal->SetDefaultFocus(this);
    if (CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance())
        manager->SetFocus(this);
}

void TFHMgLoop::PostChildrenInit(CV50::TWindowStyle& style)
{
    TWindow* status = GetChildWindow(str(mInfo.mStatusPanel), -1);
    // Null both for a missing child and for one that is not a status panel; later uses test for
    // it.
    mPanelStatus = dynamic_cast<IMgStatusPanel*>(status);
    TWindow::PostChildrenInit(style);
    mPauseButton = GetChildWindow(str("pause"), -1);
    // Stays off until the fade in is done.
    SetPauseButtonEnabled(false);
    for (auto [name, found] : {std::pair{mInfo.mStatusPanel, bool(mPanelStatus)}, {"pause", bool(mPauseButton)}})
        if (!found)
            CV50::qnWriteDbg(str::getFormatted("ERROR: The mini-game screen %s has no child %s.", GetName(), str(name)));
    if (mInfo.mBackground) {
        mBackSprite = CV50::TSprite::Create(0, fx::Texture(str(mInfo.mBackground), false));
        mBackSprite->GetDrawSpec().mMatrix.m[2][0] = 512.0f;
        mBackSprite->GetDrawSpec().mMatrix.m[2][1] = 384.0f;
    }
    // Either here or in AfterPanel, once the start panel is done with; the game's row decides
    // which.
    if (!mInfo.mRegisterSpritesAfterStart && mPanelStatus)
        mPanelStatus->RegisterSprites();
    // The tutorial was made in the constructor, before the window had children to look up.
    mTutorial->SetPanel(GetChildWindow(str(mInfo.mTutorialPanel), -1));
    // Outside the tutorial run the object stays, with its steps skipped, because OnTaskAnimate and
    // ResetLevel use it on every run.
    if (!mTutorialMode)
        mTutorial->SkipAll(false);
}

void TFHMgLoop::SetPauseButtonEnabled(bool enabled)
{
    if (mPauseButton)
        mPauseButton->SetFlag(kWindowEnabled, enabled);
}

void TFHMgLoop::LevelStart()
{
    // The exit taken unless a later Leave names another.
    mExitMode = kExitRestaurant;
    CV50::TPlatform::SetConfig(str("qn_context"), str(mInfo.mSceneContext));
    // The start panel releases it.
    if (TUtils* utils = TUtils::GetInstance())
        utils->SetGamePause(true);
    // The run plays out on draws of its own, whatever came before it.
    if (const TUserData* user = TUserData::GetInstance())
        cRandom::SeedLevel(user->GetCurrLevelNum());
    // Made after the seeding, so that draws made while the level is built come from its own
    // sequence as well.
    mLevel = CreateLevel();
    // Cleared for a replay, which would otherwise end without a result panel.
    mResultShown = false;
    Show();
}

void TFHMgLoop::Show()
{
    mFadeAlpha = 1.0f;
    mShowing = true;
    mHiding = false;
    if (mPanelStatus)
        mPanelStatus->Show();
    SetPauseButtonEnabled(false);
}

void TFHMgLoop::SetBlackAlpha()
{
    if (mBlackSprite)
        mBlackSprite->GetDrawSpec().mAlpha = mFadeAlpha;
}

// Lowers the black and returns true on the frame it is gone. The alpha is held at 0, as a long
// frame would carry it below.
bool TFHMgLoop::Showing(float dt)
{
    mFadeAlpha -= dt * mFadeSpeed;
    const bool done = mFadeAlpha <= 0.0f;
    if (done)
        mFadeAlpha = 0.0f;
    SetBlackAlpha();
    return done;
}

bool TFHMgLoop::Hiding(float dt)
{
    mFadeAlpha += dt * mFadeSpeed;
    const bool done = mFadeAlpha >= 1.0f;
    if (done)
        mFadeAlpha = 1.0f;
    SetBlackAlpha();
    return done;
}

void TFHMgLoop::OpenPanel(ePanel panel, const char* script)
{
    mPanel = panel;
    mPanelOpened = false;
    mPanelFrames = 0;
    // The dialog opens in the screen coroutine, which waits for it to close; this window's
    // task stands still meanwhile (its dialog's clock is paused).
    RunScreenLua(str::getFormatted("DoModal('%s')", str(mInfo.mPanelScripts) + str(script)));
    // If the dialog is already up when the script returns, this call is what notes it. The task
    // may not run again before the dialog closes, and the panel would then seem never to have
    // opened.
    WatchPanel();
}

void TFHMgLoop::WatchPanel()
{
    CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance();
    // Works in two steps: the screen's own modal losing the top place means the panel has opened,
    // getting it back means it has closed. Without a window manager the screen counts as on top,
    // so the wait runs out and the panel is given up.
    const bool onTop = !manager || manager->GetTopModalWindow() == FindParentModal();
    if (!mPanelOpened) {
        mPanelOpened = !onTop;
        if (!mPanelOpened && ++mPanelFrames > kPanelOpenFrames) {
            CV50::qnWriteDbg(str::getFormatted("ERROR: A panel of %s did not open.", str(mInfo.mLoopClass)));
            AfterPanel(false);
        }
    } else if (onTop) {
        AfterPanel(true);
    }
}

void TFHMgLoop::AfterPanel(bool opened)
{
    const ePanel closed = mPanel;
    // Cleared first, so that the next frame goes on with play or the fade instead of watching
    // again.
    mPanel = kNoPanel;
    if (closed == kStartPanel) {
        // Without the panel nothing would release the pause: play begins at once.
        if (!opened)
            if (TUtils* utils = TUtils::GetInstance())
                utils->SetGamePause(false);
        if (mInfo.mRegisterSpritesAfterStart && mPanelStatus)
            mPanelStatus->RegisterSprites();
        return;
    }
    // A result panel's buttons lead to Leave, which sets mHiding while the panel is still open. If
    // it is not set, no exit was chosen or the panel did not open, and the run leaves for the
    // restaurant.
    if (!mHiding) {
        CV50::qnWriteDbg(str::getFormatted("ERROR: The result panel of %s closed without an exit; going on.",
                                           str(mInfo.mLoopClass)));
        ToMainGame();
    }
}

bool TFHMgLoop::OnTaskAnimate()
{
    TUtils* utils = TUtils::GetInstance();
    float dt = 0.0f, fadeDt = 0.0f;
    if (utils) {
        utils->UpdateTimers();
        dt = utils->GetTimer(TUtils::kGameTimer).GetTickTime();
        // The fades need a timer of their own: LevelStart pauses the game, which stops the game
        // timer through the whole fade in.
        fadeDt = utils->GetTimer(TUtils::kPanelTimer).GetTickTime();
    }
    CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance();
    // A panel holds back all the other phases. A Leave called from it sets mHiding at once, but
    // the fade out waits until the panel has been seen to close.
    if (mPanel != kNoPanel) {
        WatchPanel();
    } else if (mShowing) {
        if (Showing(fadeDt)) {
            mShowing = false;
            SetPauseButtonEnabled(true);
            OpenPanel(kStartPanel, "start.lua");
        }
    } else if (mHiding) {
        if (Hiding(fadeDt)) {
            mHiding = false;
            // Destroyed under full black. With no level, fade or panel left, the exit below is
            // taken on this same frame.
            mLevel.reset();
        }
    } else if (mLevel) {
        if (mLevel->Finished()) {
            if (!mResultShown) {
                mResultShown = true;
                // The key is set only when the tutorial is over by the end of its run; from then
                // on the constructor allows skipping there.
                if (mTutorialMode && mTutorial->IsOver())
                    if (cDataContainer* blackboard = cDataContainer::GetInstance())
                        blackboard->SetInt(str(mInfo.mTutorialPassedKey), 1);
                const int result = cDataContainer::GetInstance() ? cDataContainer::GetInstance()->GetInt(str(mInfo.mResultKey), 0, contentNumber::kTally) : 0;
                // A count stored as the run ended (the developer's C stores it with the end) has
                // not reached the counter yet.
                if (mPanelStatus)
                    mPanelStatus->Settle(result);
                // Any completed set counts as success: 0 opens "fail.lua", 3 opens "continue.lua".
                OpenPanel(kResultPanel, result != 0 ? "continue.lua" : "fail.lua");
            }
        } else {
            // The tutorial goes first, so that a lock it sets on this frame already stops the
            // run's clock.
            mTutorial->Update(dt);
            mLevel->Update(mTutorial->LockedTimer() ? 0.0f : dt);
        }
    }
    // The run's animations move on here, after its rules, never as they are drawn.
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->Animate();
    // Reached only when nothing is left to wait for, which makes the exit due.
    if (!mLevel && !mShowing && !mHiding && mPanel == kNoPanel) {
        switch (mExitMode) {
        case kExitRestaurant:
        case kExitMainMenu:
            if (utils) {
                utils->SetLoadPart(mExitMode == kExitRestaurant ? TUtils::kLoadStoryLevel : TUtils::kLoadMainMenu);
                RunScreenLua(str(kToLoader));
            }
            // The swap takes effect later: leave nothing to dispatch again.
            mExitMode = -1;
            break;
        // The fade out ended at alpha 1 and Show starts from 1, so the screen stays black between
        // the two runs.
        case kExitReplay: LevelStart(); break;
        default: break;
        }
    }
    if (manager)
        manager->InvalidateScreen();
    return true;
}

// Common to all exits. The level lives on through the fade out but is not updated, since
// OnTaskAnimate tests mHiding before it. The new one of a replay is made only after that.
void TFHMgLoop::Leave(int exitMode)
{
    mExitMode = exitMode;
    mFadeAlpha = 0.0f;
    mShowing = false;
    mHiding = true;
    if (mPanelStatus)
        mPanelStatus->Hide();
}

void TFHMgLoop::ResetLevel()
{
    Leave(kExitReplay);
    if (mPanelStatus)
        mPanelStatus->Reset();
    if (cDataContainer* blackboard = cDataContainer::GetInstance())
        blackboard->SetInt(str(mInfo.mResetKey), 0);
    // A tutorial that is over is not played again on a replay; an unfinished one starts from its
    // beginning.
    if (!mTutorial->IsOver())
        mTutorial->Reset();
}

void TFHMgLoop::ToMainGame()
{
    Leave(kExitRestaurant);
}

void TFHMgLoop::ToMainMenu()
{
    Leave(kExitMainMenu);
}

void TFHMgLoop::Skip()
{
    BeforeSkip();
    // Init set this key to 0, so 1 marks a run that was left through Skip, without a result panel.
    if (cDataContainer* blackboard = cDataContainer::GetInstance())
        blackboard->SetInt(str("minigame_skipped"), 1);
    ToMainGame();
}

int TFHMgLoop::BoardInt(const str& key)
{
    cDataContainer* blackboard = cDataContainer::GetInstance();
    return blackboard ? blackboard->GetInt(key, 0, contentNumber::kAmount) : 0;
}

bool TFHMgLoop::OnMouseDown(const CV50::TPoint& point)
{
    // During a fade or without a level the click is taken as handled and the level never hears of
    // it.
    return mShowing || mHiding || !mLevel || mLevel->OnMouseDown(point);
}

bool TFHMgLoop::OnMouseUp(const CV50::TPoint& point)
{
    return mShowing || mHiding || !mLevel || mLevel->OnMouseUp(point);
}

bool TFHMgLoop::OnMouseMove(const CV50::TPoint& point)
{
    if (!mShowing && !mHiding && mLevel)
        mLevel->OnMouseMove(point);
    return true;
}

bool TFHMgLoop::OnKeyDown(int key, unsigned)
{
    if (!IsCheatMode() || !mLevel)
        return true;
    switch (key) {
    case 'R':
    case 'r':
        if (TResourceManager* resources = TResourceManager::GetInstance())
            resources->ReloadConfig();
        // Reloading alone would not change the running level, so it goes on to a reset, which
        // builds a new one.
        [[fallthrough]];
    case 'N':
    case 'n':
    case 'B':
    case 'b': ResetLevel(); break;
    case 'C':
    case 'c':
        if (TUserData* player = TUserData::GetInstance()) {
            // Stored here because CheatContinue ends the run without the hand-off that would
            // otherwise fill the record.
            player->mCurrentRecord.mDishDay1Count = kCheatDishCount;
            player->UpdateDishDay();
        }
        mLevel->CheatContinue(kCheatDishCount);
        break;
    default: return true;
    }
    // Only the keys above get this far; others have returned without the sound.
    fx::PlaySound(str(kCheatSound));
    return true;
}

void TFHMgLoop::Draw()
{
    if (!CV50::TRenderer::GetInstance())
        return;
    CV50::TBegin2d begin;
    // The background goes first, so that the holder's sprites lie over it.
    if (mBackSprite)
        mBackSprite->Draw(CV50::TDrawSpec(), CV50::TSprite::kWholeTree);
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->Draw();
}

void TFHMgLoop::PostDraw()
{
    // A black with alpha 0 would change nothing, so it is not drawn during play.
    if (!CV50::TRenderer::GetInstance() || !mBlackSprite || mBlackSprite->GetDrawSpec().mAlpha <= 0.0f)
        return;
    CV50::TBegin2d begin;
    mBlackSprite->Draw(CV50::TDrawSpec(), CV50::TSprite::kWholeTree);
}
