// mvecconv: converts a TrueType/OpenType font into an ".mvec" vector font.
// Usage: mvecconv <font.ttf|.otf> <out.mvec>
#include "mvec_convert.h"

#include <cstdio>
#include <fstream>

// Runs one conversion and reports through the exit code: 2 for a wrong argument count, 1 when
// converting or writing fails, 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mvecconv <font file> <out.mvec>\n");
        return 2;
    }
    std::vector<uint8_t> image;
    std::vector<uint32_t> skipped;
    std::string error;
    if (!mvec::ConvertFont(argv[1], mvec::DefaultCodePoints(), image, skipped, error)) {
        std::fprintf(stderr, "mvecconv: %s\n", error.c_str());
        return 1;
    }
    // Skipped glyphs only warn; the image is still written without them and the exit code stays 0.
    for (uint32_t cp : skipped)
        std::fprintf(stderr, "mvecconv: U+%04X is too large for the format, left out\n", unsigned(cp));
    // Opening truncates the target, so it waits until conversion has succeeded; a failed one
    // leaves an existing file as it was.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    if (!out) {
        std::fprintf(stderr, "mvecconv: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
