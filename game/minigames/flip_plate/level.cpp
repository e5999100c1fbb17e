// TFHFpLevel: every random draw comes from the game's one generator.
#include "minigames/flip_plate/level.h"

#include "core/debug.h"
#include "fs/xml.h"
#include "framework/data_container.h"
#include "framework/effect_registries.h"
#include "framework/fly_effects.h"
#include "framework/fly_text.h"
#include "framework/fx_support.h"
#include "framework/moution.h"
#include "framework/random.h"
#include "minigames/flip_plate/fx_fly_image.h"
#include "minigames/fx_bonus.h"
#include "minigames/fx_stars.h"
#include "minigames/mg_data.h"
#include "minigames/tutorial.h"
#include "shell/metrics.h"

#include <algorithm>

using CV50::str;

namespace {
// The game's own effect registries, in the order the frame updates them.
using TFpEffects = TEffectRegistries<TFHFpFxFlyImage, TFHMgFxBonus>;
} // namespace

// The blackboard keys get their starting values before InitLevelData runs, because that call
// replaces some of them with the level's own, such as the rise flag and the level time. In the
// other order the zeros would wipe out what was read.
TFHFpLevel::TFHFpLevel() : TFHMgLevel(kFlipThePlate)
{
    for (const char* key : {"fp_mg_curr_points", "fp_mg_points_for_sub", "fp_mg_curr_subs", "fp_mg_combo_break",
                            "fp_mg_combo_bonus", "fp_mg_special_up_after_right"})
        mg::SetInt(key, 0);
    if (cDataContainer* blackboard = cDataContainer::GetInstance()) {
        blackboard->SetFloat(str("fp_mg_curr_time_bonus"), 0.0f);
        blackboard->SetFloat(str("fp_mg_time"), 1.0f);
    }
    InitLevelData();
}

// The hover, last locked and tutorial pointers refer to plates owned by mPlates and dangle once it
// is cleared, so nothing may use them after this point.
TFHFpLevel::~TFHFpLevel()
{
    mPlates.clear();
    DestroyGameEffects();
}

// Reads the level in an order that matters: the attributes first, then the plates, then
// CheckLimits, which needs the number of plates, and only then the starting values and the
// blackboard, so that these get the corrected numbers.
void TFHFpLevel::InitLevelData()
{
    str fileName;
    const TiXmlElement* minigame = LoadLevelElement("minigame", &fileName);
    if (cDataContainer* blackboard = cDataContainer::GetInstance())
        blackboard->SetStr(str("fp_xml_level_name"), fileName);
    ReadCommonData(minigame, "level_time");
    mPointsForSub = mg::IntAttribute(minigame, "points_for_sub", contentNumber::kSmallCount);
    mQuantityStart = mg::FloatAttribute(minigame, "start_object_quantity", contentNumber::kSmallCount);
    // Kept as a difference so that PlayAfterClock can add a share of it: 4 plates at the start and
    // 8 at the end give a range of 4, and half way through the level 6 plates are wanted.
    mQuantityRange = mg::FloatAttribute(minigame, "end_object_quantity", contentNumber::kSmallCount) - mQuantityStart;
    mShowTimeStart = mg::FloatAttribute(minigame, "start_object_show_time", contentNumber::kSeconds);
    mShowTimeRange = mg::FloatAttribute(minigame, "end_object_show_time", contentNumber::kSeconds) - mShowTimeStart;
    mMaxType = mg::IntAttribute(minigame, "max_object_type", contentNumber::kSmallCount);
    mNeedType = mg::IntAttribute(minigame, "need_object_type", contentNumber::kSmallCount);
    mComboTimerCoef = mg::FloatAttribute(minigame, "combo_timer_coef", contentNumber::kFactor);
    mComboBonusCoef = mg::FloatAttribute(minigame, "combo_bonus_coef", contentNumber::kFactor);
    mNeedQuantityCoeff = mg::FloatAttribute(minigame, "need_quantity_coeff", contentNumber::kFactor);
    const bool rise = mg::IntAttribute(minigame, "up_after_right_click", contentNumber::kFlag) != 0;
    mg::SetInt("fp_mg_special_up_after_right", rise ? 1 : 0);

    const sMgHitBounds bounds =
        sMgHitBounds::FromAttributes(minigame ? minigame->FirstChildElement("bbox_object") : nullptr);
    const TiXmlElement* points = minigame ? minigame->FirstChildElement("points") : nullptr;
    if (minigame && !points)
        CV50::qnWriteDbg(str::getFormatted("ERROR: The mini-game level %s has no element \"points\".", fileName));
    for (const CV50::TVec2& point : contentNumber::Points(points)) {
        // The level owns each plate through mPlates, and a plate's index is its place in the
        // file's list of points. The tutorial picks its plates by that index, so the order of the
        // points matters.
        mPlates.push_back(std::make_unique<TFHFpObject>(bounds, rise));
        mPlates.back()->SetStartPosition(point);
    }
    if (minigame)
        CheckLimits(minigame, fileName);
    mQuantity = mQuantityStart;
    mShowTime = mShowTimeStart;
    if (cDataContainer* blackboard = cDataContainer::GetInstance()) {
        blackboard->SetFloat(str("fp_mg_time"), mTimeTotal);
        blackboard->SetInt(str("fp_mg_points_for_sub"), mPointsForSub);
        blackboard->SetInt(str("fp_mg_need_type"), mNeedType);
    }
    BuildTimeBar();
}

