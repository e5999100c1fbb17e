// The order tables of the level files: the ship's and those of worlds 2 to 6.
#include "framework/world_orders.h"

#include <iterator>
#include <vector>

namespace {

// The ship's item codes of order codes 1 to 25.
constexpr int kShipItems[25] = {9,       5,       6,       4,       100100,  1100100, 2100100, 200100, 1200100,
                                2200100, 1100,    1001100, 2001100, 10100,   1010100, 2010100, 20100,  1020100,
                                2020100, 11100,   21100,   1011100, 2011100, 1021100, 2021100};

// One row of the restaurants' table. World and code together are the key, since the same code
// stands for different orders in different worlds: code 1 is the dessert in world 2 but the cola
// in world 4.
struct TOrderCode {
    // Worlds 2 to 6 appear here. World 1 has no row, because its codes are answered from
    // kShipItems.
    int mWorld;
    // Counts from 1 within its world, so it is not an index into the whole table.
    int mCode;
    // A vector because the orders differ in length, from one product to four. It must not be left
    // empty: IsOrderOfWorld takes an empty list to mean that the code does not exist.
    std::vector<eProduct> mProducts;
};

// Within a world the codes run from 1 without a gap, up to 25, 17, 17, 27 and 30 for worlds 2 to
// 6. The lookup relies on neither the sorting nor the absence of gaps, so a new order needs just
// its own row, but a repeated world and code would be hidden behind the first one. The vectors are
// filled during static initialisation, so initialisers of globals in other source files must not
// count on this table being ready.
const TOrderCode kOrderCodes[] = {
    // The log ride.
    {2, 1, {kProductDessert}},
    {2, 2, {kProductCola}},
    {2, 3, {kProductCola, kProductIce}},
    {2, 4, {kProductSnack}},
    {2, 5, {kProductBreadForSoup, kProductSoupClam}},
    {2, 6, {kProductBreadForSoup, kProductSoupClam, kProductSouseWhite}},
    {2, 7, {kProductBreadForSoup, kProductSoupClam, kProductSouseRed}},
    {2, 8, {kProductBreadForSoup, kProductSoupTomato}},
    {2, 9, {kProductBreadForSoup, kProductSoupTomato, kProductSouseWhite}},
    {2, 10, {kProductBreadForSoup, kProductSoupTomato, kProductSouseRed}},
    {2, 11, {kProductPotato}},
    {2, 12, {kProductPotato, kProductSouseWhite}},
    {2, 13, {kProductPotato, kProductSouseRed}},
    {2, 14, {kProductMeat}},
    {2, 15, {kProductMeat, kProductSouseWhite}},
    {2, 16, {kProductMeat, kProductSouseRed}},
    {2, 17, {kProductBreadForMeat, kProductCutlet}},
    {2, 18, {kProductBreadForMeat, kProductCutlet, kProductSouseWhite}},
    {2, 19, {kProductBreadForMeat, kProductCutlet, kProductSouseRed}},
    {2, 20, {kProductPotato, kProductMeat}},
    {2, 21, {kProductBreadForMeat, kProductCutlet, kProductPotato}},
    {2, 22, {kProductMeat, kProductSouseWhite, kProductPotato}},
    {2, 23, {kProductMeat, kProductSouseRed, kProductPotato}},
    {2, 24, {kProductBreadForMeat, kProductCutlet, kProductPotato, kProductSouseWhite}},
    {2, 25, {kProductBreadForMeat, kProductCutlet, kProductPotato, kProductSouseRed}},
    // The haunted house.
    {3, 1, {kProductDessert}},
    {3, 2, {kProductCola}},
    {3, 3, {kProductCola, kProductIce}},
    {3, 4, {kProductSnack}},
    {3, 5, {kProductSaladGreen}},
    {3, 6, {kProductSaladRed}},
    {3, 7, {kProductSpaghetti}},
    {3, 8, {kProductSpaghetti, kProductSouseWhite}},
    {3, 9, {kProductSpaghetti, kProductSouseRed}},
    {3, 10, {kProductMeatballs, kProductBrownEyes}},
    {3, 11, {kProductMeatballs, kProductGreenEyes}},
    {3, 12, {kProductMeatballs, kProductBrownEyes, kProductSpaghetti}},
    {3, 13, {kProductMeatballs, kProductGreenEyes, kProductSpaghetti}},
    {3, 14, {kProductSpaghetti, kProductSouseWhite, kProductMeatballs, kProductBrownEyes}},
    {3, 15, {kProductSpaghetti, kProductSouseWhite, kProductMeatballs, kProductGreenEyes}},
    {3, 16, {kProductSpaghetti, kProductSouseRed, kProductMeatballs, kProductBrownEyes}},
    {3, 17, {kProductSpaghetti, kProductSouseRed, kProductMeatballs, kProductGreenEyes}},
    // The submarine.
    {4, 1, {kProductCola}},
    {4, 2, {kProductCola, kProductIce}},
    {4, 3, {kProductOrangeJuice}},
    {4, 4, {kProductGreenJuice}},
    {4, 5, {kProductWhiteBread, kProductMeat}},
    {4, 6, {kProductWhiteBread, kProductMeat, kProductLettuce}},
    {4, 7, {kProductWhiteBread, kProductMeat, kProductTomato}},
    {4, 8, {kProductWhiteBread, kProductHam}},
    {4, 9, {kProductWhiteBread, kProductHam, kProductLettuce}},
    {4, 10, {kProductWhiteBread, kProductHam, kProductTomato}},
    {4, 11, {kProductBrownBread, kProductMeat}},
    {4, 12, {kProductBrownBread, kProductMeat, kProductLettuce}},
    {4, 13, {kProductBrownBread, kProductMeat, kProductTomato}},
    {4, 14, {kProductBrownBread, kProductHam}},
    {4, 15, {kProductBrownBread, kProductHam, kProductLettuce}},
    {4, 16, {kProductBrownBread, kProductHam, kProductTomato}},
    {4, 17, {kProductDessert}},
    // The tree tops.
    {5, 1, {kProductDessert}},
    {5, 2, {kProductCola}},
    {5, 3, {kProductCola, kProductIce}},
    {5, 4, {kProductSnack}},
    {5, 5, {kProductSaladGreen}},
    {5, 6, {kProductSaladRed}},
    {5, 7, {kProductRice}},
    {5, 8, {kProductRice, kProductSouseWhite}},
    {5, 9, {kProductRice, kProductSouseRed}},
    {5, 10, {kProductMeat}},
    {5, 11, {kProductMeat, kProductSouseWhite}},
    {5, 12, {kProductMeat, kProductSouseRed}},
    {5, 13, {kProductDicedPork}},
    {5, 14, {kProductDicedPork, kProductSouseWhite}},
    {5, 15, {kProductDicedPork, kProductSouseRed}},
    {5, 16, {kProductKebab}},
    {5, 17, {kProductKebab, kProductSouseWhite}},
    {5, 18, {kProductKebab, kProductSouseRed}},
    {5, 19, {kProductRice, kProductMeat}},
    {5, 20, {kProductRice, kProductMeat, kProductSouseWhite}},
    {5, 21, {kProductRice, kProductMeat, kProductSouseRed}},
    {5, 22, {kProductRice, kProductDicedPork}},
    {5, 23, {kProductRice, kProductDicedPork, kProductSouseWhite}},
    {5, 24, {kProductRice, kProductDicedPork, kProductSouseRed}},
    {5, 25, {kProductRice, kProductKebab}},
    {5, 26, {kProductRice, kProductKebab, kProductSouseWhite}},
    {5, 27, {kProductRice, kProductKebab, kProductSouseRed}},
    // The gold mine.
    {6, 1, {kProductDessert}},
    {6, 2, {kProductCola}},
    {6, 3, {kProductCola, kProductIce}},
    {6, 4, {kProductSnack}},
    {6, 5, {kProductBiscuit, kProductSouseWhite}},
    {6, 6, {kProductBiscuit, kProductSouseRed}},
    {6, 7, {kProductBeans1}},
    {6, 8, {kProductBeans1, kProductBiscuit, kProductSouseWhite}},
    {6, 9, {kProductBeans1, kProductBiscuit, kProductSouseRed}},
    {6, 10, {kProductBeans2}},
    {6, 11, {kProductBeans2, kProductBiscuit, kProductSouseWhite}},
    {6, 12, {kProductBeans2, kProductBiscuit, kProductSouseRed}},
    {6, 13, {kProductMeat}},
    {6, 14, {kProductMeat, kProductBiscuit, kProductSouseWhite}},
    {6, 15, {kProductMeat, kProductBiscuit, kProductSouseRed}},
    {6, 16, {kProductBeans1, kProductMeat}},
    {6, 17, {kProductBeans1, kProductMeat, kProductBiscuit, kProductSouseWhite}},
    {6, 18, {kProductBeans1, kProductMeat, kProductBiscuit, kProductSouseRed}},
    {6, 19, {kProductBeans2, kProductMeat}},
    {6, 20, {kProductBeans2, kProductMeat, kProductBiscuit, kProductSouseWhite}},
    {6, 21, {kProductBeans2, kProductMeat, kProductBiscuit, kProductSouseRed}},
    {6, 22, {kProductEgg}},
    {6, 23, {kProductEgg, kProductBiscuit, kProductSouseWhite}},
    {6, 24, {kProductEgg, kProductBiscuit, kProductSouseRed}},
    {6, 25, {kProductBeans1, kProductEgg}},
    {6, 26, {kProductBeans1, kProductEgg, kProductBiscuit, kProductSouseWhite}},
    {6, 27, {kProductBeans1, kProductEgg, kProductBiscuit, kProductSouseRed}},
    {6, 28, {kProductBeans2, kProductEgg}},
    {6, 29, {kProductBeans2, kProductEgg, kProductBiscuit, kProductSouseWhite}},
    {6, 30, {kProductBeans2, kProductEgg, kProductBiscuit, kProductSouseRed}},
};

} // namespace

