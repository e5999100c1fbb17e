// Fuzz target: the mini-games' values in the blackboard, which lives in the player's preferences
// file: a damaged or edited file gives any bytes under any key, and a game reads them during its
// run (the counter's and the timer's places, the dishes made, the tutorial's end, an effect's
// target). The input's first byte picks the game (flip the plate, hidden objects, stacker, up in
// the air) and whether its tutorial runs; the rest is one value a line, "<key> <type> <value>",
// stored in a new profile's scope as the blackboard stores it: "i" an integer and "f" a number (4
// bytes each, as the blackboard writes them), "s" a text, "x" hex bytes of any length as they
// are. Then the game's run plays two seconds with a click every quarter of a second, on services
// kept for the whole process (minigames_play.h): no crash, no hang.
#include "framework/data_container.h"
#include "online/prefs_db.h"
#include "shell/user_data.h"
#include "minigames_play.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kFrames = 2 * 60;

// Hex digits in pairs, as bytes; a digit left over is dropped.
std::vector<uint8_t> Bytes(std::string_view hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(uint8_t(std::strtoul(std::string(hex.substr(i, 2)).c_str(), nullptr, 16)));
    return bytes;
}

// Stores the line's value in the blackboard's scope (the current profile's).
void Store(std::string_view line)
{
    const size_t keyEnd = line.find(' ');
    const size_t typeEnd = keyEnd == std::string_view::npos ? keyEnd : line.find(' ', keyEnd + 1);
    if (typeEnd == std::string_view::npos)
        return;
    const CV50::str key(line.substr(0, keyEnd));
    const std::string_view type = line.substr(keyEnd + 1, typeEnd - keyEnd - 1);
    const std::string value(line.substr(typeEnd + 1));
    cDataContainer* blackboard = cDataContainer::GetInstance();
    CV50::TPrefsDB* prefs = TUserData::GetInstance() ? TUserData::GetInstance()->mPrefs : nullptr;
    if (!blackboard || !prefs)
        return;
    if (type == "i") {
        blackboard->SetInt(key, int(std::strtoll(value.c_str(), nullptr, 10)));
    } else if (type == "f") {
        blackboard->SetFloat(key, std::strtof(value.c_str(), nullptr));
    } else if (type == "s") {
        blackboard->SetStr(key, CV50::str(value.c_str()));
    } else if (type == "x") {
        const std::vector<uint8_t> bytes = Bytes(value);
        prefs->SetBinary(key, bytes.data(), unsigned(bytes.size()), blackboard->GetUserIndex(), false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1)
        return 0;
    minigameplay::Runner();
    const minigameplay::sGame& game = minigameplay::kGames[data[0] % std::size(minigameplay::kGames)];
    const bool tutorial = data[0] / std::size(minigameplay::kGames) % 2 == 0;
    fuzzbuilt::NewPlayer();
    std::string_view values(reinterpret_cast<const char*>(data + 1), size - 1);
    while (!values.empty()) {
        const size_t end = values.find('\n');
        Store(values.substr(0, end));
        values = end == std::string_view::npos ? std::string_view() : values.substr(end + 1);
    }
    minigameplay::PlayRun(game, kFrames, tutorial);
    return 0;
}
