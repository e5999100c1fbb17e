// Tests of typed formatting: conversions by argument type, positional markers, argument
// selection, pointers, and conversion texts that would make a plain printf misbehave.
#include "core/str.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using CV50::str;

namespace {

// Formats values through the typed formatter and compares the resulting UTF-8 text with the
// expected one. Most tests hand a table of cases to ExpectFormats, which names the source line of
// a failing case. The tables go from plain conversions through argument selection and pointers to
// malformed or oversized conversion texts. The last tests drive the unsafe variant around a length
// limit and feed generated texts to the formatter, where surviving the call is the whole check.
struct FormatFakeTexture {
    int unused;
};

// Only its address is used: a pointer printed with %c gives "#".
int sFormatAnyObject;
enum EFormatSoundGroup { kFormatMusic = 3 };
// Needs 41 bits, so a formatter that cut enum values to int would print 0 instead of
// 1099511627776.
enum class EFormatWide : long long { kBig = 1LL << 40 };

struct FormatCase {
    // Filled with __LINE__ in each table row, because a failure inside ExpectFormats would
    // otherwise point at the shared loop.
    int line;
    // Formatted while the caller builds its list, so every call in a table has run before the
    // first comparison.
    str got;
    std::string want;
};

void ExpectFormats(std::initializer_list<FormatCase> cases)
{
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports all the failing rows. The
    // text is read up to its first zero byte.
    for (FormatCase const& c : cases)
        EXPECT_EQ(std::string(c.got.get_utf8()), c.want) << "case at line " << c.line;
}

} // namespace

TEST(StrFormat, ConversionsByArgumentType)
{
    // The argument's type decides how its value is read, and the conversion decides how it is
    // shown. With %s a number becomes text first and is then cut or padded: 3.14159f turns into
    // "3.141590", and %.3s keeps "3.1". With %d, text is parsed up to the first character that
    // doesn't fit, so "-8 apples" gives -8. When conversions outnumber arguments, selection starts
    // again at the first: "%d %d %d" with 1 and 2 gives "1 2 1".
    ExpectFormats({
        {__LINE__, str::getFormatted("%d%%", 50), "50%"},
        {__LINE__, str::getFormatted("%2% then %1%", str("a"), str("b")), "b then a"},
        {__LINE__, str::getFormatted("%1%%1%", 7), "77"},
        {__LINE__, str::getFormatted("%d %d %d", 1, 2), "1 2 1"},
        {__LINE__, str::getFormatted("%5.2f", 3.14159f), " 3.14"},
        {__LINE__, str::getFormatted("%s", 3.14159f), "3.141590"},
        {__LINE__, str::getFormatted("%c", 0x263A), "\xE2\x98\xBA"},
        {__LINE__, str::getFormatted("%c", str("\xC3\xA9t\xC3\xA9")), "\xC3\xA9"},
        {__LINE__, str::getFormatted("%c", "\xE2\x82\xAC!"), "\xE2\x82\xAC"},
        {__LINE__, str::getFormatted("%c", 65.9f), "A"},
        {__LINE__, str::getFormatted("%c", &sFormatAnyObject), "#"},
        {__LINE__, str::getFormatted("%s", 7u), "7"},
        {__LINE__, str::getFormatted("%Lf", str("2.5")), "2.500000"},
        {__LINE__, str::getFormatted("%Lf", "0.25"), "0.250000"},
        {__LINE__, str::getFormatted("%f", str("1.5")), "1.500000"},
        {__LINE__, str::getFormatted("%d", str("42")), "42"},
        {__LINE__, str::getFormatted("%d", "-8 apples"), "-8"},
        {__LINE__, str::getFormatted("%d", 3.9f), "3"},
        {__LINE__, str::getFormatted("%d", -3.9), "-3"},
        {__LINE__, str::getFormatted("%5.1f", 2), "  2.0"},
        {__LINE__, str::getFormatted("%s|%s", -5L, static_cast<unsigned char>(200)), "-5|200"},
        {__LINE__, str::getFormatted("%s", std::numeric_limits<unsigned long long>::max()),
         "18446744073709551615"},
        {__LINE__, str::getFormatted("%s %s", true, static_cast<short>(-2)), "1 -2"},
        {__LINE__, str::getFormatted("%s %d", kFormatMusic, kFormatMusic), "3 3"},
        {__LINE__, str::getFormatted("%s", EFormatWide::kBig), "1099511627776"},
        {__LINE__, str::getFormatted("%s", 0.5), "0.500000"},
        {__LINE__, str::getFormatted("%-6s|%6s|%.2s", "ab", str("cd"), "efgh"), "ab    |    cd|ef"},
        {__LINE__, str::getFormatted(str("%5s|"), 42), "   42|"},
        {__LINE__, str::getFormatted("%.3s", 3.14159f), "3.1"},
        {__LINE__, str::getFormatted("%-4s|%3s", 7u, -1L), "7   | -1"},
        {__LINE__, str::getFormatted("%.4s", static_cast<void*>(nullptr)), "[nul"},
        {__LINE__, str::getFormatted("%x %X %o %u", 255, 255, 8, -1), "ff FF 10 4294967295"},
        {__LINE__, str::getFormatted("%+05d|%-4d|%i", 42, 7, -1), "+0042|7   |-1"},
        {__LINE__, str::getFormatted("%e", 1234.5), "1.234500e+03"},
        {__LINE__, str::getFormatted("%g", 0.0001f), "0.0001"},
    });
}

