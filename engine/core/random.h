// TRandom: the engine's Mersenne Twister (MT19937) with its standard seeding, tempering and
// real-number conversions; GUIDs and the computer id built from the hardware fingerprint.
#pragma once
#include <cstdint>

#include "core/str.h"

namespace CV50 {

class TRandom {
public:
    static constexpr int kStateSize = 624;

    // Seeded by a fixed key, so an unseeded generator always yields the same sequence.
    TRandom();

    // The reference single-word initialisation.
    void Seed(uint32_t seed);
    // The reference initialisation by an array of 32-bit words.
    void SeedArray(const uint32_t* key, unsigned count);

    uint32_t Rand32();
    // [0, 1) with 53-bit resolution; the first draw is the high part.
    double RandDouble();
    // [0, 0.99999994]: never 1.
    float RandFloat();
    // Uniform over lo..hi inclusive when lo <= hi.
    int RandRange(int lo, int hi);

private:
    uint32_t mState[kStateSize];
    int mIndex;
};

// Four words: the low and high halves of the hardware fingerprint, the time in seconds and
// the C library's next rand().
void qnGenerateGUID(uint32_t out[4]);
// A fresh GUID as 32 lower-case hexadecimal digits.
str qnGenerateGUIDStr();
// The 16-letter computer id of this machine's hardware fingerprint.
str qnGetComputerId();
// The computer id of a given fingerprint.
str qnComputerIdFromFingerprint(uint64_t fingerprint);

} // namespace CV50
