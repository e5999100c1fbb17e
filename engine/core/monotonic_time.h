// The process's monotonic millisecond clock and sleeping, for every layer and thread.
#pragma once

namespace CV50 {

// Milliseconds since the first call in the process, on the monotonic clock (so changing the
// system time never moves it), saturating at 4294967295. Any thread may call it.
unsigned int qnMsSinceStart();
// Suspends the calling thread.
void qnSleepMs(unsigned int ms);

} // namespace CV50
