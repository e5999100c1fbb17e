// Replays a fuzz target's corpus: feeds every file of the folder given on the command line to
// the named target's entry, in name order, so the seeds (and crashers added to them) run as a
// test in every build. The services the target kept end before the program does, and no engine
// thread may outlive them.
#include "kept_services.h"
#include "replay_targets.h"
#include "support/engine_threads_at_exit.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    if (argc != 3 || !fs::is_directory(argv[2])) {
        std::fprintf(stderr, "usage: %s <target> <corpus folder>\n", argv[0]);
        return 2;
    }
    const FuzzReplayTarget* const end = kFuzzReplayTargets + kFuzzReplayTargetCount;
    const FuzzReplayTarget* const target = std::find_if(
        kFuzzReplayTargets, end, [&](const FuzzReplayTarget& t) { return std::strcmp(t.name, argv[1]) == 0; });
    if (target == end) {
        std::fprintf(stderr, "ERROR: no fuzz target named %s\n", argv[1]);
        return 2;
    }
    std::vector<fs::path> inputs;
    for (auto const& entry : fs::directory_iterator(argv[2]))
        if (entry.is_regular_file())
            inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    for (auto const& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
        target->testOneInput(data.data(), data.size());
    }
    fuzzkept::EndAll();
    std::printf("replayed %zu inputs of %s from %s\n", inputs.size(), argv[1], argv[2]);
    return StatusWithNoEngineThreadLeft(inputs.empty() ? 1 : 0);
}
