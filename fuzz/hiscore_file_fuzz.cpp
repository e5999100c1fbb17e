// Fuzz target: the local score file "user:hiscore.dat" as the hiscore service loads it. The
// input's first byte picks how the rest becomes the file: even, it is the file's text, sealed
// (enciphered, with its checksum) as the service seals it, so that the reader sees it; odd, it is
// the file's bytes as they are (damaged or foreign files). The service loads the file, every table
// of the game's modes is read row by row and every player in them is made current and asked for
// his scores, medals and remembered login, as the score screens ask. Then one player's data is
// cleared and the file reloaded: no crash, no sanitizer report, and every other player keeps his
// rows and medals.
#include "core/platform.h"
#include "fs/encrypt.h"
#include "fs/file.h"
#include "online/hiscore_file.h"
#include "online/qn_hiscores.h"
#include "fuzz_built_world.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using CV50::str;
using CV50::TQnHiscores;

// The modes the game keeps tables for, and one more name.
const char* const kModes[] = {"fryhaven-3_story",         "fryhaven-3_story_expert", "fryhaven-3_endless_easy",
                              "fryhaven-3_endless_medium", "fryhaven-3_endless_hard", "story"};

// A scratch user folder for the process, under the built world's scratch folder.
fs::path UserFolder()
{
    static const fs::path folder = [] {
        const fs::path user = fuzzbuilt::Root() / "user";
        fs::create_directories(user);
        CV50::TFile::SetUserDataDirs(str(user.c_str()), str(user.c_str()), str(user.c_str()));
        CV50::TPlatform::SetConfig(str("encryptionkey"), str("fuzzScoreKey"));
        return user;
    }();
    return folder;
}

// Per mode, the rows' player names in order; per player, his medals' names.
struct TSeen {
    std::map<std::string, std::vector<std::string>> rows;
    std::map<std::string, std::vector<std::string>> medals;
};

std::string Text(str const& text)
{
    return std::string(text.view());
}

TSeen ReadAsTheScreensDo(TQnHiscores& scores)
{
    TSeen seen;
    for (const char* mode : kModes) {
        scores.SetProperty(TQnHiscores::kGameMode, str(mode));
        std::vector<std::string>& names = seen.rows[mode];
        for (int index = 0; index < scores.GetScoreCount(true); ++index) {
            int rank = 0, score = 0;
            bool flag = false;
            str name, gameData;
            scores.GetScore(true, index, &rank, &name, &flag, &score, &gameData);
            names.push_back(Text(name));
        }
        for (std::string const& name : names) {
            scores.SetProperty(TQnHiscores::kPlayerName, str(name.c_str()));
            int score = 0, rank = 0;
            str gameData, login, password;
            for (auto which : {TQnHiscores::kBestUnsubmitted, TQnHiscores::kServerScore, TQnHiscores::kBestLocal})
                scores.GetUserBestScore(which, &score, &rank, &gameData);
            scores.GetRememberedUserInfo(&login, &password);
            scores.GetNumMedalsToSubmit();
            std::vector<std::string>& medals = seen.medals[name];
            medals.clear();
            for (int medal = 0; medal < scores.GetNumMedalsEarned(); ++medal) {
                str medalName, medalMode, medalData;
                TQnHiscores::EMedalType type = TQnHiscores::kGameMedal;
                scores.GetEarnedMedalInfo(medal, &medalName, &type, &medalMode, &medalData);
                medals.push_back(Text(medalName));
            }
        }
    }
    return seen;
}

void Check(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "hiscore_file: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1)
        return 0;
    const fs::path file = UserFolder() / "hiscore.dat";
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] % 2 == 0) {
        static CV50::TEncrypt cipher(CV50::TPlatform::GetConfig(str("encryptionkey")));
        bytes = CV50::HiscoreSealFile(cipher, std::string(bytes.begin(), bytes.end()));
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    TSeen before;
    std::string cleared;
    {
        TQnHiscores scores(true);
        before = ReadAsTheScreensDo(scores);
        for (auto const& [mode, names] : before.rows)
            if (cleared.empty() && !names.empty())
                cleared = names.front();
        scores.ClearPlayerData(str(cleared.c_str()));
    }

    // Reloaded, the file holds every other player's rows, in order, and medals.
    TQnHiscores reloaded(true);
    const TSeen after = ReadAsTheScreensDo(reloaded);
    for (auto& [mode, names] : before.rows) {
        std::erase(names, cleared);
        Check(after.rows.at(mode) == names, "another player's rows changed");
    }
    for (auto const& [player, medals] : before.medals)
        if (player != cleared)
            Check(after.medals.count(player) && after.medals.at(player) == medals, "another player's medals changed");

    std::error_code error;
    fs::remove(file, error);
    return 0;
}
