// customerFile: the guests' files through the build's reader.
#include "restaurant/customer_file.h"

#include "framework/build_read.h"
#include "framework/time_interval.h"
#include "restaurant/level_sources.h"

namespace customerFile {

const TiXmlElement* Root()
{
    return buildRead::AnyRoot(CV50::str(levelSources::kGuests.mFile));
}

const TiXmlElement* Kind(int kind)
{
    return buildRead::Child(Root(), KindElement(kind));
}

void LoadInterval(sTimeInterval& interval, const TiXmlElement* kind, const char* name)
{
    interval = sTimeInterval();
    const TiXmlElement* element = buildRead::Child(kind, CV50::str(name));
    if (!element)
        return;
    if (buildRead::Text(element, "val", buildRead::Or{""}).bytes()) {
        interval.mMin = interval.mMax = buildRead::Float(element, "val", buildRead::kDuration);
        return;
    }
    interval.mMin = buildRead::Float(element, "min", buildRead::kSeconds);
    interval.mMax = buildRead::Float(element, "max", buildRead::kDuration);
}

std::vector<CV50::TVec2> Box(int kind, const char* name)
{
    const TiXmlElement* boxes = buildRead::Child(buildRead::AnyRoot(CV50::str(levelSources::kGuestBoxes.mFile)),
                                                 KindElement(kind));
    return buildRead::ClickArea(boxes, name);
}

CV50::str KindElement(int kind)
{
    return CV50::str::getFormatted("customer%02d", kind + 1);
}

} // namespace customerFile
