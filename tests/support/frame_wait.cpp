// WaitForFrames: the program's frame report read between tries.
#include "support/frame_wait.h"

#include <chrono>
#include <thread>

namespace testsupport {

namespace {

// The check is tried at least this often before a wait fails: a reader slower than the
// program (each try reads the window back) still gets its looks.
constexpr int kLeastTries = 3;
// No frame shown for this long: the program is stuck, not slow.
constexpr auto kStallLimit = std::chrono::minutes(3);
constexpr auto kFramePoll = std::chrono::milliseconds(5);

} // namespace

bool WaitForFrames(const ProgramProcess& program, int frames, const std::function<bool()>& check)
{
    const int first = program.FramesShown();
    int lastTried = -1;
    auto lastProgress = std::chrono::steady_clock::now();
    for (int tries = 0;;) {
        const int shown = program.FramesShown();
        if (shown == lastTried) {
            // An ended program shows no more frames: no wait for the stall limit.
            if (program.Ended() || std::chrono::steady_clock::now() - lastProgress > kStallLimit)
                return false;
            std::this_thread::sleep_for(kFramePoll);
            continue;
        }
        lastTried = shown;
        lastProgress = std::chrono::steady_clock::now();
        if (check())
            return true;
        if (++tries >= kLeastTries && shown - first >= frames)
            return false;
    }
}

} // namespace testsupport