TEST(StrFormat, FormatTextsWithoutConversions)
{
    // A conversion with no argument at all stays in the text, while %% still shrinks to one
    // percent sign. A lone % at the end is kept as it is.
    ExpectFormats({
        {__LINE__, str::getFormatted("no conversions here", 1), "no conversions here"},
        {__LINE__, str::getFormatted("100%% sure %d"), "100% sure %d"},
        {__LINE__, str::getFormatted("rate %d %", 9), "rate 9 %"},
        {__LINE__, str::getFormatted("%", 9), "%"},
        {__LINE__, str::getFormatted("50% %%", 9), "50% %"},
        {__LINE__, str::getFormatted("", 1), ""},
        {__LINE__, str::getFormatted("\xC3\xA9%d\xE2\x82\xAC%%", 5), "\xC3\xA9" "5\xE2\x82\xAC%"},
    });
}

TEST(StrFormat, ChoosesArguments)
{
    // A positional marker leaves the running position alone: in "%s %2% %s" the last %s still
    // takes the second argument, giving "a b b". Numbers outside the argument list, such as 0 or 9
    // here, fall back to the first argument. A marker has a single digit, so %12% stays plain text
    // even with twelve arguments.
    ExpectFormats({
        {__LINE__, str::getFormatted("%0%", "first", "second"), "first"},
        {__LINE__, str::getFormatted("%9%-%2%", "first", "second"), "first-second"},
        {__LINE__, str::getFormatted("%s %2% %s", "a", "b"), "a b b"},
        {__LINE__, str::getFormatted("%d", 1, 2, 3), "1"},
        {__LINE__,
         str::getFormatted("%d %d %d %d %s %.1f %u %d %d %.2f %d %u", 1, 2, 3, 4, "five", 6.0f, 7u, 8, 9,
                           10.0f, 11, 12u),
         "1 2 3 4 five 6.0 7 8 9 10.00 11 12"},
        {__LINE__, str::getFormatted("%12%", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12), "%12%"},
        {__LINE__, str::getFormatted("%1%2%", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12), "12%"},
    });
    str s;
    s.format("%d-%d", 4, 2);
    EXPECT_STREQ(s.get_utf8(), "4-2");
}

TEST(StrFormat, PrintsPointersWithTheirFullAddress)
{
    // The address is made up and must never be dereferenced. It is wider than 32 bits, so a
    // shortened print would show 345678ab and fail.
    auto* high = reinterpret_cast<FormatFakeTexture*>(uintptr_t{0x7f12345678ab});
    FormatFakeTexture* none = nullptr;
    ExpectFormats({
        {__LINE__, str::getFormatted("%s", high), "[7f12345678ab]"},
        {__LINE__, str::getFormatted("%s", none), "[null]"},
        {__LINE__, str::getFormatted("%s", static_cast<void*>(nullptr)), "[null]"},
        {__LINE__, str::getFormatted("%s", nullptr), "[null]"},
        {__LINE__, str::getFormatted("%p", high), "0x7f12345678ab"},
        {__LINE__, str::getFormatted("%lx", high), "7f12345678ab"},
        {__LINE__, str::getFormatted("%s %d", static_cast<void*>(high), 5u), "[7f12345678ab] 5"},
        {__LINE__, CV50::qnStrFormat::ConvertParamToStr(high), "[7f12345678ab]"},
    });
}

