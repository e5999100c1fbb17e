// sTimeInterval: durations come from the game's one random generator.
#include "framework/time_interval.h"

#include "core/debug.h"
#include "framework/build_read.h"
#include "framework/content_number.h"
#include "framework/random.h"

namespace {

float IntervalAttribute(const TiXmlElement* element, const char* name)
{
    return contentNumber::Float(element, name, contentNumber::kSeconds, 0.0f, contentNumber::eOutOfRange::kClamp);
}

} // namespace

void sTimeInterval::load(const TiXmlElement* element)
{
    if (!element)
        return;
    const char* val = element->Attribute("val");
    if (val && *val) {
        mMin = mMax = IntervalAttribute(element, "val");
        return;
    }
    mMin = IntervalAttribute(element, "min");
    mMax = IntervalAttribute(element, "max");
    // An empty "val" means "use the range": with no range either, the wait would end at once, and
    // what reads it could not be played as written.
    if (!element->Attribute("min") && !element->Attribute("max")) {
        const contentNumber::TPlace place(element, "val");
        if (buildRead::TBuild::GetInstance())
            buildRead::Fault(buildRead::File(element), buildRead::Path(element), CV50::str("no val, min or max"));
        else if (place.FirstReport())
            CV50::qnWriteDbg(CV50::str::getFormattedUnsafe(
                "ERROR: %s is no number and the element gives no \"min\" or \"max\": the duration is 0",
                place.Name().get_utf8()));
    }
}

void sTimeInterval::Reset()
{
    mDuration = cRandom::RandFloatRange(mMin, mMax);
    mElapsed = 0;
}
