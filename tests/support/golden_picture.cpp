// Golden pictures: PNG through the engine's codec for reading and zlib for writing.
#include "support/golden_picture.h"

#include "core/str.h"
#include "fs/png_codec.h"

#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace testsupport {

// Turns PNG files into top-first BGRA pictures and back, and measures how far two pictures differ.
// Reading goes through the engine's decoder, whose buffer is copied and then freed; writing builds
// the PNG by hand around one zlib stream and drops alpha. The comparison ignores alpha too, so a
// picture that was saved and loaded again still matches its source.
Picture LoadPng(const std::filesystem::path& path)
{
    Picture picture;
    unsigned char* pixels = nullptr;
    if (!CV50::EzPngLoadImage(CV50::str(("::" + path.string()).c_str()), &pixels, &picture.width, &picture.height,
                              nullptr, nullptr))
        return picture;
    picture.bgra.assign(pixels, pixels + size_t(picture.width) * picture.height * 4);
    CV50::EzPngFreeImage(pixels);
    return picture;
}

void SavePng(const Picture& picture, const std::filesystem::path& path)
{
    std::string raw;
    for (int y = 0; y < picture.height; ++y) {
        // Each PNG row starts with its filter type; 0 means the bytes are stored unfiltered.
        raw += '\0';
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = &picture.bgra[(size_t(y) * picture.width + x) * 4];
            raw += char(p[2]);
            raw += char(p[1]);
            raw += char(p[0]);
        }
    }
    std::string packed(compressBound(uLong(raw.size())), '\0');
    // Goes in as the room available and comes back as the bytes used, to which the string is then
    // cut.
    uLongf packedSize = uLongf(packed.size());
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              uLong(raw.size()), 9);
    packed.resize(packedSize);
    auto word = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    auto chunk = [&](const std::string& type, const std::string& body) {
        // The checksum covers the type and the body but not the length in front of them.
        const std::string typed = type + body;
        return word(uint32_t(body.size())) + typed +
               word(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
    };
    // 8 bits per channel, colour type 2 (RGB), no interlacing. The length 5 is given because the
    // text holds zero bytes.
    const std::string header = word(uint32_t(picture.width)) + word(uint32_t(picture.height)) + std::string("\x08\x02\0\0\0", 5);
    std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1a\n" << chunk("IHDR", header) << chunk("IDAT", packed)
                                          << chunk("IEND", "");
}

double DifferingShare(const Picture& got, const Picture& golden, int tolerance)
{
    // Refusing an empty picture here also keeps the division below from dividing by zero.
    if (got.width != golden.width || got.height != golden.height || got.bgra.empty())
        return 1.0;
    size_t differing = 0;
    for (size_t i = 0; i < got.bgra.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(got.bgra[i + c]) - int(golden.bgra[i + c])) > tolerance) {
                // A pixel counts once however many channels differ: one such pixel in a 2 x 2
                // picture gives 0.25.
                ++differing;
                break;
            }
    return double(differing) / double(got.bgra.size() / 4);
}

bool UpdatingGoldenPictures()
{
    return std::getenv("FRYHAVEN_UPDATE_GOLDEN") != nullptr;
}

} // namespace testsupport
