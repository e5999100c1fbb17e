// Tests of the string class: construction, UTF-8 edges, invalid text, searching, editing,
// conversion, copy-on-write and the thread-owner rule of the position cache.
#include "core/str.h"
#include "core/thread_id.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using CV50::qn_utf8;
using CV50::str;

namespace {

std::string StrText(str const& s)
{
    return std::string(s.get_utf8());
}

// Code points of s read through increasing indices.
std::vector<unsigned> StrForwardWalk(str const& s)
{
    std::vector<unsigned> out;
    for (int i = 0; i < s.length_u(); ++i)
        out.push_back(s[i]);
    return out;
}

} // namespace

TEST(Str, DefaultAndEmptyTextAreTheSame)
{
    str a;
    str b("");
    str c(static_cast<char const*>(nullptr));
    EXPECT_EQ(a, b);
    EXPECT_EQ(b, c);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    for (str const* s : {&a, &b, &c}) {
        EXPECT_EQ(s->length_u(), 0);
        EXPECT_EQ(s->bytes(), 0);
        EXPECT_STREQ(s->get_utf8(), "");
        EXPECT_TRUE(s->is_ascii());
        EXPECT_EQ((*s)[0], 0u);
        EXPECT_EQ((*s)[-1], 0u);
    }
}

TEST(Str, CodePointEncodingEdges)
{
    struct Case {
        int cp;
        int bytes; // 0: no encoding, the null handle
    };
    Case const cases[] = {
        {0x41, 1},     {0x7F, 1},     {0x80, 2},     {0x7FF, 2},    {0x800, 3},
        {0xD800, 3},   {0xDFFF, 3},   {0xFEFF, 0},   {0xFFFD, 3},   {0xFFFE, 0},
        {0xFFFF, 0},   {0x10000, 4},  {0x10FFFF, 4}, {0x110000, 0}, {-1, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.cp);
        str s(c.cp);
        char buf[4];
        EXPECT_EQ(qn_utf8::to_utf8(static_cast<unsigned>(c.cp), buf), c.bytes);
        EXPECT_EQ(s.bytes(), c.bytes);
        EXPECT_EQ(s.length_u(), c.bytes ? 1 : 0);
        if (c.bytes) {
            EXPECT_EQ(qn_utf8::to_utf32(s.get_utf8()), static_cast<unsigned>(c.cp));
            EXPECT_EQ(s[0], static_cast<unsigned>(c.cp));
            EXPECT_EQ(str(s.get_utf8()).length_u(), 1); // a recount agrees with the cached length
        }
    }
}

TEST(Str, DecodesInvalidSequencesWithoutReadingPastTheEnd)
{
    struct Case {
        char const* text;
        unsigned cp;
    };
    Case const cases[] = {
        {"\x80", 0},             // stray continuation byte
        {"\xC3", 0},             // lead byte at the very end
        {"\xE2\x82", 0},         // three-byte sequence cut by the terminator
        {"\xF0\x9F\x98", 0},     // four-byte sequence cut by the terminator
        {"\xC3" "A", 0},         // lead byte followed by ASCII
        {"\xE2\xC3\xA9", 0},     // lead byte followed by another lead byte
        {"\xC3\xA9", 0xE9},      // é
        {"\xF0\x9F\x98\x80", 0x1F600},
        {"", 0},
    };
    for (Case const& c : cases) {
        // A heap copy of exactly the text's size lets the address checker see any over-read.
        std::vector<char> exact(c.text, c.text + std::strlen(c.text) + 1);
        EXPECT_EQ(qn_utf8::to_utf32(exact.data()), c.cp) << c.text;
    }
    EXPECT_TRUE(qn_utf8::is_space(0xFEFF));
    EXPECT_TRUE(qn_utf8::is_space('\t'));
    EXPECT_FALSE(qn_utf8::is_space(0xA0));
    EXPECT_EQ(qn_utf8::to_lower('Q'), static_cast<unsigned>('q'));
    EXPECT_EQ(qn_utf8::to_lower(0xC9), 0u);
}

