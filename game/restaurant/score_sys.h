// TLRScoreSys: the score rules of a restaurant level of worlds 2 to 6, read from
// "config/{world}/scores.xml": the prices customers pay, and the points of every scoring event
// (a delivery, a payment, a cleared table, a colour match, a guest leaving angry, food thrown
// away) added to the level score, each shown as a flying text where it happened. Deliveries,
// payments and clearings build combos: a run of one kind multiplies its points, up to six
// times. Deliveries also fill the apprentice's progress with flying stars. The game-loop window
// creates it, initialises it at each level start and deletes it. Main thread only.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "restaurant/level_sources.h"

#include <cstdint>

class TLRScoreSys {
public:
    // The values of "scores", by index.
    enum eValue {
        kDonut,
        kCola,
        kCoffee,
        kSmoothie,
        kDish,
        kDessert,
        kDeliver,
        kClear,
        kPenalty,
        kColor,
        kExtraTips,
        kTipsMin,
        kTipsMax,
        kMaxMood,
        kGoodCooking,
        kFoodLoss,
        kFoodWellSpiced,
        kVipPenalty,
        kValueCount
    };
    static constexpr int kCostIndexes = 6;
    static constexpr int kMaxCombo = 6;
    // The apprentice maximum of a level without apprentice progress.
    static constexpr int32_t kNoApprentice = 999999;

    // Replaces any instance with a new one; Init must run before anything else.
    static TLRScoreSys* Create();
    static TLRScoreSys* GetInstance() { return gScoreSys; }
    static void Delete();

    virtual ~TLRScoreSys() = default;

    // Restarts the combos and reads the world's values (a missing key reads as 0; a missing or
    // broken file, or one without "scores", is an "ERROR: " line naming it, and every value 0).
    void Init();

    // The value at index 0 to 17; 0 for any other index.
    int GetCost(int index) const;
    // Adds the points to the level score, which never goes below 0.
    void AddScore(int points);
    // A dish with that many quality marks, or a dessert, was delivered at the position.
    void AddDeliver(const CV50::TVec2& position, int quality, bool dessert);
    // A payer in that mood (hearts, 0 to 10) paid the amount; the tip follows the mood.
    void AddMoney(const CV50::TVec2& position, int amount, int mood);
    // A table was cleared.
    void AddClear(const CV50::TVec2& position);
    // count seats of colour 1 to 6 matched.
    void AddColor(int colour, int count, const CV50::TVec2& position);
    // A customer or car, or a VIP customer, left angry.
    void AddPenalty(const CV50::TVec2& position);
    void AddVipPenalty(const CV50::TVec2& position);
    // count penalised items were thrown away.
    void AddTrashPenalty(const CV50::TVec2& position, int count);

    int GetDeliverCombo() const { return mDeliverCombo; }
    int GetPayCombo() const { return mPayCombo; }
    int GetClearCombo() const { return mClearCombo; }

protected:
    // Another world's rules read their own file and may send the stars elsewhere.
    explicit TLRScoreSys(const char* scoresFile = levelSources::kScores.mFile) : mScoresFile(scoresFile) {}
    // Where the apprentice's stars fly: the help caller's timer, as the blackboard names it.
    virtual CV50::TVec2 StarTarget() const;

private:
    int Value(eValue value) const { return mValues[value]; }
    // The one combo that scored goes up (at most 6); the other two restart at 1.
    void RaiseCombo(int& combo);
    void ApprenticeStars(const CV50::TVec2& position, int combo);

    static inline TLRScoreSys* gScoreSys = nullptr;

    int32_t mValues[kValueCount] = {};
    // "cost_index1" to "cost_index6": read and kept; nothing scores by them.
    int32_t mCostIndexes[kCostIndexes] = {};
    int32_t mDeliverCombo = 1;
    int32_t mPayCombo = 1;
    int32_t mClearCombo = 1;
    const char* mScoresFile;
};
