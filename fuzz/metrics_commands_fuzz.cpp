// Fuzz target: a run of game states ("name=value" lines) through the metrics handler, whose
// records, timers and checkpoints must take any order of commands. The states that name the
// report's folder or file are left out, so the handler writes nowhere.
#include "online/metrics_handler.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace CV50;
    unsigned now = 0;
    TEarlyglanceHandler handler([&now] { return now; });
    std::string_view input(reinterpret_cast<char const*>(data), size);
    while (!input.empty()) {
        const std::string line(input.substr(0, input.find('\n')));
        input.remove_prefix(std::min(input.size(), line.size() + 1));
        const size_t equals = line.find('=');
        const std::string name = line.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : line.substr(equals + 1);
        if (name == "userdatadir" || name == "outputfile")
            continue;
        now += 60000;
        handler.SetState(name.c_str(), value.c_str());
        handler.GetState(name.c_str(), value.c_str());
    }
    handler.ShutdownHandler();
    return 0;
}
