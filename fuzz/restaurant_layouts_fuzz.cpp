// Fuzz target: the restaurant's layout files in the small log-ride world: the seats'
// ("c_customer_tables.xml"), the waiting line's ("c_customers_queue.xml"), the drive-through
// window's ("c_car_window.xml"), the guests' ("c_customers.xml") and the room's ("interior.xml").
// The input's first byte picks the file, the rest is its text; the headless level runner builds a
// level of six seats, guests on two lines and cars, and plays 20 seconds of it while a pointer
// drags from the line to the seats and clicks the window: no crash, no hang.
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "fuzz_restaurant_world.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int kFrames = 20 * 60;
const char* const kFiles[] = {"c_customer_tables.xml", "c_customers_queue.xml", "c_car_window.xml",
                              "c_customers.xml", "interior.xml"};

std::string Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Level()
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

} // namespace

FRYHAVEN_XML_MUTATOR(std::size(kFiles))

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::filesystem::path& world = fuzzworld::World();
    const std::filesystem::path config = world / "resources/assets/config";
    fuzzworld::WriteFile(config / "levels/pack2.xml", Level());
    const std::filesystem::path file = config / "log_ride" / kFiles[data[0] % std::size(kFiles)];
    const std::string original = Read(file);
    fuzzworld::WriteFile(file, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    {
        TLRLevelRunner runner(world.string(), 7);
        TLRLevel& level = runner.StartLevel(12);
        for (int frame = 0; frame < kFrames; ++frame) {
            runner.Frame();
            fuzzworld::DragGuestsToSeats(level, frame);
        }
    }
    if (original.empty())
        std::filesystem::remove(file);
    else
        fuzzworld::WriteFile(file, original);
    return 0;
}
