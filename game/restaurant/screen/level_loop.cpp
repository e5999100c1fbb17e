// TLevelLoop: the level's life between the fades, the end of a level, the next steps and the
// developer keys.
#include "restaurant/screen/level_loop.h"

#include "framework/audio_manager.h"
#include "framework/fly_text.h"
#include "framework/loader.h"
#include "framework/music_player.h"
#include "framework/resource_manager.h"
#include "framework/random.h"
#include "framework/shell_links.h"
#include "framework/sprite_holder.h"
#include "framework/utils.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/sprite.h"
#include "framework/build_read.h"
#include "restaurant/level_sources.h"
#include "restaurant/screen/child_window.h"
#include "restaurant/screen/panel_status.h"
#include "shell/metrics.h"
#include "shell/user_data.h"
#include "ui/modal_window.h"
#include "ui/widgets/image.h"
#include "ui/window_manager.h"

#include <algorithm>
#include <cctype>

using CV50::str;

namespace {

constexpr const char* kToLoader = "SwapToModal('scripts/loader.lua')";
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

TLevelLoop::TLevelLoop(const char* family, const char* scripts)
    : mLuaPrefix(family), mChildPrefix(family), mScripts(scripts)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold. "LR" becomes "lr" here and "lr_" below, the start of the child
    // windows' names.
    for (char& c : mChildPrefix)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    mChildPrefix += '_';
    ClearSpriteHolder();
    PublishLua();
    if (TUtils* utils = TUtils::GetInstance())
        utils->SetFadeCount(0);
}

TLevelLoop::~TLevelLoop()
{
    // The level is destroyed while the rest of the window still stands. The Lua functions are
    // bound to this window, so they must be withdrawn before it is gone, or a script could call
    // into a dead object.
    mLevel.reset();
    UnpublishLua();
    mCover.reset();
}

void TLevelLoop::Init(CV50::TWindowStyle& style)
{
    TWindow::Init(style);
    TResourceManager* resources = TResourceManager::GetInstance();
    mCover = CV50::TSprite::Create(1, resources ? resources->GetMenuSceneTexture(str("ui/surfaces/black")) : nullptr);
    CV50::TDrawSpec& cover = mCover->GetDrawSpec();
    // 512 and 384 are half of the 1024 by 768 screen: the first pair scales the black picture, the
    // second moves it to the middle. With an alpha of 1 the window starts out covered.
    cover.mMatrix.m[0][0] = 512;
    cover.mMatrix.m[1][1] = 384;
    cover.mMatrix.m[2][0] = 512;
    cover.mMatrix.m[2][1] = 384;
    cover.mAlpha = 1;
    cover.mBlendMode = CV50::kBlendNormal;
    // The level moves with the game timer, which the game pause stops.
    StartWindowAnimation(0, CV50::TAnimTask::kRepeatFromNow);
    // The clock can be set only once the call above has started the animation, hence the order.
    if (TUtils* utils = TUtils::GetInstance(); utils && GetWindowAnim())
        GetWindowAnim()->SetClock(utils->GetTimer(TUtils::kGameTimer).GetClock());
    if (CV50::TModalWindow* modal = FindParentModal())
        modal->SetDefaultFocus(this);
    if (CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance())
        manager->SetFocus(this);
    // The player's worlds count from 1 and eWorld from 0, so world 3 plays the music of entry 2.
    // The clamp keeps a number outside the range on the first or last entry.
    if (TAudioManager* audio = TAudioManager::GetInstance(); audio && Player())
        audio->PlayGameMusic(eWorld(std::clamp(Player()->mWorld - 1, 0, int(kWorld6))));
}

void TLevelLoop::PostChildrenInit(CV50::TWindowStyle& style)
{
    mStatusPanel = FindScriptChild<TLRPanelStatus>(*this, Child("panelstatus").c_str());
    TWindow::PostChildrenInit(style);
    mPauseShade = FindScriptChild<CV50::TImage>(*this, Child("underpause").c_str());
    mPauseButton = FindScriptChild(*this, Child("pause").c_str());
    // The button stays off until the fade-in is done, when OnTaskAnimate switches it on.
    SetPauseButtonEnabled(false);
}