// Conversion texts that a plain printf would turn into a read of a missing or wrong-sized
// argument, a write through an argument, or an enormous allocation.
TEST(StrFormat, HostileConversionTextsAreSafe)
{
    // Length modifiers choose the width the value is cut or extended to: 65537 as %hd and 257 as
    // %hhu both leave 1, and -1 as %llx fills 16 digits. Floating values too large for the integer
    // type stop at its limits, and NaN becomes 0. A star takes no argument, and %n prints nothing.
    ExpectFormats({
        {__LINE__, str::getFormatted("%lld", 5), "5"},
        {__LINE__, str::getFormatted("%lld", 1LL << 40), "1099511627776"},
        {__LINE__, str::getFormatted("%d", 1LL << 40), "0"}, // a plain %d takes 32 bits
        {__LINE__, str::getFormatted("%llx", -1), "ffffffffffffffff"},
        {__LINE__, str::getFormatted("%zu|%jd|%td|%qd", 1, 2, 3, 4), "1|2|3|4"},
        {__LINE__, str::getFormatted("%hd|%hhu", 65537, 257), "1|1"},
        {__LINE__, str::getFormatted("[%n]", 5), "[]"},
        {__LINE__, str::getFormatted("[%hhn][%lln]", 5, 6), "[][]"},
        {__LINE__, str::getFormatted("%*d", 7), "7"},
        {__LINE__, str::getFormatted("%-*.*f", 1.5), "1.500000"},
        {__LINE__, str::getFormatted("%ls", str("wide")), "wide"},
        {__LINE__, str::getFormatted("%ws", "w"), "w"},
        {__LINE__, str::getFormatted("%Sd", 3), "3"},
        {__LINE__, str::getFormatted("%a%d", 5), "5"},
        {__LINE__, str::getFormatted("%m%d", 6), "6"},
        {__LINE__, str::getFormatted("%Lf", 1.0f), "1.000000"},
        {__LINE__, str::getFormatted("%Ld", 12), "12"},
        {__LINE__, str::getFormatted("%#s|%0s|%+s", "a", "b", "c"), "a|b|c"},
        {__LINE__, str::getFormatted("%d", std::nanf("")), "0"},
        {__LINE__, str::getFormatted("%lld", 1e30f), "9223372036854775807"},
        {__LINE__, str::getFormatted("%lld", -INFINITY), "-9223372036854775808"},
        {__LINE__, str::getFormatted("%c", -5), ""},
        {__LINE__, str::getFormatted("%c", 1e20), ""},
        {__LINE__, str::getFormatted("%d", static_cast<char const*>(nullptr)), "0"},
        {__LINE__, str::getFormatted("%s", static_cast<char*>(nullptr)), ""},
    });

    // Widths past the first buffer take the second pass; absurd ones are capped.
    EXPECT_EQ(str::getFormatted("%5000d", 1).bytes(), 5000);
    // The width is capped at 65535, which bounds the memory one conversion can ask for.
    EXPECT_EQ(str::getFormatted("%99999999d", 1).bytes(), 65535);
    // The precision has the same cap; the 2 counts the "1." in front of the decimals.
    EXPECT_EQ(str::getFormatted("%.99999999999f", 1.0).bytes(), 2 + 65535);
    EXPECT_EQ(str::getFormatted("%4096s", "x").bytes(), 4096);
    // The length comes from the argument here, with no width or precision involved.
    EXPECT_EQ(str::getFormatted("%s", str::dupchar(10000, 'z')).bytes(), 10000);
}

TEST(StrFormat, UnsafeFormattingTakesTheSecondPassForLongResults)
{
    // With the terminator, 4095 characters fill exactly 4096 bytes; the next case is one character
    // longer.
    str exact = str::getFormattedUnsafe("%s", std::string(4095, 'a').c_str());
    EXPECT_EQ(exact.bytes(), 4095);
    str longer = str::getFormattedUnsafe("%s!", std::string(4095, 'a').c_str());
    EXPECT_EQ(longer.bytes(), 4096);
    // Index 4095 is the last character, so this shows that the end of the longer text wasn't cut
    // off.
    EXPECT_EQ(longer[4095], static_cast<unsigned>('!'));
    EXPECT_STREQ(str::getFormattedUnsafe("%d-%s", 3, "x").get_utf8(), "3-x");
}

// Random conversion texts built from every character that means something to printf: the
// formatter must neither crash nor read a missing argument, whatever the text.
TEST(StrFormat, RandomConversionTextsAreSafe)
{
    // The percent sign is listed three times to make conversions start more often.
    static char const alphabet[] = "%%%-+ #0123456789.*hlLqjzZtcdieEfgGosuxXpnaSCmw";
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    uint32_t seed = 99;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        // The lowest bits of this kind of generator repeat after a few steps, so they are shifted
        // out before the remainder is taken. n must not be 0.
        return (seed >> 8) % n;
    };
    FormatFakeTexture texture{};
    for (int round = 0; round < 3000; ++round) {
        std::string fmt;
        // Builds 1 to 12 characters; n is drawn once, before the loop. The - 1 keeps the
        // alphabet's terminating zero out of the choice.
        for (uint32_t i = 0, n = 1 + next(12); i < n; ++i)
            fmt += alphabet[next(sizeof alphabet - 1)];
        // Each text meets eight arguments of mixed types, then a lone null pointer, then none, so
        // conversions often outnumber the arguments.
        str f(fmt.c_str());
        (void)str::getFormatted(f, -7, 2.5, str("t\xC3\xA9xt"), "c", &texture, 1ULL << 63, 'x', 0.1f);
        (void)str::getFormatted(f, nullptr);
        (void)str::getFormatted(f);
    }
}
