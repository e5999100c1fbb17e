// The frame the program last drew, composed into its window and read back as a picture (rows
// from the top), for comparison with golden pictures.
#pragma once
#include "support/golden_picture.h"

namespace CV50 {
class TDisplay;
}

namespace testsupport {

// Empty when the display's GL context cannot be made current.
Picture ReadShownFrame(CV50::TDisplay& display);

} // namespace testsupport
