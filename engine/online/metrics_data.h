// The metrics handler's records: TGameData (the last value of every game state, the timers,
// the report's paths and the running time over all runs, kept in "time.dat"), the values a
// record holds (fixed texts, game states read when written, timers) and TStatusBlock, one
// record that becomes one line of the report "metrics.txt".
#pragma once
#include "core/str.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CV50 {

class TGameData {
public:
    // The millisecond clock of the session and the timers; empty means the platform's clock.
    using TClock = std::function<unsigned()>;

    explicit TGameData(TClock clock = TClock());
    // Writes the computer-spec lines when the configuration entry "specs" holds them.
    ~TGameData();
    TGameData(TGameData const&) = delete;
    TGameData& operator=(TGameData const&) = delete;

    unsigned Now() const { return mClock(); }
    unsigned SessionTime() const { return Now() - mSessionStart; }
    // The running time over all runs, ms.
    unsigned ElapsedTime() const { return SessionTime() + mSavedElapsed; }
    unsigned SavedElapsed() const { return mSavedElapsed; }
    void LoadElapsedTime();
    void SaveElapsedTime() const;

    // The data folder: the report and "time.dat" live there; also sets "collectspecs".
    void SetPath(str const& folder);
    // The report's file name in the folder ("/" is put in front when missing).
    void SetOutputFile(str const& name);

    // The timer's milliseconds as "%12d" for a name beginning "elapsed-time" plus a separator;
    // otherwise the value unchanged.
    str GetTime(str const& name, str const& value) const;
    // Timer bookkeeping for a plain state: "elapsed-time<sep>T" sets timer T to the value read
    // whole (one that is no number leaves it as it was, with one "ERROR: " line while it stands);
    // "0" stops, "restart..." restarts from zero, anything else starts or resumes the timer of that
    // name.
    void UpdateTime(str const& name, str const& value);
    // Milliseconds of a timer (a running one up to now); 0 for a timer never set.
    long long TimerMs(str const& name) const;
    void SetStateValue(str const& name, str const& value) { mStates[name] = value; }
    // The last value of a state, empty when never set.
    str StateValue(str const& name) const;

    // "dd.mm.yyyy,hh:mm:ss,elapsed seconds" for now.
    str GetTimeStamp() const;
    // Appends one line: the name, the time stamp and the values, quoted as the report needs.
    void Write(str const& name, std::vector<str> const& values) const;
    void WriteComputerSpecs();

private:
    TClock mClock;
    std::map<str, str> mStates;
    // Stopped: accumulated ms (>= 0). Running: accumulated minus the start time (< 0).
    std::map<str, long long> mTimers;
    // The timers named for a value that is no number, each with the text named.
    std::map<std::string, std::string> mNamedTimers;
    unsigned mSessionStart;
    unsigned mSavedElapsed = 0;
    str mFolder;
    str mFileName;
    str mOutputPath;
    str mTimePath;
};

class TGameStateValue {
public:
    virtual ~TGameStateValue() = default;
    virtual str GetValue(TGameData const& data) const = 0;
};

// A text fixed when the value was added.
class TConstValue : public TGameStateValue {
public:
    explicit TConstValue(str text) : mText(std::move(text)) {}
    str GetValue(TGameData const&) const override { return mText; }

private:
    str mText;
};

// A game state's last value, read when the line is written.
class TStatusValue : public TGameStateValue {
public:
    explicit TStatusValue(str name) : mName(std::move(name)) {}
    str GetValue(TGameData const& data) const override { return data.StateValue(mName); }

private:
    str mName;
};

// A timer's whole seconds, read when the line is written.
class TElapsedTimeValue : public TGameStateValue {
public:
    explicit TElapsedTimeValue(str name) : mName(std::move(name)) {}
    str GetValue(TGameData const& data) const override;

private:
    str mName;
};

class TStatusBlock {
public:
    explicit TStatusBlock(str name = str()) : mName(std::move(name)) {}
    virtual ~TStatusBlock() = default;

    str const& GetName() const { return mName; }
    void SetName(str const& name) { mName = name; }
    void AddValue(std::shared_ptr<TGameStateValue> value) { mValues.push_back(std::move(value)); }
    void CollectGameStateValues(TGameData const& data, std::vector<str>& out) const;

private:
    str mName;
    std::vector<std::shared_ptr<TGameStateValue>> mValues;
};

} // namespace CV50
