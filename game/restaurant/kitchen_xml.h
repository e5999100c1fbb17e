// kitchenXml: how the kitchen objects read their configuration elements: texts, numbers, flags,
// 2D vectors (any non-number characters separate the two numbers) and product tags, each with
// the default the object's file leaves out. A null element reads every default.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "framework/content_number.h"
#include "framework/game_tags.h"

class TiXmlElement;

namespace kitchenXml {

CV50::str Text(const TiXmlElement* element, const char* name);
// Held to the range of what the number means (contentNumber's table): beyond it an "ERROR: "
// line and the nearer end; present but no number, a line and the fallback.
float Float(const TiXmlElement* element, const char* name, const contentNumber::sRange& range, float fallback = 0.0f);
int Int(const TiXmlElement* element, const char* name, const contentNumber::sRange& range, int fallback = 0);
// A draw layer or layer offset within contentNumber::kLayer: beyond it an "ERROR: " line and the fallback.
int Layer(const TiXmlElement* element, const char* name, int fallback = 0);
// A switch within contentNumber::kFlag: true for 1; absent (or refused), the fallback.
bool Flag(const TiXmlElement* element, const char* name, bool fallback = false);
CV50::TVec2 Vec2(const TiXmlElement* element, const char* name);
// None for an empty or missing value; an unknown tag is reported (file and element) and gives
// none.
eProduct Product(const TiXmlElement* element, const char* name);

} // namespace kitchenXml
