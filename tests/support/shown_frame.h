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
// The same into a picture kept by the caller: a test that reads hundreds of frames reuses one
// picture's memory instead of taking and clearing a new one per frame, which cost more than
// reading the frame back.
void ReadShownFrame(CV50::TDisplay& display, Picture& frame);

} // namespace testsupport
