// The numbered children of the curve files ("Folder1", "Curve2", "Point3" ...): a parent
// states how many there are (a count the readers hold to its range), and each child is found by
// its prefix and number.
#pragma once
#include <tinyxml.h>

#include <utility>
#include <vector>

// The children named prefix + k ("%d": no sign, no leading zero) for k from 1 to count, in
// ascending k, the first child of each name. Missing numbers are simply absent, so a count far
// above the real number of children costs nothing.
std::vector<std::pair<unsigned long, const TiXmlElement*>>
qnNumberedChildren(const TiXmlElement* parent, const char* prefix, unsigned long count);
