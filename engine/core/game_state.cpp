// TGameState: values in an ordered map; handlers in a process-wide list in registration order.
#include "core/game_state.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <vector>

#include "core/decimal.h"
#include "core/platform.h"
#include "core/sound_volume.h"
#include "core/str_format.h"

namespace CV50 {

class TGameStateData {
public:
    ~TGameStateData();

    // Handlers may set states while they are being told of a change, or register others, so
    // the list is walked by index.
    static std::vector<TGameStateHandler*>& Handlers()
    {
        static std::vector<TGameStateHandler*> handlers;
        return handlers;
    }
    static TGameState*& Instance()
    {
        static TGameState* store = nullptr;
        return store;
    }

    // A state's number, read whole: an empty or absent state is 0, one that is no number 0 too,
    // with one line while it stands.
    int Number(const str& name, const str& value)
    {
        const std::optional<double> number =
            StoredNumber(value.view(), "game state " + std::string(name.view()), mNamed);
        return number ? int(std::clamp(std::trunc(*number), double(INT_MIN), double(INT_MAX))) : 0;
    }

    std::map<str, str> mValues;
    // The states named for a value that is no number, each with the text named.
    std::map<std::string, std::string> mNamed;
    float mSavedVolume = 0.0f;
};

TGameStateData::~TGameStateData()
{
    std::vector<TGameStateHandler*>& handlers = Handlers();
    for (size_t i = 0; i < handlers.size(); ++i) {
        handlers[i]->ShutdownHandler();
        delete handlers[i];
    }
    handlers.clear();
}

TGameState* TGameState::GetInstance()
{
    TGameState*& store = TGameStateData::Instance();
    if (!store && TPlatform::GetInstance())
        store = new TGameState();
    return store;
}

void TGameState::Delete()
{
    TGameState*& store = TGameStateData::Instance();
    delete store;
    store = nullptr;
}

void TGameState::RegisterHandler(TGameStateHandler* handler)
{
    if (handler)
        TGameStateData::Handlers().push_back(handler);
}

TGameState::TGameState() : mData(new TGameStateData) {}

TGameState::~TGameState()
{
    delete mData;
}

void TGameState::SetState(const str& name, const str& value)
{
    str key = name;
    str newValue = value;
    if (key.bytes() >= 2 && key.get_utf8()[0] == '+' && key.get_utf8()[1] == '+') {
        key = key.substr(2);
        // Counted in 64 bits so that a counter at the top of the int range cannot overflow.
        const long long count = static_cast<long long>(mData->Number(key, GetState(key))) + 1;
        newValue = str::getFormatted("%lld", count);
    }

    const bool isMute = key == str(kMute);
    const int mutedBefore = isMute ? mData->Number(key, mData->mValues[key]) : 0;
    mData->mValues[key] = newValue;

    std::vector<TGameStateHandler*>& handlers = TGameStateData::Handlers();
    for (size_t i = 0; i < handlers.size(); ++i) {
        if (handlers[i]->SetState(key.get_utf8(), newValue.get_utf8()))
            return;
    }

    if (!isMute)
        return;
    const int mutedNow = mData->Number(key, newValue);
    TSoundVolume& volume = TSoundVolume::Get();
    if (mutedBefore == 0 && mutedNow != 0) {
        mData->mSavedVolume = volume.GetVolume(-1);
        volume.SetVolume(0.0f);
    } else if (mutedBefore != 0 && mutedNow == 0) {
        volume.SetVolume(mData->mSavedVolume);
        mData->mSavedVolume = 0.0f;
    }
}

void TGameState::SetState(const str& name, int value)
{
    SetState(name, str::getFormatted("%d", value));
}

str TGameState::GetState(const str& name)
{
    str value = mData->mValues[name];
    const std::vector<TGameStateHandler*>& handlers = TGameStateData::Handlers();
    for (size_t i = 0; i < handlers.size(); ++i) {
        const char* answer = handlers[i]->GetState(name.get_utf8(), value.get_utf8());
        value = str(answer ? answer : "");
    }
    return value;
}

bool TGameState::QueryRestartMode()
{
    for (TGameStateHandler* handler : TGameStateData::Handlers()) {
        if (handler->QueryRestartMode())
            return true;
    }
    return false;
}

bool TGameState::QueryJumpToMenu()
{
    for (TGameStateHandler* handler : TGameStateData::Handlers()) {
        if (handler->QueryJumpToMenu())
            return true;
    }
    return false;
}

bool TGameState::QueryMuteGame()
{
    for (TGameStateHandler* handler : TGameStateData::Handlers()) {
        if (handler->QueryMuteGame())
            return true;
    }
    return mData->Number(str(kMute), GetState(str(kMute))) != 0;
}

} // namespace CV50
