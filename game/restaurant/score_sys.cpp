// TLRScoreSys. Every message is a flying text of layer 900 in a 200 by 200 box, its text from
// the string table, on one of three motion curves: left when a second message follows it on
// the right, centre when it stands alone.
#include "restaurant/score_sys.h"

#include "core/platform.h"
#include "fs/string_table.h"
#include "framework/audio_manager.h"
#include "framework/build_read.h"
#include "framework/content_number.h"
#include "framework/data_container.h"
#include "framework/fly_effects.h"
#include "framework/fly_text.h"
#include "framework/resource_manager.h"
#include "restaurant/level_sources.h"
#include "shell/statistics.h"
#include "shell/user_data.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The attributes of "scores", in the order of TLRScoreSys::eValue: the prices (to kDessert), then
// the points.
constexpr const char* kKeys[TLRScoreSys::kValueCount] = {
    "donut",    "cola",     "coffee",   "smoothie",     "dish",      "dessert",          "deliver",
    "clear",    "penalty",  "color",    "extra_tips",   "tips_min",  "tips_max",         "max_mood",
    "good_cooking", "food_loss", "food_well_spiced", "vip_penalty",
};

constexpr int kMessageLayer = 900;
const CV50::TVec2 kMessageBox(200, 200);
const CV50::TVec2 kMessageOffset(10, -70);
constexpr const char* kLeft = levelSources::kScoreLeftCurves.mFile;
constexpr const char* kCenter = levelSources::kScoreCentreCurves.mFile;
constexpr const char* kRight = levelSources::kScoreRightCurves.mFile;

constexpr const char* kStar = "restaurants/common/items/star";
const CV50::TVec2 kStarOffset(-25, -30);
constexpr float kStarInterval = 0.1f;
constexpr const char* kPrepModeSound = "audio/sfx/game_interface/prep_mode_available.ogg";

// The colours of the six seat colours as mark-up colour texts.
constexpr const char* kColourTexts[] = {"FF0000", "00FF00", "0000FF", "FFFF00", "8000FF", "00FFDD"};

CV50::str Number(int value)
{
    return CV50::str::getFormattedUnsafe("%d", value);
}

// A score message: the key's text with up to three arguments, flying from the position.
void Message(const CV50::TVec2& position, const CV50::TVec2& offset, const char* curve, const char* key,
             const CV50::str& a1, const CV50::str& a2 = CV50::str(), const CV50::str& a3 = CV50::str())
{
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    // Until the string table is loaded the key itself is shown, so an event still gets a visible
    // text.
    const CV50::str text = platform && platform->IsStringTableLoaded()
                               ? platform->GetStringTable()->GetString(CV50::str(key), a1, a2, a3)
                               : CV50::str(key);
    // The pointer is not kept and nothing here deletes the text; its lifetime is left to
    // TFHFlyText.
    new TFHFlyText(kMessageLayer, text, position + offset, CV50::str(curve), kMessageBox);
}

// Null when there is no user data, so callers check it. The pointer leads into the user's own
// record: writing through it changes the current level's score or progress directly.
TLevelData* Record()
{
    TUserData* user = TUserData::GetInstance();
    return user ? &user->mCurrentRecord : nullptr;
}

} // namespace

TLRScoreSys* TLRScoreSys::Create()
{
    // The old instance goes first, since overwriting the static pointer would leak it. A pointer
    // taken earlier from GetInstance dangles after this call.
    Delete();
    gScoreSys = new TLRScoreSys;
    return gScoreSys;
}

void TLRScoreSys::Delete()
{
    delete gScoreSys;
    gScoreSys = nullptr;
}

void TLRScoreSys::Init()
{
    // Everything is cleared before the file is read, so the early return below leaves zeros and
    // not the values of the level before.
    mDeliverCombo = mPayCombo = mClearCombo = 1;
    std::fill(std::begin(mValues), std::end(mValues), 0);
    std::fill(std::begin(mCostIndexes), std::end(mCostIndexes), 0);
    // Without its table or a price every score, or everything of that kind, would count 0: what
    // a guest pays is above 0, the other points (a penalty below it) are 0 when left out.
    const TiXmlElement* scores = buildRead::Root(CV50::str(mScoresFile), "scores");
    if (!scores)
        return;
    // One index serves both kKeys and eValue, so a new value must go into both at the same place.
    // Indexes 0 to 5 are read as prices without a default, 6 to 17 as points that default to 0.
    for (int i = 0; i < kValueCount; ++i)
        mValues[i] = i <= kDessert ? buildRead::Int(scores, kKeys[i], buildRead::kPrice)
                                   : buildRead::Int(scores, kKeys[i], buildRead::kPoints, buildRead::Or{0});
    for (int i = 0; i < kCostIndexes; ++i)
        mCostIndexes[i] = buildRead::Int(scores, CV50::str::getFormattedUnsafe("cost_index%d", i + 1).get_utf8(),
                                         buildRead::kPoints, buildRead::Or{0});
}