// ---- the level's life ----

void TLevelLoop::LevelStart()
{
    // This replaces the step that led here, so an old way out is not taken a second time. The
    // developer's restart key relies on it, as it sets no step of its own.
    mNextStep = nextStep::kLevelStart;
    // Every level start comes here, whatever led to it: a level that cannot be played is refused
    // as the loader refuses a screen that cannot open, and this window goes with it.
    if (const str problem = levelSources::CurrentLevelProblem(TShellLinks::OrderCheck()); problem.bytes()) {
        TFHLoader::ShowRefusal(problem);
        return;
    }
    ClearSpriteHolder();
    mLevel.reset();
    // Built, the level is judged as built before its first frame: what its builders missed, or an
    // order its guests may place that its kitchen cannot make, refuses it as its files would.
    const str problem = buildRead::BuildJudged(mLevel, int(Player()->mLevelInWorld), [this] {
        // The scores are read and the random numbers seeded before the level is created, so its
        // construction can use both. The seed is the level number, so a replay of the same level
        // starts from the same draws.
        InitScore();
        // The level plays out on draws of its own, whatever came before it.
        cRandom::SeedLevel(Player()->GetCurrLevelNum());
        return CreateLevel();
    });
    if (problem.bytes()) {
        // Whatever was built is dropped together with its sprites before the refusal shows, so no
        // later tick updates or draws a rejected level.
        mLevel.reset();
        ClearSpriteHolder();
        TFHLoader::ShowRefusal(problem);
        return;
    }
    // The level stands still until the start panel lets it go.
    RunScreenLua(str("SetGamePause(true)"));
    // The record outlives the single attempt, so counts left from the last one would add up.
    // Clearing it after the build also removes anything the construction itself may have scored.
    TLevelData& record = Player()->mCurrentRecord;
    record.mCustomersLostOnQueue = 0;
    record.mCustomersLostOnTable = 0;
    record.mCustomersTotal = 0;
    record.mLevelScore = 0;
    StartTutorial();
    // The fade-in is started last, so the cover opens on a level that is complete.
    Show();
}

// Only prepares the fade-in: the cover is set opaque, and OnTaskAnimate then calls Showing on each
// tick until it returns true.
void TLevelLoop::Show()
{
    mAlpha = 1.0f;
    mShowing = true;
    mHiding = false;
    if (mStatusPanel)
        mStatusPanel->Show();
    SetPauseButtonEnabled(false);
}

// One tick of the fade-in; true once the cover is clear. It runs on the panel timer because
// LevelStart has asked for the game pause, which stops the game timer. At a fade speed of 2, a
// tick of 0.05 takes 0.1 off the alpha.
bool TLevelLoop::Showing()
{
    TUtils* utils = TUtils::GetInstance();
    mAlpha -= kFadeSpeed * (utils ? utils->GetTimer(TUtils::kPanelTimer).GetTickTime() : 0.0f);
    const bool done = mAlpha <= 0.0f;
    // The last step usually overshoots: 0.03 less 0.1 would leave the sprite a negative alpha, so
    // it is set to exactly 0.
    if (done)
        mAlpha = 0.0f;
    mCover->GetDrawSpec().mAlpha = mAlpha;
    return done;
}

// The reverse of Showing: true once the screen is fully black, the moment from which the level can
// be removed unseen.
bool TLevelLoop::Hiding()
{
    TUtils* utils = TUtils::GetInstance();
    mAlpha += kFadeSpeed * (utils ? utils->GetTimer(TUtils::kPanelTimer).GetTickTime() : 0.0f);
    const bool done = mAlpha >= 1.0f;
    if (done)
        mAlpha = 1.0f;
    mCover->GetDrawSpec().mAlpha = mAlpha;
    return done;
}

// The two are opposites: the shade is opaque while the button is hidden and clear while it shows.
// Either child may be missing from the script.
void TLevelLoop::SetPauseButtonEnabled(bool enabled)
{
    if (mPauseButton)
        mPauseButton->SetFlag(CV50::TWindow::kWindowVisible, enabled);
    if (mPauseShade)
        mPauseShade->SetAlpha(enabled ? 0.0f : 1.0f);
}

