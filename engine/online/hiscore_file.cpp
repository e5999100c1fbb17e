// The sealed hiscore file: the body's cipher and its checksum.
#include "online/hiscore_file.h"

#include "fs/encrypt.h"

#include <algorithm>

namespace CV50 {

namespace {

// Turns hiscore text into sealed file bytes and back, using the caller's cipher. Sealing enciphers
// the text, sums the enciphered bytes and appends that sum enciphered on its own; opening checks
// the sum before it deciphers the body. Both directions share one sum and one cipher helper, so a
// change to either alters which files can still be opened.
constexpr size_t kSealedSumSize = 8;

// Byte k is the XOR of the bytes at offsets k mod 4.
std::vector<uint8_t> HiscoreChecksum(const uint8_t* bytes, size_t count)
{
    // Bytes 1, 2, 3, 4, 5 give 4, 2, 3, 4: the fifth folds into the first (1 XOR 5 = 4).
    std::vector<uint8_t> sum(4, 0);
    for (size_t i = 0; i < count; ++i)
        sum[i % 4] ^= bytes[i];
    return sum;
}

std::vector<uint8_t> HiscoreCipher(TEncrypt& cipher, const void* bytes, size_t count, bool encrypt)
{
    const int n = int(count);
    // The first call passes no buffer and yields the size to allocate; the second call fills it.
    const int needed = encrypt ? cipher.EncryptBinary(bytes, n, nullptr, 0, false)
                               : cipher.DecryptBinary(bytes, n, nullptr, 0, false);
    std::vector<uint8_t> out(static_cast<size_t>(needed));
    const int rc = encrypt ? cipher.EncryptBinary(bytes, n, out.data(), needed, false)
                           : cipher.DecryptBinary(bytes, n, out.data(), needed, false);
    if (rc != 0)
        out.clear();
    return out;
}

} // namespace

std::vector<uint8_t> HiscoreSealFile(TEncrypt& cipher, std::string const& text)
{
    std::vector<uint8_t> bytes = HiscoreCipher(cipher, text.c_str(), text.size() + 1, true);
    const std::vector<uint8_t> sum = HiscoreChecksum(bytes.data(), bytes.size());
    const std::vector<uint8_t> sealed = HiscoreCipher(cipher, sum.data(), sum.size(), true);
    if (bytes.empty() || sealed.size() != kSealedSumSize)
        return {};
    bytes.insert(bytes.end(), sealed.begin(), sealed.end());
    return bytes;
}

std::optional<std::vector<uint8_t>> HiscoreOpenFile(TEncrypt& cipher, std::vector<uint8_t> const& bytes)
{
    if (bytes.size() <= kSealedSumSize)
        return std::nullopt;
    const size_t bodySize = bytes.size() - kSealedSumSize;
    const std::vector<uint8_t> sum = HiscoreChecksum(bytes.data(), bodySize);
    const std::vector<uint8_t> stored = HiscoreCipher(cipher, bytes.data() + bodySize, kSealedSumSize, false);
    // A failed decipher leaves stored empty, so its size is checked before four of its bytes are
    // compared.
    if (stored.size() < sum.size() || !std::equal(sum.begin(), sum.end(), stored.begin()))
        return std::nullopt;
    return HiscoreCipher(cipher, bytes.data(), bodySize, false);
}

} // namespace CV50
