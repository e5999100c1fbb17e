// Base64 encoding and the lenient decoding TEncrypt relies on.
#include "fs/base64.h"

#include <array>
#include <cstddef>

namespace CV50 {
namespace {

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kBase64Pad = 64;
// Its low six bits are all ones, so in the decoder's shifts a stranger adds the same bits as the
// value 63.
constexpr uint8_t kBase64Invalid = 255;

// BASE64_DECODE_TABLE: alphabet characters to 0-63, "=" to 64, everything else to 255.
constexpr std::array<uint8_t, 128> BASE64_DECODE_TABLE = [] {
    std::array<uint8_t, 128> table{};
    table.fill(kBase64Invalid);
    for (int i = 0; i < 64; ++i)
        table[size_t(kBase64Alphabet[i])] = uint8_t(i);
    table[size_t('=')] = kBase64Pad;
    return table;
}();

// Characters past the table (codes 128 and above) are treated like any other stranger.
uint8_t Base64Value(const char* src, int n, int i)
{
    // Positions past the end read as padding, which completes a short last group without touching
    // src.
    if (i >= n)
        return kBase64Pad;
    const auto c = static_cast<unsigned char>(src[i]);
    return c < BASE64_DECODE_TABLE.size() ? BASE64_DECODE_TABLE[c] : kBase64Invalid;
}

} // namespace

int Base64EncodeGetLength(int n)
{
    return n <= 0 ? 0 : (n + BASE64_INPUT - 1) / BASE64_INPUT * BASE64_OUTPUT;
}

int Base64DecodeGetLength(int n)
{
    // An upper bound that ignores padding: "TQ==" asks for 3 bytes although it decodes to 1.
    return n <= 0 ? 0 : (n + BASE64_DECODE_INPUT - 1) / BASE64_DECODE_INPUT * BASE64_DECODE_OUTPUT;
}

int Base64Encode(char* dst, const uint8_t* src, int n)
{
    int out = 0;
    for (int i = 0; i < n; i += BASE64_INPUT) {
        const int left = n - i;
        // Packs up to three bytes into 24 bits, with zeros for missing ones. The single byte 0x4D
        // gives 0x4D0000, whose first two six-bit indexes are 19 and 16, so the text is "TQ==".
        const uint32_t group = (uint32_t(src[i]) << 16) | (left > 1 ? uint32_t(src[i + 1]) << 8 : 0) |
                               (left > 2 ? uint32_t(src[i + 2]) : 0);
        dst[out++] = kBase64Alphabet[(group >> 18) & 63];
        dst[out++] = kBase64Alphabet[(group >> 12) & 63];
        dst[out++] = left > 1 ? kBase64Alphabet[(group >> 6) & 63] : '=';
        dst[out++] = left > 2 ? kBase64Alphabet[group & 63] : '=';
    }
    return out;
}

int Base64Decode(uint8_t* dst, const char* src, int n)
{
    int count = 0;
    int out = 0;
    for (int i = 0; i < n; i += BASE64_DECODE_INPUT) {
        const uint32_t a = Base64Value(src, n, i), b = Base64Value(src, n, i + 1);
        const uint32_t c = Base64Value(src, n, i + 2), d = Base64Value(src, n, i + 3);
        // The casts and masks drop the padding value's only set bit (64), so "=" adds zero bits.
        // All three bytes are written even for a padded group, hence the rounded-up room dst must
        // have.
        dst[out++] = uint8_t((a << 2) | ((b >> 4) & 0x3));
        dst[out++] = uint8_t((b << 4) | ((c >> 2) & 0xF));
        dst[out++] = uint8_t((c << 6) | (d & 0x3F));
        count += BASE64_DECODE_OUTPUT;
        // A pad in third place counts only when the fourth is one too: "TQ==" gives 3 - 2 = 1.
        if (d == kBase64Pad) {
            --count;
            if (c == kBase64Pad)
                --count;
        }
    }
    return count;
}

} // namespace CV50
