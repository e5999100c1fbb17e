// The small readers and writers the mini-games share: blackboard values by key, each read with
// the range of what it means (nothing without a blackboard: 0 or the default) and attributes of level and tutorial files (absent:
// 0 or the empty text; a number out of its range: an "ERROR: " line and the nearer end).
#pragma once
#include "core/str.h"
#include "framework/content_number.h"
#include "framework/data_container.h"

#include <tinyxml.h>

namespace mg {

// A blackboard value held to the range of what it means (cDataContainer::GetInt).
inline int GetInt(const char* key, const contentNumber::sRange& range, int fallback = 0)
{
    cDataContainer* blackboard = cDataContainer::GetInstance();
    return blackboard ? blackboard->GetInt(CV50::str(key), fallback, range) : fallback;
}

inline void SetInt(const char* key, int value)
{
    if (cDataContainer* blackboard = cDataContainer::GetInstance())
        blackboard->SetInt(CV50::str(key), value);
}

inline float GetFloat(const char* key, const contentNumber::sRange& range, float fallback = 0.0f)
{
    cDataContainer* blackboard = cDataContainer::GetInstance();
    return blackboard ? blackboard->GetFloat(CV50::str(key), fallback, range) : fallback;
}

inline void SetFloat(const char* key, float value)
{
    if (cDataContainer* blackboard = cDataContainer::GetInstance())
        blackboard->SetFloat(CV50::str(key), value);
}

inline CV50::str GetStr(const char* key)
{
    cDataContainer* blackboard = cDataContainer::GetInstance();
    return blackboard ? blackboard->GetStr(CV50::str(key), CV50::str()) : CV50::str();
}

inline void SetStr(const char* key, const CV50::str& value)
{
    if (cDataContainer* blackboard = cDataContainer::GetInstance())
        blackboard->SetStr(CV50::str(key), value);
}

inline CV50::str Attribute(const TiXmlElement* element, const char* name)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return CV50::str(value ? value : "");
}

inline float FloatAttribute(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)
{
    return contentNumber::Float(element, name, range, 0.0f, contentNumber::eOutOfRange::kClamp);
}

inline int IntAttribute(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)
{
    return contentNumber::Int(element, name, range, 0, contentNumber::eOutOfRange::kClamp);
}

} // namespace mg
