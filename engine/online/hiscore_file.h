// The sealed form of "user:hiscore.dat": the local tables' XML text (with its terminating zero)
// enciphered, then the 4-byte checksum of the enciphered text, enciphered on its own into 8 bytes.
// A file whose checksum does not match is not read at all.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CV50 {

class TEncrypt;

// The file's bytes for the text; empty when it cannot be enciphered.
std::vector<uint8_t> HiscoreSealFile(TEncrypt& cipher, std::string const& text);
// The text back (as deciphered, its terminating zero included); none when the file is 8 bytes or
// shorter or its checksum does not match.
std::optional<std::vector<uint8_t>> HiscoreOpenFile(TEncrypt& cipher, std::vector<uint8_t> const& bytes);

} // namespace CV50
