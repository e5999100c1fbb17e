// Fuzz target: the metrics files in the player's data folder. "time.dat" holds the running time
// over all runs: the metrics handler reads it when it learns the folder, runs a session with
// elapsed checkpoints before and after the time read (the clock moved on by minutes to days),
// and writes it at its end, and the next run's handler reads what it wrote. "postsettings.xml" is
// the metrics service's permission ("disablepostmetrics until"), asked for as the program asks at
// its exit (without asking the service, which needs the network). The input's first byte picks
// the file, the rest stands as it in the process's scratch folder (fuzz_built_world.h). The report
// ("metrics.txt") the handler writes there is only ever posted whole, never read. No crash, no
// hang.
#include "core/platform.h"
#include "fs/file.h"
#include "online/metrics_handler.h"
#include "online/post_metrics.h"
#include "fuzz_built_world.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const char* const kFiles[] = {"time.dat", "postsettings.xml"};
// The checkpoints' minutes: the first quarter of an hour to the 32-bit milliseconds' last minute.
constexpr unsigned kCheckpoints[] = {1, 15, 60, 1440, 71582, 71583};

// The player's data folder, a folder of the process's scratch folder, made once.
const std::filesystem::path& UserFolder()
{
    static const std::filesystem::path folder = [] {
        const std::filesystem::path user = fuzzbuilt::Scratch() / "user";
        std::filesystem::create_directories(user);
        const CV50::str name(user.c_str());
        CV50::TFile::SetUserDataDirs(name, name, name);
        return user;
    }();
    return folder;
}

// A run of the game as the metrics handler sees it: the folder, the checkpoints, a session
// timer and reads of it while the clock moves on, the end.
void Run(unsigned& now)
{
    CV50::TEarlyglanceHandler handler([&now] { return now; });
    handler.SetState("userdatadir", UserFolder().c_str());
    handler.SetState("begin-session", "Session");
    handler.SetState("add-timer", "SessionTime");
    handler.SetState("end-session", "");
    for (unsigned minutes : kCheckpoints) {
        handler.SetState(("begin-elapsed(" + std::to_string(minutes) + ")").c_str(), "Checkpoint");
        handler.SetState("add-value", "1");
        handler.SetState("end-elapsed", "");
    }
    for (unsigned step : {60000u, 1800000u, 86400000u, 0x7fffffffu}) {
        now += step;
        handler.GetState("elapsed-time:SessionTime", "");
        handler.SetState("SessionTime", "1");
    }
    handler.ShutdownHandler();
}

} // namespace

// The first byte picks the file.
FRYHAVEN_XML_MUTATOR(std::size(kFiles))

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string file = kFiles[data[0] % std::size(kFiles)];
    const std::filesystem::path path = UserFolder() / file;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data + 1),
                                                                  std::streamsize(size - 1));
    if (file == "time.dat") {
        unsigned now = 0;
        Run(now);
        Run(now);
    } else {
        CV50::TPlatform::SetConfig(CV50::str(CV50::TPlatform::kPostMetrics), CV50::str("1"));
        CV50::IsPostMetricsDisabledByPostSettings();
        CV50::IsPostMetricsEnabled(false);
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(UserFolder(), error))
        std::filesystem::remove(entry.path(), error);
    return 0;
}
