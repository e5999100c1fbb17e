// cRandom: the generator is built by its default constructor (a fixed seed) at static
// construction.
#include "framework/random.h"

#include <cmath>

CV50::TRandom cRandom::mGenerator;

int cRandom::RandRange(int a, int b)
{
    const double span = static_cast<double>(b) - a + 1;
    return static_cast<int>(a + std::trunc(span * mGenerator.RandDouble()));
}

float cRandom::RandFloat()
{
    return DrawToFloat(mGenerator.Rand32());
}

float cRandom::RandFloatRange(float a, float b)
{
    return a + (b - a) * RandFloat();
}

float cRandom::DrawToFloat(uint32_t draw)
{
    return static_cast<float>(draw * 2.3283063671497593e-10);
}
