// Product names: the element of a bad name is told by its path from the document's root, each
// step below the root with its place among the siblings of its name ("recipes/recipe[3]/stage[2]").
#include "restaurant/product_names.h"

#include "assets/asset_faults.h"

#include <cstring>
#include <string>
#include <tinyxml.h>

namespace {

int PlaceAmongNamesakes(const TiXmlElement& element)
{
    int place = 1;
    for (const TiXmlNode* node = element.PreviousSibling(); node; node = node->PreviousSibling())
        if (node->ToElement() && node->ValueStr() == element.ValueStr())
            ++place;
    return place;
}

// The root stands alone; every step below it says which of its namesakes it is.
std::string PathOf(const TiXmlElement& element)
{
    std::string path;
    for (const TiXmlElement* step = &element; step; step = step->Parent() ? step->Parent()->ToElement() : nullptr) {
        std::string name = step->ValueStr();
        if (step->Parent() && step->Parent()->ToElement())
            name += "[" + std::to_string(PlaceAmongNamesakes(*step)) + "]";
        path = path.empty() ? name : name + "/" + path;
    }
    return path;
}

} // namespace

namespace productNames {

std::optional<eProduct> Parse(const CV50::str& tag, const TiXmlElement& element, const char* attribute)
{
    const TagTable<eProduct>& table = Tags<eProduct>::ms_tag_table;
    if (table.hasTag(tag))
        return table.parse(tag);
    const TiXmlDocument* document = element.GetDocument();
    // Read again by every dish visual and order built from the element: named once.
    CV50::qnWriteFaultOnce(CV50::str::getFormatted("ERROR: %s: %s: \"%s\" in %s is no product; skipped.",
                                             CV50::str(document ? document->Value() : "?"),
                                             CV50::str(PathOf(element).c_str()), tag, CV50::str(attribute)));
    return std::nullopt;
}

bool IsProductAttribute(const char* name)
{
    return name && std::strncmp(name, "product", 7) == 0;
}

} // namespace productNames