TEST(Str, InvalidTextCountsAndWalksConsistently)
{
    struct Case {
        char const* text;
        int length;
    };
    Case const cases[] = {
        {"\x80\x80", 2},                    // stray continuation bytes count one each
        {"a\xE2\x82", 2},                   // truncated sequence at the end
        {"\xE2" "AB", 3},                   // a lead byte does not swallow ASCII
        {"\xC3\xA9\x80x", 3},               // extra continuation after a full sequence
        {"\xFF\xFE" "z", 3},                // bytes that are never UTF-8
        {"h\xC3\xA9llo \xF0\x9F\x98\x80!", 8},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        str s(c.text);
        ASSERT_EQ(s.length_u(), c.length);
        std::vector<unsigned> forward = StrForwardWalk(s);
        // Walking down from the end steps back through the cache and must meet the same
        // characters at the same indices.
        str fresh(c.text);
        std::vector<unsigned> backward(static_cast<size_t>(c.length));
        for (int i = c.length - 1; i >= 0; --i)
            backward[static_cast<size_t>(i)] = fresh[i];
        EXPECT_EQ(backward, forward);
        EXPECT_EQ(s[c.length], 0u);
        EXPECT_EQ(s.substr(0, c.length), s);
        EXPECT_EQ(s.substr(c.length - 1, 1), str(s.substr(-1).get_utf8()));
    }
}

// Bytes appended or inserted right after a cut-short sequence complete it: the walk cache must not
// keep the old boundary.
TEST(Str, WalkCacheFollowsEditsThatJoinSequences)
{
    str s("a\xC3");
    EXPECT_EQ(StrForwardWalk(s), (std::vector<unsigned>{'a', 0}));
    EXPECT_EQ(s[2], 0u); // the cache now stands at the terminator
    s += str("\xA9" "b");
    EXPECT_EQ(StrForwardWalk(s), (std::vector<unsigned>{'a', 0xE9, 'b'}));

    str t("a\xC3Z");
    EXPECT_EQ(StrForwardWalk(t), (std::vector<unsigned>{'a', 0, 'Z'}));
    t.insert(2, str("\xA9"));
    EXPECT_EQ(StrForwardWalk(t), (std::vector<unsigned>{'a', 0xE9, 'Z'}));
}

TEST(Str, IndexingEdges)
{
    str s("abc");
    EXPECT_EQ(s[-1], static_cast<unsigned>('c'));
    EXPECT_EQ(s[-3], static_cast<unsigned>('a'));
    EXPECT_EQ(s[-4], static_cast<unsigned>('a')); // below minus the length: the first
    EXPECT_EQ(s[INT_MIN], static_cast<unsigned>('a'));
    EXPECT_EQ(s[3], 0u);
    EXPECT_EQ(s[INT_MAX], 0u);
    EXPECT_EQ(s[1], static_cast<unsigned>('b')); // the cache still answers after a miss

    str mixed("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z"); // a é € 😀 z
    std::vector<unsigned> want = {'a', 0xE9, 0x20AC, 0x1F600, 'z'};
    EXPECT_EQ(StrForwardWalk(mixed), want);
    EXPECT_EQ(mixed[2], 0x20ACu); // backwards through the cache
    EXPECT_EQ(mixed[4], static_cast<unsigned>('z'));
    EXPECT_EQ(mixed[1], 0xE9u);
}

TEST(Str, ComparesAndOrders)
{
    str a("apple");
    str b("Apple");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.compare(b, str::kIgnoreCase), 0);
    EXPECT_LT(b, a);
    EXPECT_LT(str(), str("a"));
    EXPECT_EQ(str().compare(str("")), 0);
    EXPECT_GT(str("a").compare(str()), 0);
    EXPECT_EQ(a, str("apple"));
    // Equal up to an embedded zero, but of different byte lengths.
    EXPECT_NE(str("ab", 2), str("ab\0c", 4));
}

TEST(Str, IsAsciiLooksAtEveryByte)
{
    EXPECT_TRUE(str("plain text").is_ascii());
    EXPECT_FALSE(str("\xC3\xA9tude").is_ascii());
    EXPECT_FALSE(str("tail\x80").is_ascii());
}

