// What the restaurant's game-loop window does once a level has been taken down: the next-step
// numbers and how a won or restarted level chooses one.
#pragma once
#include <functional>

namespace nextStep {

enum eStep : int {
    kContinueGame = 0, // continue the saved game through the loader
    kLevelStart = 1,
    // 2 to 5: the comic of that number
    kLastComic = 6,   // back to level 1, then comic 6
    kMainMenu = 7,
    kHighscore = 8,
    kMap = 9,
    kMiniGame = 10,   // the mini-game before the level
    kContinueAfterComic = 13,
    kComic7 = 22,
};

// After level L (1 to 60), the k-th of its world: level 60 ends the story with comic 6 (once);
// a world's tenth level shows its comic (3 after world 2, 4, 5, 7 after world 5, else 2) unless
// it was shown; any other level continues the game. shown(n) tells whether comic n was shown.
int AfterWin(unsigned level, int levelInWorld, int world, const std::function<bool(int)>& shown);

// Restarting a world's first level starts it again at once; the others go through their
// mini-game first.
inline int AfterReset(int levelInWorld)
{
    return levelInWorld < 2 ? kLevelStart : kMiniGame;
}

} // namespace nextStep
