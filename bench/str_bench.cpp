// String benchmarks against std::string and a raw UTF-8 decode loop.
#include "core/str.h"

#include <benchmark/benchmark.h>

#include <string>

using CV50::str;

namespace {

// Measures copying, walking by character and searching, each once with str and once with
// std::string or a hand-written decoder. Both sides of a pair get their text from the same
// builder, before the timed loop starts. The ASCII builder repeats a 45-byte sentence until it is
// long enough and cuts the rest: 1,024 bytes take 23 copies, 1,035 bytes, less 11.
std::string StrBenchAscii(size_t bytes)
{
    std::string s;
    while (s.size() < bytes)
        s += "The quick brown fox jumps over the lazy dog. ";
    s.resize(bytes);
    return s;
}

// 10,000 characters: mostly ASCII with two-, three- and four-byte characters mixed in.
std::string StrBenchMixed()
{
    // The literal is split before "e " because a hex escape takes every hex digit that follows it;
    // unsplit, the e would join \xA9.
    static char const* const pieces[] = {"cr\xC3\xA8me ", "br\xC3\xBBl\xC3\xA9" "e ", "5\xE2\x82\xAC ",
                                         "\xF0\x9F\x8D\xB3 ", "fried eggs "};
    std::string s;
    int chars = 0;
    for (int i = 0; chars < 10000; ++i) {
        char const* p = pieces[i % 5];
        // The limit is tested per character, so the text may end inside a piece: a round of five
        // has 29 characters, 344 rounds make 9,976, and the last 24 end with "fried ".
        for (; *p && chars < 10000; ++chars) {
            char const* next = p + 1;
            // Steps over continuation bytes so that a character is appended whole; the terminator
            // is not one, so the scan stops there.
            while ((static_cast<unsigned char>(*next) & 0xC0) == 0x80)
                ++next;
            s.append(p, next);
            p = next;
        }
    }
    return s;
}

void StrCopyEngine(benchmark::State& state)
{
    str text(StrBenchAscii(1024).c_str());
    for (auto _ : state) {
        str copy = text;
        benchmark::DoNotOptimize(copy);
    }
}

void StrCopyBaseline(benchmark::State& state)
{
    std::string text = StrBenchAscii(1024);
    for (auto _ : state) {
        // 1,024 bytes are too many for std::string's internal buffer, so each copy allocates and
        // frees memory.
        std::string copy = text;
        benchmark::DoNotOptimize(copy);
    }
}

void StrIndexWalkEngine(benchmark::State& state)
{
    str text(StrBenchMixed().c_str());
    int n = text.length_u();
    for (auto _ : state) {
        unsigned sum = 0;
        for (int i = 0; i < n; ++i)
            sum += text[i];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// A plain decoder over the bytes with the checks any decoder of untrusted text needs: a
// sequence ends at the first byte that is no continuation byte, so a truncated one never
// runs past the terminator.
void StrIndexWalkBaseline(benchmark::State& state)
{
    std::string text = StrBenchMixed();
    for (auto _ : state) {
        unsigned sum = 0;
        auto const* p = reinterpret_cast<unsigned char const*>(text.c_str());
        while (unsigned c = *p++) {
            if (c < 0x80) {
                sum += c;
                continue;
            }
            unsigned more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
            // The mask keeps the lead byte's payload bits. For E2 82 AC more is 2 and the mask
            // 0x0F, giving 2, then 0x82, then 0x20AC.
            unsigned cp = c & (0x3F >> more);
            for (; more > 0 && (*p & 0xC0) == 0x80; --more)
                cp = (cp << 6) | (*p++ & 0x3F);
            sum += cp;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}

void StrFindEngine(benchmark::State& state)
{
    // The sentence never contains "needle", so the only match is at offset 8,192 and the search
    // has to cross the whole text.
    str text((StrBenchAscii(8192) + "needle").c_str());
    str needle("needle");
    for (auto _ : state)
        benchmark::DoNotOptimize(text.find(needle));
}

void StrFindBaseline(benchmark::State& state)
{
    std::string text = StrBenchAscii(8192) + "needle";
    std::string needle = "needle";
    for (auto _ : state)
        benchmark::DoNotOptimize(text.find(needle));
}

BENCHMARK(StrCopyEngine)->Name("StrCopy1KiB/engine");
BENCHMARK(StrCopyBaseline)->Name("StrCopy1KiB/baseline");
BENCHMARK(StrIndexWalkEngine)->Name("StrIndexWalk10k/engine");
BENCHMARK(StrIndexWalkBaseline)->Name("StrIndexWalk10k/baseline");
BENCHMARK(StrFindEngine)->Name("StrFind8KiB/engine");
BENCHMARK(StrFindBaseline)->Name("StrFind8KiB/baseline");

} // namespace