int TLRScoreSys::GetCost(int index) const
{
    return index >= 0 && index < kValueCount ? mValues[index] : 0;
}

void TLRScoreSys::AddScore(int points)
{
    // The limit applies to the sum: with a score of 30, adding -50 leaves 0, and the 20 not taken
    // off is forgotten, so later gains count in full. Without user data the points are dropped.
    if (TLevelData* record = Record())
        record->mLevelScore = std::max(0, record->mLevelScore + points);
}

void TLRScoreSys::RaiseCombo(int& combo)
{
    // combo refers to one of the three members that the next line resets, so the raised value must
    // be computed before the reset and stored after it. From deliver 3 and pay 1, a delivery
    // leaves deliver 4 and pay 1; a combo of 6 stays at 6.
    const int raised = std::min(combo + 1, kMaxCombo);
    mDeliverCombo = mPayCombo = mClearCombo = 1;
    combo = raised;
}

void TLRScoreSys::AddDeliver(const CV50::TVec2& position, int quality, bool dessert)
{
    // The combo as it stood before this delivery is used for the text, the points, the statistics
    // and the stars alike; it is raised only at the end. So the first delivery of a run counts
    // once and the second twice.
    const int c = mDeliverCombo;
    const char* curve = quality > 0 || dessert ? kLeft : kCenter;
    if (c <= 1)
        Message(position, kMessageOffset, curve, "deliver_combo", Number(Value(kDeliver)));
    else
        Message(position, kMessageOffset, curve, "deliver_combo_m", Number(c), Number(c * Value(kDeliver)));
    AddScore(c * Value(kDeliver));
    // The extras are not multiplied by the combo. With a delivery worth 20, a combo of 3 and 5
    // points for good cooking, a dish of quality 2 gives 60 and then 10.
    if (quality > 0) {
        Message(position, kMessageOffset, kRight, "deliver_good_cooking", Number(quality * Value(kGoodCooking)));
        AddScore(quality * Value(kGoodCooking));
    }
    if (dessert) {
        Message(position, kMessageOffset, kRight, "pay_dessert", Number(Value(kDessert)));
        AddScore(Value(kDessert));
    }
    // A combo of 1 is not reported. The statistics count from 0 for a combo of 2, so a combo of 6
    // is passed as 4.
    if (c >= 2)
        TStatistics::GetInstance()->ComboDeliver(c - 2);
    ApprenticeStars(position, c);
    RaiseCombo(mDeliverCombo);
}

void TLRScoreSys::ApprenticeStars(const CV50::TVec2& position, int combo)
{
    TLevelData* record = Record();
    // Stars fly only while there is progress left to fill; a level without an apprentice, or one
    // whose progress is full, gets none.
    if (!record || record->mApprenticeMax == kNoApprentice || record->mApprenticeProgress >= record->mApprenticeMax)
        return;
    const CV50::TVec2 target = StarTarget();
    // One star flies for each step of the combo, and the last argument spaces them: a combo of 3
    // passes 0, 0.1 and 0.2.
    for (int i = 0; i < combo; ++i)
        new cFxFlyImage(CV50::str(kStar), position + kStarOffset, target, CV50::str(), CV50::str(), nullptr, 0,
                        float(i) * kStarInterval);
    // The progress rises at once, without waiting for the stars to arrive. The fraction below is
    // taken from the record again after the setter, so it matches what was really stored.
    record->SetApprenticeProgress(record->mApprenticeProgress + combo);
    // The maximum is above 0 here: the progress was below it.
    record->mApprenticeWorkFraction = float(record->mApprenticeProgress) / float(record->mApprenticeMax);
    // The check at the top turns a full progress away, so the sound plays only for the delivery
    // that fills it, not for those after it.
    if (record->mApprenticeProgress >= record->mApprenticeMax)
        if (TAudioManager* audio = TAudioManager::GetInstance())
            audio->PlaySoundW(CV50::str(kPrepModeSound));
}

CV50::TVec2 TLRScoreSys::StarTarget() const
{
    // The target is read anew for each delivery, so a change of the blackboard's values is
    // followed. Without a blackboard both coordinates are 0.
    cDataContainer* blackboard = cDataContainer::GetInstance();
    return CV50::TVec2(blackboard ? blackboard->GetFloat(CV50::str("apprentice_timer_end_x"), 0.0f, contentNumber::kCoordinate) : 0.0f,
                       blackboard ? blackboard->GetFloat(CV50::str("apprentice_timer_end_y"), 0.0f, contentNumber::kCoordinate) : 0.0f);
}

