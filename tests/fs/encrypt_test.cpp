// TEncrypt: key normalisation, the size protocol of the buffer calls and string round trips.
#include "fs/encrypt.h"

#include "core/platform.h"
#include "fs/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CV50;

// The cipher's output for a fixed text, to compare keys by their effect.
std::string Fingerprint(const char* key)
{
    TEncrypt cipher{str(key)};
    return cipher.EncryptStr(str("fingerprint")).get_utf8();
}

TEST(Encrypt, KeysAreNormalisedToTwelveBase64Characters)
{
    // Short keys are filled with the fallback letter, long ones cut, and the last three
    // characters are always the fallback letter's.
    EXPECT_EQ(Fingerprint("abcde"), Fingerprint("abcdeQQQQQQQ"));
    EXPECT_EQ(Fingerprint("abcdefghijklmnop"), Fingerprint("abcdefghiQQQ"));
    EXPECT_EQ(Fingerprint("mwzqtnrpKEXV"), Fingerprint("mwzqtnrpKQQQ"));
    EXPECT_EQ(Fingerprint("caf\xC3\xA9"), Fingerprint("QQQQQQQQQQQQ"));
    EXPECT_EQ(Fingerprint(""), Fingerprint("QQQQQQQQQQQQ"));
    EXPECT_NE(Fingerprint("mwzqtnrpKQQQ"), Fingerprint("mwzqtnrpQQQQ"));
}

// The schedule runs over the 9 bytes the 12 characters decode to.
TEST(Encrypt, SchedulesTheDecodedKeyBytes)
{
    uint8_t key[9];
    ASSERT_EQ(Base64Decode(key, "mwzqtnrpKQQQ", 12), 9);
    TBlowfish reference;
    reference.Init(key, 9);
    const uint8_t plain[3] = {'a', 'b', 'c'};
    const auto expected = reference.EncryptString(plain, 3);

    TEncrypt cipher(str("mwzqtnrpKEXV"));
    std::vector<uint8_t> out(8);
    ASSERT_EQ(cipher.EncryptBinary(plain, 3, out.data(), 8, false), 0);
    EXPECT_EQ(out, expected);
}

// Sets a configuration value for one scope; the empty value reads as unset to the cipher.
struct ScopedConfig {
    ScopedConfig(const char* key, const char* value) : mKey(key) { TPlatform::SetConfig(str(key), str(value)); }
    ~ScopedConfig() { TPlatform::SetConfig(str(mKey), str("")); }
    const char* mKey;
};

TEST(Encrypt, LongKeysAreUsedWholeWhenConfigured)
{
    ScopedConfig config("encryption", "morethan12");
    const char* text = "ABCDEFGHIJKLMNOP"; // 16 characters: 12 key bytes
    uint8_t key[12];
    ASSERT_EQ(Base64Decode(key, text, 16), 12);
    TBlowfish reference;
    reference.Init(key, 12);
    const uint8_t plain[1] = {'z'};
    std::vector<uint8_t> out(8);
    TEncrypt cipher{str(text)};
    ASSERT_EQ(cipher.EncryptBinary(plain, 1, out.data(), 8, false), 0);
    EXPECT_EQ(out, reference.EncryptString(plain, 1));
}

TEST(Encrypt, FallbackKeyIsAConfigurationSetting)
{
    const std::string builtIn = Fingerprint("");
    ScopedConfig config("encryptionfallbackkey", "ABCDEFGHIJKL");
    EXPECT_EQ(Fingerprint(""), Fingerprint("ABCDEFGHIJKL"));
    EXPECT_EQ(Fingerprint("abc"), Fingerprint("abcABCDEFJKL"));
    EXPECT_NE(Fingerprint(""), builtIn);
}

TEST(Encrypt, BufferCallsReportTheCapacityTheyNeed)
{
    TEncrypt cipher(str("secretkey"));
    const std::string plain = "eight by";
    struct Case {
        bool base64;
        int needed; // 8 bytes pad to 16; as Base64 that is 24 characters and a terminator
    } cases[] = {{false, 16}, {true, 25}};
    for (const auto& c : cases) {
        EXPECT_EQ(cipher.EncryptBinary(plain.data(), 8, nullptr, 0, c.base64), c.needed);
        std::vector<char> out(size_t(c.needed), '\x7F');
        EXPECT_EQ(cipher.EncryptBinary(plain.data(), 8, out.data(), c.needed - 1, c.base64), c.needed);
        EXPECT_EQ(out[0], '\x7F') << "nothing is written when the capacity is short";
        ASSERT_EQ(cipher.EncryptBinary(plain.data(), 8, out.data(), c.needed, c.base64), 0);
        EXPECT_EQ(cipher.GetLastSize(), c.needed);
        if (c.base64) {
            EXPECT_EQ(out.back(), '\0');
        }

        const int textLength = c.base64 ? c.needed - 1 : c.needed;
        EXPECT_EQ(cipher.DecryptBinary(out.data(), textLength, nullptr, 0, c.base64), 8);
        std::vector<char> back(8);
        ASSERT_EQ(cipher.DecryptBinary(out.data(), textLength, back.data(), 8, c.base64), 0);
        EXPECT_EQ(std::string(back.begin(), back.end()), plain);
        EXPECT_EQ(cipher.GetLastSize(), 8);
    }
    EXPECT_EQ(cipher.EncryptBinary("", 0, nullptr, 0, false), 8) << "empty input is one block of padding";
}

TEST(Encrypt, StringsRoundTrip)
{
    TEncrypt cipher(str("mwzqtnrpKEXV"));
    EXPECT_EQ(cipher.EncryptStr(str("")).bytes(), 12) << "one zero byte is one block";
    for (const char* text : {"", "x", "Hello, world! caf\xC3\xA9", "exactly sixteen."}) {
        const str sealed = cipher.EncryptStr(str(text));
        EXPECT_STREQ(cipher.DecryptStr(sealed).get_utf8(), text);
    }
    EXPECT_STREQ(cipher.DecryptStr(str("")).get_utf8(), "");
    TEncrypt other(str("anotherkey"));
    const str sealed = cipher.EncryptStr(str("private"));
    EXPECT_STRNE(other.DecryptStr(sealed).get_utf8(), "private");
}

} // namespace