void TFHFpLevel::CheckLimits(const TiXmlElement* minigame, const str& fileName)
{
    // The rule is broken by the attributes listed: when their readers named each already, the rule
    // is kept without a line of its own.
    auto report = [&](std::initializer_list<const char*> breaking, const char* what) {
        if (!contentNumber::Named(minigame, breaking))
            CV50::qnWriteDbg(str::getFormatted("ERROR: The mini-game level %s: %s.", fileName, str(what)));
    };
    // Corrects the values that Swap and the scoring rely on, reporting each one it changes.
    // Without plates it stops at once, since the limits below would have no valid range.
    const int plates = int(mPlates.size());
    if (plates == 0) {
        report({}, "no plates");
        return;
    }
    // Swap draws again when it gets the wanted type but needs no more of it. With a single type
    // that draw could never give anything else and the loop would not end.
    if (mMaxType < 2) {
        report({"max_object_type"}, "\"max_object_type\" must be 2 or more");
        mMaxType = 2;
    }
    if (mNeedType < 1 || mNeedType > mMaxType) {
        report({"need_object_type"}, "\"need_object_type\" lies outside the plate pictures");
        mNeedType = std::clamp(mNeedType, 1, mMaxType);
    }
    // Has to come before the quantity limits. With points_for_sub no higher than the number of
    // plates, at least one plate remains for a swap, so the upper limit is never below 1 and the
    // clamps get a valid range.
    if (mPointsForSub > plates) {
        report({"points_for_sub"}, "\"points_for_sub\" is more than the plates");
        mPointsForSub = plates;
    }
    // At a swap up to points_for_sub - 1 plates are locked; the others must take the swap.
    const float most = float(plates - std::max(mPointsForSub - 1, 0));
    // With 12 plates and 4 points for a set, up to 3 plates are locked and 9 remain. Quantities of
    // 6 to 14 then become 6 to 9, stored as a start of 6 and a range of 3.
    float start = mQuantityStart, end = mQuantityStart + mQuantityRange;
    const auto outside = [most](float quantity, const char* attribute) {
        return quantity < 1.0f || quantity > most ? attribute : nullptr;
    };
    const char* startOutside = outside(start, "start_object_quantity");
    const char* endOutside = outside(end, "end_object_quantity");
    if (startOutside || endOutside) {
        report({startOutside, endOutside}, "the plate quantity must lie between 1 and the plates a swap can use");
        start = std::clamp(start, 1.0f, most);
        end = std::clamp(end, 1.0f, most);
        mQuantityStart = start;
        mQuantityRange = end - start;
    }
}

bool TFHFpLevel::AnyFlipping() const
{
    return std::any_of(mPlates.begin(), mPlates.end(),
                       [](const auto& plate) { return plate->GetState() == TFHFpObject::kFlippingUp; });
}

// The reaction time does not run while the first swap's plates are still flipping up. The step
// that finds none flipping sets it to 0 and drops any earlier click result; counting begins with
// the following step, in whole milliseconds.
void TFHFpLevel::PlayBeforeClock(float dt)
{
    if (mWaitShown) {
        mWaitShown = AnyFlipping();
        if (!mWaitShown) {
            mClickResult = kClickNone;
            mReactionTime = 0;
        }
    } else {
        mReactionTime += int(dt * 1000.0f);
    }
}

