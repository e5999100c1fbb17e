// The sound thread's streaming work: buffer fills of a streamed Ogg file through the engine's
// file layer, data source and spooler, against a bare vorbisfile decode of the same file into
// a buffer of the same size. "instances_fed" is the number of such streams one thread could
// keep fed: seconds of sound per second of work.
#include "sound/ogg_data_source.h"
#include "sound/sound_instance_data.h"
#include "sound/sound_spooler.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace CV50;

// The 2.5 s stereo test tone made by the build for the tests.
const std::string kSoundBenchFile = std::string(FRYHAVEN_TEST_SOUNDS) + "/long_44k_stereo.ogg";

void SoundStreamEngine(benchmark::State& state)
{
    std::vector<unsigned char> buffer(TSoundInstanceData::kBufferBytes);
    double seconds = 0.0;
    for (auto _ : state) {
        auto source = std::make_shared<TOggDataSource>();
        if (!source->InitFromFile(str(("::" + kSoundBenchFile).c_str()), true)) {
            state.SkipWithError("no test sound");
            return;
        }
        TSoundSpooler spooler(source, nullptr);
        for (bool first = true; TSoundInstanceData::FillBuffer(spooler, buffer.data(), first, false) != 0;)
            first = false;
        seconds += source->GetSeconds();
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["instances_fed"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}

void SoundStreamBaseline(benchmark::State& state)
{
    std::vector<char> buffer(TSoundInstanceData::kBufferBytes);
    double seconds = 0.0;
    for (auto _ : state) {
        OggVorbis_File decoder;
        if (ov_fopen(kSoundBenchFile.c_str(), &decoder) != 0) {
            state.SkipWithError("no test sound");
            return;
        }
        int section = 0;
        for (long at = 0;;) {
            const long got = ov_read(&decoder, buffer.data() + at, int(buffer.size() - size_t(at)), 0, 2, 1, &section);
            if (got <= 0)
                break;
            at = (at + got) % long(buffer.size());
        }
        seconds += ov_time_total(&decoder, -1);
        ov_clear(&decoder);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["instances_fed"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(SoundStreamEngine)->Name("SoundStream/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(SoundStreamBaseline)->Name("SoundStream/baseline")->Unit(benchmark::kMicrosecond);