namespace worldOrders {

// Answers by position in kShipItems, so inserting an item in the middle of that array would shift
// the meaning of every later code in the ship's level files.
int ShipItem(int code)
{
    // The range test comes first, so the array is never read outside its bounds. Code 1 gives
    // element 0, which is 9; code 5 gives element 4, which is 100100; codes 0 and 26 give 0. No
    // element of the table is 0, which lets 0 mean "no such order".
    return code >= 1 && code <= int(std::size(kShipItems)) ? kShipItems[code - 1] : 0;
}

// The result is a view of the row's own vector, not a copy. It stays valid while the program runs,
// because the table is constant and static, and the caller neither frees nor changes it. The
// products come in the order the row lists them.
std::span<const eProduct> RestaurantProducts(int world, int code)
{
    // The row has to be taken by reference: with a copy, the returned span would point into a
    // vector destroyed on return. The scan is linear over little more than a hundred rows and
    // stops at the first match.
    for (const TOrderCode& entry : kOrderCodes)
        if (entry.mWorld == world && entry.mCode == code)
            return entry.mProducts;
    // An empty span is the answer for world 1, for worlds outside the table and for unlisted
    // codes, such as code 18 in world 3, whose list ends at 17.
    return {};
}

// qnInit hands this function to the shell links as the order check, so its signature has to stay
// in step with what SetOrderCheck accepts. It keeps no list of its own: a row added to either
// table is accepted here at once.
bool IsOrderOfWorld(int world, int code)
{
    // World 1 must branch off first, since the restaurants' table would refuse all of its codes.
    // Code 26 shows the split: it is refused in world 1, where ShipItem gives 0, and in world 2,
    // which ends at 25, but accepted in world 5, where it has three products. A world such as 0 or
    // 7 matches no row and gives false.
    return world == 1 ? ShipItem(code) != 0 : !RestaurantProducts(world, code).empty();
}

} // namespace worldOrders
