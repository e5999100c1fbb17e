// The level validator's copy of the guests' order codes (tools/levels/order_codes.txt) is the
// game's own table: every line names the products the game gives that code, and every code the
// game knows has its line.
#include "framework/game_tags.h"
#include "restaurant/order_codes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace {

std::set<std::string> ProductNames(const TLROrder& order)
{
    std::set<std::string> names;
    for (eProduct product : order)
        names.insert(Tags<eProduct>::ms_tag_table.getTag(product).get_utf8());
    return names;
}

} // namespace

TEST(OrderCodesTable, TheValidatorsCopyEqualsTheGamesTable)
{
    std::ifstream file(std::string(FRYHAVEN_SOURCE_ROOT) + "/tools/levels/order_codes.txt");
    ASSERT_TRUE(file.is_open());
    std::set<std::pair<int, int>> listed;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int world = 0, code = 0;
        fields >> world >> code;
        std::set<std::string> products;
        for (std::string product; fields >> product;)
            products.insert(product);
        EXPECT_EQ(ProductNames(orderCodes::CustomerOrder(world, code)), products) << line;
        listed.insert({world, code});
    }
    for (int world = 1; world <= 6; ++world) {
        for (int code = -1; code <= 40; ++code) {
            if (!listed.count({world, code})) {
                EXPECT_TRUE(orderCodes::CustomerOrder(world, code).empty()) << "world " << world << " code " << code;
            }
        }
    }
}
