// Screenshots compared with golden pictures: a picture as BGRA bytes, read from and written to
// PNG, and the share of pixels that differ beyond a tolerance. A test rewrites its golden
// picture from the run only when FRYHAVEN_UPDATE_GOLDEN is set.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace testsupport {

// Rows top to bottom.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> bgra;
};

// Empty when the file does not decode.
Picture LoadPng(const std::filesystem::path& path);
// Writes an RGB PNG of the picture.
void SavePng(const Picture& picture, const std::filesystem::path& path);
// The share of pixels whose colour differs from the golden picture's by more than the
// tolerance in some channel; 1 when the sizes differ.
double DifferingShare(const Picture& got, const Picture& golden, int tolerance);
// True when FRYHAVEN_UPDATE_GOLDEN asks for new golden pictures.
bool UpdatingGoldenPictures();

} // namespace testsupport
