// The small log-ride world the restaurant fuzz targets build their levels in: a scratch resources
// folder made once per process from tests/fixtures/restaurant_level and the built content's
// pictures, with every guest kind and its hit boxes, six seats 100 px apart along y = 300, a
// line of three places at x = 800 and the built drive-through window.
#pragma once
#include "framework/random.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "fuzz_built_world.h"

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzworld {

inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

inline std::string Box(const char* name, int left, int top, int right, int bottom)
{
    const std::string l = std::to_string(left), t = std::to_string(top), r = std::to_string(right),
                      b = std::to_string(bottom);
    return std::string("<") + name + " x1=\"" + l + "\" y1=\"" + t + "\" x2=\"" + r + "\" y2=\"" + t + "\" x3=\"" + r +
           "\" y3=\"" + b + "\" x4=\"" + l + "\" y4=\"" + b + "\"/>";
}

// The scratch resources folder, made once in the process's scratch folder (which goes at exit).
inline const std::filesystem::path& World()
{
    static const std::filesystem::path root = [] {
        const std::filesystem::path made = fuzzbuilt::Scratch() / "restaurant";
        setenv("XDG_DATA_HOME", (made / "data").c_str(), 1);
        fuzzbuilt::HeadlessDevices();
        const std::filesystem::path assets = made / "resources/assets";
        std::filesystem::create_directories(assets);
        std::filesystem::copy(std::filesystem::path(FRYHAVEN_FIXTURES) / "restaurant_level", assets,
                              std::filesystem::copy_options::recursive);
        // The built pictures: a picture that is missing is looked for on disk again at every use,
        // which made the guests' pictures most of an input's time.
        fuzzbuilt::LinkBuiltContent(assets);
        std::string customers = "<customers fast_service_inc_mood_points=\"1\">";
        std::string boxes = "<customers_boxes>";
        for (int kind = 1; kind <= 9; ++kind) {
            const std::string name = "customer0" + std::to_string(kind);
            customers += "<" + name + "><time_stand_wait val=\"20\"/><time_sit_wait val=\"20\"/><time_sit_read val=\"1\"/>"
                         "<time_eat_dish val=\"2\"/></" + name + ">";
            boxes += "<" + name + ">" + Box("bbox_stand", -30, -150, 30, 0) + Box("bbox_sit", -30, -140, 30, -20) + "</" +
                     name + ">";
        }
        WriteFile(assets / "config/log_ride/c_customers.xml", customers + "</customers>");
        WriteFile(assets / "config/c_customers_boxes.xml", boxes + "</customers_boxes>");
        std::string places;
        for (int n = 1; n <= 6; ++n) {
            const int x = 100 * n;
            const std::string tag = "place" + std::to_string(n);
            places += "<" + tag + " chair_pos_x=\"" + std::to_string(x) +
                      "\" chair_pos_y=\"300\" chair_layer=\"300\" tray_layer=\"320\" customer_layer=\"310\">" +
                      Box("bbox_empty", x - 40, 260, x + 40, 340) + Box("bbox_busy", x - 40, 160, x + 40, 340) +
                      Box("bbox_sitting", x - 50, 150, x + 49, 400) + "</" + tag + ">";
        }
        WriteFile(assets / "config/log_ride/c_customer_tables.xml",
                  "<customer_places off_chair_empty_x=\"-20\" off_chair_empty_y=\"2\" chair_move_speed=\"60\" "
                  "tray_off_x=\"30\" tray_off_y=\"5\" counter_off_x=\"3\" counter_off_y=\"-40\" customer_off_x=\"4\" "
                  "customer_off_y=\"-6\"><set6>" + places + "</set6></customer_places>");
        // The drive-through window and its cars' curve, as built: a file the resources do not list
        // as the world is made is never read, whatever a target puts in its place later.
        for (const char* built : {"log_ride/c_car_window.xml", "curves/car_log_ride.xml"})
            std::filesystem::copy_file(fuzzbuilt::BuiltConfig() / built, assets / "config" / built,
                                       std::filesystem::copy_options::overwrite_existing);
        WriteFile(assets / "config/log_ride/c_customers_queue.xml",
                  "<customers_queue num_places_in_queue=\"3\" pos_x1=\"800\" pos_y1=\"700\" scale1=\"1\" pos_x2=\"800\" "
                  "pos_y2=\"600\" scale2=\"0.9\" pos_x3=\"800\" pos_y3=\"500\" scale3=\"0.8\" "
                  "off_between_customers_x=\"40\" off_between_customers_y=\"30\"/>");
        return made;
    }();
    return root;
}

// A pointer that presses on the line's places, drags to a seat and releases there (now and then
// elsewhere), and between drags clicks about the room.
inline void DragGuestsToSeats(TLRLevel& level, int frame)
{
    const int step = frame % 40;
    const CV50::TPoint line(800, 640 - 100 * ((frame / 40) % 3));
    const CV50::TPoint seat(100 * (1 + (frame / 40) % 6), 300);
    if (step == 0) {
        level.OnMouseMove(line);
        level.OnMouseDown(line);
    } else if (step == 10) {
        level.OnMouseMove(seat);
    } else if (step == 20) {
        level.OnMouseUp(frame % 280 == 20 ? CV50::TPoint(500, 60) : seat);
    } else if (step == 30) {
        const CV50::TPoint spot(frame % 1024, 400 + frame % 300);
        level.OnMouseMove(spot);
        level.OnMouseDown(spot);
        level.OnMouseUp(spot);
    }
}

// Plays the runner's level 12 for at most that many frames while the pointer drags guests to the
// seats, with the bytes in place of the file (a name under the small world's assets).
inline void PlayWithFile(TLRLevelRunner& runner, const std::string& file, uint8_t const* data, size_t size,
                         int frames)
{
    fuzzbuilt::WithFile(World() / "resources/assets", file, data, size, [&runner, frames] {
        cRandom::Seed(7);
        TLRLevel& level = runner.StartLevel(12);
        for (int frame = 0; frame < frames && !level.Finished(); ++frame) {
            runner.Frame();
            DragGuestsToSeats(level, frame);
        }
        runner.EndLevel();
        runner.ClearSounds();
    });
}

} // namespace fuzzworld
