// The built-in default font: an ".mvec" image (DejaVu Sans, converted at build time) that the
// engine uses when no font file can be opened.
#pragma once

namespace CV50 {

extern const unsigned char kBuiltInFont[];
extern const unsigned kBuiltInFontSize;

} // namespace CV50
