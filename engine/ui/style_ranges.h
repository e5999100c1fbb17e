// The ranges of the numbers the engine's windows read from their Lua styles, by meaning. A
// style is content a modder edits: each number is held to what it means (TWindowStyle::GetInt,
// GetFloat), so that no cast, sum or size goes out of bounds.
#pragma once
#include "fs/ranged_number.h"

namespace CV50::styleRange {

using rangedNumber::sRange;

inline constexpr sRange kLayoutPlace{-1000000, 1000000}; // a position or size as layouts code it (absolute, centre- or far-relative)
inline constexpr sRange kAlign{-1, 15};                  // alignment bits, horizontal 1 and 2, vertical 4 and 8 (-1: none)
inline constexpr sRange kPixels{-100000, 100000};         // offsets and paddings in pixels
inline constexpr sRange kScale{-100, 100};               // a picture's scale (negative mirrors it)
inline constexpr sRange kAngle{-360, 360};               // an angle in degrees, at most a turn either way
inline constexpr sRange kTextFlags{0, 31};               // a text box's alignment and wrapping bits
inline constexpr sRange kFontSize{0, 10000};             // a font's line height in pixels (0: the default)
inline constexpr sRange kCharacters{0, 10000};           // the characters a text field takes
inline constexpr sRange kButtonKind{0, 2};               // push, toggle or radio
inline constexpr sRange kShare{0, 1};                    // a slider's value, from one end to the other
inline constexpr sRange kColorChannel{0, 1};             // a colour's red, green, blue or alpha

} // namespace CV50::styleRange
