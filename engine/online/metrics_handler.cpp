// The metrics handler's commands, timers and elapsed checkpoints.
#include "online/metrics_handler.h"

#include "core/debug.h"
#include "core/decimal.h"


namespace CV50 {

namespace {

// Reads named game states as commands that build report records, and treats the rest as plain
// states that feed the timers and stored values. A mode tells whether a record is open, and
// mCurrent points at the one being filled, which may live inside a map. Most entry points first
// write elapsed records that have come due, so a record can be written without a state change. The
// data folder should be set before elapsed records begin, because the saved running time decides
// which checkpoints have already passed.
bool HandlerStartsWith(str const& text, std::string_view prefix)
{
    return text.view().starts_with(prefix);
}

} // namespace

TMetricsGameStateHandler::TMetricsGameStateHandler(TGameData::TClock clock) : mData(std::move(clock)) {}

// Runs while mData is still alive; the data's own destructor writes the computer specs afterwards.
TMetricsGameStateHandler::~TMetricsGameStateHandler()
{
    mData.SaveElapsedTime();
}

void TMetricsGameStateHandler::WriteError(str const& text)
{
    mData.Write(str("TEarlyglanceHandlerError"), {text});
}

void TMetricsGameStateHandler::CheckElapsedTime()
{
    while (mPathKnown && !mElapsedBlocks.empty()) {
        // The map is ordered by minutes, so the first record is the earliest and the loop can stop
        // at one that is not due. Minutes are whole: a 15-minute record waits at 899999 ms and is
        // due at 900000. Skipping the open record also keeps mCurrent from pointing at an erased
        // entry.
        auto first = mElapsedBlocks.begin();
        // A record still being filled waits for its end.
        if (mData.ElapsedTime() / 60000u < first->first || &first->second == mCurrent)
            return;
        WriteStatusBlock(first->second, mData);
        mElapsedBlocks.erase(first);
    }
}

bool TMetricsGameStateHandler::SetState(const char* nameText, const char* valueText)
{
    // Done before the new value is stored, so a due record shows the states as they were before
    // this call.
    CheckElapsedTime();
    const str name(nameText ? nameText : "");
    const str value(valueText ? valueText : "");
    switch (mMode) {
    case kNoBlock:
        return BeginBlock(name, value) || PlainState(name, value);
    case kDiscard:
        if (HandlerStartsWith(name, "end-"))
            mMode = kNoBlock;
        return true;
    default:
        break;
    }
    // A record is open: it takes the add- commands, an end- command closes it, the rest is swallowed.
    if (HandlerStartsWith(name, "end-")) {
        if (mMode == kStatus)
            WriteStatusBlock(mStatusBlock, mData);
        // Only the status record is reset; session and elapsed records stay in their maps until
        // they are written.
        mStatusBlock = TStatusBlock();
        mCurrent = nullptr;
        mMode = kNoBlock;
    } else if (name == str("add-state")) {
        mCurrent->AddValue(std::make_shared<TStatusValue>(value));
    } else if (name == str("add-timer")) {
        mCurrent->AddValue(std::make_shared<TElapsedTimeValue>(value));
    } else if (name == str("add-value")) {
        mCurrent->AddValue(std::make_shared<TConstValue>(value));
    }
    return true;
}

bool TMetricsGameStateHandler::BeginBlock(str const& name, str const& value)
{
    if (name == str("begin-status")) {
        mStatusBlock = TStatusBlock(value);
        mCurrent = &mStatusBlock;
        mMode = kStatus;
        return true;
    }
    if (name == str("begin-session")) {
        // Beginning a session name again reopens the same record and adds to it. Map entries do
        // not move when others are inserted, so the pointer stays valid.
        mCurrent = &mSessionBlocks[value];
        mCurrent->SetName(value);
        mMode = kSession;
        return true;
    }
    if (!HandlerStartsWith(name, "begin-elapsed"))
        return false;
    // "begin-elapsed(15)": the whole number between the brackets, or none.
    std::string_view time = name.bytes() > 14 ? name.view().substr(14) : std::string_view();
    if (time.ends_with(')'))
        time.remove_suffix(1);
    // "begin-elapsed(" is 14 characters, so "begin-elapsed(15)" leaves "15)" and then "15". Text
    // that is not a whole number counts as 0 and is refused below.
    const int minutes = WholeInt(time).value_or(0);
    if (minutes <= 0) {
        // Nothing to fill: what belongs to this record is dropped up to its end.
        qnWriteDbg(str("ERROR: metrics: no time in ") + name);
        WriteError(str("Incorrect time value in: ") + name);
        mCurrent = &mDiscardBlock;
        // Discard mode swallows the commands that follow, up to the next "end-", so they are not
        // taken for plain states.
        mMode = kDiscard;
    } else if (unsigned(minutes) > mData.SavedElapsed() / 60000u) {
        mCurrent = &mElapsedBlocks[unsigned(minutes)];
        mCurrent->SetName(value);
        mMode = kElapsed;
    } else {
        // The checkpoint was passed in an earlier run.
        mCurrent = &mDiscardBlock;
        mMode = kDiscard;
    }
    return true;
}

// Returns false on every path, while record commands make SetState return true. Path settings are
// kept out of the timers and stored values.
bool TMetricsGameStateHandler::PlainState(str const& name, str const& value)
{
    if (name == str("commondatadir"))
        return false;
    if (name == str("userdatadir") || name == str("outputfile")) {
        if (name == str("userdatadir"))
            mData.SetPath(value);
        else
            mData.SetOutputFile(value);
        // The time file's path depends on the folder, so the saved total is read after the path is
        // set; only then may elapsed records be written.
        mData.LoadElapsedTime();
        mPathKnown = true;
        return false;
    }
    mData.UpdateTime(name, value);
    mData.SetStateValue(name, value);
    return false;
}

// Stored states are not consulted: a name that is no timer gets the passed value back. Null
// arguments count as empty text.
const char* TMetricsGameStateHandler::GetState(const char* name, const char* value)
{
    CheckElapsedTime();
    mAnswer = mData.GetTime(str(name ? name : ""), str(value ? value : ""));
    return mAnswer.get_utf8();
}

// This and the other queries always answer false; their work is to let elapsed records come due
// between state changes.
bool TMetricsGameStateHandler::QueryRestartMode()
{
    CheckElapsedTime();
    return false;
}

bool TMetricsGameStateHandler::QueryJumpToMenu()
{
    CheckElapsedTime();
    return false;
}

bool TMetricsGameStateHandler::QueryMuteGame()
{
    CheckElapsedTime();
    return false;
}

bool TMetricsGameStateHandler::QueryPauseGame()
{
    CheckElapsedTime();
    return false;
}

void TMetricsGameStateHandler::ShutdownHandler()
{
    CheckElapsedTime();
    // Session values are read here, so these lines show the states and timers as they stand at
    // shutdown.
    for (auto const& [name, block] : mSessionBlocks)
        WriteStatusBlock(block, mData);
    TGameStateHandler::ShutdownHandler();
}

TEarlyglanceHandler::~TEarlyglanceHandler()
{
    // This must happen here: once the base destructor runs, this class's WriteStatusBlock can no
    // longer be reached through the virtual call.
    CheckElapsedTime();
}

void TEarlyglanceHandler::WriteStatusBlock(TStatusBlock const& block, TGameData const& data)
{
    std::vector<str> values;
    block.CollectGameStateValues(data, values);
    data.Write(block.GetName(), values);
}

} // namespace CV50