TEST(Str, FindsCharacters)
{
    str s("abcabc");
    struct Case {
        int ch;
        uint32_t flags;
        int start;
        int want;
    };
    Case const cases[] = {
        {'b', 0, str::kDefaultStart, 1},
        {'b', str::kBackwards, str::kDefaultStart, 4},
        {'c', str::kBackwards | str::kAnchored, str::kDefaultStart, 5},
        {'b', str::kBackwards | str::kAnchored, str::kDefaultStart, -1},
        {'b', 0, 2, 4},
        {'b', 0, -2, 4},
        {'B', str::kIgnoreCase, 0, 1},
        {'B', 0, 0, -1},
        {'b', str::kReturnEnd, 0, 2},
        {'a', str::kAnchored, 1, -1},
        {'a', 0, 6, -1},                       // start at the end
        {'a', 0, INT_MAX, -1},
        {'c', str::kBackwards, INT_MAX, 5},    // backward from past the end: the last
        {'a', str::kBackwards, 2, 0},
        {'a', str::kBackwards, INT_MIN, 0},
    };
    for (Case const& c : cases)
        EXPECT_EQ(s.find(c.ch, c.flags, c.start), c.want)
            << char(c.ch) << " flags " << c.flags << " start " << c.start;
    EXPECT_EQ(str().find('a'), -1);
    EXPECT_EQ(str("x\xC3\xA9y\xC3\xA9").find(0xE9, str::kBackwards), 3);
}

TEST(Str, FindsSubstrings)
{
    struct Case {
        char const* text;
        char const* what;
        uint32_t flags;
        int start;
        int want;
    };
    Case const cases[] = {
        {"hello", "lo", str::kReturnEnd, 0, 5},
        {"hello", "l", 0, str::kDefaultStart, 2},
        {"hello", "l", str::kBackwards, str::kDefaultStart, 3},
        {"hello", "he", str::kBackwards, str::kDefaultStart, 0},
        {"hello", "LL", str::kIgnoreCase, 0, 2},
        {"hello", "LL", 0, 0, -1},
        {"hello", "", 0, 2, 2},
        {"hello", "hello!", 0, 0, -1},
        {"hello", "ll", str::kAnchored, 1, -1},
        {"hello", "ll", str::kAnchored, 2, 2},
        {"hello", "o", 0, INT_MAX, -1},
        {"hello", "h", str::kBackwards, INT_MIN, 0},
        {"", "", 0, 0, -1},
        {"caf\xC3\xA9 caf\xC3\xA9", "\xC3\xA9", 0, 4, 8},
        {"\xC3\x89T\xC3\x89", "\xC3\x89t", str::kIgnoreCase, 0, 0}, // only ASCII folds
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89T", str::kIgnoreCase, 0, -1},
        // Bytes that match inside a character are no match.
        {"\xC3\xA9", "\xA9", 0, 0, -1},
        {"\xE2\x82\xAC\xAC", "\xAC", 0, 0, 1},
        // A broken needle does not match the start of a longer sequence.
        {"\xC3\xA9\xC3", "\xC3", 0, 0, 1},
        {"\xC3\xA9\xC3", "\xC3", str::kBackwards, str::kDefaultStart, 1},
        {"\xC3\xA9", "\xC3", str::kAnchored, 0, -1},
    };
    for (Case const& c : cases)
        EXPECT_EQ(str(c.text).find(str(c.what), c.flags, c.start), c.want)
            << c.text << " / " << c.what << " flags " << c.flags << " start " << c.start;
}

TEST(Str, FindsFirstOfAndNotOf)
{
    str s("a,b; c");
    EXPECT_EQ(s.find_first_of(",;"), 1);
    EXPECT_EQ(s.find_first_of(",;", 2), 3);
    EXPECT_EQ(s.find_first_of("xyz"), -1);
    EXPECT_EQ(s.find_first_of(""), -1);
    EXPECT_EQ(s.find_first_of(",", 100), -1);
    EXPECT_EQ(str().find_first_of(","), -1);
    EXPECT_EQ(s.find_first_not_of("ab,"), 3);
    EXPECT_EQ(s.find_first_not_of("", 2), 2);
    EXPECT_EQ(s.find_first_not_of("abc,; "), -1);
    EXPECT_EQ(str("\xC3\xA9\xC3\xA8x").find_first_not_of("\xC3\xA8\xC3\xA9"), 2);
}

