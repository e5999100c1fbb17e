// customerFile: reading the guests' configuration files ("config/{world}/c_customers.xml" and
// the boxes file), shared by the walking guests and the drive-through cars. What a guest or car
// cannot do without (its kind's element, its intervals, its click areas) is a fault of the build
// (buildRead::Fault): the level start refuses the level for it; outside a build it is one
// "ERROR: " line a run naming the file and the element, however many guests meet it.
#pragma once
#include "core/str.h"
#include "core/vec.h"

#include <vector>

class TiXmlElement;
struct sTimeInterval;

namespace customerFile {

// The root of the guests' file, or null (a fault).
const TiXmlElement* Root();
// The kind's element in the guests' file, or null (a fault).
const TiXmlElement* Kind(int kind);
// The named interval of the kind's element: "val", or "min" and "max" (an empty "val" gives way
// to them). The waits of a guest's or car's patience (in line, at the table, for the dessert)
// cannot be left out, or it would leave at once: each a fault of the build when missing, a time
// above 0. Any other (the menu, a meal, the bell, a noise) takes 0 s when left out.
void LoadInterval(sTimeInterval& interval, const TiXmlElement* kind, const char* name);
// The kind's click area of that name ("bbox_stand", "bbox_sit") in the boxes' file, from the
// guest's feet; empty (a fault) without one of positive size.
std::vector<CV50::TVec2> Box(int kind, const char* name);
// "customer01" for kind 0: the kind's element in both files.
CV50::str KindElement(int kind);

} // namespace customerFile
