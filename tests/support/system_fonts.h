// The Debian fonts the text tests read (fonts-dejavu-core, fonts-quicksand, fonts-liberation).
#pragma once

namespace systemfonts {

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kQuicksandBold = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
inline constexpr const char* kLiberationSans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

} // namespace systemfonts
