// TPSScoreSys: the score rules of the pirate ship (world 1): the restaurant's rules, with their
// combos and flying messages, read from "config/pirate_ship/scores.xml"; the apprentice's stars
// fly to the ship's help timer in the top-left corner. The pirate game loop creates it, the
// trash bin charges its food-loss penalty through it. Main thread only.
#pragma once
#include "restaurant/level_sources.h"
#include "restaurant/score_sys.h"

class TPSScoreSys : public TLRScoreSys {
public:
    // Replaces any instance with a new one; Init must run before anything else.
    static TPSScoreSys* Create();
    static TPSScoreSys* GetInstance() { return sInstance; }
    static void Delete();

private:
    TPSScoreSys() : TLRScoreSys(levelSources::kShipScores.mFile) {}
    CV50::TVec2 StarTarget() const override { return CV50::TVec2(20, 70); }

    static inline TPSScoreSys* sInstance = nullptr;
};
