// PSKitchenTest.
#include "game/pirate/kitchen_fixture.h"

#include "framework/level_effects.h"
#include "pirate/kitchen_processor.h"
#include "pirate/score_sys.h"
#include "platform/display.h"

#include <algorithm>
#include <filesystem>

namespace pirate_test {

void PSKitchenTest::SetUp()
{
    platformtest::ScratchHomeTest::SetUp();
    // The built content, as the program finds it from its working folder.
    std::filesystem::current_path(FRYHAVEN_RESOURCES);
    mRunner = std::make_unique<TLRLevelRunner>(FRYHAVEN_RESOURCES, 7);
    // Animated pictures load on the loader thread, which works in the window's shared context.
    ASSERT_TRUE(CV50::TDisplay::GetInstance()->OpenWindow());
    TPSKitchenProcessor::Create();
    TPSScoreSys::Create()->Init();
}

void PSKitchenTest::TearDown()
{
    TPSScoreSys::Delete();
    TPSKitchenProcessor::Destroy();
    TLevelEffects::DestroyAll();
    CV50::TDisplay::GetInstance()->CloseWindow();
    mRunner.reset();
    platformtest::ScratchHomeTest::TearDown();
}

std::vector<CV50::str> PSKitchenTest::TakeSounds()
{
    std::vector<CV50::str> sounds = mRunner->GetSounds();
    mRunner->ClearSounds();
    return sounds;
}

int PSKitchenTest::CountSounds(const char* name) const
{
    const auto& sounds = mRunner->GetSounds();
    return int(std::count(sounds.begin(), sounds.end(), CV50::str(name)));
}

} // namespace pirate_test
