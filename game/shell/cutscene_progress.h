// TCutsceneProgressLink: the cutscene player's view of the player data, which marks a comic as
// seen and saves the progress while the player data exists.
#pragma once
#include "framework/cutscene_loop.h"

class TCutsceneProgressLink : public ICutsceneProgress {
public:
    void ComicShown(int comic) override;
    void SaveProgress() override;
};
