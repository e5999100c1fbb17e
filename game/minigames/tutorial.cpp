// TFHMgTutorial: a file with a step name outside the game's table reports it and skips that
// element; an absent lock condition reads as "never" on every load.
#include "minigames/tutorial.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/string_table.h"
#include "fs/xml.h"
#include "framework/data_container.h"
#include "framework/resource_manager.h"
#include "minigames/mg_data.h"
#include "minigames/tutorial_panel.h"
#include "shell/metrics.h"

using CV50::str;


// Runs a tutorial as a row of steps loaded from XML, one current at a time. An active step counts
// down its delay in Update, is shown on the panel by StartStep, and ends through SkipStep, which
// reports it and moves on. An inactive step waits for Resume. The game asks LockedTimer and
// LockedObjects whether to hold still meanwhile. Reset loads the file again.
TFHMgTutorial::TFHMgTutorial(const str& fileName, unsigned stepCount, TParseStep parseStep)
    : mStepCount(stepCount), mFileName(fileName), mParseStep(parseStep),
      mLockConditions{{kLockNever, "never"}, {kLockShow, "show"}, {kLockDelay, "delay"}, {kLockWait, "wait"}}
{
    // Sized before LoadInfo, which writes steps by index and leaves unnamed ones at their
    // defaults.
    mSteps.assign(mStepCount, sStepInfo());
    LoadInfo();
    PublishLua();
}

TFHMgTutorial::~TFHMgTutorial()
{
    UnpublishLua();
}

void TFHMgTutorial::SetPanel(CV50::TWindow* panel)
{
    mPanel = CV50::TWindow::GetCast<TFHMgTutorialPanel>(panel);
}

void TFHMgTutorial::LoadInfo()
{
    TResourceManager* resources = TResourceManager::GetInstance();
    CV50::TXmlDocument* document = resources ? resources->GetXml(mFileName) : nullptr;
    const TiXmlElement* root = document ? document->FirstChildElement() : nullptr;
    if (!root) {
        CV50::qnWriteDbg(str::getFormatted("ERROR: The tutorial %s is missing or empty.", mFileName));
        return;
    }
    const str prefix = mg::Attribute(root, "string_table_prefix");
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    for (const TiXmlElement* element = root->FirstChildElement("step"); element;
         element = element->NextSiblingElement("step")) {
        const str name = mg::Attribute(element, "name");
        const int number = mParseStep ? mParseStep(name) : -1;
        // Negative numbers are tested before the cast, which would turn -1 into a huge value. With
        // 7 steps, 0 to 6 pass.
        if (number < 0 || unsigned(number) >= mStepCount) {
            CV50::qnWriteDbg(str::getFormatted("ERROR: The tutorial %s has a step \"%s\" this game does not know.",
                                               mFileName, name));
            continue;
        }
        sStepInfo& step = mSteps[unsigned(number)];
        // Starts from defaults, so when a name occurs twice the last element wins whole.
        step = sStepInfo();
        step.mDelay = mg::FloatAttribute(element, "delay", contentNumber::kSeconds);
        // Without "auto_start" the step stays inactive, and its delay does not run, until Resume.
        step.mActive = mg::IntAttribute(element, "auto_start", contentNumber::kFlag) != 0;
        step.mSkipButton = mg::IntAttribute(element, "skip_button", contentNumber::kFlag) != 0;
        step.mButtonHides = mg::IntAttribute(element, "button_hides", contentNumber::kFlag) != 0;
        step.mSkipTimer = mg::FloatAttribute(element, "skip_timer", contentNumber::kSeconds);
        // Zero means no time limit; remembered apart because mSkipTimer itself counts down.
        step.mHasSkipTimer = step.mSkipTimer > 0.0f;
        step.mHintPosition = contentNumber::Point(element, "hint_position", contentNumber::kCoordinate);
        const str label = prefix + name;
        // Until a string table is loaded the label itself is the text: prefix "tut_" and name
        // "collect_timer" give "tut_collect_timer".
        step.mText = platform && platform->IsStringTableLoaded() ? platform->GetStringTable()->GetString(label) : label;
        const str direction = mg::Attribute(element, "arrow_direction");
        step.mHasArrow = direction.bytes() && direction != str("none");
        if (step.mHasArrow) {
            step.mArrowPosition = contentNumber::Point(element, "arrow_position", contentNumber::kCoordinate);
            const int parsed = Tags<eDirection>::ms_tag_table.parse(direction);
            // A direction the table does not know still shows an arrow, pointing left.
            step.mArrowDirection = parsed < 0 ? kDirectionLeft : eDirection(parsed);
        }
        // Both locks are read alike through member pointers; an absent or unknown condition
        // becomes kLockNever.
        for (auto [key, field] : {std::pair{"lock_timer", &sStepInfo::mLockTimer}, {"lock_objects", &sStepInfo::mLockObjects}}) {
            const str condition = mg::Attribute(element, key);
            const int parsed = condition.bytes() ? int(mLockConditions.parse(condition)) : int(kLockNever);
            step.*field = parsed < 0 ? kLockNever : eLockCondition(parsed);
        }
    }
}