void TLRScoreSys::AddMoney(const CV50::TVec2& position, int amount, int mood)
{
    // The pay combo multiplies the amount only; the tip and the bonus for the best mood are added
    // as they are.
    const int c = mPayCombo;
    if (c <= 1)
        Message(position, kMessageOffset, kLeft, "pay_money", Number(amount * c));
    else
        Message(position, kMessageOffset, kLeft, "pay_money_m", Number(c), Number(amount * c));
    AddScore(amount * c);
    // A mood of exactly 10 earns the fixed bonus in place of a tip, never both.
    if (mood == 10) {
        Message(position, kMessageOffset, kRight, "pay_max_mood", Number(Value(kMaxMood)));
        AddScore(Value(kMaxMood));
    } else {
        // Both divisions drop the remainder, and the tip is rounded down to a multiple of 5 before
        // the minimum applies. With tips from 10 to 50 a step is 4: mood 7 gives 28, rounded to
        // 25, while mood 2 gives 8, rounded to 5 and then raised to 10. A range narrower than 10
        // makes the step 0, which leaves the minimum.
        const int step = (Value(kTipsMax) - Value(kTipsMin)) / 10;
        const int tip = std::max((mood * step) / 5 * 5, Value(kTipsMin));
        // Without a tip there is no message, so no text with a 0 flies up.
        if (tip > 0) {
            Message(position, kMessageOffset, kRight, "pay_tips", Number(tip));
            AddScore(tip);
        }
    }
    if (c >= 2)
        TStatistics::GetInstance()->ComboPay(c - 2);
    RaiseCombo(mPayCombo);
}

void TLRScoreSys::AddClear(const CV50::TVec2& position)
{
    // This follows the same course as a delivery: the old combo scores, and raising it at the end
    // sets the delivery and payment combos back to 1.
    const int c = mClearCombo;
    if (c <= 1)
        Message(position, kMessageOffset, kCenter, "clear_combo", Number(Value(kClear)));
    else
        Message(position, kMessageOffset, kCenter, "clear_combo_m", Number(c), Number(c * Value(kClear)));
    AddScore(c * Value(kClear));
    if (c >= 2)
        TStatistics::GetInstance()->ComboClear(c - 2);
    RaiseCombo(mClearCombo);
}

// The multiplier is the caller's count, not one of the three combos. These are neither read nor
// reset, so a colour match does not break a run of deliveries, payments or clearings.
void TLRScoreSys::AddColor(int colour, int count, const CV50::TVec2& position)
{
    // Colours count from 1 and the table from 0, so colour 1 takes the first entry. Any other
    // number gives an empty text instead of reading past the table.
    const CV50::str text(colour >= 1 && colour <= 6 ? kColourTexts[colour - 1] : "");
    if (count <= 1)
        Message(position, kMessageOffset, kCenter, "color_combo", text, Number(Value(kColor)));
    else
        Message(position, kMessageOffset, kCenter, "color_combo_m", text, Number(count), Number(count * Value(kColor)));
    AddScore(count * Value(kColor));
    TStatistics::GetInstance()->ComboColor(colour, count - 1);
}

void TLRScoreSys::AddPenalty(const CV50::TVec2& position)
{
    // A message near the left edge starts at x = 80.
    const CV50::TVec2 offset(position.x < 80.0f ? 80.0f - position.x : 0.0f, -60.0f);
    // The text shows the size of the penalty without its sign, while the score takes the signed
    // value: a penalty of -50 shows 50 and takes 50 off. The combos are left alone.
    Message(position, offset, kCenter, "customer_left", Number(std::abs(Value(kPenalty))));
    AddScore(Value(kPenalty));
}

void TLRScoreSys::AddVipPenalty(const CV50::TVec2& position)
{
    Message(position, CV50::TVec2(0, -60), kCenter, "customer_left", Number(std::abs(Value(kVipPenalty))));
    AddScore(Value(kVipPenalty));
}

void TLRScoreSys::AddTrashPenalty(const CV50::TVec2& position, int count)
{
    if (count == 0)
        return;
    // The signed value is multiplied by the count: two items at -10 make -20, shown as 20.
    const int points = count * Value(kFoodLoss);
    Message(position, CV50::TVec2(-40, -20), kCenter, count == 2 ? "trash_penalty_m" : "trash_penalty",
            Number(std::abs(points)));
    AddScore(points);
}