void TFHFpLevel::PlayAfterClock(float)
{
    // The tutorial looks for its plate only after a swap has dealt the types and the plates have
    // finished flipping up.
    if (mSwapDone && !AnyFlipping())
        UpdateTutorialStep();
    // The share of the level gone sets the difficulty: with 45 of 60 seconds left it is 0.25, so a
    // quantity of 4 with a range of 8 becomes 6. A time bonus raises mTimeLeft and so moves both
    // values back towards their start.
    const float elapsed = mTimeTotal > 0.0f ? 1.0f - mTimeLeft / mTimeTotal : 1.0f;
    mQuantity = mQuantityStart + elapsed * mQuantityRange;
    mShowTime = mShowTimeStart + elapsed * mShowTimeRange;
    // Once no unlocked plate of the wanted type remains, nothing is left to find in this swap. The
    // others are told to hide, and UpdateObjects deals the next swap when all of them have
    // settled.
    const bool wantedLeft = std::any_of(mPlates.begin(), mPlates.end(), [this](const auto& plate) {
        return plate->GetState() != TFHFpObject::kLocked && plate->GetType() == mNeedType;
    });
    if (!wantedLeft)
        for (const auto& plate : mPlates)
            if (plate->GetState() != TFHFpObject::kLocked)
                plate->StartHide();
}

void TFHFpLevel::UpdateObjects(float dt)
{
    // The blackboard holds the count that stands: it is read back on each update, which is how the
    // number written by CheatContinue reaches mSubs. A change made to mSubs alone would be lost
    // here.
    mSubs = mg::GetInt("fp_mg_curr_subs", contentNumber::kTally);
    for (const auto& plate : mPlates)
        plate->Update(dt, plate.get() == mLastLocked);
    // Locked plates count as settled, because they stay as they are until their set is complete.
    // The new swap is dealt only while the level is in play.
    const bool allSettled = std::all_of(mPlates.begin(), mPlates.end(), [](const auto& plate) {
        return plate->GetState() == TFHFpObject::kIdle || plate->GetState() == TFHFpObject::kLocked;
    });
    if (mState == kPlay && allSettled)
        Swap();
    // The flag is 0 while a finished plate's picture is in flight and returns to 1 when the last
    // one is gone. It is written only when it changes.
    const int updateSubs = TStorage<TFHFpFxFlyImage>::Live().empty() ? 1 : 0;
    if (updateSubs != mUpdateSubs)
        mg::SetInt("fp_mg_update_subs", mUpdateSubs = updateSubs);
}

void TFHFpLevel::PumpGameEffects()
{
    TFpEffects::Update();
}

bool TFHFpLevel::GameEffectsIdle() const
{
    return !TFpEffects::AnyAlive();
}

void TFHFpLevel::DestroyGameEffects()
{
    TFpEffects::DestroyAll();
}

// True during steps 0 to 2 of a running tutorial, and only if the level has enough plates for the
// highest index in kTutorialPlates. GetRandomObject and Swap index mPlates with those numbers on
// the strength of this test.
bool TFHFpLevel::TutorialPointing() const
{
    const TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
    return tutorial && !tutorial->IsOver() && tutorial->GetCurrentStep() <= 2 &&
           mPlates.size() > size_t(*std::max_element(std::begin(kTutorialPlates), std::end(kTutorialPlates)));
}

// May return a plate that is not idle; the caller checks the state and draws again. While the
// tutorial points, the first draw is the step's own plate and the later ones avoid all the
// tutorial's places, so that loop needs at least one plate outside them.
TFHFpObject* TFHFpLevel::GetRandomObject(bool first)
{
    const int count = int(mPlates.size());
    if (TutorialPointing()) {
        const unsigned step = TFHMgTutorial::GetInstance()->GetCurrentStep();
        if (first)
            return mPlates[size_t(kTutorialPlates[step])].get();
        for (;;) {
            const int index = cRandom::RandRange(0, count - 1);
            if (std::find(std::begin(kTutorialPlates), std::end(kTutorialPlates), index) == std::end(kTutorialPlates))
                return mPlates[size_t(index)].get();
        }
    }
    return mPlates[size_t(cRandom::RandRange(0, count - 1))].get();
}

