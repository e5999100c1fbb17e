// TLRGameLoop: the level's life between the fades, the end of a level, the next steps and the
// developer keys.
#include "restaurant/screen/game_loop.h"

#include "framework/audio_manager.h"
#include "framework/music_player.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "framework/utils.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/sprite.h"
#include "restaurant/kitchen_classes.h"
#include "restaurant/level.h"
#include "restaurant/score_sys.h"
#include "restaurant/screen/child_window.h"
#include "restaurant/screen/panel_status.h"
#include "restaurant/screen/panel_tutorial.h"
#include "restaurant/tutorial_manager.h"
#include "shell/metrics.h"
#include "shell/user_data.h"
#include "ui/modal_window.h"
#include "ui/widgets/image.h"
#include "ui/window_manager.h"

#include <algorithm>

using CV50::str;

namespace {

constexpr const char* kToLoader = "SwapToModal('scripts/loader.lua')";
constexpr const char* kStartPanel = "DoModal('scripts/log_ride/lr_panel_start.lua')";
constexpr const char* kWinPanel = "DoModal('scripts/log_ride/lr_panel_win.lua')";
constexpr const char* kFailPanel = "DoModal('scripts/log_ride/lr_panel_fail.lua')";
constexpr const char* kMedalsScreen = "DoModal('scripts/medals.lua');";
constexpr const char* kCheatSound = "audio/sfx/game_interface/cheat.ogg";
constexpr unsigned kCheatScore = 1000000;

TUserData* Player()
{
    return TUserData::GetInstance();
}

void PlayLoopSound(const char* name)
{
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlaySoundW(str(name));
}

void ClearSpriteHolder()
{
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->RemoveChildren();
}

void ExitLevel(TMetrics::eExitReason reason)
{
    TMetrics::ExitStoryLevel(reason);
}

// The level's score becomes the value; its best score rises to it.
void SetLevelScore(unsigned score)
{
    TLevelData& record = Player()->mCurrentRecord;
    record.mLevelScore = int32_t(score);
    record.mLevelHighScore = std::max(record.mLevelHighScore, int32_t(score));
}

} // namespace

CV50::TWindow* TLRGameLoopDynamicCreate()
{
    return new TLRGameLoop;
}

CV50::TClassId TLRGameLoop::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TLRGameLoopDynamicCreate);
}

TLRGameLoop::TLRGameLoop()
{
    RegisterKitchenClasses(mFactory);
    ClearSpriteHolder();
    TLRScoreSys::Create();
    PublishLua();
    if (TUtils* utils = TUtils::GetInstance())
        utils->SetFadeCount(0);
}

TLRGameLoop::~TLRGameLoop()
{
    mLevel.reset();
    UnpublishLua();
    TLRScoreSys::Delete();
    mCover.reset();
}

void TLRGameLoop::Init(CV50::TWindowStyle& style)
{
    TWindow::Init(style);
    TResourceManager* resources = TResourceManager::GetInstance();
    mCover = CV50::TSprite::Create(1, resources ? resources->GetMenuSceneTexture(str("ui/surfaces/black")) : nullptr);
    CV50::TDrawSpec& cover = mCover->GetDrawSpec();
    cover.mMatrix.m[0][0] = 512;
    cover.mMatrix.m[1][1] = 384;
    cover.mMatrix.m[2][0] = 512;
    cover.mMatrix.m[2][1] = 384;
    cover.mAlpha = 1;
    cover.mBlendMode = CV50::kBlendNormal;
    // The level moves with the game timer, which the game pause stops.
    StartWindowAnimation(0, CV50::TAnimTask::kRepeatFromNow);
    if (TUtils* utils = TUtils::GetInstance(); utils && GetWindowAnim())
        GetWindowAnim()->SetClock(utils->GetTimer(TUtils::kGameTimer).GetClock());
    if (CV50::TModalWindow* modal = FindParentModal())
        modal->SetDefaultFocus(this);
    if (CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance())
        manager->SetFocus(this);
    if (TAudioManager* audio = TAudioManager::GetInstance(); audio && Player())
        audio->PlayGameMusic(eWorld(std::clamp(Player()->mWorld - 1, 0, int(kWorld6))));
}