int TFHMgTutorial::Phase() const
{
    const sStepInfo& step = mSteps[mCurrentStep];
    // 1 is shown, 2 counting down the delay, 3 waiting for Resume, 4 put away. A lock holds while
    // its condition's value is at least the phase, so one that holds at 2 also holds at 1. Callers
    // check IsOver first, because mCurrentStep indexes mSteps here.
    return !step.mActive ? 3 : step.mPutAway ? 4 : step.mShown ? 1 : 2;
}

bool TFHMgTutorial::Active() const
{
    return !IsOver() && mSteps[mCurrentStep].mActive;
}

bool TFHMgTutorial::LockedTimer() const
{
    return !IsOver() && int(mSteps[mCurrentStep].mLockTimer) >= Phase();
}

bool TFHMgTutorial::LockedObjects() const
{
    return !IsOver() && int(mSteps[mCurrentStep].mLockObjects) >= Phase();
}

void TFHMgTutorial::Update(float dt)
{
    if (!Active())
        return;
    sStepInfo& step = mSteps[mCurrentStep];
    if (step.mPutAway)
        return;
    if (!step.mShown) {
        step.mDelay -= dt;
        if (step.mDelay <= 0.0f) {
            StartStep();
            // Set even when there is no panel, so the step's time and skip timer run all the same.
            // Its time starts with the next update.
            step.mShown = true;
        }
        return;
    }
    step.mTime += dt;
    if (step.mHasSkipTimer) {
        step.mSkipTimer -= dt;
        // A timeout passes false, so it ends even a step whose button only hides the hint.
        if (step.mSkipTimer <= 0.0f)
            SkipStep(false);
    }
}

void TFHMgTutorial::StartStep()
{
    if (!mPanel)
        return;
    const sStepInfo& step = mSteps[mCurrentStep];
    mPanel->SetupHint(step.mHintPosition, step.mText, step.mSkipButton);
    if (step.mHasArrow)
        mPanel->ShowArrow(step.mArrowPosition, step.mArrowDirection);
    else
        mPanel->HideArrow();
    mPanel->Show();
}

void TFHMgTutorial::AddClick()
{
    // Clicks count only while the hint is up, not during the delay or after it was put away.
    if (Active() && mSteps[mCurrentStep].mShown && !mSteps[mCurrentStep].mPutAway)
        ++mSteps[mCurrentStep].mClicks;
}

void TFHMgTutorial::Resume()
{
    // Only marks the step active; the hint follows from Update once the delay has run out.
    if (!IsOver())
        mSteps[mCurrentStep].mActive = true;
}

void TFHMgTutorial::ResumeIf(unsigned step)
{
    // Lets game events call freely: an event for step 3 has no effect while step 1 is current.
    if (mCurrentStep == step)
        Resume();
}

void TFHMgTutorial::SkipStep(bool skipped)
{
    if (IsOver())
        return;
    sStepInfo& step = mSteps[mCurrentStep];
    // Here the button only puts the hint away. The step stays current, with Update idle, until
    // SkipStep(false) ends it.
    if (skipped && step.mButtonHides) {
        if (step.mShown && !step.mPutAway) {
            step.mPutAway = true;
            if (mPanel)
                mPanel->Hide();
        }
        return;
    }
    if (mPanel)
        mPanel->Hide();
    // Must come before the increment, since the metrics read the current step.
    WriteStepMetrics(skipped);
    ++mCurrentStep;
    if (IsOver())
        ShowPanel(false);
}

void TFHMgTutorial::SkipAll(bool skipped)
{
    if (IsOver())
        return;
    if (mPanel)
        mPanel->Hide();
    if (skipped) {
        // Reports only the step being left; the ones after it are passed over without a report.
        WriteStepMetrics(true);
        if (cDataContainer* blackboard = cDataContainer::GetInstance(); blackboard && mSkipResultKey.bytes())
            blackboard->SetInt(mSkipResultKey, 1);
    }
    mCurrentStep = mStepCount;
    ShowPanel(false);
}

void TFHMgTutorial::Reset()
{
    ShowPanel(true);
    if (mPanel)
        mPanel->Hide();
    mCurrentStep = 0;
    // Update has used up the delays and skip timers in place, so the steps are cleared and read
    // afresh.
    mSteps.assign(mStepCount, sStepInfo());
    LoadInfo();
}

void TFHMgTutorial::ShowPanel(bool shown)
{
    if (mPanel)
        mPanel->SetFlag(CV50::TWindow::kWindowVisible, shown);
}

void TFHMgTutorial::WriteStepMetrics(bool skipped)
{
    const sStepInfo& step = mSteps[mCurrentStep];
    // The timer counts down, so zero or less means that time ended the step.
    const bool timedOut = step.mHasSkipTimer && step.mSkipTimer <= 0.0f;
    // A step that was neither skipped nor timed out reports one click fewer: 3 become 2.
    const int clicks = skipped || timedOut ? step.mClicks : step.mClicks - 1;
    // Steps are reported from 1 and time in milliseconds: the first step after 2.5 s gives 1 and
    // 2500.
    TMetrics::TutorialTextExit(int(mCurrentStep) + 1, skipped ? 1 : 0, int(step.mTime * 1000.0f), clicks);
}
