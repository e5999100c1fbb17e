// TMetricsGameStateHandler and TEarlyglanceHandler: the metrics game-state handler. The game
// sets named states; this handler reads some of them as commands that open a record
// ("begin-status", "begin-session", "begin-elapsed(N)"), fill it ("add-state", "add-timer",
// "add-value") and close it ("end-..."), and keeps timers and the last value of the others.
// Status records become a report line when closed, session records at shutdown, and elapsed
// records once, when the running time over all runs first reaches N minutes. The report is
// "metrics.txt" in the user's data folder. Main thread only, through the game-state store.
#pragma once
#include "core/game_state.h"
#include "online/metrics_data.h"

#include <map>

namespace CV50 {

class TMetricsGameStateHandler : public TGameStateHandler {
public:
    explicit TMetricsGameStateHandler(TGameData::TClock clock = TGameData::TClock());
    // Saves the running time over all runs to "time.dat".
    ~TMetricsGameStateHandler() override;

    bool SetState(const char* name, const char* value) override;
    // The value, or the elapsed time of the timer it names (held until the next call).
    const char* GetState(const char* name, const char* value) override;
    bool QueryRestartMode() override;
    bool QueryJumpToMenu() override;
    bool QueryMuteGame() override;
    bool QueryPauseGame() override;
    // Writes every session record, in the order of their names.
    void ShutdownHandler() override;

    // A "TEarlyglanceHandlerError" line with the text.
    void WriteError(str const& text);
    // Writes and forgets every elapsed record that has come due.
    void CheckElapsedTime();

    TGameData& GetGameData() { return mData; }

protected:
    virtual void WriteStatusBlock(TStatusBlock const& block, TGameData const& data) = 0;

private:
    enum EMode { kNoBlock = 0, kSession = 1, kStatus = 2, kElapsed = 3, kDiscard = 4 };

    bool BeginBlock(str const& name, str const& value);
    bool PlainState(str const& name, str const& value);

    TGameData mData;
    EMode mMode = kNoBlock;
    bool mPathKnown = false;
    TStatusBlock* mCurrent = nullptr;
    std::map<str, TStatusBlock> mSessionBlocks;
    std::map<unsigned, TStatusBlock> mElapsedBlocks;
    // The open status record, written and dropped when it closes.
    TStatusBlock mStatusBlock;
    TStatusBlock mDiscardBlock;
    // The text the last GetState answered.
    str mAnswer;
};

// The handler the platform creates: writes the report's lines.
class TEarlyglanceHandler : public TMetricsGameStateHandler {
public:
    using TMetricsGameStateHandler::TMetricsGameStateHandler;
    // Writes the elapsed records that are due before the running time is saved.
    ~TEarlyglanceHandler() override;

protected:
    void WriteStatusBlock(TStatusBlock const& block, TGameData const& data) override;
};

} // namespace CV50
