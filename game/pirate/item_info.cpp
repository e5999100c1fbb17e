// sPSItemInfo and the split of item codes.
#include "pirate/item_info.h"

#include <algorithm>

// Keeps an item's quality in range and takes item codes apart by decimal place. SplitItemCode
// yields the place values of a code, and DecomposeOrder turns them into a list of components
// without the plate.
void sPSItemInfo::AddQuality(int n)
{
    quality = std::clamp(quality + n, 0, 5);
}

sPSDishParts SplitItemCode(int code)
{
    sPSDishParts parts;
    // Integer division drops the lower digits: 1210100 gives sauce 1000000, then centre 200000,
    // ten-thousands 10000, thousands 0 and plate 100.
    parts.sauce = code / 1000000 * 1000000;
    int rest = code - parts.sauce;
    parts.centre = rest / 100000 * 100000;
    rest -= parts.centre;
    parts.tenThousands = rest / 10000 * 10000;
    rest -= parts.tenThousands;
    parts.thousands = rest / 1000 * 1000;
    rest -= parts.thousands;
    parts.plate = rest == PSCode::kPlate ? PSCode::kPlate : 0;
    return parts;
}

void DecomposeOrder(std::list<int>& components, int code)
{
    // Must come before the check against the plate below, which would drop these small codes.
    if (code == PSCode::kSnack || code == PSCode::kCola || code == PSCode::kColaIce || code == PSCode::kDessert) {
        components.push_back(code);
        return;
    }
    if (code <= PSCode::kPlate)
        return;
    const sPSDishParts parts = SplitItemCode(code);
    for (int part : {parts.sauce, parts.centre, parts.tenThousands, parts.thousands})
        if (part != 0)
            components.push_back(part);
}
