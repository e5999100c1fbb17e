// TColor (four floats, 0 to 1) and TColor32 (one packed word, alpha in the top byte, then
// red, green, blue: in memory the blue, green, red, alpha bytes of every loaded picture).
#pragma once
#include <cstdint>

namespace CV50 {

struct TColor32;

struct TColor {
    float r = 0, g = 0, b = 0, a = 0;

    constexpr TColor() = default;
    constexpr TColor(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    // Each channel 0 to 255, divided by 255.
    void Init(unsigned red, unsigned green, unsigned blue, unsigned alpha);
    void Init(const TColor32& c);

    // Hue, saturation and lightness in 0..1, alpha copied.
    static TColor FromHSL(float h, float s, float l, float a);
};

struct TColor32 {
    uint32_t value = 0;

    constexpr TColor32() = default;
    constexpr TColor32(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : value(uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | blue)
    {
    }
    // Each channel times 255, truncated (0.5 gives 127); negatives give 0. Channels above 1
    // saturate at 255 and NaN gives 0, so one channel never spills into another.
    TColor32(const TColor& c);

    constexpr uint8_t Alpha() const { return uint8_t(value >> 24); }
    constexpr uint8_t Red() const { return uint8_t(value >> 16); }
    constexpr uint8_t Green() const { return uint8_t(value >> 8); }
    constexpr uint8_t Blue() const { return uint8_t(value); }
    constexpr void SetAlpha(uint8_t alpha) { value = (value & 0x00FFFFFFu) | uint32_t(alpha) << 24; }
};

// Picture memory is handed around as arrays of TColor32.
static_assert(sizeof(TColor32) == 4);

} // namespace CV50