TEST(Str, Replaces)
{
    struct Case {
        char const* text;
        char const* what;
        char const* with;
        uint32_t flags;
        int start;
        char const* want;
    };
    Case const cases[] = {
        {"banana", "a", "bb", str::kAll, str::kDefaultStart, "bbbnbbnbb"},
        {"banana", "a", "bb", 0, str::kDefaultStart, "bbbnana"},
        {"banana", "a", "", str::kAll, str::kDefaultStart, "bnn"},
        {"banana", "an", "AN", str::kAll | str::kBackwards, str::kDefaultStart, "bANANa"},
        {"banana", "a", "o", str::kBackwards, str::kDefaultStart, "banano"},
        {"banana", "A", "o", str::kIgnoreCase | str::kAll, 2, "banono"},
        {"aaa", "a", "aa", str::kAll, str::kDefaultStart, "aaaaaa"},
        {"abc", "", "x", 0, 1, "axbc"},
        {"abc", "", "x", str::kAll, 1, "abc"},
        {"abc", "", "x", 0, 10, "abc"},
        {"", "a", "b", str::kAll, str::kDefaultStart, ""},
        {"x\xC3\xA9y\xC3\xA9", "\xC3\xA9", "\xE2\x82\xAC\xE2\x82\xAC", str::kAll, 0,
         "x\xE2\x82\xAC\xE2\x82\xACy\xE2\x82\xAC\xE2\x82\xAC"},
    };
    for (Case const& c : cases) {
        str s(c.text);
        s.replace(c.what, c.with, c.flags, c.start);
        EXPECT_EQ(StrText(s), c.want) << c.text << " " << c.what << "->" << c.with;
        EXPECT_EQ(s.length_u(), str(c.want).length_u());
        EXPECT_EQ(s.bytes(), str(c.want).bytes());
    }
    str self("ab");
    self.replace(self, "x"); // the search text is the string itself
    EXPECT_EQ(StrText(self), "x");
}

TEST(Str, Substrings)
{
    str s("abcdef");
    struct Case {
        int pos;
        int count;
        char const* want; // nullptr: the null handle
    };
    Case const cases[] = {
        {-3, -1, "def"}, {2, 100, "cdef"}, {6, 1, nullptr},     {0, 0, nullptr},
        {1, -2, nullptr}, {0, -1, "abcdef"}, {-100, 2, "ab"},   {INT_MIN, INT_MAX, "abcdef"},
        {INT_MAX, 1, nullptr}, {5, INT_MAX, "f"},
    };
    for (Case const& c : cases) {
        str sub = s.substr(c.pos, c.count);
        if (c.want)
            EXPECT_EQ(StrText(sub), c.want) << c.pos << "," << c.count;
        else
            EXPECT_EQ(sub.get_utf8(), str().get_utf8()) << c.pos << "," << c.count;
    }
    str u("\xC3\xA9t\xC3\xA9!");
    EXPECT_EQ(StrText(u.substr(2, 1)), "\xC3\xA9");
    EXPECT_EQ(u.substr(1, 2).length_u(), 2);
}

TEST(Str, Erases)
{
    struct Case {
        char const* text;
        int pos;
        int count;
        char const* want;
    };
    Case const cases[] = {
        {"abcdef", 1, 2, "adef"},   {"abcdef", -2, -1, "abcd"},  {"abcdef", 6, 1, "abcdef"},
        {"abcdef", 3, 0, "abcdef"}, {"abcdef", 2, 100, "ab"},    {"abcdef", 2, INT_MAX, "ab"},
        {"abcdef", -10, 1, "bcdef"}, // before the start: clamps to the first character
        {"abcdef", INT_MIN, INT_MIN, ""},
        {"abcdef", INT_MAX, 1, "abcdef"},
        {"\xC3\xA9t\xC3\xA9", 1, 1, "\xC3\xA9\xC3\xA9"},
        {"", 0, 1, ""},
    };
    for (Case const& c : cases) {
        str s(c.text);
        s.erase(c.pos, c.count);
        EXPECT_EQ(StrText(s), c.want) << c.text << " " << c.pos << "," << c.count;
        EXPECT_EQ(s.length_u(), str(c.want).length_u());
        EXPECT_EQ(s.bytes(), str(c.want).bytes());
    }
}

