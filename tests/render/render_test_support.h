// Helpers for the texture and renderer tests: a scratch folder of pictures written through
// the engine's codecs and named by "::" paths, and the debug output of a call.
#pragma once
#include "core/color.h"
#include "core/str.h"
#include "fs/jpeg_codec.h"
#include "fs/png_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace rendertest {

// A picture of width x height whose pixel (x, y) comes from the function.
inline std::vector<CV50::TColor32> MakePixels(int width, int height,
                                              const std::function<CV50::TColor32(int, int)>& pixel)
{
    std::vector<CV50::TColor32> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * width + x] = pixel(x, y);
    return pixels;
}

class ScratchPictures {
public:
    ScratchPictures()
    {
        char pattern[] = "/tmp/fryhaven_render_XXXXXX";
        EXPECT_NE(mkdtemp(pattern), nullptr);
        mRoot = pattern;
    }
    ~ScratchPictures() { std::filesystem::remove_all(mRoot); }

    // The resource name of a file in the folder.
    CV50::str Name(const std::string& file) const { return CV50::str(("::" + (mRoot / file).string()).c_str()); }
    std::string Path(const std::string& file) const { return (mRoot / file).string(); }

    // "::" names resolve only to files that exist, so each picture starts as an empty file.
    void Png(const std::string& file, int width, int height, const std::vector<CV50::TColor32>& pixels) const
    {
        Bytes(file, "");
        ASSERT_TRUE(CV50::EzPngSaveImage(Name(file), 1, width, height, width * 4,
                                         reinterpret_cast<const unsigned char*>(pixels.data())));
    }
    void Jpeg(const std::string& file, int width, int height, const std::vector<CV50::TColor32>& pixels) const
    {
        Bytes(file, "");
        ASSERT_TRUE(CV50::EzJpegSaveImage(Name(file), 1, width, height, width * 4,
                                          reinterpret_cast<const unsigned char*>(pixels.data())));
    }
    void Bytes(const std::string& file, const std::string& bytes) const
    {
        std::ofstream(mRoot / file, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path mRoot;
};

// Runs a call and returns what it wrote to the debug output (standard error).
template <class F>
std::string RenderLogOf(F&& call)
{
    testing::internal::CaptureStderr();
    call();
    return testing::internal::GetCapturedStderr();
}

} // namespace rendertest
