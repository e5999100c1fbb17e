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

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

constexpr int kSeatsQueueFrames = 60 * 60;

// Presses on the line's places, drags to a seat, releases; now and then a release elsewhere.
void Pointer(TLRLevel& level, int frame)
{
    const int step = frame % 40;
    const CV50::TPoint line(800, 700 - 100 * ((frame / 40) % 3) - 60);
    const CV50::TPoint seat(100 * (1 + (frame / 40) % 6), 300);
    if (step == 0) {
        level.OnMouseMove(line);
        level.OnMouseDown(line);
    } else if (step == 10) {
        level.OnMouseMove(seat);
    } else if (step == 20) {
        level.OnMouseUp(frame % 280 == 20 ? CV50::TPoint(500, 60) : seat);
    }
}

} // namespace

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
        Pointer(level, frame);
    }
    return 0;
}
