// PSConfig: buildRead's defaulted reads in the shape the shared readers take.
#include "pirate/config.h"

#include "framework/build_read.h"

namespace PSConfig {

float Float(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)
{
    return buildRead::Float(element, name, buildRead::sMeaning{range}, buildRead::Or{0.0f});
}

int Int(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)
{
    return buildRead::Int(element, name, buildRead::sMeaning{range}, buildRead::Or{0});
}

int Layer(const TiXmlElement* element, const char* name)
{
    return buildRead::Int(element, name, buildRead::kLayer, buildRead::Or{0});
}

} // namespace PSConfig