void TLRGameLoop::PostChildrenInit(CV50::TWindowStyle& style)
{
    mStatusPanel = FindScriptChild<TLRPanelStatus>(*this, "lr_panelstatus");
    TWindow::PostChildrenInit(style);
    mPauseShade = FindScriptChild<CV50::TImage>(*this, "lr_underpause");
    mPauseButton = FindScriptChild(*this, "lr_pause");
    mTutorialPanel = FindScriptChild<TLRTutorialPanel>(*this, "lr_paneltutorial");
    mSkipButton = FindScriptChild(*this, "lr_button_skip");
    SetPauseButtonEnabled(false);
}

// ---- the level's life ----

void TLRGameLoop::LevelStart()
{
    mNextStep = nextStep::kLevelStart;
    // The level stands still until the start panel lets it go.
    RunScreenLua(str("SetGamePause(true)"));
    ClearSpriteHolder();
    if (TLRScoreSys* score = TLRScoreSys::GetInstance())
        score->Init();
    mLevel.reset();
    mLevel = std::make_unique<TLRLevel>();
    TLevelData& record = Player()->mCurrentRecord;
    record.mCustomersLostOnQueue = 0;
    record.mCustomersLostOnTable = 0;
    record.mCustomersTotal = 0;
    record.mLevelScore = 0;
    if (TUtils* utils = TUtils::GetInstance())
        utils->PrepareGuideContext();
    if (TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance()) {
        tutorial->SetPanel(mTutorialPanel);
        tutorial->SetSkipButton(mSkipButton);
        tutorial->StartTutorial(0);
    }
    Show();
}

void TLRGameLoop::Show()
{
    mAlpha = 1.0f;
    mShowing = true;
    mHiding = false;
    if (mStatusPanel)
        mStatusPanel->Show();
    SetPauseButtonEnabled(false);
}

bool TLRGameLoop::Showing()
{
    TUtils* utils = TUtils::GetInstance();
    mAlpha -= kFadeSpeed * (utils ? utils->GetTimer(TUtils::kPanelTimer).GetTickTime() : 0.0f);
    const bool done = mAlpha <= 0.0f;
    if (done)
        mAlpha = 0.0f;
    mCover->GetDrawSpec().mAlpha = mAlpha;
    return done;
}

bool TLRGameLoop::Hiding()
{
    TUtils* utils = TUtils::GetInstance();
    mAlpha += kFadeSpeed * (utils ? utils->GetTimer(TUtils::kPanelTimer).GetTickTime() : 0.0f);
    const bool done = mAlpha >= 1.0f;
    if (done)
        mAlpha = 1.0f;
    mCover->GetDrawSpec().mAlpha = mAlpha;
    return done;
}

void TLRGameLoop::SetPauseButtonEnabled(bool enabled)
{
    if (mPauseButton)
        mPauseButton->SetFlag(CV50::TWindow::kWindowVisible, enabled);
    if (mPauseShade)
        mPauseShade->SetAlpha(enabled ? 0.0f : 1.0f);
}

bool TLRGameLoop::OnTaskAnimate()
{
    TUtils* utils = TUtils::GetInstance();
    float dt = 0.0f;
    if (utils) {
        utils->UpdateTimers();
        dt = utils->GetTimer(TUtils::kGameTimer).GetTickTime();
    }
    if (mShowing) {
        if (Showing()) {
            mShowing = false;
            SetPauseButtonEnabled(true);
            RunScreenLua(str(kStartPanel));
        }
    } else if (mHiding) {
        if (Hiding()) {
            mHiding = false;
            mLevel.reset();
            ClearSpriteHolder();
        }
    } else if (mLevel) {
        if (mLevel->Finished() && Player()->GetCurrLevelNum() != 1)
            EndLevel();
        else
            mLevel->Update(dt);
    }
    if (!mLevel)
        BetweenLevels();
    if (CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance())
        manager->InvalidateScreen();
    return true;
}

