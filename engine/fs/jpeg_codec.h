// JPEG reading and writing through TFile resource names (libjpeg-turbo). Loaded pictures are
// BGRA with alpha 255, rows top to bottom without padding.
#pragma once
#include "core/str.h"

namespace CV50 {

// On failure *pixels is null and the library's message goes into *fault when given, else on the
// debug output (qnPictureFault). Its warnings (a file cut short) are on the debug output.
bool EzJpegLoadImage(str const& name, unsigned char** pixels, int* width, int* height, str* fault = nullptr);
void EzJpegFreeImage(unsigned char* pixels);

// Writes BGRA pixels (row i at pixels + i * pitch bytes); quality runs from 0 to 1.
// Returns false when the file cannot be opened or the encoder or the write fails.
bool EzJpegSaveImage(str const& name, float quality, int width, int height, int pitch,
                     const unsigned char* pixels);

} // namespace CV50
