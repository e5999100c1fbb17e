// Lua string literals from arbitrary text.
#include "script/lua_quote.h"

#include <string>

namespace CV50 {

str qnLuaQuote(str const& text)
{
    const char* bytes = text.get_utf8();
    const int count = text.bytes();
    std::string out;
    out.reserve(size_t(count) + 2);
    out += '"';
    for (int i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 32 || c == 127) {
            // Three decimal digits, so a digit that follows can never extend the escape.
            char escape[5] = {'\\', char('0' + c / 100), char('0' + c / 10 % 10), char('0' + c % 10), 0};
            out += escape;
        } else {
            out += char(c);
        }
    }
    out += '"';
    return str(out.data(), out.size());
}

} // namespace CV50
