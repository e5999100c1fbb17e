// TLRLevelRunner: a restaurant level of worlds 2 to 6 without a window (THeadlessLevelRunner),
// with an object factory with the kitchen registered and the tutorial manager's start. The
// restaurant's tests and the level bot run levels through it. One at a time; main thread only.
#pragma once
#include "restaurant/headless_level_runner.h"
#include "restaurant/level.h"
#include "restaurant/object_factory.h"
#include "restaurant/score_sys.h"

#include <cstdint>
#include <functional>
#include <string>

class TLRLevelRunner : public THeadlessLevelRunner<TLRLevel, TLRScoreSys> {
public:
    TLRLevelRunner(const std::string& resourcesFolder, uint32_t seed);

    // Makes level 11 to 60 current and builds it as THeadlessLevelRunner does, with no tutorial
    // step.
    TLRLevel& StartLevel(unsigned level, int mode = 0, const std::function<void(TLevelData&)>& prepare = {});
    // Starts the level's tutorial as the start panel's Start button does (the casual story's
    // chain of the level, else the context hint its new equipment brings); nothing in another mode.
    void StartTutorial();
    // The tutorial's Skip button: its chain ends and the level is the player's.
    void SkipTutorial();

    TLRObjectFactory& GetFactory() { return mFactory; }

private:
    TLRObjectFactory mFactory;
};
