// The restaurant's layout files in the small log-ride world (fuzz_restaurant_world.h), for the
// fuzz targets restaurant_layouts (a few seconds of play) and restaurant_layouts_long (ten):
// the seats' ("c_customer_tables.xml"), the waiting line's ("c_customers_queue.xml"), the
// drive-through window's ("c_car_window.xml"), the guests' ("c_customers.xml") and the room's
// ("interior.xml"). The input's first byte picks the file, the rest is its text; the headless
// level runner, kept for the whole process, builds a level of six seats, guests on two lines and
// cars, and plays it while a pointer drags from the line to the seats and clicks the window: no
// crash, no hang.
#pragma once
#include "restaurant/level_runner.h"
#include "fuzz_built_world.h"
#include "fuzz_restaurant_world.h"
#include "kept_services.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>
#include <iterator>
#include <string>

namespace layoutsplay {

const char* const kFiles[] = {"c_customer_tables.xml", "c_customers_queue.xml", "c_car_window.xml",
                              "c_customers.xml", "interior.xml"};

inline std::string Level()
{
    std::string places = "<places>", guests;
    for (int n = 1; n <= 6; ++n)
        places += "<place x=\"10\" y=\"20\" type=\"" + std::to_string(2 + n % 5) + "\"/>";
    for (int n = 1; n <= 8; ++n)
        guests += "<customer" + std::to_string(n) + " type=\"" + std::to_string(n % 6) + "\" color=\"" +
                  std::to_string(1 + n % 5) + "\" count=\"" + std::to_string(1 + n % 2) + "\" time=\"1\" abs_time=\"" +
                  std::to_string(n) + "\" order_1=\"" + std::to_string(1 + n % 25) + "\"/>";
    return "<levels><level1 level_time=\"2\" goal=\"100\" expert=\"200\"/><level2 level_time=\"20\" goal=\"100\" "
           "expert=\"200\" apprentice_points=\"0\">" + places + "</places><line1>" + guests + "</line1><line2>" + guests +
           "</line2><line7><customer1 color=\"1\" time=\"2\" order_1=\"2\" order_2=\"14\"/><customer2 color=\"2\" "
           "time=\"3\" order_1=\"11\"/></line7></level2></levels>";
}

// Builds the level with the input in place of the file it picks and plays it for that many frames.
inline int Play(uint8_t const* data, size_t size, int frames)
{
    if (size < 1)
        return 0;
    const std::filesystem::path assets = fuzzworld::World() / "resources/assets";
    static TLRLevelRunner& runner = fuzzkept::Keep([&assets] {
        fuzzworld::WriteFile(assets / "config/levels/pack2.xml", Level());
        return std::make_unique<TLRLevelRunner>(fuzzworld::World().string(), 7);
    }());
    const std::string file = std::string("config/log_ride/") + kFiles[data[0] % std::size(kFiles)];
    fuzzworld::PlayWithFile(runner, file, data + 1, size - 1, frames);
    return 0;
}

} // namespace layoutsplay

FRYHAVEN_XML_MUTATOR(std::size(layoutsplay::kFiles))
