// TFHHogLevel: the hidden objects' rules inside the shared run cycle. Objects of the level file
// sit on the scene; the player clicks one whose name the status panel lists (the pick event
// asks it), its picture flies to the dish frame, and every "points_for_sub" pictures make a
// dish. A dish made within the combo time gives bonus seconds, never past the run's total.
// Finding everything ends play early with the "mg_hog_complete" text and a bonus dish; the
// result is handed off once every picture and dish in flight has been counted.
// Found labels are appended to "hog_mg_found_object" (separated by kFoundSeparator) until the
// panel reads them, so finds in one frame all count. A level that cannot run (no level file,
// "points_for_sub" below 1) is reported and gives a run without objects and without the
// bonus dish.
#pragma once
#include "framework/event.h"
#include "minigames/hog/object.h"
#include "minigames/level_cycle.h"

#include <map>
#include <memory>

// The row of the hidden objects in the mini-games' table.
extern const sMgGameInfo kHiddenObjects;

class TFHHogLevel : public TFHMgLevel {
public:
    static constexpr char kFoundSeparator = ';';
    static inline const CV50::TVec2 kCollectVia{612.0f, 386.0f};
    static constexpr float kBonusDishLead = 0.5f;

    TFHHogLevel();
    ~TFHHogLevel() override;

    bool OnMouseDown(const CV50::TPoint& point) override;
    bool OnMouseUp(const CV50::TPoint&) override { return true; }
    bool OnMouseMove(const CV50::TPoint& point) override;
    void CheatContinue(unsigned count) override;

    // The level element of the current world and level's file, else of the default one; null
    // when neither can be read.
    static const TiXmlElement* GetLevelXml();

    // Asked with an object's label whether it may be picked now.
    Event1<bool, CV50::str> mPickEvent;

    const std::multimap<int, std::unique_ptr<TFHHogObject>>& GetObjects() const { return mObjects; }
    const std::multimap<int, TFHHogObject*>& GetObjectsToFind() const { return mObjectsToFind; }
    const TFHHogObject* GetHovered() const { return mHovered == mObjectsToFind.end() ? nullptr : mHovered->second; }
    const TFHHogObject* GetTutorialTarget() const { return mTutorialTarget; }
    float GetBonusTime() const { return mBonusTime; }
    bool IsPlayable() const { return mPlayable; }

protected:
    void PlayAfterClock(float dt) override;
    void PumpGameEffects() override;
    bool GameEffectsIdle() const override;
    void DestroyGameEffects() override;

private:
    void InitLevelData();
    void HitObjects(const CV50::TPoint& point);
    void UpdateTutorialStep();
    void GrantComboBonus();
    void EndAllFound();

    std::multimap<int, std::unique_ptr<TFHHogObject>> mObjects;
    std::multimap<int, TFHHogObject*> mObjectsToFind;
    std::multimap<int, TFHHogObject*>::iterator mHovered;
    TFHHogObject* mTutorialTarget = nullptr;
    float mBonusTime = 0.0f;
    bool mPlayable = false;
};
