// Fixture for restaurant tests on the level runner over a small log-ride room written into a
// scratch resources folder: the restaurant_level fixture's files, scores, every customer kind
// with long patience and their hit boxes, six seats 100 px apart along y = 300 and a line of three
// places at (800, 700), (800, 600), (800, 500). A test adds its own files (levels, tutorial) with
// AddFile before it builds a level.
#pragma once
#include "platform/platform_test_support.h"
#include "restaurant/customer.h"
#include "restaurant/level_runner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

class RestaurantRoomTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        ScratchHomeTest::SetUp();
        std::filesystem::copy(std::filesystem::path(FRYHAVEN_FIXTURES) / "restaurant_level", mRoot / "resources/assets",
                              std::filesystem::copy_options::recursive);
        AddFile("config/log_ride/scores.xml", "<scores dish=\"15\" color=\"10\" penalty=\"-30\" max_mood=\"500\"/>");
        std::string customers = "<customers fast_service_inc_mood_points=\"1\">";
        std::string boxes = "<customers_boxes>";
        for (int kind = 0; kind < kCustomerKinds; ++kind) {
            char name[16];
            std::snprintf(name, sizeof name, "customer%02d", kind + 1);
            customers += std::string("<") + name +
                         "><time_stand_wait val=\"110\"/><time_sit_wait val=\"110\"/><time_sit_read val=\"1\"/>"
                         "<time_eat_dish val=\"2\"/></" + name + ">";
            boxes += std::string("<") + name +
                     "><bbox_stand x1=\"-30\" y1=\"0\" x2=\"30\" y2=\"0\" x3=\"30\" y3=\"-150\" x4=\"-30\" y4=\"-150\"/>"
                     "<bbox_sit x1=\"-30\" y1=\"-20\" x2=\"30\" y2=\"-20\" x3=\"30\" y3=\"-140\" x4=\"-30\" y4=\"-140\"/></" +
                     name + ">";
        }
        AddFile("config/log_ride/c_customers.xml", customers + "</customers>");
        AddFile("config/c_customers_boxes.xml", boxes + "</customers_boxes>");
        // Seat n: chair at (100 n, 300); its drop outline 100 px wide around the chair.
        std::string places;
        for (int n = 1; n <= 6; ++n) {
            const int x = 100 * n;
            places += "<place" + std::to_string(n) + " chair_pos_x=\"" + std::to_string(x) +
                      "\" chair_pos_y=\"300\" chair_layer=\"300\" tray_layer=\"320\" customer_layer=\"310\">" +
                      Box("bbox_empty", x - 40, 260, x + 40, 340) + Box("bbox_busy", x - 40, 160, x + 40, 340) +
                      Box("bbox_sitting", x - 50, 150, x + 49, 400) + "</place" + std::to_string(n) + ">";
        }
        AddFile("config/log_ride/c_customer_tables.xml",
                "<customer_places off_chair_empty_x=\"-20\" off_chair_empty_y=\"2\" chair_move_speed=\"60\" "
                "tray_off_x=\"30\" tray_off_y=\"5\" counter_off_x=\"3\" counter_off_y=\"-40\" customer_off_x=\"4\" "
                "customer_off_y=\"-6\"><set6>" +
                    places + "</set6></customer_places>");
        WriteQueue(3);
    }

    void TearDown() override
    {
        mRunner.reset();
        ScratchHomeTest::TearDown();
    }

    static std::string Box(const char* name, int left, int top, int right, int bottom)
    {
        char text[160];
        std::snprintf(text, sizeof text, "<%s x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" x3=\"%d\" y3=\"%d\" x4=\"%d\" y4=\"%d\"/>",
                      name, left, top, right, top, right, bottom, left, bottom);
        return text;
    }

    // The line's places at (800, 700), (800, 600), (800, 500); members 40 px apart in line.
    void WriteQueue(int places)
    {
        AddFile("config/log_ride/c_customers_queue.xml",
                "<customers_queue num_places_in_queue=\"" + std::to_string(places) +
                    "\" pos_x1=\"800\" pos_y1=\"700\" scale1=\"1\" pos_x2=\"800\" pos_y2=\"600\" scale2=\"0.9\" "
                    "pos_x3=\"800\" pos_y3=\"500\" scale3=\"0.8\" off_between_customers_x=\"40\" "
                    "off_between_customers_y=\"30\"/>");
    }

    void AddFile(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = mRoot / "resources/assets" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    std::unique_ptr<TLRLevelRunner> mRunner;
};
