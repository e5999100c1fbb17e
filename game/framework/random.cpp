// cRandom: the generator is built by its default constructor (a fixed seed) at static
// construction; levels in the program seed it from the system's entropy.
#include "framework/random.h"

#include "assets/asset_faults.h"
#include "core/debug.h"
#include "core/platform.h"
#include "core/str.h"
#include "fs/ranged_number.h"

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
    // A configured seed is read whole within the 32 bits ("12abc" and "-1" are none): one that
    // is not is named once, and the level draws a seed of its own.
    constexpr CV50::rangedNumber::sRange kSeeds{0, 4294967295.0};
    const CV50::str configured = CV50::TPlatform::GetConfig(CV50::str(kLevelSeedKey));
    CV50::rangedNumber::sReading reading;
    if (configured.bytes() > 0) {
        reading = CV50::rangedNumber::Read(configured.get_utf8(), kSeeds, CV50::rangedNumber::eOutOfRange::kRefuse);
        if (!reading.mValue)
            CV50::qnWriteFaultOnce("ERROR: setting " + CV50::str(kLevelSeedKey) + " " + reading.mFault);
    }
    uint32_t seed = 0;
    if (reading.mValue) {
        seed = uint32_t(*reading.mValue);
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
