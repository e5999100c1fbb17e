// TGameState: the process-wide store of named text values, observed by handlers (such as the
// metrics handler) that may consume changes, rewrite values as they are read and answer queries.
// It also owns the master mute. Main thread only.
#pragma once
#include "core/str.h"

namespace CV50 {

class TGameStateHandler {
public:
    virtual ~TGameStateHandler() = default;
    // True when the handler consumed the change: later handlers do not see it.
    virtual bool SetState(const char* name, const char* value) = 0;
    // The value to use for the name; each handler is given the previous one's answer, which the
    // store copies before it asks the next handler (a handler's text need live only until then).
    virtual const char* GetState(const char* name, const char* value) { return value; }
    virtual bool QueryRestartMode() { return false; }
    virtual bool QueryJumpToMenu() { return false; }
    virtual bool QueryMuteGame() { return false; }
    virtual bool QueryPauseGame() { return false; }
    // Called before the store deletes the handler.
    virtual void ShutdownHandler() { mShutDown = true; }

    bool IsShutDown() const { return mShutDown; }

private:
    bool mShutDown = false;
};

class TGameStateData;

class TGameState {
public:
    static constexpr const char* kMute = "mute";

    // The store, created on the first call made while the platform facade exists; null while
    // there is neither facade nor store.
    static TGameState* GetInstance();
    // Deletes the store and with it every registered handler.
    static void Delete();
    // The store owns the handler from now on; works before the store exists too.
    static void RegisterHandler(TGameStateHandler* handler);

    virtual ~TGameState();
    TGameState(const TGameState&) = delete;
    TGameState& operator=(const TGameState&) = delete;

    // A name beginning with "++" counts: the name without the signs gets its current value plus 1.
    // Changing "mute" between 0 and non-0 saves and zeroes, or restores, the master volume. A value
    // counted or muted by is read whole: one that is no number ("2x") counts as 0, with one
    // "ERROR: " line while it stands.
    void SetState(const str& name, const str& value);
    void SetState(const str& name, int value);
    // The stored value (a name never set is entered empty), passed through every handler.
    str GetState(const str& name);

    bool QueryRestartMode();
    bool QueryJumpToMenu();
    // A handler's yes, else whether "mute" reads as a number other than 0 (read as SetState reads it).
    bool QueryMuteGame();

private:
    TGameState();
    TGameStateData* mData;
};

} // namespace CV50
