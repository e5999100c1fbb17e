// Fuzz target: the tutorial file ("config/levels/tutorial.xml") as the upgrade shop plays its
// tutorial at the pirate ship's fourth level. The input's first byte picks whether the player's
// cash covers an upgrade (the purchase frames) or none (the frame that says so); the rest stands
// as the file. The shop's tutorial panel takes the "shop" tutorial over the upgrade list as the
// shop hands it over and steps it once a frame for two seconds, while the pointer walks the strip
// and buys and the button to go on is pressed every sixth of a second where the frame lets the
// player skip it (its "skip" enables the shop's button; the panel here has none); then the
// tutorial is skipped: no crash, no hang.
#include "framework/utils.h"
#include "shop/panel_tutorial.h"
#include "shop/upgrades.h"
#include "shop_play.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>

namespace {

constexpr int kSteps = 2 * 60;
constexpr int kSkipFrameEvery = 10;

} // namespace

// One file; the first byte picks the cash.
FRYHAVEN_XML_MUTATOR(1)

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool cash = data[0] % 2 == 0;
    THeadlessGame& game = shopplay::Game();
    // The shop screen's function that the tutorial's last frame calls.
    static const bool screen = RunScreenLua(CV50::str("function EnableContinue() end"));
    (void)screen;
    fuzzbuilt::WithFile(TTutorial::kFile, data + 1, size - 1, [cash, &game] {
        shopplay::PlaceNewPlayer(1, 0, 4, cash ? 5000 : 0);
        TSHUpgrades::Init();
        TSHUpgradesList list;
        TSHPanelTutorial panel;
        panel.SetupShopTutorial(CV50::str("shop"), &list);
        for (int step = 0; step < kSteps; ++step) {
            game.Frame();
            panel.OnTaskAnimate();
            shopplay::Walk(list, step);
            if (step % kSkipFrameEvery == kSkipFrameEvery - 1 && panel.GetTutorial() &&
                panel.GetTutorial()->AllowSkipFrame())
                panel.SkipFrame();
        }
        panel.Skip();
        shopplay::EndInput();
    });
    return 0;
}
