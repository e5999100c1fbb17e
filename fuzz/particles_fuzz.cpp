// Fuzz target: the particle scripts of the built content ("fx/*.lua"), which a modder may
// edit, played as the game plays them: an effect sprite loads the script the input's first byte
// picks (the rest stands as it), is drawn where it stands and advances in the effects' shared
// task for two seconds of the game's frames, its script emitting particles, shaping them with the
// particle library and starting child effects, on the game's services kept for the whole
// process (their folder one of the scratch copy's own, fuzz_built_world.h). No crash, no hang.
#include "framework/fx_sprite.h"
#include "framework/script_state.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "shell/headless_game.h"
#include "ui/window_manager.h"
#include "fuzz_built_world.h"
#include "kept_services.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

namespace {

const char* const kScripts[] = {"mg_star_1.lua", "mg_star_2.lua", "mg_hog_star_1.lua", "mg_hog_bonus_dish.lua",
                                "mg_stacker_bomb_explosion.lua", "mg_stacker_bomb_sparkles.lua", "star_burst.lua"};
constexpr int kFrames = 2 * 60;
constexpr int kLayer = 5000;

// The game's services over the scratch copy, whose effects are a folder of their own: the input
// takes a script's place there.
THeadlessGame& Game()
{
    static const bool prepared = (fuzzbuilt::CopyBuiltFolder("fx"), true);
    (void)prepared;
    static THeadlessGame& game = fuzzkept::Keep(std::make_unique<THeadlessGame>(fuzzbuilt::Resources(), 7));
    return game;
}

// A frame: the game's clocks and the platform's tasks (the effects' task among them), then the
// effect drawn inside the renderer's frame, moving a little each frame as a flying picture does.
void Frame(TFxSprite& effect, int frame)
{
    Game().Frame();
    if (CV50::TWindowManager* windows = CV50::TWindowManager::GetInstance())
        windows->Update(THeadlessGame::kFrameTime);
    CV50::TRenderer* renderer = CV50::TRenderer::GetInstance();
    if (!renderer || !renderer->BeginDraw())
        return;
    {
        CV50::TBegin2d begin;
        const CV50::TDrawSpec at(CV50::TVec2(float(200 + 4 * frame), float(500 - 3 * frame)), 1, 1, 0);
        effect.Draw(at, -1);
    }
    renderer->EndDraw(false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1)
        return 0;
    Game();
    const std::string script = kScripts[data[0] % std::size(kScripts)];
    fuzzbuilt::WithFile("fx/" + script, data + 1, size - 1, [&script] {
        const std::shared_ptr<TFxSprite> effect = TFxSprite::Create(kLayer, CV50::str(("fx/" + script).c_str()));
        for (int frame = 0; effect && frame < kFrames; ++frame)
            Frame(*effect, frame);
    });
    return 0;
}
