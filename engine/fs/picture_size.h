// The size guard shared by the picture loaders: a header may declare any size, so the pixel
// buffer is checked against a ceiling before anything is allocated.
#pragma once
#include <cstddef>
#include <cstdint>

namespace CV50 {

// Largest decoded picture accepted (8192 x 8192 BGRA), far above any texture the game uses.
constexpr uint64_t kMaxPictureBytes = uint64_t(256) << 20;

// Bytes of a width x height BGRA picture, or 0 when a side is empty or the picture too large.
constexpr size_t qnPictureBytes(uint64_t width, uint64_t height)
{
    if (width == 0 || height == 0 || width > kMaxPictureBytes || height > kMaxPictureBytes)
        return 0;
    const uint64_t bytes = width * height * 4;
    return bytes > kMaxPictureBytes ? 0 : size_t(bytes);
}

} // namespace CV50