void TFHFpLevel::Swap()
{
    // A swap is reported when the next one begins, with the click result and reaction time
    // gathered in between. The first call has nothing to report and only starts the numbering at
    // 1.
    if (mSwapStarted) {
        TMetrics::MinigamePlateEnd(mSwapNumber, mClickResult, mReactionTime);
        ++mSwapNumber;
        mClickResult = kClickNone;
    } else {
        mSwapStarted = true;
        mClickResult = kClickNone;
        mSwapNumber = 1;
        mWaitShown = true;
    }
    // A swap takes only idle plates (outside the tutorial's places while it points): with
    // fewer idle than the quantity it shows fewer.
    const bool pointing = TutorialPointing();
    auto usable = [this, pointing](size_t index) {
        const bool reserved =
            pointing && std::find(std::begin(kTutorialPlates), std::end(kTutorialPlates), int(index)) != std::end(kTutorialPlates);
        return !reserved && mPlates[index]->GetState() == TFHFpObject::kIdle;
    };
    int idle = 0;
    for (size_t i = 0; i < mPlates.size(); ++i)
        idle += usable(i) ? 1 : 0;
    // The pointed plate was left out of the count above as a reserved place, but the first draw
    // can take it, so it is added back when idle.
    if (pointing) {
        const unsigned step = TFHMgTutorial::GetInstance()->GetCurrentStep();
        idle += mPlates[size_t(kTutorialPlates[step])]->GetState() == TFHFpObject::kIdle ? 1 : 0;
    }
    // The limit to idle plates is what lets the loop below end: it never looks for more plates
    // than can be drawn. A quantity of 5.8 counts as 5.
    int count = std::min(int(mQuantity), idle);
    // The most plates of the wanted type this swap may show, and at least 1. A quantity of 5 with
    // a coefficient of 0.5 gives 2.5, cut to 2: one for the first plate and at most one more by
    // chance.
    int wanted = int(std::max(float(int(mQuantity)) * mNeedQuantityCoeff, 1.0f));
    bool first = true;
    while (count > 0) {
        TFHFpObject* plate = GetRandomObject(first);
        if (plate->GetState() != TFHFpObject::kIdle) {
            if (first && pointing)
                first = false; // the pointed plate is busy: a plain first draw
            continue;
        }
        if (first) {
            plate->SetType(mNeedType);
            --wanted;
        } else {
            // Gives a type from 1 to mMaxType, so a dealt plate never gets type 0, which a press
            // treats as neither right nor wrong. A surplus wanted type drops the plate as well,
            // and both are drawn anew.
            const int type = cRandom::RandRange(0, mMaxType - 1) + 1;
            if (type == mNeedType && wanted <= 0)
                continue;
            plate->SetType(type);
            if (type == mNeedType)
                --wanted;
        }
        // Both times are set before StartShow, so the plate begins with the values of this moment
        // in the level.
        plate->SetShowTime(mShowTime);
        plate->SetComboTime(mShowTime * mComboTimerCoef);
        plate->StartShow();
        --count;
        first = false;
    }
    mSwapDone = true;
}

// The first plate in list order that contains the point wins. While the tutorial locks the
// objects, only mTutorialPlate can be hit, and if that is null nothing can.
void TFHFpLevel::HitObjects(const CV50::TPoint& point)
{
    mHoverPlate = nullptr;
    const TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
    const bool locked = tutorial && tutorial->LockedObjects();
    for (const auto& plate : mPlates) {
        if (locked && plate.get() != mTutorialPlate)
            continue;
        if (plate->HitTest(point)) {
            mHoverPlate = plate.get();
            return;
        }
    }
}

void TFHFpLevel::UpdateTutorialStep()
{
    TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
    if (!tutorial || tutorial->GetCurrentStep() > 2)
        return;
    // Chosen afresh on each call, so a plate that has been locked since is not kept. The tutorial
    // resumes only when there is a plate to point at.
    mTutorialPlate = nullptr;
    for (const auto& plate : mPlates)
        if (plate->GetState() != TFHFpObject::kLocked && plate->GetType() == mNeedType) {
            mTutorialPlate = plate.get();
            break;
        }
    if (mTutorialPlate)
        tutorial->Resume();
}

bool TFHFpLevel::OnMouseMove(const CV50::TPoint& point)
{
    HitObjects(point);
    return true;
}

