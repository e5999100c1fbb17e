// The guests' seats, table groups and waiting line on levels built from random level elements, for
// the fuzz targets seats_queue (a few seconds of play) and seats_queue_long (sixty). The input's
// root element becomes level 2 of the log ride (its "places", "line1" to "line7" with their
// "customer%d" entries and its attributes) in the small log-ride world of
// tests/fixtures/restaurant_level, with the seats' and the line's files the restaurant tests use.
// The headless level runner, kept for the whole process, builds the level and plays it while a
// pointer drags from the line to the seats and back: no crash, no hang.
#pragma once
#include "fs/xml.h"
#include "restaurant/level_runner.h"
#include "fuzz_built_world.h"
#include "fuzz_restaurant_world.h"
#include "kept_services.h"
#include "fuzz_xml_input.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace seatsplay {

// Builds the level the input gives and plays it for at most that many frames.
inline int Play(uint8_t const* data, size_t size, int frames)
{
    CV50::TXmlDocument document;
    const bool loaded = LoadFuzzXml("fuzz/level.xml", data, size, document);
    TiXmlElement* element = loaded ? document.RootElement() : nullptr;
    if (!element)
        return 0;
    element->SetValue("level2");
    TiXmlPrinter printer;
    element->Accept(&printer);
    const std::string pack =
        "<levels><level1 level_time=\"2\" goal=\"100\" expert=\"200\"/>" + std::string(printer.CStr()) + "</levels>";
    static TLRLevelRunner& runner = fuzzkept::Keep(std::make_unique<TLRLevelRunner>(fuzzworld::World().string(), 7));
    fuzzworld::PlayWithFile(runner, "config/levels/pack2.xml", reinterpret_cast<const uint8_t*>(pack.data()),
                            pack.size(), frames);
    return 0;
}

} // namespace seatsplay

FRYHAVEN_XML_MUTATOR(0)
