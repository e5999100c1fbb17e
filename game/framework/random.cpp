// cRandom: the generator is built by its default constructor (a fixed seed) at static
// construction; levels in the program seed it from the system's entropy.
#include "framework/random.h"

#include "core/debug.h"
#include "core/platform.h"
#include "core/str.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <random>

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

uint32_t cRandom::SeedLevel(unsigned level)
{
    const CV50::str configured = CV50::TPlatform::GetConfig(CV50::str(kLevelSeedKey));
    uint32_t seed = 0;
    if (configured.bytes() > 0) {
        seed = configured.to_uint();
    } else {
        try {
            seed = std::random_device()();
        } catch (const std::exception&) {
            // No entropy source: the moment will do, it differs from play to play.
            seed = uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
        }
    }
    Seed(seed);
    CV50::qnWriteDbg(CV50::str::getFormatted("level %u seed %u", level, seed));
    return seed;
}
