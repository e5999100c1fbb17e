// Quoting text as a Lua literal: whatever the text, the literal reads back as exactly it.
#include "script/lua_quote.h"
#include "script_test_support.h"

#include <string>

using namespace CV50;
using scripttest::ScriptTest;

namespace {

using LuaQuoteTest = ScriptTest;

TEST_F(LuaQuoteTest, LiteralsReadBackByteForByte)
{
    // The text with the zero byte needs its length, 4 + 1 + 12 = 17, and is written as two
    // literals so that C++ does not read "\07" as one escape. A digit right after a zero byte also
    // tests that Lua's decimal escape is not cut short.
    const std::string texts[] = {
        "",
        "plain name",
        "Tansy \"the cook\"",
        "back\\slash\\",
        "it's ]] and [[",
        "line\nbreak\r\n",
        std::string("zero\0" "7 then digit", 17),
        "\x01\x1f\x7f",
        "caf\xc3\xa9 \xe2\x98\x95",
        "\"); os = 'owned' --",
    };
    for (std::string const& text : texts) {
        const str quoted = qnLuaQuote(str(text.data(), text.size()));
        // get_utf8 is read here as a C string, so the quoted form must itself contain no raw zero
        // byte.
        const std::string chunk = std::string("return ") + quoted.get_utf8();
        ASSERT_EQ(mScript->DoLuaString(str(chunk.data(), chunk.size()), -1, 1), 0) << quoted.get_utf8();
        size_t length = 0;
        const char* back = lua_tolstring(L(), -1, &length);
        EXPECT_EQ(std::string(back, length), text);
        lua_pop(L(), 1);
    }
    // The last text tries to end the literal and assign os. A nil here shows that it stayed text.
    EXPECT_EQ(Eval("os"), "nil");
}

TEST(LuaQuoteFormTest, OneLineDoubleQuoted)
{
    // The newline is written as a three-digit decimal escape, which keeps the literal on one line.
    EXPECT_EQ(qnLuaQuote("a\"b\n"), str("\"a\\\"b\\010\""));
}

} // namespace
