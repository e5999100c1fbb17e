// The fuzz targets the replay program holds: each target's entry under a name of its own.
#pragma once
#include <cstddef>
#include <cstdint>

struct FuzzReplayTarget {
    const char* name;
    int (*testOneInput)(uint8_t const* data, size_t size);
};

extern const FuzzReplayTarget kFuzzReplayTargets[];
extern const size_t kFuzzReplayTargetCount;