// Each tick does one thing of three, in this order: fade in, fade out, or play. The level
// therefore gets no update while the cover moves. Sprites are animated in all three states, and
// when no level is left the next step is chosen.
bool TLevelLoop::OnTaskAnimate()
{
    TUtils* utils = TUtils::GetInstance();
    float dt = 0.0f;
    if (utils) {
        // The timers move first, so that the level's time step and the fades below all use this
        // tick's time.
        utils->UpdateTimers();
        dt = utils->GetTimer(TUtils::kGameTimer).GetTickTime();
    }
    if (mShowing) {
        if (Showing()) {
            mShowing = false;
            SetPauseButtonEnabled(true);
            RunPanel("panel_start");
        }
    } else if (mHiding) {
        if (Hiding()) {
            mHiding = false;
            // The screen is black by now. With the level gone, the check further down calls
            // BetweenLevels within this same tick.
            mLevel.reset();
            ClearSpriteHolder();
        }
    } else if (mLevel) {
        // EndLevel does not remove the level: it stays drawn behind the win or fail panel until a
        // way out has faded the screen.
        if (KeepsRunning(*mLevel))
            mLevel->Update(dt);
        else
            EndLevel();
    }
    // As the headless runners do: the level's animations move on here, after its rules, never
    // as they are drawn.
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->Animate();
    // A newly opened window has no level either, so its first tick already comes here to get one.
    if (!mLevel)
        BetweenLevels();
    if (CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance())
        manager->InvalidateScreen();
    return true;
}

void TLevelLoop::EndLevel()
{
    TUserData* user = Player();
    // True only when the level counts its goal as reached but the player's data does not count it
    // as collected. It is set before either panel opens.
    user->mGoalLost = !user->GoalCollect() && mLevel->IsGoalReached();
    if (user->GoalCollect()) {
        // The result is stored before the win panel opens. A missed goal skips this call and goes
        // straight to the fail panel.
        user->UpdateLevelData(false);
        if (TAudioManager* audio = TAudioManager::GetInstance())
            audio->PlaySoundW(str(user->ExpertCollect() ? "audio/music/stings/level_expert.ogg"
                                                        : "audio/music/stings/level_goal.ogg"));
        ExitLevel(TMetrics::kGoalReached);
        RunPanel("panel_win");
    } else {
        ExitLevel(TMetrics::kGoalMissed);
        PlayLoopSound("audio/music/stings/level_bad.ogg");
        RunPanel("panel_fail");
    }
}

void TLevelLoop::BetweenLevels()
{
    TUserData* user = Player();
    // A new medal is shown before the next step is taken. The flag is cleared first, so the
    // following tick without a level goes on to DoNextStep instead of opening the medals again;
    // mNextStep waits unchanged.
    if (user && user->mNewMedal) {
        user->mNewMedal = false;
        RunScreenLua(str(kMedalsScreen));
        return;
    }
    DoNextStep();
}

// Carries out the step that a way out stored before its fade. A number without a case of its own
// starts a level.
void TLevelLoop::DoNextStep()
{
    TUtils* utils = TUtils::GetInstance();
    switch (mNextStep) {
    case nextStep::kContinueGame:
    case nextStep::kContinueAfterComic:
        if (utils)
            utils->PrepareLoadGame();
        // A mini-game in place of the shop is refused with its level, as after the shop.
        if (utils && TUtils::IsMiniGamePart(utils->GetLoadPart()))
            levelSources::ToMiniGameBeforeLevel();
        else
            RunScreenLua(str(kToLoader));
        break;
    // For these steps the number is also that of the cutscene, so it is passed on as it is.
    case 2:
    case 3:
    case 4:
    case 5: ShowCutscene(mNextStep); break;
    case nextStep::kLastComic:
        // The player is put back to level 1 before the cutscene takes over the screen.
        Player()->SetCurrLevelNum(1);
        ShowCutscene(6);
        break;
    case nextStep::kMainMenu:
    case nextStep::kHighscore:
    case nextStep::kMap: {
        const int part = mNextStep == nextStep::kMainMenu   ? TUtils::kLoadMainMenu
                         : mNextStep == nextStep::kHighscore ? TUtils::kLoadHiscores
                                                             : TUtils::kLoadChooseRestaurant;
        // The destination is stored before the loader's script is started, so it is in place when
        // loading begins.
        if (utils)
            utils->SetLoadPart(part);
        RunScreenLua(str(kToLoader));
        break;
    }
    case nextStep::kMiniGame: levelSources::ToMiniGameBeforeLevel(); break;
    case nextStep::kComic7: ShowCutscene(7); break;
    default: LevelStart(); break;
    }
}

