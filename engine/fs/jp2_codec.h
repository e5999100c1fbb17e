// JPEG-2000 reading (JP2 files and raw J2K code streams) through TFile resource names, with
// OpenJPEG. Loaded pictures are BGRA, rows top to bottom without padding.
#pragma once
#include "core/str.h"

namespace CV50 {

// *hasAlpha is set when the picture has an alpha component; for a gray picture without one
// it is left as the caller set it. On failure *pixels is null, and why goes into *fault when
// given, else on the debug output (qnPictureFault).
bool EzJp2LoadImage(str const& name, unsigned char** pixels, int* width, int* height, int* hasAlpha,
                    str* fault = nullptr);
void EzJp2FreeImage(unsigned char* pixels);

} // namespace CV50
