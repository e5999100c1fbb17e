// The last frame the display drew, composed into its window and read back, rows from the top,
// for comparing with golden pictures. Empty when the GL context cannot be made current.
#pragma once
#include "support/golden_picture.h"

namespace CV50 {
class TDisplay;
}

namespace testsupport {

Picture ShownFrame(CV50::TDisplay& display);

} // namespace testsupport