// ---- the ways out of a level ----

void TLevelLoop::StartFadeOut()
{
    // The fade starts from a clear cover. mShowing must be cleared as well: OnTaskAnimate looks at
    // it first and would otherwise finish a fade-in before turning to this one.
    mAlpha = 0.0f;
    mShowing = false;
    mHiding = true;
    HidePanels();
}

void TLevelLoop::HidePanels()
{
    if (mStatusPanel)
        mStatusPanel->Hide();
}

// Leaves the level for the step in mNextStep, which must be set beforehand. Only a real restart is
// reported as one and reads the level's data again; the other callers just use the fade.
void TLevelLoop::RestartLevel(bool restart)
{
    if (restart) {
        ExitLevel(TMetrics::kRestarted);
        // Reads the level's time and goals again.
        Player()->SetCurrLevelNum(Player()->GetCurrLevelNum());
    }
    StartFadeOut();
}

void TLevelLoop::ResetLevel(bool restart)
{
    mNextStep = StepAfterReset();
    RestartLevel(restart);
}

void TLevelLoop::NextLevel()
{
    TUserData* user = Player();
    // The finished level's number is kept, and StepAfterWin is asked, before the player moves on,
    // since both depend on the current level. After level 12 the step is chosen for 12, and only
    // then does the number become 13.
    const unsigned level = user->GetCurrLevelNum();
    mNextStep = StepAfterWin();
    user->SetHighLevelNum(level + 1, false, false);
    user->SetCurrLevelNum(level + 1);
    if (level != 60)
        user->UpdateLevelData(false);
    RestartLevel(false);
    // Game modes 0 and 1 report the highest level reached. Any other mode reports the larger of
    // the two stored current levels, for example 22 out of 14 and 22.
    const bool story = user->mGameMode == 0 || user->mGameMode == 1;
    TMetrics::SetLatestLevelStory(
        int(story ? user->GetHighLevelNum() : std::max(user->mModes[0].mCurLevel, user->mModes[1].mCurLevel)));
}

void TLevelLoop::PrevLevel()
{
    // The number is lowered first, so that ResetLevel chooses its step for the earlier level and
    // not for the one being left.
    Player()->SetCurrLevelNum(Player()->GetCurrLevelNum() - 1);
    ResetLevel(false);
}

void TLevelLoop::ToMainMenu()
{
    ExitLevel(TMetrics::kLeftLevel);
    mNextStep = nextStep::kMainMenu;
    // The same fade as in StartFadeOut, written out here so that the panels are hidden only after
    // the player's data has been loaded.
    mAlpha = 0.0f;
    mShowing = false;
    mHiding = true;
    Player()->Load();
    Player()->SetHighLevelNum(1, false, false);
    HidePanels();
}

void TLevelLoop::ToMap()
{
    ExitLevel(TMetrics::kLeftLevel);
    mNextStep = nextStep::kMap;
    StartFadeOut();
}

void TLevelLoop::ToHighscore()
{
    // Leaving this way passes false to RestartLevel, so no exit is reported, unlike the ways to
    // the map and the main menu.
    mNextStep = nextStep::kHighscore;
    RestartLevel(false);
    Player()->Save();
}

// ---- input ----

bool TLevelLoop::OnMouseDown(const CV50::TPoint& point)
{
    // During a fade the press is taken but goes nowhere, so the player cannot act on a level that
    // is still covered or about to be removed.
    if (mShowing || mHiding)
        return true;
    // The pause button is hidden while the mouse is held, and OnMouseUp brings it back.
    SetPauseButtonEnabled(false);
    BeforePress();
    return mLevel ? mLevel->OnMouseDown(point) : true;
}