TEST(Str, InsertsAndAppends)
{
    struct Case {
        int pos;
        char const* want;
    };
    Case const cases[] = {
        {0, "XYabc"}, {1, "aXYbc"}, {3, "abcXY"}, {INT_MAX, "abcXY"}, {-1, "abXYc"},
        {INT_MIN, "XYabc"},
    };
    for (Case const& c : cases) {
        str s("abc");
        s.insert(c.pos, "XY");
        EXPECT_EQ(StrText(s), c.want) << c.pos;
        EXPECT_EQ(s.length_u(), 5);
    }

    str twice("ab\xC3\xA9");
    twice += twice;
    EXPECT_EQ(StrText(twice), "ab\xC3\xA9" "ab\xC3\xA9");
    EXPECT_EQ(twice.bytes(), 8);
    EXPECT_EQ(twice.length_u(), 6);

    str cp("x");
    cp += 0;
    cp += 0x110000;
    cp += 0xFEFF;
    EXPECT_EQ(StrText(cp), "x");
    EXPECT_EQ(cp.bytes(), 1);
    cp += 0x1F600;
    EXPECT_EQ(cp.length_u(), 2);
    EXPECT_EQ(StrText(cp + 'y'), "x\xF0\x9F\x98\x80y");

    str built;
    for (int i = 0; i < 100; ++i)
        built += str("\xE2\x82\xAC");
    EXPECT_EQ(built.length_u(), 100);
    EXPECT_EQ(built[99], 0x20ACu);
    EXPECT_EQ(StrText(str("ab").append("cdef", 2)), "abcd");
    EXPECT_EQ(StrText("pre" + str("fix")), "prefix");
}

TEST(Str, CopiesBeforeChangingASharedRecord)
{
    str a("shared text");
    char const* text = a.get_utf8();
    str b = a;
    EXPECT_EQ(b.get_utf8(), text);

    b += "!";
    b.replace("text", "words");
    b.downcase();
    b.erase(0, 1);
    b.insert(1, "-");
    EXPECT_EQ(a.get_utf8(), text);
    EXPECT_EQ(StrText(a), "shared text");
    EXPECT_EQ(StrText(b), "h-ared words!");
}

TEST(Str, ReserveKeepsTheTextAndCounts)
{
    int mallocs = CV50::strmallocs;
    int remallocs = CV50::strremallocs;
    str s("longer than sixteen bytes of text");
    s._reserve(4); // less than the text needs: the text must survive whole
    EXPECT_EQ(StrText(s), "longer than sixteen bytes of text");
    str empty;
    empty._reserve(0);
    EXPECT_STREQ(empty.get_utf8(), "");
    EXPECT_EQ(CV50::strmallocs - mallocs, 2);
    EXPECT_EQ(CV50::strremallocs - remallocs, 1);
}

TEST(Str, DowncasesAsciiOnly)
{
    str s("\xC3\x89TAGE Two");
    s.downcase();
    EXPECT_EQ(StrText(s), "\xC3\x89tage two");
    EXPECT_EQ(StrText(str::dupchar(3, '-')), "---");
    EXPECT_EQ(str::dupchar(0, '-').bytes(), 0);
}

TEST(Str, ConvertsNumbers)
{
    EXPECT_EQ(str("#ff8000").to_uint(1, str::kHex), 16744448u);
    EXPECT_EQ(str("42").to_uint(), 42u);
    EXPECT_EQ(str("x=-17").to_int(2), -17);
    EXPECT_EQ(str("\xC3\xA9" "12").to_int(1), 12); // a character position, not a byte offset
    EXPECT_FLOAT_EQ(str("2.5e1").to_float(), 25.0f);
    EXPECT_EQ(str("abc").to_int(), 0);
    EXPECT_EQ(str("12").to_int(2), 0);
    EXPECT_EQ(str("12").to_int(INT_MAX), 0);
    EXPECT_EQ(str().to_uint(0, str::kHex), 0u);
    EXPECT_EQ(str("12").to_int(-1), 2);
    EXPECT_EQ(str("1e999").to_float(), HUGE_VALF);
    EXPECT_EQ(str("-1e300").to_float(), -HUGE_VALF);
}

