// Replays inputs through a fuzz target: feeds every file named on the command line, and every
// file of each folder named there (in name order), to the named target's entry, so the seeds
// (and crashers added to them) run as a test in every build. Each input is named on standard
// error before it runs, so that what a target writes is told apart by input. An input that
// cannot be read fails the replay: a replay that passes has played every input it was given.
// The services the target kept end before the program does, and no engine thread may outlive them.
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
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The files the arguments name, each folder's in name order; absolute, since a target that plays
// the game moves the working folder once its services start. False when an argument names
// nothing there is.
bool Inputs(int argc, char** argv, std::vector<fs::path>& inputs)
{
    for (int i = 2; i < argc; ++i) {
        std::error_code error;
        const fs::path named = fs::absolute(argv[i], error).lexically_normal();
        if (fs::is_regular_file(named, error)) {
            inputs.push_back(named);
            continue;
        }
        if (!fs::is_directory(named, error)) {
            std::fprintf(stderr, "ERROR: fuzz_replay: %s is no file or folder\n", argv[i]);
            return false;
        }
        std::vector<fs::path> files;
        // Every entry but a folder is an input: one that cannot be read (a broken link) fails.
        for (auto const& entry : fs::directory_iterator(named, error))
            if (!entry.is_directory())
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        inputs.insert(inputs.end(), files.begin(), files.end());
    }
    return true;
}

bool Read(const fs::path& path, std::vector<uint8_t>& data)
{
    std::ifstream in(path, std::ios::binary);
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.is_open() && !in.bad();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <target> <corpus folder or input>...\n", argv[0]);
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
    if (!Inputs(argc, argv, inputs))
        return 2;
    std::vector<uint8_t> data;
    for (auto const& path : inputs) {
        if (!Read(path, data)) {
            std::fprintf(stderr, "ERROR: fuzz_replay: cannot read the input %s\n", path.c_str());
            return 1;
        }
        std::fprintf(stderr, "fuzz_replay: input %s\n", path.c_str());
        target->testOneInput(data.data(), data.size());
    }
    fuzzkept::EndAll();
    std::printf("replayed %zu inputs of %s\n", inputs.size(), argv[1]);
    return StatusWithNoEngineThreadLeft(inputs.empty() ? 1 : 0);
}
