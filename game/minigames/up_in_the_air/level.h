// TFHUaLevel: up in the air's rules inside the shared run cycle. Things thrown up from the
// level's start points carry product pictures; the player clicks those the recipe needs. When
// every product of the recipe (up to three) has been collected, a set is complete: its
// pictures fly to the dish on the status panel, and the next wave waits until they are there.
// A click on a product the set does not need (also one it has already collected) makes
// everything in the air fall; the set keeps what it has. Waves are launched when nothing is in
// the air: each shows every recipe entry once (the empty entry of a short recipe first: it
// takes a place and shows nothing) and fills the rest with products outside the set; wave
// size and show time move from their start to their end values as the time runs out.
// Collecting a set on the panel's combo timer adds time. The level and the status panel talk
// through "ua_mg_" blackboard keys. Products come from "recipes_{world}.xml"; data the game
// cannot play is reported with an "ERROR: " line and gives a run without waves (no sets).
// Random draws come from the game's one generator. The tutorial run puts its products on
// objects 7 and 4.
#pragma once
#include "framework/tag_table.h"
#include "minigames/level_cycle.h"
#include "minigames/up_in_the_air/object.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

// The row of up in the air in the mini-games' table.
extern const sMgGameInfo kUpInTheAir;

class TFHUaLevel : public TFHMgLevel {
public:
    static constexpr int kRecipeEntries = 3;
    // The objects the tutorial's steps 1 and 2 put their product on, and one more it keeps
    // free while it points.
    static constexpr int kTutorialObject1 = 7, kTutorialObject2 = 4, kTutorialSpare = 9;
    static constexpr int kTutorialObjects = 10;

    TFHUaLevel();
    ~TFHUaLevel() override;

    bool OnMouseDown(const CV50::TPoint& point) override;
    bool OnMouseUp(const CV50::TPoint&) override { return true; }
    bool OnMouseMove(const CV50::TPoint& point) override;
    void CheatContinue(unsigned count) override;

    // Launches a wave on the idle objects.
    void Swap();
    bool IsNeed(int product) const { return mNeeded.count(product) != 0; }
    // Every object carrying a product the set still needs is locked.
    bool IsNoNeedTypes() const;

    bool IsPlayable() const { return mPlayable; }
    const std::vector<std::unique_ptr<TFHUaObject>>& GetObjects() const { return mObjects; }
    const std::vector<int>& GetRecipe() const { return mRecipe; }
    int GetRecipeSize() const { return mRecipeSize; }
    int GetProductCount() const { return mProductCount; }
    // "empty" for 0 and for a number outside the list.
    CV50::str GetProductName(int product) const;
    const std::set<int>& GetNeeded() const { return mNeeded; }
    int GetSets() const { return mSets; }
    float GetWaveSize() const { return mWaveSize; }
    float GetShowTime() const { return mShowTime; }
    bool IsWaitingForEffects() const { return mWaitEffects; }
    const TFHUaObject* GetTutorialTarget() const { return mTutorialTarget; }

protected:
    void PlayAfterClock(float dt) override;
    void UpdateObjects(float dt) override;
    void PumpGameEffects() override;
    bool GameEffectsIdle() const override;
    void DestroyGameEffects() override;

private:
    void LoadRecipes();
    void InitLevelData();
    // Whether the level file (its "minigame" element) and the recipes give a game that can be
    // played; each rule broken is one "ERROR: " line, unless only numbers its readers named
    // already break it.
    bool CheckData(const TiXmlElement* minigame, const CV50::str& fileName, const CV50::str& dish,
                   const sMgHitBounds& bounds);
    void InitNeedProducts();
    void UpdateTutorialStep();
    void HitObjects(const CV50::TPoint& point);
    void GrantComboBonus();
    void CompleteSet();
    // The current tutorial step while the tutorial runs, else -1.
    int TutorialStep() const;
    // An idle object for the next place of the wave (null when none is left).
    TFHUaObject* GetRandomObject(bool pending);
    bool FieldFree() const;
    void SetBoardInt(const char* key, int value, int& last);

    TagTable<int> mProducts;
    std::map<CV50::str, std::vector<int>> mRecipes;
    CV50::str mRecipesFile;
    bool mRecipesRead = false;
    std::vector<std::unique_ptr<TFHUaObject>> mObjects;
    TFHUaObject* mHovered = nullptr;
    bool mWaveStarted = false;
    TFHUaObject* mTutorialTarget = nullptr;
    int mSets = 0;
    std::set<int> mNeeded;
    std::vector<int> mRecipe;
    int mRecipeSize = 0;
    int mProductCount = 0;
    bool mWaitEffects = false;
    bool mPlayable = false;
    float mWaveSize = 0.0f;
    float mShowTime = 0.0f;
    float mWaveSizeRange = 0.0f;
    float mShowTimeRange = 0.0f;
    float mWaveSizeStart = 0.0f;
    float mShowTimeStart = 0.0f;
    float mComboTimerCoef = 1.0f;
    float mComboBonusCoef = 1.0f;
    // The last values written (the blackboard is a database: written on change).
    int mUpdateSubs = -1;
};
