// Atlas packing: 500 rectangles of mixed sizes packed the way an atlas build does it (choose
// the backing size, grow until everything fits). Reports the time per packing and the fill
// ratio: the pictures' area over the area of the chosen backing texture.
#include "render/pack_rects.h"
#include "render/texture_atlas.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

std::vector<CV50::TImageInfo> AtlasBenchRects()
{
    std::mt19937 random(500);
    std::uniform_int_distribution<uint32_t> side(8, 96);
    std::vector<CV50::TImageInfo> rects;
    for (int i = 0; i < 500; ++i)
        rects.emplace_back(side(random), side(random), i % 7 == 0);
    return rects;
}

void AtlasPack500(benchmark::State& state)
{
    const std::vector<CV50::TImageInfo> source = AtlasBenchRects();
    CV50::TTextureAtlasData atlas;
    double usedArea = 0;
    for (const auto& rect : source)
        usedArea += double(rect.Width()) * rect.Height();

    unsigned width = 0, height = 0, placed = 0;
    for (auto _ : state) {
        std::vector<CV50::TImageInfo> rects = source;
        std::vector<CV50::TImageInfo*> order;
        for (auto& rect : rects)
            order.push_back(&rect);
        placed = atlas.PackImages(&order, &width, &height);
        benchmark::DoNotOptimize(placed);
    }
    if (placed != source.size())
        state.SkipWithError("not every rectangle was placed");
    state.counters["placed"] = placed;
    state.counters["width"] = width;
    state.counters["height"] = height;
    state.counters["fill_ratio"] = width && height ? usedArea / (double(width) * height) : 0.0;
}

BENCHMARK(AtlasPack500)->Unit(benchmark::kMillisecond);

} // namespace
