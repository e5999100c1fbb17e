// TFHHogLevel: nothing is drawn at random; the level file says which objects exist, where they
// are and which are to be found.
#include "minigames/hog/level.h"

#include "core/debug.h"
#include "framework/bezier_function_set.h"
#include "framework/effect_registries.h"
#include "framework/fly_effects.h"
#include "framework/fly_text.h"
#include "framework/fx_support.h"
#include "framework/moution.h"
#include "framework/resource_manager.h"
#include "framework/storage.h"
#include "minigames/fx_bonus.h"
#include "minigames/fx_stars.h"
#include "minigames/hog/effects.h"
#include "minigames/hog/tutorial_steps.h"
#include "minigames/mg_data.h"
#include "minigames/tutorial.h"

#include <algorithm>

using CV50::str;

namespace {
constexpr const char* kWinCurves = "config/curves/fx_mg_win_text.xml";
constexpr float kTrailInterval = 0.05f;
// The game's own effect registries, in the order the frame updates them.
using THogEffects = TEffectRegistries<TFHMgFxBonus, TFHHogFxCollectImage, TFHHogFxBonusDish, TFHHogFxFlyImage>;
} // namespace

// mHovered may take end() here because mObjectsToFind is declared before it and so is already
// built.
TFHHogLevel::TFHHogLevel() : TFHMgLevel(kHiddenObjects), mHovered(mObjectsToFind.end())
{
    // The blackboard outlives runs: this run's keys start afresh.
    mg::SetInt("hog_mg_points_for_sub", 1);
    for (const char* key : {"hog_mg_item_collected", "hog_mg_dish_collected", "hog_mg_combo_bonus",
                            "hog_mg_create_bonus_dish"})
        mg::SetInt(key, 0);
    mg::SetStr("hog_mg_found_object", str());
    mg::SetFloat("hog_mg_curr_time_bonus", 0.0f);
    mg::SetFloat("hog_mg_time", 1.0f);
    InitLevelData();
}

TFHHogLevel::~TFHHogLevel()
{
    // mObjects owns the objects, while mObjectsToFind and mHovered only point into them, so the
    // borrowers are emptied first.
    mHovered = mObjectsToFind.end();
    mObjectsToFind.clear();
    mObjects.clear();
    // Called here because this class's override can no longer be reached once the base destructor
    // runs.
    DestroyGameEffects();
}

const TiXmlElement* TFHHogLevel::GetLevelXml()
{
    str fileName;
    return FindLevelElement(kHiddenObjects, nullptr, &fileName);
}

void TFHHogLevel::InitLevelData()
{
    str fileName;
    const TiXmlElement* level = LoadLevelElement(nullptr, &fileName);
    ReadCommonData(level, "time");
    const int perDish = mg::IntAttribute(level, "points_for_sub", contentNumber::kSmallCount);
    mPlayable = level != nullptr;
    if (level && perDish < 1) {
        // A number its reader named already is not named again for the rule.
        if (!contentNumber::Named(level, {"points_for_sub"}))
            CV50::qnWriteDbg(str::getFormatted(
                "ERROR: The hidden objects level %s: \"points_for_sub\" must be 1 or more.", fileName));
        mPlayable = false;
    }
    // Done before the time is published below, so the blackboard and the clock agree on 0.
    if (!mPlayable)
        mTimeLeft = mTimeTotal = 0.0f;
    mg::SetFloat("hog_mg_time", mTimeTotal);
    // Readers of this key get at least 1, even when the file's number was refused.
    mg::SetInt("hog_mg_points_for_sub", std::max(perDish, 1));
    mBonusTime = mg::FloatAttribute(level, "bonus_time", contentNumber::kSeconds);
    mg::SetFloat("hog_mg_combo_time", mg::FloatAttribute(level, "combo_time", contentNumber::kSeconds));
    for (const TiXmlElement* child = mPlayable ? level->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        auto object = std::make_unique<TFHHogObject>(child);
        TFHHogObject* raw = object.get();
        // The raw pointer stays good after the move, since only ownership changes hands. Several
        // objects may share a layer; they keep their order in the file.
        mObjects.emplace(raw->GetLayer(), std::move(object));
        // Objects that are not enabled stay in mObjects only, so they can be neither picked nor
        // waited for.
        if (raw->IsEnabled())
            mObjectsToFind.emplace(raw->GetLayer(), raw);
    }
    mHovered = mObjectsToFind.end();
    BuildTimeBar();
}

void TFHHogLevel::PlayAfterClock(float)
{
    // An empty list alone does not end play: pictures in flight may still complete a dish, and
    // dishes in flight are not yet counted. A level that cannot run also has an empty list, and
    // mPlayable keeps it from passing for a finished one.
    if (mState == kPlay && mPlayable && mObjectsToFind.empty() && TStorage<TFHHogFxFlyImage>::Live().empty() &&
        TStorage<TFHHogFxCollectImage>::Live().empty())
        EndAllFound();
    UpdateTutorialStep();
    GrantComboBonus();
}

void TFHHogLevel::EndAllFound()
{
    StartFlyText("mg_hog_complete", str(), CV50::TVec2(150.0f, 220.0f), CV50::TVec2(1000.0f, 500.0f), kWinCurves);
    TResourceManager* resources = TResourceManager::GetInstance();
    const TBezierFunctionSet* curves = resources ? resources->GetBSet(str(kWinCurves)) : nullptr;
    const float end = curves ? curves->GetMaxArgument() : 0.0f;
    // The dish comes shortly before the text's curves end: curves of 3 seconds give a delay of
    // 2.5. Missing curves, or ones shorter than the lead, give 0.
    mg::SetFloat("hog_mg_bonus_dish_delay", std::max(end - kBonusDishLead, 0.0f));
    mg::SetInt("hog_mg_create_bonus_dish", 1);
    mState = kTimeUp;
    mTimerWarning->mStopped = true;
}

