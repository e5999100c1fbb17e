// Colour conversions: packed to float and back, and HSL to RGB.
#include "core/color.h"

namespace CV50 {

namespace {
// Converts between float channels and packed bytes, and turns hue, saturation and lightness into
// RGB. Packing clamps each channel before the shifts join them. FromHSL samples one hue curve
// three times, a third of a turn apart.
uint32_t colorToByte(float channel)
{
    float scaled = channel * 255;
    if (!(scaled > 0)) // negative or NaN
        return 0;
    if (scaled >= 255)
        return 255;
    return static_cast<uint32_t>(scaled);
}

float colorHueChannel(float p, float q, float t)
{
    // One turn is enough to wrap, as a hue in 0 to 1 is shifted by a third at most.
    if (t < 0)
        t += 1;
    else if (t > 1)
        t -= 1;
    if (t < 0.16666667f)
        return p + (q - p) * 6 * t;
    if (t < 0.5f)
        return q;
    if (t < 0.6666667f)
        return p + (q - p) * (0.6666667f - t) * 6;
    return p;
}
} // namespace

void TColor::Init(unsigned red, unsigned green, unsigned blue, unsigned alpha)
{
    r = red / 255.0f;
    g = green / 255.0f;
    b = blue / 255.0f;
    a = alpha / 255.0f;
}

void TColor::Init(const TColor32& c) { Init(c.Red(), c.Green(), c.Blue(), c.Alpha()); }

TColor TColor::FromHSL(float h, float s, float l, float a)
{
    // q is the highest channel value and p the lowest: s 1 and l 0.5 give 1 and 0.
    float q = l < 0.5f ? l * (1 + s) : l + s - l * s;
    float p = 2 * l - q;
    return {colorHueChannel(p, q, h + 0.33333334f), colorHueChannel(p, q, h),
            colorHueChannel(p, q, h - 0.33333334f), a};
}

TColor32::TColor32(const TColor& c)
    : value(colorToByte(c.a) << 24 | colorToByte(c.r) << 16 | colorToByte(c.g) << 8 |
            colorToByte(c.b))
{
}

} // namespace CV50
