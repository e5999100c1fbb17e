// customerFile: the guests' files through the build's reader.
#include "restaurant/customer_file.h"

#include "framework/build_read.h"
#include "framework/time_interval.h"
#include "restaurant/level_sources.h"

#include <string_view>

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
    // Starts from a default interval, so a missing element leaves nothing of what the caller's
    // interval held before.
    interval = sTimeInterval();
    const std::string_view wait(name);
    const bool patience = wait == "time_stand_wait" || wait == "time_sit_wait" || wait == "time_sit_wait_dessert";
    const TiXmlElement* element =
        patience ? buildRead::Child(kind, CV50::str(name)) : buildRead::OptionalChild(kind, CV50::str(name));
    // A patience wait is read under the meaning passed in and has no fallback. Any other interval
    // ignores that meaning: it is read as kSeconds and falls back to 0.
    const auto seconds = [element, patience](const char* attribute, const buildRead::sMeaning& meaning) {
        return patience ? buildRead::Float(element, attribute, meaning)
                        : buildRead::Float(element, attribute, buildRead::kSeconds, buildRead::Or{0.0f});
    };
    if (!element)
        return;
    // The text is tested, not the number, so a "val" of "0" still counts as given. A fixed time
    // sets both ends: "val" 5 makes mMin and mMax 5, and "min" and "max" are not read.
    if (buildRead::Text(element, "val", buildRead::Or{""}).bytes()) {
        interval.mMin = interval.mMax = seconds("val", buildRead::kDuration);
        return;
    }
    interval.mMin = seconds("min", buildRead::kSeconds);
    interval.mMax = seconds("max", buildRead::kDuration);
}

std::vector<CV50::TVec2> Box(int kind, const char* name)
{
    const TiXmlElement* boxes = buildRead::Child(buildRead::AnyRoot(CV50::str(levelSources::kGuestBoxes.mFile)),
                                                 KindElement(kind));
    return buildRead::ClickArea(boxes, name);
}

CV50::str KindElement(int kind)
{
    // Kinds count from 0 and elements from 1, padded to two digits: kind 9 gives "customer10".
    return CV50::str::getFormatted("customer%02d", kind + 1);
}

} // namespace customerFile
