// The last frame the program drew, composed into the window as the player sees it and read
// back as a picture (rows from the top), for screen tests that compare with golden pictures.
#pragma once
#include "support/golden_picture.h"

namespace CV50 {
class TDisplay;
}

namespace testsupport {

// Empty when the display's context cannot be made current.
Picture ShownFrame(CV50::TDisplay& display);

} // namespace testsupport
