// sTimeInterval: durations come from the game's one random generator.
#include "framework/time_interval.h"

#include "framework/random.h"

#include <cstdlib>

namespace {

float IntervalAttribute(const TiXmlElement* element, const char* name)
{
    const char* text = element->Attribute(name);
    return text ? std::strtof(text, nullptr) : 0.0f;
}

} // namespace

void sTimeInterval::load(const TiXmlElement* element)
{
    if (!element)
        return;
    const char* val = element->Attribute("val");
    if (val && *val) {
        mMin = mMax = std::strtof(val, nullptr);
        return;
    }
    mMin = IntervalAttribute(element, "min");
    mMax = IntervalAttribute(element, "max");
}

void sTimeInterval::Reset()
{
    mDuration = cRandom::RandFloatRange(mMin, mMax);
    mElapsed = 0;
}
