// The headless services a pirate kitchen test needs: the restaurant's level runner over the
// built resources (sprites, timers, audio with its sounds recorded, player data, statistics, one
// seeded generator), the ordered-components list and the pirate score system. Effects the
// objects leave behind are destroyed at the end.
#pragma once
#include "platform/platform_test_support.h"
#include "restaurant/level_runner.h"

#include <memory>

namespace pirate_test {

class PSKitchenTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The frame time of the runner, in seconds.
    static constexpr float kDt = TLRLevelRunner::kFrameTime;

    // Sounds played since the last call.
    std::vector<CV50::str> TakeSounds();
    int CountSounds(const char* name) const;

    std::unique_ptr<TLRLevelRunner> mRunner;
};

} // namespace pirate_test
