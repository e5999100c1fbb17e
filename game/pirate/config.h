// Reading the pirate ship's configuration files: a file's root element and a named child, each
// missing one a fault of what needed it (buildRead::Fault: while a level is built, the level
// start refuses the level for it; else one "ERROR: " line naming the file and the element), and
// attribute values that read as 0 or empty when absent.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "framework/content_number.h"

class TiXmlElement;

namespace PSConfig {

// The first element of that tag at the top of a loaded configuration file, or null.
const TiXmlElement* Root(const char* file, const char* rootTag);
// The root's first child element of that name, or null (also for a null root).
const TiXmlElement* Child(const char* file, const char* rootTag, const CV50::str& name);
// The parent's first child element of that name, or null (also for a null parent), reported
// as an element of the file.
const TiXmlElement* Required(const char* file, const TiXmlElement* parent, const CV50::str& name);

// Coordinates, times, counts and other values, each held to the range of what it means
// (contentNumber's table): beyond it an "ERROR: " line and the nearer end, present but no
// number a line and 0, absent 0.
float Float(const TiXmlElement* element, const char* name, const contentNumber::sRange& range);
// Two such numbers separated by anything that is no number ("12, -4").
CV50::TVec2 Pair(const TiXmlElement* element, const char* name, const contentNumber::sRange& range);
int Int(const TiXmlElement* element, const char* name, const contentNumber::sRange& range);
// A draw layer or layer offset within contentNumber::kLayer (beyond it an "ERROR: " line and
// 0), so that sums of layers and offsets stay far from overflowing.
int Layer(const TiXmlElement* element, const char* name);
CV50::str Text(const TiXmlElement* element, const char* name);

} // namespace PSConfig
