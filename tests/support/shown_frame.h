// The frame a program last drew, as the player sees it: composed into the window on the
// display and read back from its back buffer.
#pragma once
#include "support/golden_picture.h"

namespace CV50 {
class TDisplay;
}

namespace testsupport {

// Empty when the display's context cannot be made current.
Picture ShownFrame(CV50::TDisplay& display);

} // namespace testsupport
