// TPSTutorial and TPSTutorialCollection.
#include "pirate/tutorial.h"

#include "core/debug.h"
#include "framework/content_number.h"
#include "framework/data_container.h"
#include "framework/utils.h"
#include "pirate/tutorial_kinds.h"
#include "shell/metrics.h"

#include <algorithm>

using CV50::str;

namespace {

// Keeps the step number, step time and wrong-click count for the pirate-ship tutorials, and builds
// one tutorial for each name in kPSTutorialNames. OnStart switches click counting on through the
// data container and OnEnd switches it off. NextFrame and PrevFrame clear the count and the time,
// so Report has to run before them to send the finished step's figures.
void SetBlackboard(const char* key, int value)
{
    if (cDataContainer* data = cDataContainer::GetInstance())
        data->SetInt(str(key), value);
}

float Tick(int timer)
{
    TUtils* utils = TUtils::GetInstance();
    // Without TUtils no time passes, so step times and countdowns stand still.
    return utils ? utils->GetTimer(timer).GetTickTime() : 0.0f;
}

} // namespace

TPSTutorial* TPSTutorial::SetLevel(TPSLevel* level)
{
    mLevel = level;
    return this;
}

void TPSTutorial::OnStart()
{
    SetBlackboard("count_wrong_clicks", 1);
}

void TPSTutorial::OnEnd()
{
    SetBlackboard("count_wrong_clicks", 0);
}

void TPSTutorial::Process()
{
    mFrameTime += Tick(TUtils::kGameTimer);
}

void TPSTutorial::NextFrame()
{
    ++mCurrentFrame;
    SetBlackboard("wrong_clicks", 0);
    mFrameTime = 0.0f;
}

void TPSTutorial::PrevFrame()
{
    --mCurrentFrame;
    SetBlackboard("wrong_clicks", 0);
    mFrameTime = 0.0f;
}

void TPSTutorial::Report(int n, int expectedClicks) const
{
    cDataContainer* data = cDataContainer::GetInstance();
    const int clicks = data ? data->GetInt(str("wrong_clicks"), 0, contentNumber::kTally) : 0;
    // Three wrong clicks with one expected send 2; fewer clicks than expected send a negative
    // number.
    TMetrics::TutorialTextExit(n, 0, int(mFrameTime * 1000.0f), clicks - expectedClicks);
}

bool TPSTutorial::CountdownOver(eCountdownTimer timer, bool belowZero)
{
    // kNoTimer tests the countdown without advancing it. At exactly 0 it is over, unless belowZero
    // asks for less.
    if (timer != kNoTimer)
        mStepTimer -= Tick(timer == kGameTimer ? TUtils::kGameTimer : TUtils::kInterfaceTimer);
    return belowZero ? mStepTimer < 0.0f : mStepTimer <= 0.0f;
}

// ---- TPSTutorialCollection ----

TPSTutorialCollection::TPSTutorialCollection()
{
    for (const char* name : kPSTutorialNames)
        mTutorials.push_back({name, NewPSTutorial(name)});
}

TPSTutorialCollection::~TPSTutorialCollection() = default;

TPSTutorial* TPSTutorialCollection::GetTutorial(const str& name)
{
    const auto entry = std::find_if(mTutorials.begin(), mTutorials.end(),
                                    [&name](const sEntry& e) { return name.view() == e.mName; });
    if (entry == mTutorials.end()) {
        CV50::qnWriteDbg(str::getFormatted("ERROR: There is no pirate-ship tutorial \"%s\".", name));
        return nullptr;
    }
    const TiXmlElement* element = TTutorial::Element(name);
    if (!element)
        return nullptr;
    // Init runs on each successful request, so asking again sets the same tutorial up anew. The
    // collection keeps ownership of the pointer it returns.
    entry->mTutorial->Init(element);
    return entry->mTutorial.get();
}
