// TPSLevelRunner: the pirate level's headless tutorial over the shared headless runner.
#include "pirate/level_runner.h"

#include "framework/build_read.h"
#include "pirate/level.h"
#include "pirate/screen/game_loop.h"
#include "pirate/tutorial.h"

#include <algorithm>

// Runs the pirate level's tutorials without a window. StartTutorial collects the level's tutorial
// and the one chained to it into a TPSHeadlessTutorial, and StepExtras steps that chain, copying
// each new frame's arrows, button and hint for the caller to read. SkipTutorial ends what is left
// of the chain and records the skip. The index mRunning carries the state: once it reaches the
// chain's length, the tutorial is over.
TPSLevelRunner::TPSLevelRunner(const std::string& resourcesFolder, uint32_t seed)
    : THeadlessLevelRunner(resourcesFolder, seed)
{
}

// The tutorial goes before the level, as every level's end takes it down.
TPSLevelRunner::~TPSLevelRunner()
{
    // Called here because a virtual call made from the base destructor would no longer reach this
    // class's EndExtras.
    EndLevel();
}

TPSHeadlessTutorial::TPSHeadlessTutorial(std::vector<TPSTutorial*> chain) : mChain(std::move(chain))
{
    std::erase(mChain, nullptr);
    if (!IsOver())
        mChain[0]->OnStart();
}

void TPSHeadlessTutorial::Animate()
{
    if (IsOver())
        return;
    TPSTutorial& tutorial = Tutorial();
    // A tutorial that ends, shown or not, hands over to the next one.
    if (tutorial.IsOver()) {
        tutorial.OnEnd();
        mShown = false;
        if (++mRunning < mChain.size())
            Tutorial().OnStart();
        return;
    }
    if (!tutorial.FrameChanged() || tutorial.IsOver())
        return;
    mShown = true;
    mArrows = tutorial.GetArrows();
    mSkip = tutorial.AllowSkipFrame();
    mHint = CV50::TPoint(tutorial.GetX(), tutorial.GetY());
    tutorial.DataRetrieved();
}

void TPSHeadlessTutorial::SkipFrame()
{
    if (!IsOver())
        Tutorial().SkipFrame();
}

void TPSHeadlessTutorial::Skip()
{
    if (IsOver())
        return;
    Tutorial().OnEnd();
    mShown = false;
    if (++mRunning < mChain.size())
        Tutorial().OnStart();
}

int TPSHeadlessTutorial::Frame() const
{
    // Frame 3 of the second tutorial gives 1 * 1000 + 3 = 1003.
    return int(mRunning) * 1000 + Tutorial().GetShownFrame();
}

std::string TPSHeadlessTutorial::Name() const
{
    return IsOver() ? "" : buildRead::Tag(Tutorial().GetElement()).get_utf8();
}

TPSTutorial& TPSHeadlessTutorial::Tutorial() const
{
    // Clamped so that the last tutorial still answers once mRunning has passed the end; an empty
    // chain would make size() - 1 wrap.
    return *mChain[std::min(mRunning, mChain.size() - 1)];
}

bool TPSLevelRunner::StartTutorial()
{
    mTutorial.reset();
    TUserData& user = GetUser();
    // Only the casual story teaches: the file is read for it alone.
    const CV50::str name =
        user.GetCurrGameMode() == 0 ? TPSGameLoop::TutorialName(user.GetCurrLevelNum()) : CV50::str();
    int32_t& skipped = user.mModes[user.mModeIndex].mTutorialSkip;
    // -1 stays when no tutorial fits the level; 0 is written below once one does, and SkipTutorial
    // writes 1.
    skipped = -1;
    if (!GetLevel() || !name.bytes() || !TPSGameLoop::TutorialFits(name, *GetLevel()))
        return false;
    skipped = 0;
    // Created once and kept across levels. The chain holds raw pointers obtained from it and frees
    // none, so mTutorials is declared before mTutorial and destroyed after it.
    if (!mTutorials)
        mTutorials = std::make_unique<TPSTutorialCollection>();
    std::vector<TPSTutorial*> chain;
    for (const CV50::str& each : {name, TPSGameLoop::SecondTutorialName(user.mLevelInWorld)})
        if (TPSTutorial* tutorial = each.bytes() ? mTutorials->GetTutorial(each) : nullptr)
            chain.push_back(tutorial->SetLevel(GetLevel()));
    if (chain.empty())
        return false;
    mTutorial = std::make_unique<TPSHeadlessTutorial>(std::move(chain));
    return true;
}

void TPSLevelRunner::SkipTutorial()
{
    if (!mTutorial)
        return;
    while (!mTutorial->IsOver())
        mTutorial->Skip();
    TUserData& user = GetUser();
    user.mModes[user.mModeIndex].mTutorialSkip = 1;
}

void TPSLevelRunner::StepExtras()
{
    if (mTutorial)
        mTutorial->Animate();
}