bool TFHFpLevel::OnMouseDown(const CV50::TPoint& point)
{
    TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
    if (tutorial)
        tutorial->AddClick();
    // The press takes the plate under its own point: a resting pointer sent no move since the
    // plate flipped up or the hint unlocked it, and the last press cleared the hover.
    HitObjects(point);
    if (!mHoverPlate) {
        mClickResult = kClickNothing;
        return true;
    }
    if (mHoverPlate->HitTest(point) && mState == kPlay) {
        if (mHoverPlate->GetType() == mNeedType) {
            if (mTutorialPlate && tutorial) {
                tutorial->SkipStep(false);
                mTutorialPlate = nullptr;
            }
            mClickResult = kClickRight;
            // Raised before the lock, so Lock receives the number of plates still missing: with 4
            // points for a set the first right press passes 3 and the last passes 0.
            ++mPoints;
            fx::PlaySound(str("audio/sfx/minigame_flip_the_plate/right.ogg"));
            mHoverPlate->Lock(mPointsForSub - mPoints);
            // Must be set before CompleteSet, which uses it to single out one plate for RunEffect
            // and then clears it.
            mLastLocked = mHoverPlate;
            if (mPoints >= mPointsForSub)
                CompleteSet();
        } else if (mHoverPlate->GetType() != 0) {
            // A wrong press hides the unlocked plates but keeps the locked ones and the points
            // already earned.
            mClickResult = kClickWrong;
            fx::PlaySound(str("audio/sfx/minigame_flip_the_plate/wrong.ogg"));
            for (const auto& plate : mPlates)
                if (plate->GetState() != TFHFpObject::kLocked)
                    plate->StartHide();
        }
        // Written after CompleteSet, so a press that finishes a set publishes 0 points and the
        // raised count of sets. UpdateObjects reads that count back, so leaving out the second
        // write would undo the increase.
        mg::SetInt("fp_mg_curr_points", mPoints);
        mg::SetInt("fp_mg_curr_subs", mSubs);
    }
    mHoverPlate = nullptr;
    return true;
}

void TFHFpLevel::CompleteSet()
{
    ++mSubs;
    mPoints = 0;
    for (const auto& plate : mPlates) {
        if (plate->GetState() == TFHFpObject::kLocked)
            plate->RunEffect(plate.get() == mLastLocked);
        else
            plate->StartHide();
    }
    mLastLocked = nullptr;
    // Cleared here at once instead of waiting for the next UpdateObjects, so the flag is already 0
    // when the new count of sets is published.
    mg::SetInt("fp_mg_update_subs", mUpdateSubs = 0);
    mg::SetInt("fp_mg_combo_break", 0);
    if (mg::GetInt("fp_mg_combo_bonus", contentNumber::kFlag) != 1)
        return;
    // Clearing the flag makes one bonus pay out once. A show time of 2 seconds with a coefficient
    // of 1.5 adds 3 seconds, even when there is no blackboard to show it on.
    mg::SetInt("fp_mg_combo_bonus", 0);
    const float bonus = mShowTime * mComboBonusCoef;
    mTimeLeft += bonus;
    cDataContainer* blackboard = cDataContainer::GetInstance();
    if (!blackboard)
        return;
    const str key(mInfo.mTimeBonusKey);
    // Added to what the key already holds, so a bonus that is still waiting there is not
    // overwritten by this one.
    blackboard->SetFloat(key, blackboard->GetFloat(key, 0.0f, contentNumber::kTimeChange) + bonus);
    auto* heart = new TFHMgFxBonus(
        str(mInfo.mBonusTexture),
        CV50::TVec2(blackboard->GetFloat(str("mg_fp_fx_bonus_begin_x"), 0.0f, contentNumber::kCoordinate), blackboard->GetFloat(str("mg_fp_fx_bonus_begin_y"), 0.0f, contentNumber::kCoordinate)),
        CV50::TVec2(blackboard->GetFloat(str(mInfo.mBonusEndX), 0.0f, contentNumber::kCoordinate), blackboard->GetFloat(str(mInfo.mBonusEndY), 0.0f, contentNumber::kCoordinate)),
        0.05f, 1.0f, 1.0f, 0.0f);
    heart->mValue = bonus;
    heart->mKey = key;
}

// Ends the level at once. A count of 0 leaves the number of finished sets as it was; another count
// goes to the blackboard, not to mSubs.
void TFHFpLevel::CheatContinue(unsigned count)
{
    mTimeLeft = 0.0f;
    DestroyEffects();
    mState = kFinished;
    if (count != 0)
        mg::SetInt("fp_mg_curr_subs", int(count));
}