bool TLevelLoop::OnMouseUp(const CV50::TPoint& point)
{
    // A release during a fade does not bring the pause button back; the end of the next fade-in
    // does.
    if (mShowing || mHiding)
        return true;
    SetPauseButtonEnabled(true);
    return mLevel ? mLevel->OnMouseUp(point) : true;
}

bool TLevelLoop::OnMouseMove(const CV50::TPoint& point)
{
    if (mShowing || mHiding)
        return true;
    return mLevel ? mLevel->OnMouseMove(point) : true;
}

bool TLevelLoop::OnExtendedMouseEvent(const CV50::TPoint&, CV50::TPlatform::ExtendedMouseEvents event)
{
    // The right button drops the heroine's task chain.
    if (event == CV50::TPlatform::kRightMouseDown && mLevel)
        mLevel->DropChain();
    return true;
}

bool TLevelLoop::OnKeyDown(int key, unsigned)
{
    if (IsCheatMode())
        DeveloperKey(key);
    return true;
}

void TLevelLoop::DeveloperKey(int key)
{
    // Small letters are folded into capitals, so 'r' and 'R' act alike; digits pass unchanged.
    if (key >= 'a' && key <= 'z')
        key -= 'a' - 'A';
    if (key == 'R') {
        if (TResourceManager* resources = TResourceManager::GetInstance())
            resources->ReloadConfig();
        // mNextStep is still the level start that LevelStart left there, so the fade leads back
        // into the same level.
        if (mLevel)
            RestartLevel(true);
        PlayLoopSound(kCheatSound);
        return;
    }
    // Reloading the configuration works without a level; the keys below need one, as they change
    // it or its record.
    if (!mLevel)
        return;
    TUserData* user = Player();
    switch (key) {
    case '1': mLevel->ChangeCustomersMood(-1); break;
    case '2': mLevel->ChangeCustomersMood(1); break;
    case 'B': PrevLevel(); break;
    case 'E': SetLevelScore(user->GetLevelExpert()); break;
    case 'G': SetLevelScore(user->GetLevelGoal()); break;
    // The score must be raised before UpdateLevelData, so that the stored result is the expert
    // one. The N key stores the score as it stands.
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
        TFHFlyText::ShowMessage("apprentice_activated");
        break;
    case 'T': user->mLevelTime = 0.0f; break;
    case 'X': SetLevelScore(kCheatScore); break;
    // An unknown key leaves here, so the sound below confirms only keys that did something.
    default: return;
    }
    PlayLoopSound(kCheatSound);
}

void TLevelLoop::RunPanel(const char* panel)
{
    // With the scripts prefix "scripts/log_ride/lr_", "panel_win" becomes
    // DoModal('scripts/log_ride/lr_panel_win.lua').
    RunScreenLua(str::getFormatted("DoModal('%s%s.lua')", str(mScripts.c_str()), str(panel)));
}

// ---- drawing ----

void TLevelLoop::Draw()
{
    CV50::TRenderer* renderer = CV50::TRenderer::GetInstance();
    if (!renderer)
        return;
    CV50::TBegin2d begin;
    renderer->FillRect(CV50::TURect(0, 0, 1024, 768), CV50::TColor(0, 0, 0, 1), {});
    // The sprites are split at the held layer: this part is drawn beneath the child windows, and
    // PostDraw draws the rest above them.
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->Draw(TSpriteHolder::kHeldLayer);
}

// After the panels: what the player holds, then the cover over everything.
void TLevelLoop::PostDraw()
{
    if (!CV50::TRenderer::GetInstance())
        return;
    CV50::TBegin2d begin;
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->DrawFrom(TSpriteHolder::kHeldLayer);
    // Drawn last on every frame. During play its alpha is 0 and it hides nothing; during a fade it
    // darkens panels and held items too.
    if (mCover)
        mCover->Draw(CV50::TDrawSpec(CV50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}
