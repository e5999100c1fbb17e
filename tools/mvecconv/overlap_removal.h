// Overlap removal for the font converter. Font outlines fill by the non-zero rule, so their
// contours may overlap (a ring laid over the letter beneath it, a cedilla crossing the stem);
// the engine fills even-odd, where an overlap cancels into a hole. RemoveOverlaps rewrites an
// outline so that it fills the same under even-odd as the source does under non-zero.
#pragma once
#include "mvec_convert.h"

#include <vector>

namespace mvec {

// Contours that touch no other contour and do not cross themselves keep their curves; each
// stays when crossing it changes whether the glyph is filled and goes when it does not (a
// contour inside another of the same direction). Groups of contours that touch or cross are
// flattened and replaced by the outline of their non-zero fill, in line segments.
std::vector<OutlinePoint> RemoveOverlaps(const std::vector<OutlinePoint>& outline);

} // namespace mvec
