// sPSItemInfo and the item codes of the pirate ship's kitchen (world 1). An item is an integer
// code; a composed dish is one number whose decimal places name its parts: the plate (100), the
// left station's product (1000), a right station's product (10000 or 20000), a centre item
// (100000 or 200000) and a sauce (1000000 or 2000000). Codes 1 to 99 are simple items, never
// part of a sum. DecomposeOrder is the one split that the holder, the heroine and the level use.
#pragma once
#include <cstdint>
#include <list>

namespace PSCode {
constexpr int kNone = 0;
constexpr int kMoney = 1;
constexpr int kDirtyGlass = 2;
constexpr int kDirtyPlate = 3;
constexpr int kSnack = 4;
constexpr int kCola = 5;
constexpr int kColaIce = 6;
constexpr int kCoffee = 7;
constexpr int kDessert = 9;
constexpr int kPhoto = 36;
constexpr int kColaEmpty = 10;
constexpr int kRawLeft = 12;
constexpr int kRawRight = 15;
constexpr int kRawBattered = 16;
constexpr int kBurntLeft = 19;
constexpr int kBurntRight = 22;
constexpr int kBurntBattered = 23;
constexpr int kPlate = 100;
constexpr int kLeftProduct = 1000;
constexpr int kRightProduct = 10000;
constexpr int kBatteredProduct = 20000;
constexpr int kCentre1 = 100000;
constexpr int kCentre2 = 200000;
constexpr int kSauce1 = 1000000;
constexpr int kSauce2 = 2000000;
} // namespace PSCode

// The five-word item record; all zero is "no item". Copied by value everywhere.
struct sPSItemInfo {
    int32_t chili = 0;       // 0 none, 1 chili, 2 super chili
    bool wellCooked = false; // cooked right (a main station's ready product)
    int32_t code = 0;
    int32_t bonus = 0;       // power-up of an item taken from a table: 0 none, 1 hearts, 2 speed
    int32_t quality = 0;     // quality hearts, 0 to 5

    sPSItemInfo() = default;
    explicit sPSItemInfo(int32_t itemCode) : code(itemCode) {}

    // quality + n, kept within 0 to 5.
    void AddQuality(int n);
    // A dirty glass or a dirty plate.
    bool isDirty() const { return code == PSCode::kDirtyGlass || code == PSCode::kDirtyPlate; }
    void Clear() { *this = sPSItemInfo(); }
    bool operator==(const sPSItemInfo&) const = default;
};

// The place values of a code, split from the top: the millions, then from the remainder the
// hundred-thousands, ten-thousands and thousands values; what is left below 1000 is the plate.
struct sPSDishParts {
    int sauce = 0;
    int centre = 0;
    int tenThousands = 0;
    int thousands = 0;
    int plate = 0; // 100, or 0 when the code carries none
};
sPSDishParts SplitItemCode(int code);

// Appends what a code stands for, as the kitchen counts it: the snack, the drinks and the dessert
// (4, 5, 6, 9) whole; any other code up to 100 nothing; a larger code its sauce, centre,
// ten-thousands and thousands values, each when not 0. The plate is taken off only when the code
// carries one, so a bare 20000 (parked on a holder) stands for 20000.
void DecomposeOrder(std::list<int>& components, int code);
