// Quoting text as a Lua string literal. Whenever the engine builds Lua source from data (a
// path, a player's name, typed text), the data goes through qnLuaQuote so that it can never
// end the literal early and run as code.
#pragma once
#include "core/str.h"

namespace CV50 {

// A double-quoted Lua literal whose value is exactly the bytes of the text: backslash, quote
// and every control byte (line ends and zero bytes among them) are escaped.
str qnLuaQuote(str const& text);

} // namespace CV50
