// Base64 against the RFC 4648 test vectors and the lenient decoding rules.
#include "fs/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CV50;

// The buffer is exactly the announced length, and the returned count must match it, padding
// characters included.
std::string Encode(const std::string& plain)
{
    std::string out(size_t(Base64EncodeGetLength(int(plain.size()))), '\0');
    const int n = Base64Encode(out.data(), reinterpret_cast<const uint8_t*>(plain.data()), int(plain.size()));
    EXPECT_EQ(size_t(n), out.size());
    return out;
}

// One extra byte of 0xEE sits behind the announced length and must survive the call. The announced
// length is an upper bound, so the result is cut to the returned count: "Zm8=" reserves 3 bytes
// and yields 2.
std::string Decode(const std::string& text)
{
    std::vector<uint8_t> out(size_t(Base64DecodeGetLength(int(text.size()))) + 1, 0xEE);
    const int n = Base64Decode(out.data(), text.data(), int(text.size()));
    EXPECT_EQ(out.back(), 0xEE) << "wrote past Base64DecodeGetLength for " << text;
    return std::string(out.begin(), out.begin() + n);
}

TEST(Base64, Rfc4648Vectors)
{
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, text] : vectors) {
        EXPECT_EQ(Encode(plain), text);
        EXPECT_EQ(Decode(text), plain);
    }
}

// Three characters carry 18 bits, enough for two bytes, and two characters carry 12, enough for
// one; the missing "=" signs change nothing.
TEST(Base64, ShortTextIsReadAsPadded)
{
    EXPECT_EQ(Decode("Zm8"), "fo");
    EXPECT_EQ(Decode("Zm9vYg"), "foob");
    EXPECT_EQ(Decode("Zg"), "f");
}

TEST(Base64, LengthsRoundUpToWholeGroups)
{
    // Each row is a count, its encoded length and its decoded length. A count of 4 encodes to two
    // groups of 4 characters, 8, but decodes from one group to 3 bytes.
    const int cases[][3] = {{0, 0, 0}, {1, 4, 3}, {3, 4, 3}, {4, 8, 3}, {6, 8, 6}, {9, 12, 9}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64EncodeGetLength(c[0]), c[1]) << c[0];
        EXPECT_EQ(Base64DecodeGetLength(c[0]), c[2]) << c[0];
    }
}

// Strangers (including bytes of 128 and above) decode through the value 255 without
// being rejected and without indexing past the table.
TEST(Base64, ForeignCharactersDecodeWithoutRejection)
{
    // Only the size is checked: a whole group gives three bytes whatever its characters are.
    EXPECT_EQ(Decode("Zm9!").size(), 3u);
    EXPECT_EQ(Decode("\xC3\xA9\xC3\xA9").size(), 3u);
}

} // namespace
