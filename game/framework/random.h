// cRandom: the game's random draws, all from one Mersenne Twister. The program seeds it afresh
// at the start of each level (SeedLevel), so a level plays out on its own draws, not on whatever
// was drawn before it, and the debug log names the seed for a replay; a headless run seeds it
// with the seed it was given.
#pragma once
#include "core/random.h"

#include <cstdint>

class cRandom {
public:
    static void Seed(uint32_t seed) { mGenerator.Seed(seed); }
    // The configuration entry that, set to a whole number from 0 to 4294967295, is every level's
    // seed: a logged play replayed, or a test's level that starts alike each time. Another value
    // ("12abc", "-1") is named in one "ERROR: " line, and each level draws its own seed.
    static constexpr const char* kLevelSeedKey = "levelseed";
    // At a level's start: a seed chosen now (or the one configured) seeds the generator and is
    // written to the debug log as "level N seed S"; answers it.
    static uint32_t SeedLevel(unsigned level);
    // Every integer from a to b inclusive when a <= b.
    static int RandRange(int a, int b);
    // [0, 1): never 1.
    static float RandFloat();
    // a + (b - a) * RandFloat().
    static float RandFloatRange(float a, float b);
    // The conversion behind RandFloat: its multiplier is slightly below 2^-32, so the largest
    // draw still gives a float below 1.
    static float DrawToFloat(uint32_t draw);

private:
    static CV50::TRandom mGenerator;
};
