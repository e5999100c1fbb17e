// PSConfig: the ship's readers handed to the readers it shares with worlds 2 to 6, which take a
// reader and the range of each value: a guest kind's rules (TCustomerBase::ReadRules), a car's
// kind and window (TCarGuest::ReadKind, ReadWindow), a seat's layout
// (TCustomerPlaceBase::ReadLayout), the line's schedules (TCustomerQueueBase::ReadSchedules) and
// the walk of the heroine and her apprentice (THeroineWalk::ReadWalk, ReadOffsets). Each reads
// through buildRead with the default those readers give a value they do not find, 0, held to
// the range they give.
#pragma once
#include "framework/content_number.h"

class TiXmlElement;

namespace PSConfig {

float Float(const TiXmlElement* element, const char* name, const contentNumber::sRange& range);
int Int(const TiXmlElement* element, const char* name, const contentNumber::sRange& range);
int Layer(const TiXmlElement* element, const char* name);

} // namespace PSConfig
