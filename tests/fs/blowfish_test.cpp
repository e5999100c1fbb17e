// Blowfish against Eric Young's published ECB vectors, and the engine's padding scheme.
#include "fs/blowfish.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Two digits make one byte; the loop bound drops an odd digit at the end.
std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Encrypts one block given as 16 hex digits and returns the cipher text in the same form, checking
// on the way that Decrypt restores the input. The digits must be upper case, because the restored
// block is printed with %08X and compared as text.
std::string EncryptBlockHex(const std::vector<uint8_t>& key, const std::string& plainHex)
{
    TBlowfish bf;
    bf.Init(key.data(), int(key.size()));
    const auto p = FromHex(plainHex);
    // The halves are read with the first byte highest. The cast matters for the top byte: 0xFE
    // shifted by 24 does not fit a signed int.
    uint32_t l = (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    uint32_t r = (uint32_t(p[4]) << 24) | (p[5] << 16) | (p[6] << 8) | p[7];
    bf.Encrypt(&l, &r);
    // Sixteen digits and the terminator.
    char out[17];
    std::snprintf(out, sizeof out, "%08X%08X", l, r);
    uint32_t dl = l, dr = r;
    bf.Decrypt(&dl, &dr);
    char back[17];
    std::snprintf(back, sizeof back, "%08X%08X", dl, dr);
    EXPECT_EQ(std::string(back), plainHex) << "decrypt does not invert encrypt";
    return out;
}

// All three are hex text: the key may have any whole number of bytes, while plain and cipher are
// one 8-byte block.
struct EcbVector {
    const char* key;
    const char* plain;
    const char* cipher;
};

TEST(Blowfish, MatchesPublishedEcbVectors)
{
    const EcbVector vectors[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
        {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    };
    for (const auto& v : vectors)
        EXPECT_EQ(EncryptBlockHex(FromHex(v.key), v.plain), v.cipher) << "key " << v.key;
}

TEST(Blowfish, MatchesPublishedVariableKeyLengthVectors)
{
    // Each case uses the first bytes of this one key, so length 2 means F0 E1. The plain text
    // stays the same, and only the key length changes the result.
    const auto fullKey = FromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    const std::pair<int, const char*> vectors[] = {
        {1, "F9AD597C49DB005E"}, {2, "E91D21C1D961A6D6"}, {3, "E9C2B70A1BC65CF3"},
        {8, "E87A244E2CC85E82"}, {24, "05044B62FA52D080"},
    };
    for (const auto& [length, cipher] : vectors) {
        const std::vector<uint8_t> key(fullKey.begin(), fullKey.begin() + length);
        EXPECT_EQ(EncryptBlockHex(key, "FEDCBA9876543210"), cipher) << "key length " << length;
    }
}

TEST(Blowfish, PaddingAddsOneToEightBytesAndRoundTrips)
{
    TBlowfish bf;
    const uint8_t key[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    bf.Init(key, sizeof key);
    // 17 bytes are two full blocks and one byte over, so the lengths below fall before, on and
    // after block boundaries.
    const uint8_t data[17] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q'};
    for (int length : {0, 1, 7, 8, 9, 16, 17}) {
        const auto enc = bf.EncryptString(data, length);
        // A full block still gets padding, so there is always a count to read back: 7 bytes become
        // 8, 8 become 16 and 17 become 24.
        EXPECT_EQ(int(enc.size()), (length / 8 + 1) * 8) << length;
        const auto dec = bf.DecryptString(enc.data(), int(enc.size()));
        EXPECT_EQ(std::vector<uint8_t>(data, data + length), dec) << length;
    }
}

// The last decrypted byte is the padding count; zero keeps everything, and a count that
// points before the start (too large, or negative as a signed byte) gives nothing.
TEST(Blowfish, DecryptTrustsOnlyInRangePaddingCounts)
{
    TBlowfish bf;
    const uint8_t key[] = {'k', 'e', 'y'};
    bf.Init(key, sizeof key);
    struct Case {
        uint32_t right; // holds the last decrypted byte
        // Sizes left of 8 bytes: a count of 3 leaves 5 and 8 leaves 0. 0x14 is 20, more than the
        // block holds, and 0x80 is -128 as a signed byte.
        size_t expected;
    } cases[] = {{0x11223300, 8}, {0x11223303, 5}, {0x11223308, 0}, {0x11223314, 0}, {0x11223380, 0}};
    for (const auto& c : cases) {
        uint32_t l = 0x41424344, r = c.right;
        // Encrypting the raw block skips the padding step of EncryptString, which is how a count
        // it would never write can reach DecryptString.
        bf.Encrypt(&l, &r);
        // Highest byte first, left half before right, so the low byte of the right half is the
        // last byte of the block.
        const uint8_t block[8] = {uint8_t(l >> 24), uint8_t(l >> 16), uint8_t(l >> 8), uint8_t(l),
                                  uint8_t(r >> 24), uint8_t(r >> 16), uint8_t(r >> 8), uint8_t(r)};
        EXPECT_EQ(bf.DecryptString(block, 8).size(), c.expected) << std::hex << c.right;
    }
    // Empty input has no last byte to take a count from, and the result is empty too.
    EXPECT_TRUE(bf.DecryptString(nullptr, 0).empty());
}

} // namespace
