// TEncrypt: key normalisation, the buffer-size protocol and the string helpers.
#include "fs/encrypt.h"

#include "core/platform.h"
#include "fs/base64.h"

#include <cstring>
#include <vector>

namespace CV50 {
namespace {

constexpr const char* kEncryptDefaultFallbackKey = "QQQQQQQQQQQQ";
constexpr int kEncryptKeyChars = 12;
constexpr int kEncryptKeyTailAt = 9;

// The fallback key text: configurable (it used to be built in), 12 ASCII characters.
str EncryptFallbackKey()
{
    const str key = TPlatform::GetConfig(str("encryptionfallbackkey"), str(kEncryptDefaultFallbackKey));
    // A configured key of the wrong size or with non-ASCII characters is ignored, so callers can
    // rely on 12 one-byte characters and a three-character tail.
    return key.bytes() == kEncryptKeyChars && key.is_ascii() ? key : str(kEncryptDefaultFallbackKey);
}

// Makes the key 12 characters whose last three are the fallback's last three.
str EncryptNormaliseKey(str key)
{
    const str fallback = EncryptFallbackKey();
    if (!key.is_ascii())
        key = fallback;
    // A short key is filled from the start of the fallback and a long one is cut: "abc" takes the
    // fallback's first nine characters, and an empty key becomes the fallback itself.
    if (key.bytes() != kEncryptKeyChars)
        key = (key + fallback).substr(0, kEncryptKeyChars);
    const str tail = fallback.substr(kEncryptKeyTailAt);
    if (key.substr(kEncryptKeyTailAt) != tail)
        key = key.substr(0, kEncryptKeyTailAt) + tail;
    return key;
}

} // namespace

TEncrypt::TEncrypt(str const& key)
{
    const str text = TPlatform::GetConfig(str("encryption")) == str("morethan12") ? key : EncryptNormaliseKey(key);
    // Init gets this rounded-up length, not the count Base64Decode returns, so padding in the text
    // still adds key bytes. Passing the count would change the key for such texts and make data
    // already encrypted with them unreadable. 12 characters give 9 bytes.
    const int length = Base64DecodeGetLength(text.bytes());
    std::vector<uint8_t> bytes(size_t(length) + 1, 0);
    Base64Decode(bytes.data(), text.get_utf8(), text.bytes());
    mCipher.Init(bytes.data(), length);
}

int TEncrypt::EncryptBinary(const void* src, int n, void* dst, int capacity, bool base64)
{
    // The cipher runs in full before the capacity check, so asking for the size and then writing
    // encrypts twice.
    std::vector<uint8_t>& cipher = mScratch;
    mCipher.EncryptString(static_cast<const uint8_t*>(src), n, cipher);
    const int m = int(cipher.size());
    if (base64) {
        // For n = 5 the padding makes 8 bytes, their Base64 text has 12 characters, and the
        // terminator makes 13.
        const int needed = Base64EncodeGetLength(m) + 1;
        if (!dst || capacity < needed)
            return needed;
        char* text = static_cast<char*>(dst);
        text[Base64Encode(text, cipher.data(), m)] = '\0';
        mLastSize = needed;
        return 0;
    }
    if (!dst || capacity < m)
        return m;
    std::memcpy(dst, cipher.data(), size_t(m));
    mLastSize = m;
    return 0;
}

int TEncrypt::DecryptBinary(const void* src, int n, void* dst, int capacity, bool base64)
{
    std::vector<uint8_t>& plain = mScratch;
    if (base64) {
        std::vector<uint8_t> decoded(size_t(Base64DecodeGetLength(n)));
        const int count = Base64Decode(decoded.data(), static_cast<const char*>(src), n);
        mCipher.DecryptString(decoded.data(), count, plain);
    } else {
        mCipher.DecryptString(static_cast<const uint8_t*>(src), n, plain);
    }
    const int length = int(plain.size());
    // An empty result returns 0 even with a null dst, and mLastSize then keeps its old value.
    if (!dst || capacity < length)
        return length;
    if (length > 0)
        std::memcpy(dst, plain.data(), size_t(length));
    mLastSize = length;
    return 0;
}

str TEncrypt::EncryptStr(str const& text)
{
    // The terminator is encrypted too, so even an empty text has one byte to encrypt and
    // DecryptStr finds where the text ends.
    const int n = text.bytes() + 1;
    const int needed = EncryptBinary(text.get_utf8(), n, nullptr, 0, true);
    std::vector<char> out(size_t(needed), '\0');
    if (EncryptBinary(text.get_utf8(), n, out.data(), needed, true) != 0)
        return str();
    return str(out.data());
}

str TEncrypt::DecryptStr(str const& text)
{
    const int needed = DecryptBinary(text.get_utf8(), text.bytes(), nullptr, 0, true);
    if (needed == 0)
        return str();
    // The extra zero ends the string even if the decrypted bytes hold none, as may happen with a
    // different key.
    std::vector<char> out(size_t(needed) + 1, '\0');
    DecryptBinary(text.get_utf8(), text.bytes(), out.data(), needed, true);
    return str(out.data());
}

} // namespace CV50
