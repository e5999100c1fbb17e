// Product names in the restaurant's data files: a tag of the product table, looked up without
// the table's own error line, so that the reader can say which file and element are wrong.
#pragma once
#include "core/str.h"
#include "framework/game_tags.h"

#include <optional>

class TiXmlElement;

namespace productNames {

// The product of a tag; empty, with an "ERROR: " line naming the value, the attribute, the
// element and the file that holds it, when the tag names no product.
std::optional<eProduct> Parse(const CV50::str& tag, const TiXmlElement& element, const char* attribute);

// True for the attributes that name products: those whose name begins with "product".
bool IsProductAttribute(const char* name);

} // namespace productNames
