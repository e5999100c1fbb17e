// TPlayerProgressLink: the framework's view of the player data (worlds, levels, game mode),
// answered from the player data object while it exists.
#pragma once
#include "framework/shell_links.h"

class TPlayerProgressLink : public IPlayerProgress {
public:
    bool HasPlayerData() const override;
    int GetWorld() const override;
    int GetGameMode() const override;
    unsigned GetCurrentLevel() const override;
    unsigned GetHighestLevel() const override;
    unsigned GetModeCurrentLevel(int mode) const override;
    int GetLevelInWorld() const override;
};