// Thread A creates a string and hands a copy to thread B; B walks its copy by index. B must get a
// private record instead of writing the position cache of the record A still walks.
TEST(Str, NonOwnerThreadCopiesASharedRecordBeforeWalking)
{
    str original;
    str handed;
    char const* originalText = nullptr;
    std::thread a([&] {
        CV50::qnSetThreadId();
        original = str("a\xC3\xA9\xE2\x82\xAC" "bcdef");
        originalText = original.get_utf8();
        handed = original;
        EXPECT_EQ(original[3], static_cast<unsigned>('b')); // the owner walks without copying
        EXPECT_EQ(original.get_utf8(), originalText);
    });
    a.join();

    std::vector<unsigned> seen;
    char const* walkerText = nullptr;
    std::thread b([&] {
        CV50::qnSetThreadId();
        str mine = handed;
        for (int i = 0; i < mine.length_u(); ++i)
            seen.push_back(mine[i]);
        walkerText = mine.get_utf8();
        EXPECT_EQ(mine.substr(1, 2), str("\xC3\xA9\xE2\x82\xAC"));
        EXPECT_EQ(mine.get_utf8(), walkerText); // once private, no further copies
    });
    b.join();

    EXPECT_EQ(original.get_utf8(), originalText);
    EXPECT_EQ(handed.get_utf8(), originalText);
    EXPECT_NE(walkerText, originalText);
    std::vector<unsigned> want = {'a', 0xE9, 0x20AC, 'b', 'c', 'd', 'e', 'f'};
    EXPECT_EQ(seen, want);
}

// Random edits on random bytes (valid and invalid UTF-8 alike): every cached length must match a
// fresh count of the resulting text, and nothing may read outside a buffer.
TEST(Str, RandomEditsKeepCachedLengthsTrue)
{
    static char const* const pieces[] = {"a", "Z", "%", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                         "\x80", "\xC3", "\xE2\x82", "\xF0\x9F", "\xFF", " "};
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    auto randomText = [&](int maxPieces) {
        str s;
        for (uint32_t i = 0, n = next(static_cast<uint32_t>(maxPieces)); i < n; ++i)
            s += str(pieces[next(12)]);
        return s;
    };
    auto randomPos = [&](str const& s) {
        static int const extremes[] = {INT_MIN, -1000, INT_MAX, str::kDefaultStart};
        if (next(8) == 0)
            return extremes[next(4)];
        return static_cast<int>(next(static_cast<uint32_t>(s.length_u() * 2 + 3))) - s.length_u() - 1;
    };
    for (int round = 0; round < 3000; ++round) {
        str s = randomText(12);
        // Half the rounds edit with a live position cache: a partial walk first, no second handle.
        bool shared = next(2) == 0;
        for (int i = 0, n = static_cast<int>(next(static_cast<uint32_t>(s.length_u() + 2))); i < n; ++i)
            (void)s[i];
        str keep = shared ? s : str(s.get_utf8()); // a second handle forces copy before change
        str what = randomText(3);
        switch (next(8)) {
        case 0: s.erase(randomPos(s), randomPos(s)); break;
        case 1: s.insert(randomPos(s), what); break;
        case 2: s.replace(what, randomText(3), next(32), randomPos(s)); break;
        case 3: s = s.substr(randomPos(s), randomPos(s)); break;
        case 4: s += s; break;
        case 5: s += static_cast<int>(next(0x120000)); break;
        case 6: {
            (void)s.find(what, next(32), randomPos(s));
            // A plain scan of whole-character substrings is the reference for exact searches.
            int nl = what.length_u();
            int first = -1;
            int last = -1;
            for (int i = 0; nl > 0 && i + nl <= s.length_u(); ++i) {
                if (s.substr(i, nl) == what) {
                    first = first < 0 ? i : first;
                    last = i;
                }
            }
            if (nl > 0) {
                ASSERT_EQ(s.find(what, 0, 0), first) << "round " << round;
                ASSERT_EQ(s.find(what, str::kBackwards), last) << "round " << round;
            }
            break;
        }
        default: (void)s.find(static_cast<int>(s[randomPos(s)]), next(32), randomPos(s)); break;
        }
        std::vector<unsigned> walked;
        for (int i = -2; i <= s.length_u() + 1; ++i)
            walked.push_back(s[i]);
        str recount(s.get_utf8());
        ASSERT_EQ(s.bytes(), recount.bytes()) << "round " << round;
        ASSERT_EQ(s.length_u(), recount.length_u()) << "round " << round;
        std::vector<unsigned> want;
        for (int i = -2; i <= recount.length_u() + 1; ++i)
            want.push_back(recount[i]);
        ASSERT_EQ(walked, want) << "round " << round;
        ASSERT_EQ(keep, str(keep.get_utf8()));
    }
}
