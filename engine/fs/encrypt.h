// TEncrypt: the engine's data cipher (Blowfish, ECB, with the engine's padding), built from a
// key text and optionally producing Base64 text. Used by the preferences database and hiscores.
#pragma once
#include "core/str.h"
#include "fs/blowfish.h"

#include <cstdint>
#include <vector>

namespace CV50 {

class TEncrypt {
public:
    // Normalises the key text to 12 Base64 characters (unless the setting "encryption" is
    // "morethan12"), filling or replacing it from the setting "encryptionfallbackkey"
    // (default "QQQQQQQQQQQQ"), and runs the key schedule over its decoded bytes.
    explicit TEncrypt(str const& key);

    // Encrypts n bytes into dst (as zero-terminated Base64 text when base64 is set).
    // Returns 0 when written, otherwise the capacity needed (nothing is written then).
    int EncryptBinary(const void* src, int n, void* dst, int capacity, bool base64);
    // Decrypts n bytes (or n characters of Base64 text) into dst; same result convention.
    int DecryptBinary(const void* src, int n, void* dst, int capacity, bool base64);

    // Base64 text of the encrypted text (its terminating zero included); empty on failure.
    str EncryptStr(str const& text);
    // The text back from EncryptStr's output, up to its first zero byte.
    str DecryptStr(str const& text);

    // Bytes written by the last successful call (Base64 output counts its terminator).
    int GetLastSize() const { return mLastSize; }

private:
    TBlowfish mCipher;
    int32_t mLastSize = 0;
    // The last result's bytes, its room reused: the preferences decrypt thousands of values at a
    // profile's load.
    std::vector<uint8_t> mScratch;
};

} // namespace CV50
