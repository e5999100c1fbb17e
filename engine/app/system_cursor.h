// The system cursor picture: our own 32 by 32 arrow (system_cursor.png beside this file),
// embedded into the program at build time and registered as "__systemcursor__.png".
#pragma once

namespace CV50 {

extern const unsigned char kSystemCursorPng[];
extern const unsigned kSystemCursorPngSize;

} // namespace CV50
