// PNG decoding through the engine (TFile reads, BGRA conversion, buffer ownership) against a
// bare libpng decode of the same file with the same output layout.
#include "fs/png_codec.h"
#include "scratch_home.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace CV50;

// Writes one generated picture to disk, then times two ways of opening and decoding it again in
// each iteration. Both benchmarks ask for the picture's path before their timed loop, so making
// the file is never part of a measurement. An empty path means the picture is not there, and the
// benchmark is skipped. The engine run receives and frees a pixel buffer in each iteration, while
// the baseline decodes into one buffer kept for the whole run.
constexpr int kPngBenchSize = 512;

// A 512 x 512 RGBA picture (gradients with some noise), written once per run into a folder of the
// run's own; empty when it could not be written.
const std::string& PngBenchPath()
{
    // Must stay ahead of path, whose initializer uses the folder. Both are function statics, so
    // the picture is made on the first call only, and a failure is remembered, not retried.
    static const TBenchScratchFolder folder("png_bench");
    static const std::string path = [] {
        if (!folder.Made())
            return std::string();
        const std::string file = (folder.Path() / "picture.png").string();
        std::FILE* touch = std::fopen(file.c_str(), "wb");
        if (touch)
            std::fclose(touch);
        std::vector<unsigned char> pixels(size_t(kPngBenchSize) * kPngBenchSize * 4);
        uint32_t seed = 1;
        for (int y = 0; y < kPngBenchSize; ++y)
            for (int x = 0; x < kPngBenchSize; ++x) {
                unsigned char* px = &pixels[(size_t(y) * kPngBenchSize + x) * 4];
                seed = seed * 1664525u + 1013904223u;
                // The noise is the seed's top three bits, 0 to 7, and the sum wraps in a byte: x
                // 511 with noise 7 gives 262, stored as 6.
                px[0] = uint8_t(x / 2 + (seed >> 29));
                px[1] = uint8_t(y / 2);
                px[2] = uint8_t((x + y) / 4);
                px[3] = uint8_t(255 - x / 4);
            }
        const bool saved =
            EzPngSaveImage(str(("::" + file).c_str()), 0, kPngBenchSize, kPngBenchSize, kPngBenchSize * 4, pixels.data());
        return saved ? file : std::string();
    }();
    return path;
}

void PngDecodeEngine(benchmark::State& state)
{
    if (PngBenchPath().empty()) {
        state.SkipWithError("the picture could not be written");
        return;
    }
    const str name(("::" + PngBenchPath()).c_str());
    for (auto _ : state) {
        unsigned char* pixels = nullptr;
        int width = 0, height = 0, hasAlpha = 0;
        unsigned long unused = 0;
        if (!EzPngLoadImage(name, &pixels, &width, &height, &unused, &hasAlpha)) {
            state.SkipWithError("engine decode failed");
            break;
        }
        benchmark::DoNotOptimize(pixels);
        EzPngFreeImage(pixels);
    }
}

void PngDecodeBaseline(benchmark::State& state)
{
    if (PngBenchPath().empty()) {
        state.SkipWithError("the picture could not be written");
        return;
    }
    std::vector<unsigned char> pixels(size_t(kPngBenchSize) * kPngBenchSize * 4);
    std::vector<png_bytep> rows(kPngBenchSize);
    // libpng writes through row pointers, here into one unbroken block: row 1 starts at byte 2048.
    // This relies on four 8-bit channels for each pixel.
    for (int y = 0; y < kPngBenchSize; ++y)
        rows[size_t(y)] = &pixels[size_t(y) * kPngBenchSize * 4];
    for (auto _ : state) {
        std::FILE* file = std::fopen(PngBenchPath().c_str(), "rb");
        if (!file) {
            state.SkipWithError("the picture could not be read");
            break;
        }
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        volatile bool failed = false; // set after the decode jumps back
        // setjmp first returns 0 and the decode runs; a libpng error jumps back here with a
        // nonzero value. The jump skips destructors, so the decode branch should create no objects
        // that need one.
        if (setjmp(png_jmpbuf(png))) {
            failed = true;
        } else {
            png_init_io(png, file);
            png_read_info(png, info);
            // The channel swap has to be requested after the header is read and before
            // png_read_update_info applies it to the row layout.
            png_set_bgr(png);
            png_read_update_info(png, info);
            png_read_image(png, rows.data());
        }
        // Reached after both success and failure, so the libpng structures and the file are
        // released before the failure check can leave the loop.
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        if (failed) {
            state.SkipWithError("baseline decode failed");
            break;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}

} // namespace

BENCHMARK(PngDecodeEngine)->Name("PngDecode/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(PngDecodeBaseline)->Name("PngDecode/baseline")->Unit(benchmark::kMicrosecond);
