// Product names in the restaurant's data files: a tag of the product table, looked up without
// the table's own error line, so that the reader can say which file and element are wrong.
#pragma once
#include "core/str.h"
#include "framework/build_read.h"
#include "framework/game_tags.h"

#include <optional>

class TiXmlElement;

namespace productNames {

// The product of a tag; empty, with an "ERROR: " line naming the value, the attribute, the
// element and the file that holds it (once a run: every dish and order built from the element
// meets it), when the tag names no product.
std::optional<eProduct> Parse(const CV50::str& tag, const TiXmlElement& element, const char* attribute);
// True for the attributes that name products: those whose name begins with "product".
bool IsProductAttribute(const char* name);

// The product an attribute names ("none" names none), which the builder cannot do without: a
// missing, empty or unknown name is a fault of the build (buildRead::Fault), none given.
eProduct Read(const TiXmlElement* element, const char* attribute);
// The same where the builder can do without it: absent or empty, the fallback; a name that is no
// product, Parse's line and the fallback.
eProduct Read(const TiXmlElement* element, const char* attribute, buildRead::Or<eProduct> fallback);

} // namespace productNames
