// The game's screens headless, for the fuzz targets that open them in the built content
// (fuzz_built_world.h): the game's services kept for the whole process, the window types the
// screen scripts make by name registered as the program registers them at its start, and a
// screen that waits for messages as the game's screens do, so that a dialog opened by name runs
// in it as it must to wait for its close. A pointer and the keyboard reach the windows through
// the window manager, as the program's events do.
#pragma once
#include "core/event.h"
#include "framework/audio_manager.h"
#include "framework/fly_text.h"
#include "framework/sound_player.h"
#include "framework/storage.h"
#include "framework/utils.h"
#include "main/window_types.h"
#include "shell/headless_game.h"
#include "sound/sound.h"
#include "sound/sound_manager.h"
#include "ui/window_manager.h"
#include "fuzz_built_world.h"
#include "kept_services.h"

#include <string>

namespace fuzzscreens {

constexpr int kSettleFrames = 12;

inline THeadlessGame& Game()
{
    static THeadlessGame& game = fuzzkept::Keep(std::make_unique<THeadlessGame>(fuzzbuilt::Resources(), 7));
    static const bool screen = [] {
        RegisterWindowTypes(*CV50::TWindowManager::GetInstance());
        return RunScreenLua(CV50::str("return function() while true do WaitForMessage() end end"));
    }();
    (void)screen;
    return game;
}

// The window manager's part of the program's frame: its tasks (the windows' animations and the
// sound effects' delays among them), its messages and the deletion of the windows closed.
inline void WindowsFrame()
{
    if (CV50::TWindowManager* windows = CV50::TWindowManager::GetInstance())
        windows->Update(THeadlessGame::kFrameTime);
}

// A frame of the game, the windows' part and, drawn, the windows.
inline void DrawnFrame()
{
    Game().Frame();
    WindowsFrame();
    if (CV50::TWindowManager* windows = CV50::TWindowManager::GetInstance())
        windows->DrawStack();
}

// A dialog is open over the waiting screen.
inline bool DialogOpen()
{
    const CV50::TWindowManager* windows = CV50::TWindowManager::GetInstance();
    return windows && windows->GetTopModalWindow();
}

// Opens the dialog of the screen script, as a button's "DoModal" does.
inline void OpenDialog(const std::string& script)
{
    RunScreenLua(CV50::str(("DoModal('" + script + "')").c_str()));
}

inline void Send(CV50::TEvent::EType type, const CV50::TPoint& point, unsigned code = 0)
{
    CV50::TEvent event;
    event.mType = type;
    event.mPoint = point;
    event.mCode = code;
    if (CV50::TWindowManager* windows = CV50::TWindowManager::GetInstance())
        windows->HandleEvent(&event);
}

// The pointer moves to the point, then the left button goes down and up there.
inline void Click(const CV50::TPoint& point)
{
    Send(CV50::TEvent::kMouseMoved, point);
    Send(CV50::TEvent::kLeftButtonDown, point);
    Send(CV50::TEvent::kLeftButtonUp, point);
}

// What the frames after an input's screens take down: the messages they showed, the sound
// effects still waiting for their delays (the longest a few frames), the voices still sounding
// (the game lets them go every ten seconds of play) and the sounds the game recorded. Without it
// each input keeps blocks, and libFuzzer runs its costly leak pass after every one.
inline void SettleInput()
{
    TStorage<TFHFlyText>::DestroyAll();
    for (int frame = 0; frame < kSettleFrames; ++frame) {
        Game().Frame();
        WindowsFrame();
    }
    if (CV50::TSoundManager* sounds = CV50::TSoundManager::GetInstance())
        sounds->KillAllSounds(-1);
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->GetSoundPlayer().UpdateSoundQueues();
    Game().ClearSounds();
}

// Escape pressed (the dialog's cancel button answers it), and frames until the dialog has
// closed, at most that many.
inline void CloseDialog(int frames)
{
    if (DialogOpen())
        Send(CV50::TEvent::kCharacter, CV50::TPoint(0, 0), unsigned(CV50::TEvent::kEscape));
    for (int frame = 0; frame < frames && DialogOpen(); ++frame) {
        Game().Frame();
        WindowsFrame();
    }
}

} // namespace fuzzscreens
