// customerFile: reading the guests' configuration files ("config/{world}/c_customers.xml" and
// the boxes file), shared by the walking guests and the drive-through cars. Each fault is one
// "ERROR: " line a run naming the file and the element, however many guests meet it.
#pragma once
#include "core/str.h"

class TiXmlElement;
struct sTimeInterval;

namespace customerFile {

// The root of the file ("{world}" replaced into name), or null with a line.
const TiXmlElement* Root(const char* file, CV50::str& name);
// The child, or null; a line when the parent exists but the child does not.
const TiXmlElement* Child(const TiXmlElement* parent, const CV50::str& name, const CV50::str& file);
// The named interval of the kind; a missing element leaves it at 0 s.
void LoadInterval(sTimeInterval& interval, const TiXmlElement* kind, const char* name, const CV50::str& file);
// "customer01" for kind 0: the kind's element in both files.
CV50::str KindElement(int kind);

} // namespace customerFile
