// TPSGameLoop ("PS_GameLoop"): the screen the pirate ship's levels (world 1) are played on,
// created by "scripts/pirate_ship/ps_game_loop.lua": the restaurant's level loop
// (restaurant/screen/level_loop.h) in the "PS" family, over the pirate level and its score
// system, with the status bar "ps_panelstatus", the pause button "ps_pause" and its cover
// "ps_underpause". A won level leads on to the next one in this window in the casual story's
// first two levels, else through the loader, and after the tenth to comic 2 (once); a restarted
// level goes through the mini-game after level 3 (after level 1 in the expert story). The
// casual story's levels 1 to 8 run their tutorial on "ps_paneltutorial"; while it runs the
// player's clicks are counted for the metrics, and the first level keeps running while its
// tutorial shows. Main thread only.
#pragma once
#include "restaurant/screen/level_loop.h"

class TPSLevel;
class TPSPanelTutorial;

class TPSGameLoop : public TLevelLoop {
public:
    // Publishes "PS_NextLevel" ... and creates the score system.
    TPSGameLoop();
    ~TPSGameLoop() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TPSGameLoop"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }

    void PostChildrenInit(CV50::TWindowStyle& style) override;
    // With the flag the tutorial starts again from its beginning.
    void RestartLevel(bool restart) override;

    TPSLevel* GetLevel() const;
    TPSPanelTutorial* GetTutorialPanel() const { return mTutorialPanel; }
    // The tutorial of story level 1 to 8 named by "config/levels/tutorial.xml"; empty for
    // the others and where the file names none.
    static CV50::str TutorialName(unsigned level);
    // The tutorial that follows the own one of level N of the world: from the second level on,
    // the objects bought in the shop since the level before, each shown once per story (with
    // nothing new it shows nothing and ends); none on the first level, where nothing was bought.
    static CV50::str SecondTutorialName(int levelInWorld);
    // Whether the level can teach what the tutorial asks for: the dish of the day's lesson waits
    // for a portion taken from the counter, so it is left out when the mini-game before the
    // level handed over none (skipped, or no set won); no lesson is given, in one line, when the
    // guest the line brings first orders nothing.
    static bool TutorialFits(const CV50::str& name, const TPSLevel& level);

    // The steps that follow a won or restarted level N (within the world) in the game mode;
    // comicShown tells whether comic 2 was shown.
    static int StepAfterWin(int levelInWorld, int mode, bool comicShown);
    static int StepAfterReset(int levelInWorld, int mode);

private:
    std::unique_ptr<ILoopLevel> CreateLevel() override;
    void InitScore() override;
    void StartTutorial() override;
    int StepAfterWin() const override;
    int StepAfterReset() const override;
    bool KeepsRunning(const ILoopLevel& level) const override;
    void HidePanels() override;
    void BeforePress() override;

    TPSPanelTutorial* mTutorialPanel = nullptr;
};

CV50::TWindow* TPSGameLoopDynamicCreate();
