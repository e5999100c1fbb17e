// PNG reading and writing through TFile resource names (libpng). Loaded pictures are BGRA,
// rows top to bottom without padding, alpha 255 where the file has none.
#pragma once
#include "core/str.h"

namespace CV50 {

// Loads a PNG. *pixels, when not null, must be an earlier PNG buffer: it is freed first.
// On failure *pixels is null, and why goes into *fault when given, else into a line of its own
// (qnPictureFault). `unused` is kept for the callers' signature and never written.
// *hasAlpha (may be null) tells whether the picture carries alpha (a palette with
// transparency counts; gray or RGB with a transparency colour do not).
bool EzPngLoadImage(str const& name, unsigned char** pixels, int* width, int* height,
                    unsigned long* unused, int* hasAlpha, str* fault = nullptr);
void EzPngFreeImage(unsigned char* pixels);
// The size and alpha (as EzPngLoadImage tells them) from the header, without decoding pixels.
bool EzPngReadSize(str const& name, int* width, int* height, int* hasAlpha, str* fault = nullptr);

// Writes BGRA pixels (row i at pixels + i * pitch bytes) as an 8-bit RGBA PNG.
bool EzPngSaveImage(str const& name, float quality, int width, int height, int pitch,
                    const unsigned char* pixels);

} // namespace CV50
