// Fuzz target: the guests' seats, table groups and waiting line on levels built from random level
// elements. The input's root element becomes level 2 of the log ride (its "places", "line1" to
// "line7" with their "customer%d" entries and its attributes) in the small log-ride world of
// tests/fixtures/restaurant_level, with the seats' and the line's files the restaurant tests use.
// The headless level runner builds the level and plays 60 seconds of it while a pointer drags
// from the line to the seats and back: no crash, no hang.
#include "fs/xml.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "fuzz_restaurant_world.h"
#include "fuzz_xml_input.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

constexpr int kSeatsQueueFrames = 60 * 60;

} // namespace

FRYHAVEN_XML_MUTATOR(0)

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    CV50::TXmlDocument document;
    const bool loaded = LoadFuzzXml("fuzz/level.xml", data, size, document);
    TiXmlElement* element = loaded ? document.RootElement() : nullptr;
    if (!element)
        return 0;
    element->SetValue("level2");
    TiXmlPrinter printer;
    element->Accept(&printer);
    const std::filesystem::path& world = fuzzworld::World();
    fuzzworld::WriteFile(world / "resources/assets/config/levels/pack2.xml",
              "<levels><level1 level_time=\"2\" goal=\"100\" expert=\"200\"/>" + std::string(printer.CStr()) + "</levels>");
    TLRLevelRunner runner(world.string(), 7);
    TLRLevel& level = runner.StartLevel(12);
    for (int frame = 0; frame < kSeatsQueueFrames; ++frame) {
        runner.Frame();
        fuzzworld::DragGuestsToSeats(level, frame);
    }
    return 0;
}