void TLRGameLoop::EndLevel()
{
    TUserData* user = Player();
    if (user->GoalCollect()) {
        user->UpdateLevelData(false);
        if (TAudioManager* audio = TAudioManager::GetInstance())
            audio->PlaySoundW(str(user->ExpertCollect() ? "audio/music/stings/level_expert.ogg"
                                                        : "audio/music/stings/level_goal.ogg"));
        ExitLevel(TMetrics::kGoalReached);
        RunScreenLua(str(kWinPanel));
    } else {
        ExitLevel(TMetrics::kGoalMissed);
        PlayLoopSound("audio/music/stings/level_bad.ogg");
        RunScreenLua(str(kFailPanel));
    }
}

void TLRGameLoop::BetweenLevels()
{
    TUserData* user = Player();
    if (user && user->mNewMedal) {
        user->mNewMedal = false;
        RunScreenLua(str(kMedalsScreen));
        return;
    }
    DoNextStep();
}

void TLRGameLoop::DoNextStep()
{
    TUtils* utils = TUtils::GetInstance();
    switch (mNextStep) {
    case nextStep::kContinueGame:
    case nextStep::kContinueAfterComic:
        if (utils)
            utils->PrepareLoadGame();
        RunScreenLua(str(kToLoader));
        break;
    case 2:
    case 3:
    case 4:
    case 5: ShowCutscene(mNextStep); break;
    case nextStep::kLastComic:
        Player()->SetCurrLevelNum(1);
        ShowCutscene(6);
        break;
    case nextStep::kMainMenu:
    case nextStep::kHighscore:
    case nextStep::kMap: {
        const int part = mNextStep == nextStep::kMainMenu   ? TUtils::kLoadMainMenu
                         : mNextStep == nextStep::kHighscore ? TUtils::kLoadHiscores
                                                             : TUtils::kLoadChooseRestaurant;
        if (utils)
            utils->SetLoadPart(part);
        RunScreenLua(str(kToLoader));
        break;
    }
    case nextStep::kMiniGame:
        if (utils)
            utils->ToMiniGame();
        break;
    case nextStep::kComic7: ShowCutscene(7); break;
    default: LevelStart(); break;
    }
}

// ---- the ways out of a level ----

void TLRGameLoop::StartFadeOut()
{
    mAlpha = 0.0f;
    mShowing = false;
    mHiding = true;
    if (mStatusPanel)
        mStatusPanel->Hide();
}

void TLRGameLoop::RestartLevel(bool restart)
{
    if (restart) {
        ExitLevel(TMetrics::kRestarted);
        // Reads the level's time and goals again.
        Player()->SetCurrLevelNum(Player()->GetCurrLevelNum());
    }
    StartFadeOut();
}

void TLRGameLoop::ResetLevel(bool restart)
{
    mNextStep = nextStep::AfterReset(Player()->mLevelInWorld);
    RestartLevel(restart);
}

void TLRGameLoop::NextLevel()
{
    TUserData* user = Player();
    const unsigned level = user->GetCurrLevelNum();
    mNextStep = nextStep::AfterWin(level, user->mLevelInWorld, user->mWorld,
                                   [user](int comic) { return !user->IsNeedShowComics(comic); });
    user->SetHighLevelNum(level + 1, false, false);
    user->SetCurrLevelNum(level + 1);
    if (level != 60)
        user->UpdateLevelData(false);
    RestartLevel(false);
    const bool story = user->mGameMode == 0 || user->mGameMode == 1;
    TMetrics::SetLatestLevelStory(
        int(story ? user->GetHighLevelNum() : std::max(user->mModes[0].mCurLevel, user->mModes[1].mCurLevel)));
}

