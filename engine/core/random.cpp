// TRandom: MT19937 as published by Matsumoto and Nishimura (mt19937ar.c).
#include "core/random.h"

#include <cstdlib>
#include <ctime>

#include "core/hardware_fingerprint.h"

namespace CV50 {

namespace {
// Fills 624 words of state from a seed or key, then hands them out one tempered word at a time
// through Rand32, on which the floating-point and range draws build. Seeding puts the read index
// at the end, so the next draw first renews the whole state. The free functions do not use this
// generator: they build GUIDs and a computer id from the hardware fingerprint, the GUIDs also from
// the clock and rand().
constexpr int kRandomShift = 397;
constexpr uint32_t kRandomMatrixA = 0x9908B0DFu;
constexpr uint32_t kRandomUpperMask = 0x80000000u;
constexpr uint32_t kRandomLowerMask = 0x7FFFFFFFu;
} // namespace

TRandom::TRandom() : mIndex(kStateSize + 1)
{
    static const uint32_t kDefaultKey[4] = {0xD4C4CF4Bu, 0x3E2019A7u, 0xE6489797u, 0x5746FCB5u};
    SeedArray(kDefaultKey, 4);
}

void TRandom::Seed(uint32_t seed)
{
    mState[0] = seed;
    for (int i = 1; i < kStateSize; ++i)
        mState[i] = 1812433253u * (mState[i - 1] ^ (mState[i - 1] >> 30)) + static_cast<uint32_t>(i);
    mIndex = kStateSize;
}

void TRandom::SeedArray(const uint32_t* key, unsigned count)
{
    Seed(19650218u);
    if (!key || count == 0)
        return; // the mixing below would divide the key cycle by zero
    int i = 1;
    unsigned j = 0;
    // Runs for the longer of key and state, so a long key is read to its end and a short one
    // repeats; i and j wrap independently.
    for (unsigned k = count > kStateSize ? count : kStateSize; k; --k) {
        mState[i] = (mState[i] ^ ((mState[i - 1] ^ (mState[i - 1] >> 30)) * 1664525u)) + key[j] + j;
        ++i;
        ++j;
        if (i >= kStateSize) {
            mState[0] = mState[kStateSize - 1];
            i = 1;
        }
        if (j >= count)
            j = 0;
    }
    for (int k = kStateSize - 1; k; --k) {
        mState[i] = (mState[i] ^ ((mState[i - 1] ^ (mState[i - 1] >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
        ++i;
        if (i >= kStateSize) {
            mState[0] = mState[kStateSize - 1];
            i = 1;
        }
    }
    // Keeps the state non-zero whatever the key: from an all-zero state the generator would yield
    // only zeros.
    mState[0] = 0x80000000u;
}

uint32_t TRandom::Rand32()
{
    if (mIndex >= kStateSize) {
        // Renews in place, so the order matters: from i = 227 on, word i + 397 wraps round to one
        // already renewed in this pass.
        for (int i = 0; i < kStateSize; ++i) {
            const uint32_t y = (mState[i] & kRandomUpperMask) | (mState[(i + 1) % kStateSize] & kRandomLowerMask);
            mState[i] = mState[(i + kRandomShift) % kStateSize] ^ (y >> 1) ^ ((y & 1u) ? kRandomMatrixA : 0u);
        }
        mIndex = 0;
    }
    uint32_t y = mState[mIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

double TRandom::RandDouble()
{
    const uint32_t a = Rand32() >> 5;
    const uint32_t b = Rand32() >> 6;
    return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

float TRandom::RandFloat()
{
    // 1/4294967424 rather than 1/2^32: the largest draw then narrows to 0.99999994f, never 1.
    return static_cast<float>(Rand32() * (1.0 / 4294967424.0));
}

int TRandom::RandRange(int lo, int hi)
{
    // In double the full int range (span 2^32) does not overflow. For 1..6 the span is 6, and a
    // draw of 0.5 gives 1 + 3 = 4.
    const double span = static_cast<double>(hi) - static_cast<double>(lo) + 1.0;
    return static_cast<int>(lo + static_cast<long long>(span * RandDouble()));
}

void qnGenerateGUID(uint32_t out[4])
{
    long long fingerprint = 0;
    GetHardwareFingerprint(fingerprint);
    const auto bits = static_cast<uint64_t>(fingerprint);
    out[0] = static_cast<uint32_t>(bits);
    out[1] = static_cast<uint32_t>(bits >> 32);
    out[2] = static_cast<uint32_t>(std::time(nullptr));
    out[3] = static_cast<uint32_t>(std::rand());
}

str qnGenerateGUIDStr()
{
    uint32_t guid[4];
    qnGenerateGUID(guid);
    return str::getFormatted("%08x%08x%08x%08x", guid[0], guid[1], guid[2], guid[3]);
}

str qnComputerIdFromFingerprint(uint64_t fingerprint)
{
    uint8_t b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<uint8_t>(fingerprint >> (8 * i));
    // Bytes 6 and 7 are overwritten, so only the low 48 bits of the fingerprint decide the id.
    b[6] = b[3];
    b[7] = b[4];
    char id[17];
    for (int i = 1; i <= 8; ++i) {
        // Each byte is XORed with the next, the last with the first. Fingerprint 0 makes every x
        // zero and gives @B@C@D@E@F@G@H@I.
        const uint8_t x = b[i - 1] ^ b[i % 8];
        id[2 * (i - 1)] = static_cast<char>(0x40 + (x & 0x1F));
        id[2 * (i - 1) + 1] = static_cast<char>(0x41 + i + (x >> 5));
    }
    id[16] = '\0';
    return str(id);
}

str qnGetComputerId()
{
    long long fingerprint = 0;
    GetHardwareFingerprint(fingerprint);
    return qnComputerIdFromFingerprint(static_cast<uint64_t>(fingerprint));
}

} // namespace CV50
