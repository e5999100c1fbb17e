// Product names: the element of a bad name is told by its numbered path from the document's root
// ("recipes/recipe[3]/stage[2]").
#include "restaurant/product_names.h"

#include "assets/asset_faults.h"

#include <cstring>

namespace productNames {

// Turns attribute text into products through the product tag table, testing hasTag before parse so
// that an unknown name is reported here with its place in the file. The two Read functions differ
// in what a bad name means: one raises a build fault and gives kProductNone, the other goes
// through Parse and gives the caller's fallback.
std::optional<eProduct> Parse(const CV50::str& tag, const TiXmlElement& element, const char* attribute)
{
    const TagTable<eProduct>& table = Tags<eProduct>::ms_tag_table;
    if (table.hasTag(tag))
        return table.parse(tag);
    CV50::qnWriteFaultOnce(CV50::str::getFormatted("ERROR: %s: %s: \"%s\" in %s is no product; skipped.",
                                                   buildRead::File(&element), buildRead::NumberedPath(&element), tag,
                                                   CV50::str(attribute)));
    return std::nullopt;
}

bool IsProductAttribute(const char* name)
{
    // Seven is the length of "product", so "product" and "product2" both match; a null name does
    // not.
    return name && std::strncmp(name, "product", 7) == 0;
}

eProduct Read(const TiXmlElement* element, const char* attribute)
{
    const CV50::str tag = buildRead::Text(element, attribute);
    if (!tag.bytes())
        return kProductNone; // named already
    const TagTable<eProduct>& table = Tags<eProduct>::ms_tag_table;
    if (table.hasTag(tag))
        return table.parse(tag);
    buildRead::Fault(buildRead::File(element), buildRead::Path(element),
                     CV50::str(attribute) + " \"" + tag + "\" is no product");
    return kProductNone;
}

eProduct Read(const TiXmlElement* element, const char* attribute, buildRead::Or<eProduct> fallback)
{
    const CV50::str tag = buildRead::Text(element, attribute, buildRead::Or{""});
    // The element is tested here because Parse takes it by reference.
    if (!element || !tag.bytes())
        return fallback.mValue;
    return Parse(tag, *element, attribute).value_or(fallback.mValue);
}

} // namespace productNames
