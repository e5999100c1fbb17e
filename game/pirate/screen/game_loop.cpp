// TPSGameLoop: the level loop's family of the pirate ship.
#include "pirate/screen/game_loop.h"

#include "core/debug.h"
#include "framework/build_read.h"
#include "framework/tutorial_frames.h"
#include "pirate/customer_queue.h"
#include "pirate/level.h"
#include "pirate/score_sys.h"
#include "pirate/screen/panel_tutorial.h"
#include "restaurant/screen/child_window.h"
#include "shell/user_data.h"

using CV50::str;

// Fits the pirate ship's levels into the shared TLevelLoop by supplying what that loop asks for:
// the level to build, the score to reset, the tutorial to start and the step after a win or a
// restart. PostChildrenInit looks up the tutorial panel, and the later methods that use it test
// the pointer first, so the screen can run without that child. The score system exists from the
// constructor to the destructor. Story, level and mode come from TUserData, where StartTutorial
// also leaves its outcome in mTutorialSkip.
CV50::TWindow* TPSGameLoopDynamicCreate()
{
    return new TPSGameLoop;
}

CV50::TClassId TPSGameLoop::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TPSGameLoopDynamicCreate);
}

TPSGameLoop::TPSGameLoop() : TLevelLoop("PS", "scripts/pirate_ship/ps_")
{
    TPSScoreSys::Create();
}

TPSGameLoop::~TPSGameLoop()
{
    // The level goes first, while the score system still exists. Left to the base destructor,
    // which runs after this body, it would outlive the score system.
    DropLevel();
    TPSScoreSys::Delete();
}

TPSLevel* TPSGameLoop::GetLevel() const
{
    // The cast is unchecked; it holds because CreateLevel builds nothing but a TPSLevel.
    return static_cast<TPSLevel*>(GetLoopLevel());
}

std::unique_ptr<ILoopLevel> TPSGameLoop::CreateLevel()
{
    return std::make_unique<TPSLevel>();
}

void TPSGameLoop::InitScore()
{
    if (TPSScoreSys* score = TPSScoreSys::GetInstance())
        score->Init();
}

void TPSGameLoop::PostChildrenInit(CV50::TWindowStyle& style)
{
    TLevelLoop::PostChildrenInit(style);
    mTutorialPanel = FindScriptChild<TPSPanelTutorial>(*this, "ps_paneltutorial");
}

str TPSGameLoop::TutorialName(unsigned level)
{
    // Level 3 reads the attribute "level3"; levels 0 and 9 return empty before the file is
    // touched.
    if (level < 1 || level > 8)
        return str();
    const TiXmlElement* levels = TTutorial::Lessons(str::getFormatted("level %u starts without its lesson", level));
    return buildRead::Text(levels, str::getFormattedUnsafe("level%u", level).get_utf8(), buildRead::Or{""});
}

str TPSGameLoop::SecondTutorialName(int levelInWorld)
{
    return str(levelInWorld > 1 ? "objects" : "");
}

bool TPSGameLoop::TutorialFits(const str& name, const TPSLevel& level)
{
    if (name.view() == "day_dish" && !level.CanChangeOrder())
        return false;
    // A lesson teaches on the guest the line brings first: one who orders nothing could never be
    // served, and the lesson would wait for good.
    const TPSCustomerQueue* queue = level.GetQueue();
    // A level without a queue has no guest to check, so the lesson is allowed.
    if (const sCustomerInfo* guest = queue ? queue->NextGuestOrderingNothing(1) : nullptr) {
        CV50::qnWriteDbg(str::getFormatted("ERROR: %s: %s: line%d/customer%d of the level, the guest its lesson "
                                           "teaches with, orders nothing; the lesson is not given",
                                           str(TTutorial::kFile), name, guest->fileLine, guest->fileNumber));
        return false;
    }
    return true;
}

void TPSGameLoop::StartTutorial()
{
    TUserData* user = TUserData::GetInstance();
    // Only the casual story teaches: the file is read for it alone.
    const str name = user->GetCurrGameMode() == 0 ? TutorialName(user->GetCurrLevelNum()) : str();
    // Kept per game mode: -1 stays when no lesson is given, 0 marks a started one, and
    // TPSPanelTutorial::TutorialSkipped sets 1.
    int32_t& skipped = user->mModes[user->mModeIndex].mTutorialSkip;
    skipped = -1;
    // The order matters: TutorialFits takes the level by reference, so GetLevel() must be tested
    // before it.
    if (!name.bytes() || !mTutorialPanel || !GetLevel() || !TutorialFits(name, *GetLevel()))
        return;
    // Written before Setup, so that a skip reported from then on is not overwritten.
    skipped = 0;
    mTutorialPanel->Setup(name, GetLevel());
    // Comes after Setup because the second tutorial is chained behind the one already started.
    if (const str second = SecondTutorialName(user->mLevelInWorld); second.bytes())
        mTutorialPanel->SetupSecond(second, GetLevel());
    mTutorialPanel->SetSpriteHolder();
}

bool TPSGameLoop::KeepsRunning(const ILoopLevel& level) const
{
    // When level 1 is finished but its tutorial still shows, this answers true; a finished level 2
    // answers false whatever the panel shows.
    return !level.Finished() ||
           (mTutorialPanel && mTutorialPanel->IsShown() && TUserData::GetInstance()->GetCurrLevelNum() == 1);
}

void TPSGameLoop::RestartLevel(bool restart)
{
    // Without the flag the tutorial stays where it is and only the base class acts.
    if (restart && mTutorialPanel)
        mTutorialPanel->ResetTutorial();
    TLevelLoop::RestartLevel(restart);
}

void TPSGameLoop::HidePanels()
{
    TLevelLoop::HidePanels();
    if (mTutorialPanel)
        mTutorialPanel->Hide();
}

void TPSGameLoop::BeforePress()
{
    if (mTutorialPanel)
        mTutorialPanel->OnTaskAnimate();
}

int TPSGameLoop::StepAfterWin(int levelInWorld, int mode, bool comicShown)
{
    // Level 10 has to be tested first, since it would also pass the test for levels above 2. Level
    // 2 gives kLevelStart in mode 0 and kContinueGame in mode 1; level 3 gives kContinueGame in
    // both.
    if (levelInWorld == 10)
        return comicShown ? nextStep::kContinueAfterComic : 2;
    if (levelInWorld > 2)
        return nextStep::kContinueGame;
    return mode == 0 ? nextStep::kLevelStart : nextStep::kContinueGame;
}

int TPSGameLoop::StepAfterReset(int levelInWorld, int mode)
{
    // In mode 0, level 3 still gives kLevelStart and level 4 kMiniGame; in mode 1, level 2 already
    // gives kMiniGame.
    return levelInWorld > 3 || (mode > 0 && levelInWorld > 1) ? nextStep::kMiniGame : nextStep::kLevelStart;
}

int TPSGameLoop::StepAfterWin() const
{
    TUserData* user = TUserData::GetInstance();
    // The user data tells whether comic 2 is still to be shown, the opposite of comicShown, hence
    // the negation.
    return StepAfterWin(user->mLevelInWorld, user->GetCurrGameMode(), !user->IsNeedShowComics(2));
}

int TPSGameLoop::StepAfterReset() const
{
    const TUserData* user = TUserData::GetInstance();
    return StepAfterReset(user->mLevelInWorld, user->GetCurrGameMode());
}
