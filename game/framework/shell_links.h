// The few things the framework asks of the game above it: the player's progress, the edition the
// game runs as, the metrics screen timers, the worlds' order codes and the judgement of a level
// as built. The game fills them at start-up; while one is not filled the framework behaves as if
// there were no player data, the standard edition runs, metrics are off, no order code can be
// checked (so no level starts) and a level is judged as built only at its own start.
#pragma once
#include "core/str.h"

// The player data as the framework reads it.
class IPlayerProgress {
public:
    virtual ~IPlayerProgress() = default;
    // False while there is no player data: names keep their "{world}" and the like.
    virtual bool HasPlayerData() const = 0;
    // 1 to 6 for the worlds; anything else for none.
    virtual int GetWorld() const = 0;
    // 0 casual story, 1 expert story, above 1 the endless modes.
    virtual int GetGameMode() const = 0;
    // The current and the highest level of the current story mode.
    virtual unsigned GetCurrentLevel() const = 0;
    virtual unsigned GetHighestLevel() const = 0;
    // The current level of story mode 0 or 1, whatever the current mode.
    virtual unsigned GetModeCurrentLevel(int mode) const = 0;
    // The current level's place in its world, 1 to 10.
    virtual int GetLevelInWorld() const = 0;
};

class IEditionCheck {
public:
    virtual ~IEditionCheck() = default;
    // True when the distributor's edition runs.
    virtual bool IsOakbraceGames() const = 0;
};

// The screen timers of the metrics records.
class IMetricsTimers {
public:
    virtual ~IMetricsTimers() = default;
    virtual void StopTimers() = 0;
    virtual void SwitchToStory() = 0;
    virtual void SwitchToComics() = 0;
    virtual void SwitchToMiniGame() = 0;
};

// Where the shell hands its implementations over (not owned; the shell clears them before it
// destroys them).
class TShellLinks {
public:
    static void SetPlayerProgress(IPlayerProgress* progress) { sProgress = progress; }
    static void SetEditionCheck(IEditionCheck* edition) { sEdition = edition; }
    static void SetMetricsTimers(IMetricsTimers* metrics) { sMetrics = metrics; }
    // Whether a code is an order of a world (1 to 6), as the level files use the codes.
    using TOrderCheck = bool (*)(int world, int code);
    static void SetOrderCheck(TOrderCheck isOrderOfWorld) { sOrderCheck = isOrderOfWorld; }
    // The refusal the player data's current level gets once built, as its start builds it in its
    // world's family, judged and taken down again; an empty text when it can be played.
    using TBuiltCheck = CV50::str (*)();
    static void SetBuiltCheck(TBuiltCheck check) { sBuiltCheck = check; }

    // Null while the player data does not exist.
    static const IPlayerProgress* Player()
    {
        return sProgress && sProgress->HasPlayerData() ? sProgress : nullptr;
    }
    static bool IsOakbraceGames() { return sEdition && sEdition->IsOakbraceGames(); }
    // Null while metrics are not wired.
    static IMetricsTimers* Metrics() { return sMetrics; }
    // Null while none is installed: then no order is known.
    static TOrderCheck OrderCheck() { return sOrderCheck; }
    // Null while none is installed.
    static TBuiltCheck BuiltCheck() { return sBuiltCheck; }

private:
    static inline IPlayerProgress* sProgress = nullptr;
    static inline IEditionCheck* sEdition = nullptr;
    static inline IMetricsTimers* sMetrics = nullptr;
    static inline TOrderCheck sOrderCheck = nullptr;
    static inline TBuiltCheck sBuiltCheck = nullptr;
};
