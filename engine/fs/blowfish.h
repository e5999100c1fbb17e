// Blowfish block cipher (16 rounds, ECB) with the engine's padding scheme: the cipher behind
// TEncrypt. Self-contained; lives outside the engine namespace like the other codec glue.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

class TBlowfish {
public:
    TBlowfish();

    // Resets the tables to their initial values and runs the key schedule over the key bytes.
    void Init(const uint8_t* key, int keyLength);

    // Appends n = 8 - (length mod 8) bytes of value n and encrypts the whole block by block.
    std::vector<uint8_t> EncryptString(const uint8_t* src, int length) const;
    // Decrypts (zero-filling the input to whole blocks) and strips the padding count found in
    // the last byte; an out-of-range count gives an empty result.
    std::vector<uint8_t> DecryptString(const uint8_t* src, int length) const;
    // The same into out, whose room a caller of many values reuses.
    void EncryptString(const uint8_t* src, int length, std::vector<uint8_t>& out) const;
    void DecryptString(const uint8_t* src, int length, std::vector<uint8_t>& out) const;

    void Encrypt(uint32_t* left, uint32_t* right) const;
    void Decrypt(uint32_t* left, uint32_t* right) const;

private:
    // The key schedule's chain: encrypts (left, right) repeatedly, storing each result into
    // the next two words of the table.
    void processTable(uint32_t& left, uint32_t& right, uint32_t* table, int count);
    uint32_t Round(uint32_t x) const;

    std::array<uint32_t, 18> mP;
    // The four S-boxes one after another, 256 words each.
    std::array<uint32_t, 4 * 256> mS;
};
