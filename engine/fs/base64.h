// Base64 text encoding (RFC 4648 alphabet, "=" padding) used by TEncrypt for text output.
#pragma once
#include <cstdint>

namespace CV50 {

constexpr int BASE64_INPUT = 3;
constexpr int BASE64_OUTPUT = 4;
constexpr int BASE64_DECODE_INPUT = 4;
constexpr int BASE64_DECODE_OUTPUT = 3;

// Writes the Base64 text of n bytes (no terminator) and returns its length.
int Base64Encode(char* dst, const uint8_t* src, int n);
// 4 x ceil(n / 3): the text length for n bytes.
int Base64EncodeGetLength(int n);

// Decodes n characters (a text cut short of a multiple of 4 counts as "=" padded) into dst,
// which must hold Base64DecodeGetLength(n) bytes; returns the number of bytes decoded.
// Characters outside the alphabet are not rejected: they decode as the value 255.
int Base64Decode(uint8_t* dst, const char* src, int n);
// 3 x ceil(n / 4): room needed to decode n characters.
int Base64DecodeGetLength(int n);

} // namespace CV50
