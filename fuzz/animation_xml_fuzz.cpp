// Fuzz target: an animated texture's XML description read (frames, anchors, transforms, key
// frames, timelines) and every timeline it gives played for a few updates on a fake clock, so
// that no key-frame combination crashes or loops without end.
#include "assets/asset_faults.h"
#include "core/clock.h"
#include "render/animation_file.h"
#include "fs/xml.h"
#include "render/animation_instance.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>
#include <string_view>

FRYHAVEN_XML_MUTATOR(0)

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace CV50;
    TXmlDocument document;
    document.LoadText(std::string_view(reinterpret_cast<char const*>(data), size), TIXML_ENCODING_UTF8);
    TAnimationDescription description;
    str fault;
    if (!qnParseAnimationXmlRoot(document.RootElement(), true, description, fault)) {
        // Named as the animated texture names a description it cannot read.
        if (fault.bytes())
            qnReportAssetFault(str("fuzz"), "picture", "its description \"fuzz.xml\": " + fault);
        return 0;
    }
    const std::shared_ptr<TClock> clock = TClock::Create();
    for (const auto& [name, timeline] : description.mTimelines) {
        clock->SetTime(0);
        const auto instance = T2dAnimationInstance::Create(timeline, clock);
        for (unsigned ms = 0; ms <= 2000; ms += 97) {
            clock->SetTime(ms);
            instance->Update();
            if (instance->IsPaused())
                instance->Pause(false);
        }
    }
    return 0;
}
