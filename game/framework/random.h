// cRandom: the game's random draws, all from one Mersenne Twister. The game never reseeds it,
// so the draws follow the same sequence on every run; a headless run seeds it once to choose
// its sequence.
#pragma once
#include "core/random.h"

#include <cstdint>

class cRandom {
public:
    static void Seed(uint32_t seed) { mGenerator.Seed(seed); }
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
