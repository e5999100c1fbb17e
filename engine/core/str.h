// The engine's string: a handle to a shared, reference-counted UTF-8 record. Positions and lengths
// count characters (code points); lengths and the last looked-up position are cached in the record
// so that walking a string by index stays cheap.
#pragma once
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <string_view>

namespace CV50 {

// Buffer growths through str::_reserve, for the statistics overlay.
extern std::atomic<int32_t> strmallocs;
extern std::atomic<int32_t> strremallocs;

// Single code point helpers.
class qn_utf8 {
public:
    // Writes 1 to 4 bytes for cp and returns their number; 0 (nothing written) for 0xFFFE,
    // 0xFFFF, the byte-order mark 0xFEFF and anything above 0x10FFFF.
    static int to_utf8(unsigned cp, char* out);
    // Decodes the sequence at text; 0 for the terminator, a stray continuation byte or a
    // sequence cut short. Never reads past a zero byte.
    static unsigned to_utf32(char const* text);
    static bool is_space(unsigned cp);
    static bool is_digit(unsigned cp);
    // ASCII tolower; 0 for code points above 127.
    static unsigned to_lower(unsigned cp);
};

namespace str_detail {

inline bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Steps over the character at p (p[0] != 0). A lead byte takes only the continuation bytes
// (0x80 to 0xBF) that follow it, so a sequence cut short by the terminator or by another lead
// byte ends there: walks never pass the terminator and stepping back finds the same boundaries.
inline char const* NextChar(char const* p)
{
    unsigned c = static_cast<unsigned char>(*p++);
    if (c >= 0xC0) {
        unsigned more = c > 0xEF ? 3 : c > 0xDF ? 2 : 1;
        while (more-- > 0 && IsContinuation(static_cast<unsigned char>(*p)))
            ++p;
    }
    return p;
}

// Steps over the character at text exactly as NextChar does and decodes it in the same pass into
// cp: 0 for a stray continuation byte, a sequence cut short or the terminator. Written out per
// length: walks of mixed text spend their time here.
inline char const* DecodeChar(char const* text, unsigned& cp)
{
    auto const* p = reinterpret_cast<unsigned char const*>(text);
    unsigned lead = p[0];
    if (lead < 0x80) [[likely]] {
        cp = lead;
        return text + 1;
    }
    cp = 0;
    if (lead < 0xC0 || !IsContinuation(p[1]))
        return text + 1;
    if (lead < 0xE0) {
        cp = ((lead - 0xC0) << 6) | (p[1] & 0x3Fu);
        return text + 2;
    }
    if (!IsContinuation(p[2]))
        return text + 2;
    if (lead < 0xF0) {
        cp = ((lead - 0xE0) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
        return text + 3;
    }
    if (!IsContinuation(p[3]))
        return text + 3;
    cp = ((lead - 0xF0) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
    return text + 4;
}

} // namespace str_detail

class str {
public:
    // Search options, OR-ed into a StrFlag.
    enum EStrFlags : uint32_t {
        kNoFlags = 0,
        kIgnoreCase = 1, // ASCII letters compare without case
        kAll = 2,        // replace every occurrence
        kBackwards = 4,  // search from the start towards the beginning
        kReturnEnd = 8,  // a hit returns the position after the match
        kAnchored = 16,  // test only the start position
    };

    struct StrFlag {
        uint32_t mBits = 0;
        constexpr StrFlag() = default;
        constexpr StrFlag(uint32_t raw) : mBits(raw) {}
        constexpr StrFlag(EStrFlags a, EStrFlags b, EStrFlags c = kNoFlags, EStrFlags d = kNoFlags,
                          EStrFlags e = kNoFlags)
            : mBits(a | b | c | d | e)
        {
        }
        constexpr bool Has(EStrFlags f) const { return (mBits & f) != 0; }
    };

    // Number bases for to_uint.
    enum eRadix : int { kDecimal = 10, kHex = 16 };

    // A search start meaning "the natural start": the first character forwards, the last backwards.
    static constexpr int kDefaultStart = -100000000;

    // The shared record behind a handle.
    struct TStringData {
        char* mText = nullptr;              // zero-terminated, malloc'd
        std::atomic<int32_t> mRefs{1};      // handles sharing this record
        std::atomic<int32_t> mLength_U{-1}; // characters, -1 while not counted
        std::atomic<int32_t> mLength_B{-1}; // bytes without the terminator, -1 while not counted
        uint32_t mCapacity = 0;             // bytes allocated, terminator included
        // A known character position, after an index lookup the character that follows it:
        // character mCacheU starts at mCacheBase + mCacheU, so mCacheBase is mText plus the
        // bytes beyond one per character before it. A step over ASCII changes only mCacheU.
        uint32_t mCacheU = 0;
        uint32_t mOwnerThread = 0;        // engine thread id of the creating thread
        char const* mCacheBase = nullptr; // set with mText

        explicit TStringData(unsigned capacity);
        explicit TStringData(char const* text);
        TStringData(char const* bytes, unsigned long count);
        ~TStringData();
        TStringData(TStringData const&) = delete;
        TStringData& operator=(TStringData const&) = delete;

        // mText of mCapacity bytes, the position cache at its start.
        void AllocText();
        int32_t CalcLength_B() const;
        int32_t CalcLength_U() const;
        int32_t Bytes();
        int32_t Chars();
        unsigned CacheB() const { return static_cast<unsigned>(mCacheBase - mText) + mCacheU; }
        void SetCache(unsigned u, unsigned b)
        {
            mCacheU = u;
            mCacheBase = mText + (b - u);
        }
        // Byte offset of character n through the position cache (only for the record's walker).
        unsigned GetBfromU(unsigned n);
        // The same without touching the cache, walking from the start.
        unsigned WalkBfromU(unsigned n) const;
    };

    str() = default;
    str(char const* text);
    str(char const* bytes, unsigned long count);
    // Copies the viewed bytes (zero bytes included); a std::string converts through it.
    explicit str(std::string_view text) : str(text.data(), text.size()) {}
    explicit str(int codePoint);
    str(str const& other);
    str(str&& other) noexcept;
    ~str();

    str& operator=(str const& other);
    str& operator=(str&& other) noexcept;
    str& operator=(char const* text);
    str& assign(char const* bytes, unsigned long count);

    // Replaces the record by a private one of at least this capacity (16 at least).
    void _reserve(unsigned capacity);
    static str dupchar(unsigned count, char c);

    char const* get_utf8() const;
    int bytes() const;
    // The bytes as a view, valid until this string changes or goes.
    std::string_view view() const { return {get_utf8(), static_cast<size_t>(bytes())}; }
    int length_u() const;
    bool is_ascii() const;

    // Code point at a character index; negative counts from the end; 0 at or past the end.
    unsigned operator[](int index) const;
    int absolutepos(int pos) const;
    int absolutestart(int start, StrFlag flags) const;

    int compare(str const& other, StrFlag flags = 0) const;
    friend bool operator<(str const& a, str const& b) { return a.compare(b) < 0; }
    friend bool operator==(str const& a, str const& b)
    {
        return a.bytes() == b.bytes() && a.compare(b) == 0;
    }
    friend bool operator!=(str const& a, str const& b) { return !(a == b); }

    int find(int ch, StrFlag flags = 0, int start = kDefaultStart) const;
    int find(str const& what, StrFlag flags = 0, int start = kDefaultStart) const;
    int find_first_of(str const& set, int start = 0) const;
    int find_first_not_of(str const& set, int start = 0) const;

    friend str operator+(str const& a, str const& b) { return a.Concat(b); }
    str& operator+=(str const& other);
    str& append(char const* bytes, unsigned long count);
    str& operator+=(int codePoint);
    str operator+(int codePoint) const;
    str& erase(int pos, int count = -1);
    str& insert(int pos, str const& value);
    str& replace(str const& what, str const& with, StrFlag flags = 0, int start = kDefaultStart);
    str& downcase();
    str substr(int pos, int count = -1) const;

    int to_int(int pos = 0) const;
    unsigned to_uint(int pos = 0, eRadix radix = kDecimal) const;
    float to_float(int pos = 0) const;

    // printf into a 4096-byte buffer, or an exact second buffer for longer results. The caller
    // vouches that the arguments match the format.
    static str getFormattedUnsafe(char const* fmt, ...) __attribute__((format(printf, 1, 2)));
    static str getFormattedUnsafeV(char const* fmt, va_list args);

    // Typed formatting (core/str_format.h): each argument converts by its own type.
    static str getFormatted(str const& fmt);
    template <class A, class... Rest>
    static str getFormatted(str const& fmt, A const& first, Rest const&... rest);
    template <class... Args>
    str& format(str const& fmt, Args const&... args);

private:
    explicit str(TStringData* data) : mData(data) {}
    str Concat(str const& other) const;
    void RemoveRef();
    // Copy before change: a private record when the current one is shared.
    void MakeUnique();
    // Thread rule: a non-owner thread copies a shared record before using its position cache.
    void MakeWalkable() const;
    // Byte offset of a character for reads outside the thread rule: through the cache only for
    // the owner thread or the sole holder, otherwise by a walk from the start.
    unsigned PeekOffset(int n) const;
    int ResolveConversionStart(int pos) const;
    // operator[] beyond its inline sequential step.
    [[gnu::cold]] unsigned IndexAt(int index) const;

    // Mutable so that const walks can swap in a private copy (thread rule).
    mutable TStringData* mData = nullptr;
};

inline unsigned qn_utf8::to_utf32(char const* text)
{
    unsigned cp = 0;
    if (text && *text)
        str_detail::DecodeChar(text, cp);
    return cp;
}

// Walking a private string one index further is the common case: a lookup leaves the cache at
// the character after it, so the next index decodes straight from there. This part inlines;
// anything else goes through IndexAt.
inline unsigned str::operator[](int index) const
{
    TStringData* d = mData;
    if (d && static_cast<uint32_t>(index) == d->mCacheU &&
        d->mRefs.load(std::memory_order_relaxed) == 1) {
        char const* base = d->mCacheBase;
        char const* p = base + static_cast<uint32_t>(index);
        unsigned lead = static_cast<unsigned char>(*p);
        if (lead - 1u < 0x7Fu) { // ASCII, not the terminator: one test, one store
            d->mCacheU = static_cast<uint32_t>(index) + 1u;
            return lead;
        }
        // The terminator and broken sequences decode as 0 and take the long way.
        unsigned cp;
        char const* end = str_detail::DecodeChar(p, cp);
        if (cp != 0) {
            d->mCacheU = static_cast<uint32_t>(index) + 1u;
            d->mCacheBase = end - (index + 1);
            return cp;
        }
    }
    return IndexAt(index);
}

} // namespace CV50

#include "core/str_format.h"
