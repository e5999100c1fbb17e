// TContainerFile: the two halves of a name built as "container<part>" (an animated texture and
// one of its timelines, for example "hero<run>").
#pragma once
#include "core/str.h"

namespace CV50 {

class TContainerFile {
public:
    // The text before the last "<"; the whole name when there is none.
    static str GetContainerName(const str& name);
    // The text between the last "<" and the last ">"; empty without a "<" or when the last ">"
    // does not come after it.
    static str GetContainedName(const str& name);
};

} // namespace CV50
