// TSHUpgrades: the catalogue of the shop's 48 upgrade ids. For each id the tag of its element
// in the world's shop file and the names of five pictures: the scene object's idle, highlighted
// and bought looks and the button's icon and disabled icon. Every world has its own catalogue,
// built once at start-up; the shop screen copies the current world's into the shared arrays
// that the objects and buttons read. Main thread only.
#pragma once
#include "core/str.h"

class TSHUpgrades {
public:
    static constexpr int kUpgrades = 48;
    // The id the list uses for "no upgrade".
    static constexpr int kNoUpgrade = kUpgrades;
    // The price that keeps an upgrade off sale; also the price of one the shop file lacks.
    static constexpr int kNotSold = 99999;

    static CV50::str msXmlTag[kUpgrades];
    static CV50::str msBaseTextures[kUpgrades];
    static CV50::str msBlinkTextures[kUpgrades];
    static CV50::str msUpgradeTextures[kUpgrades];
    static CV50::str msIconTextures[kUpgrades];
    static CV50::str msIconDisTextures[kUpgrades];

    // The current world's catalogue into the shared arrays; a world outside 1 to 6 changes
    // nothing.
    static void Init();
    static void InitWorld(int world);
    static void InitPS() { InitWorld(1); }
    static void InitLR() { InitWorld(2); }
    static void InitHH() { InitWorld(3); }
    static void InitSub() { InitWorld(4); }
    static void InitTT() { InitWorld(5); }
    static void InitGM() { InitWorld(6); }
    // The 48 entries of one array into another, index by index.
    static void Copy(CV50::str* destination, const CV50::str* source);
    // Floors, walls and interior decorations: ids 9, 13 to 24 and 38 to 46.
    static bool IsDecorative(int id);
};
