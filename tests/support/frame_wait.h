// Waiting as a person watching a program does: until it shows what is awaited, for as long as
// the program takes to show a number of frames, however fast or slow the machine runs it.
#pragma once
#include "support/program_process.h"

#include <functional>

namespace testsupport {

// Tries the check once for each new frame the program shows until it holds. False when the
// program has shown the given number of frames since the wait began and the check has failed
// at least three times, when the program has ended, or when it has shown no new frame for three
// minutes (it hangs).
bool WaitForFrames(const ProgramProcess& program, int frames, const std::function<bool()>& check);

} // namespace testsupport
