// kitchenXml: numbers go through the framework's content numbers, so "12, 4" and "12 4" read
// alike and no value is beyond what the content means.
#include "restaurant/kitchen_xml.h"

#include "framework/content_number.h"
#include "restaurant/product_names.h"

#include <tinyxml.h>

namespace kitchenXml {

CV50::str Text(const TiXmlElement* element, const char* name)
{
    // TinyXML returns null for an absent attribute. That and a null element both become an empty
    // string, so callers cannot tell an absent attribute from an empty one.
    const char* value = element ? element->Attribute(name) : nullptr;
    return CV50::str(value ? value : "");
}

float Float(const TiXmlElement* element, const char* name, const contentNumber::sRange& range, float fallback)
{
    return contentNumber::Float(element, name, range, fallback, contentNumber::eOutOfRange::kClamp);
}

int Int(const TiXmlElement* element, const char* name, const contentNumber::sRange& range, int fallback)
{
    return contentNumber::Int(element, name, range, fallback, contentNumber::eOutOfRange::kClamp);
}

int Layer(const TiXmlElement* element, const char* name, int fallback)
{
    // No out-of-range policy is passed here, unlike in Float and Int, so a layer beyond the range
    // becomes the fallback and is not clamped.
    return contentNumber::Int(element, name, contentNumber::kLayer, fallback);
}

bool Flag(const TiXmlElement* element, const char* name, bool fallback)
{
    // The fallback travels as 1 or 0, so an absent attribute with fallback true reads 1 and gives
    // true.
    return contentNumber::Int(element, name, contentNumber::kFlag, fallback ? 1 : 0) == 1;
}

CV50::TVec2 Vec2(const TiXmlElement* element, const char* name)
{
    return contentNumber::Vec2(element, name, contentNumber::kCoordinate);
}

eProduct Product(const TiXmlElement* element, const char* name)
{
    const CV50::str tag = Text(element, name);
    // Returning here keeps an absent tag from being reported as unknown, and guards the
    // dereference of element below.
    if (!element || tag.bytes() == 0)
        return kProductNone;
    return productNames::Parse(tag, *element, name).value_or(kProductNone);
}

} // namespace kitchenXml