void TLRGameLoop::PrevLevel()
{
    Player()->SetCurrLevelNum(Player()->GetCurrLevelNum() - 1);
    ResetLevel(false);
}

void TLRGameLoop::ToMainMenu()
{
    ExitLevel(TMetrics::kLeftLevel);
    mNextStep = nextStep::kMainMenu;
    mAlpha = 0.0f;
    mShowing = false;
    mHiding = true;
    Player()->Load();
    Player()->SetHighLevelNum(1, false, false);
    if (mStatusPanel)
        mStatusPanel->Hide();
}

void TLRGameLoop::ToMap()
{
    ExitLevel(TMetrics::kLeftLevel);
    mNextStep = nextStep::kMap;
    StartFadeOut();
}

void TLRGameLoop::ToHighscore()
{
    mNextStep = nextStep::kHighscore;
    RestartLevel(false);
    Player()->Save();
}

// ---- input ----

bool TLRGameLoop::OnMouseDown(const CV50::TPoint& point)
{
    if (mShowing || mHiding)
        return true;
    SetPauseButtonEnabled(false);
    if (mLevel)
        mLevel->OnMouseDown(point);
    return true;
}

bool TLRGameLoop::OnMouseUp(const CV50::TPoint& point)
{
    if (mShowing || mHiding)
        return true;
    SetPauseButtonEnabled(true);
    return mLevel ? mLevel->OnMouseUp(point) : true;
}

bool TLRGameLoop::OnMouseMove(const CV50::TPoint& point)
{
    if (mShowing || mHiding)
        return true;
    return mLevel ? mLevel->OnMouseMove(point) : true;
}

bool TLRGameLoop::OnExtendedMouseEvent(const CV50::TPoint&, CV50::TPlatform::ExtendedMouseEvents event)
{
    // The right button drops the heroine's task chain.
    if (event == CV50::TPlatform::kRightMouseDown && mLevel)
        mLevel->DropChain();
    return true;
}

bool TLRGameLoop::OnKeyDown(int key, unsigned)
{
    if (IsCheatMode())
        DeveloperKey(key);
    return true;
}

void TLRGameLoop::DeveloperKey(int key)
{
    if (key >= 'a' && key <= 'z')
        key -= 'a' - 'A';
    if (key == 'R') {
        if (TResourceManager* resources = TResourceManager::GetInstance())
            resources->ReloadConfig();
        if (mLevel)
            RestartLevel(true);
        PlayLoopSound(kCheatSound);
        return;
    }
    if (!mLevel)
        return;
    TUserData* user = Player();
    switch (key) {
    case 'B': PrevLevel(); break;
    case 'E': SetLevelScore(user->GetLevelExpert()); break;
    case 'G': SetLevelScore(user->GetLevelGoal()); break;
    case 'M':
        SetLevelScore(user->GetLevelExpert());
        user->UpdateLevelData(false);
        NextLevel();
        break;
    case 'N':
        user->UpdateLevelData(false);
        NextLevel();
        break;
    case 'S':
        // The help caller is ready at once.
        user->mCurrentRecord.SetApprenticeProgress(user->mCurrentRecord.mApprenticeMax);
        mLevel->ShowMessage("apprentice_activated");
        break;
    case 'T': user->mLevelTime = 0.0f; break;
    case 'X': SetLevelScore(kCheatScore); break;
    default: return; // 1 and 2 wait for the customers
    }
    PlayLoopSound(kCheatSound);
}

// ---- drawing ----

void TLRGameLoop::Draw()
{
    CV50::TRenderer* renderer = CV50::TRenderer::GetInstance();
    if (!renderer)
        return;
    CV50::TBegin2d begin;
    renderer->FillRect(CV50::TURect(0, 0, 1024, 768), CV50::TColor(0, 0, 0, 1), {});
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->Draw();
}

void TLRGameLoop::PostDraw()
{
    if (!mCover || !CV50::TRenderer::GetInstance())
        return;
    CV50::TBegin2d begin;
    mCover->Draw(CV50::TDrawSpec(CV50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}
