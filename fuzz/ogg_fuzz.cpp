// Fuzz target: random bytes as an Ogg Vorbis file, opened streaming and in memory, read to
// the end in buffer fills (looping, as a looping sound would) and read again at odd offsets.
#include "fs/file.h"
#include "sound/ogg_data_source.h"
#include "sound/sound_data_source.h"
#include "sound/sound_instance_data.h"
#include "sound/sound_spooler.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace CV50;
    static const bool registered = (TOggDataSource::Register(), true);
    (void)registered;
    const str name("fuzz_input.ogg");
    TFile::AddMemoryFile(name, size ? static_cast<void const*>(data) : "", uint32_t(size));
    std::vector<unsigned char> buffer(TSoundInstanceData::kBufferBytes);
    for (bool stream : {true, false}) {
        const std::shared_ptr<TSoundDataSource> source = TSoundDataSourceFactory::Create(name, stream);
        if (!source)
            continue;
        // A few rounds of a looping fill: each must end, whatever the stream holds.
        TSoundSpooler spooler(source, nullptr);
        for (int fill = 0; fill < 8; ++fill)
            if (TSoundInstanceData::FillBuffer(spooler, buffer.data(), fill == 0, true) == 0)
                break;
        source->Read(buffer.data(), 4002, 1000);
        source->Read(buffer.data(), 0, unsigned(buffer.size()));
    }
    TFile::AddMemoryFile(name, nullptr, 0);
    return 0;
}