void TFHHogLevel::GrantComboBonus()
{
    if (mg::GetInt("hog_mg_combo_bonus", contentNumber::kFlag) != 1)
        return;
    // The flag is a request, cleared at once so that each one is granted a single time.
    mg::SetInt("hog_mg_combo_bonus", 0);
    // The time left never exceeds the run's total.
    const float bonus = std::max(std::min(mBonusTime, mTimeTotal - mTimeLeft), 0.0f);
    // With a total of 60 seconds, 55 left and a bonus of 10, only 5 are added. The clock gets them
    // at once; the blackboard key notes the same amount as still in flight.
    mTimeLeft += bonus;
    mg::SetFloat(mInfo.mTimeBonusKey, mg::GetFloat(mInfo.mTimeBonusKey, contentNumber::kTimeChange) + bonus);
    const CV50::TVec2 from(mg::GetFloat("hog_mg_fx_bonus_begin_x", contentNumber::kCoordinate), mg::GetFloat("hog_mg_fx_bonus_begin_y", contentNumber::kCoordinate));
    const CV50::TVec2 to(mg::GetFloat(mInfo.mBonusEndX, contentNumber::kCoordinate), mg::GetFloat(mInfo.mBonusEndY, contentNumber::kCoordinate));
    auto* heart = new TFHMgFxBonus(str(mInfo.mBonusTexture), from, to, kTrailInterval, 1.0f, 1.0f, 0.0f);
    // The heart must carry the same amount and key that were added above.
    heart->mValue = bonus;
    heart->mKey = str(mInfo.mTimeBonusKey);
}

void TFHHogLevel::UpdateTutorialStep()
{
    TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
    if (!tutorial || tutorial->Active())
        return;
    const unsigned step = tutorial->GetCurrentStep();
    if (step != kHogCollectItem1 && step != kHogCollectItem2)
        return;
    // The hint points at the first object of the lowest layer still to be found. It is chosen
    // before Resume, so the target is set when the step goes on.
    mTutorialTarget = mObjectsToFind.empty() ? nullptr : mObjectsToFind.begin()->second;
    tutorial->Resume();
}

// Walks the objects by rising layer and takes the first that passes, so the lowest layer wins
// where outlines overlap. While the tutorial locks the objects only its target can pass, and with
// no target nothing does. If nothing passes, mHovered is left at end().
void TFHHogLevel::HitObjects(const CV50::TPoint& point)
{
    mHovered = mObjectsToFind.end();
    const TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
    const bool locked = tutorial && tutorial->LockedObjects();
    for (auto it = mObjectsToFind.begin(); it != mObjectsToFind.end(); ++it) {
        TFHHogObject* object = it->second;
        if ((!locked || object == mTutorialTarget) && mPickEvent(object->GetLabel()) && object->HitTest(point)) {
            mHovered = it;
            return;
        }
    }
}

bool TFHHogLevel::OnMouseMove(const CV50::TPoint& point)
{
    HitObjects(point);
    return true;
}

bool TFHHogLevel::OnMouseDown(const CV50::TPoint& point)
{
    TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
    // Counted before the checks below, so misses and clicks outside play are included.
    if (tutorial)
        tutorial->AddClick();
    // The click takes the object under its own point (the hint's lock may have changed since the
    // last move); a click on nothing costs nothing.
    HitObjects(point);
    if (mState != kPlay || mHovered == mObjectsToFind.end())
        return true;
    // Any find completes the hint, even of another object when the lock is off. The target is
    // dropped so that it cannot point at an object already found.
    if (mTutorialTarget) {
        if (tutorial)
            tutorial->SkipStep(false);
        mTutorialTarget = nullptr;
    }
    TFHHogObject* object = mHovered->second;
    // Appended, so that every find before the panel's next frame counts.
    const str found = mg::GetStr("hog_mg_found_object");
    // If "cup" is still unread when "key" is found, the panel gets "cup;key".
    mg::SetStr("hog_mg_found_object",
               found.bytes() ? found + str::getFormatted("%c", kFoundSeparator) + object->GetLabel() : object->GetLabel());
    new TFHHogFxCollectImage(object->GetPicture(), object->GetPosition(), kCollectVia,
                             CV50::TVec2(mg::GetFloat("hog_mg_collect_target_x", contentNumber::kCoordinate), mg::GetFloat("hog_mg_collect_target_y", contentNumber::kCoordinate)));
    fx::PlaySound(str("audio/sfx/minigame_hog/right.ogg"));
    object->SetHitted();
    // The erase makes mHovered invalid, so the search must run again straight away; it also picks
    // up an object that lay under the found one. The object itself lives on in mObjects.
    mObjectsToFind.erase(mHovered);
    HitObjects(point);
    return true;
}

void TFHHogLevel::PumpGameEffects()
{
    // Updating, the idle test and the clean-up share the THogEffects list, so a new effect type
    // has to be added only there.
    THogEffects::Update();
}

bool TFHHogLevel::GameEffectsIdle() const
{
    return !THogEffects::AnyAlive();
}

void TFHHogLevel::DestroyGameEffects()
{
    THogEffects::DestroyAll();
}

void TFHHogLevel::CheatContinue(unsigned count)
{
    DestroyEffects();
    mTimeLeft = 0.0f;
    mState = kFinished;
    // A count of 0 leaves the result key as it was.
    if (count != 0)
        mg::SetInt(mInfo.mResultKey, int(count));
}
