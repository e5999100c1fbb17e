// The process's monotonic millisecond clock and sleeping, for every layer and thread.
#pragma once

namespace CV50 {

// Milliseconds since the first call in the process, on the monotonic clock (so changing the
// system time never moves it), saturating at 4294967295. Any thread may call it.
unsigned int qnMsSinceStart();
// A simulation stepped by its own frames (the headless game) holds the clock at its time, so
// every clock, animation and timer of the process follows the frames, never the machine's
// speed; each call moves it to the given value. Released, the clock runs on from the held
// time (never backwards). Any thread may read it meanwhile.
void qnHoldMsAt(unsigned int ms);
void qnReleaseMs();
// Suspends the calling thread.
void qnSleepMs(unsigned int ms);

} // namespace CV50
