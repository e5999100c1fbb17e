// The engine's string: shared UTF-8 records, lazily counted lengths and the position cache.
#include "core/str.h"

#include "core/debug.h"
#include "core/thread_id.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>
#include <vector>

namespace CV50 {

// A string points to a reference-counted record, or to none, which reads as empty. Copies share
// the record, and edits first take a private one through MakeUnique, so a shared text stays
// unchanged. Positions count characters; GetBfromU turns them into byte offsets from a remembered
// place that it also moves, so the calling thread must own the record or be its sole holder, which
// MakeWalkable, MakeUnique or PeekOffset sees to. Lengths are counted on demand, and an edit has
// to update both of them and drop a remembered place that lies behind the change.
std::atomic<int32_t> strmallocs{0};
std::atomic<int32_t> strremallocs{0};

namespace {

// Lengths are kept in 32-bit fields; texts beyond this are refused.
constexpr uint64_t kStrMaxBytes = 0x7FFFFFF0u;
char const kStrEmptyText[1] = {0};

// Counts the characters from p up to the first boundary at or after end (no zero byte lies
// before end) and moves p to that boundary. Runs of ASCII are skipped eight bytes at a time.
int StrCountUpTo(char const*& p, char const* end)
{
    // The result can leave p beyond end: when end falls inside a multi-byte character, that
    // character is counted and p stops after it. The exact search in find relies on this to tell a
    // real hit from one in mid-character.
    int n = 0;
    while (p < end) {
        uint64_t word;
        if (end - p >= 8) {
            std::memcpy(&word, p, 8);
            // A clear top bit in all eight bytes means eight one-byte characters, so the byte
            // order of the word does not matter.
            if ((word & 0x8080808080808080ull) == 0) {
                p += 8;
                n += 8;
                continue;
            }
        }
        p = str_detail::NextChar(p);
        ++n;
    }
    return n;
}

// Whether joining text in front of `right` keeps both character counts: a leading continuation
// byte could complete a sequence cut short at the end of the left part.
bool StrJoinKeepsCounts(char const* right)
{
    // Example: the single bytes C3 and A9 count as one character each, but joined they form one
    // two-byte character, so adding 1 + 1 would be wrong. Callers then store -1 and let Chars()
    // count afresh.
    return !str_detail::IsContinuation(static_cast<unsigned char>(*right));
}

// The character boundary just before byte offset b (b > 0 and itself a boundary).
unsigned StrPrevOffset(char const* text, unsigned b)
{
    unsigned p = b - 1;
    // A UTF-8 character has at most three continuation bytes, so three steps back are enough to
    // reach its lead byte.
    for (int k = 0; k < 3 && p > 0 && str_detail::IsContinuation(static_cast<unsigned char>(text[p])); ++k)
        --p;
    // Decoding forward from the candidate must end exactly at b; otherwise the bytes passed over
    // do not form one character.
    if (str_detail::NextChar(text + p) == text + b)
        return p;
    return b - 1; // a stray continuation byte is a character of its own
}

bool StrSizeOk(uint64_t bytes)
{
    if (bytes <= kStrMaxBytes)
        return true;
    // The message is far shorter than the formatter's stack buffer, so formatting it does not come
    // back into this check.
    qnWriteDbg(str::getFormattedUnsafe("ERROR: string of %llu bytes is too long",
                                       static_cast<unsigned long long>(bytes)));
    return false;
}

char* StrAlloc(size_t capacity)
{
    char* p = static_cast<char*>(std::malloc(capacity));
    if (!p)
        std::abort(); // out of memory: nothing sensible is left to do
    return p;
}

unsigned StrCaseFold(unsigned cp)
{
    // Folds ASCII only; other characters compare as they are. Passing larger values to tolower
    // would be undefined, as it takes only unsigned char values and EOF.
    return cp < 128 ? static_cast<unsigned>(std::tolower(static_cast<int>(cp))) : cp;
}

float StrNarrowToFloat(double d)
{
    // Values outside the float range become infinities here, because converting them directly is
    // undefined when the type cannot represent them. NaN fails both tests and passes through.
    if (d > FLT_MAX)
        return HUGE_VALF;
    if (d < -FLT_MAX)
        return -HUGE_VALF;
    return static_cast<float>(d);
}

} // namespace

// ---- qn_utf8 ----

int qn_utf8::to_utf8(unsigned cp, char* out)
{
    // Returns the number of bytes written, with no terminator, so out needs room for four.
    // Example: 0x20AC takes the three-byte branch and gives E2 82 AC.
    if (cp <= 0x7F) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp <= 0x7FF) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    // A result of 0 means nothing was written, and callers treat it as no character. Negative ints
    // cast to unsigned end up here too, being above 0x10FFFF.
    if (cp == 0xFFFE || cp == 0xFFFF || cp == 0xFEFF || cp > 0x10FFFF)
        return 0;
    if (cp <= 0xFFFF) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

bool qn_utf8::is_space(unsigned cp)
{
    return cp == 0xFEFF || (cp < 128 && std::isspace(static_cast<int>(cp)));
}

bool qn_utf8::is_digit(unsigned cp)
{
    return cp >= '0' && cp <= '9';
}

unsigned qn_utf8::to_lower(unsigned cp)
{
    return cp <= 127 ? static_cast<unsigned>(std::tolower(static_cast<int>(cp))) : 0;
}

// ---- str::TStringData ----

str::TStringData::TStringData(unsigned capacity)
    : mCapacity(std::max(capacity, 16u)), mOwnerThread(qnThreadId())
{
    // AllocText reads mCapacity, so each constructor has to set the capacity before calling it.
    AllocText();
    mText[0] = 0;
}

str::TStringData::TStringData(char const* text) : mOwnerThread(qnThreadId())
{
    if (!text) {
        mCapacity = 16;
        AllocText();
        mText[0] = 0;
        mLength_B.store(0, std::memory_order_relaxed);
        mLength_U.store(0, std::memory_order_relaxed);
        return;
    }
    size_t n = std::strlen(text);
    // A text that is too long becomes an empty string rather than a truncated one.
    if (!StrSizeOk(n))
        n = 0;
    mCapacity = static_cast<uint32_t>(n + 1);
    AllocText();
    std::memcpy(mText, text, n);
    mText[n] = 0;
    mLength_B.store(static_cast<int32_t>(n), std::memory_order_relaxed);
    // No bytes means no characters and a single byte is always one character; anything longer is
    // marked -1, to be counted on first use.
    mLength_U.store(n == 0 ? 0 : n == 1 ? 1 : -1, std::memory_order_relaxed);
}

str::TStringData::TStringData(char const* bytes, unsigned long count) : mOwnerThread(qnThreadId())
{
    // The count is taken as given, so the bytes should hold no zero: the character walks stop at
    // the first one, while the byte length would include what follows.
    if (!bytes || !StrSizeOk(count))
        count = 0;
    mCapacity = static_cast<uint32_t>(count + 1);
    AllocText();
    if (count > 0)
        std::memcpy(mText, bytes, count);
    mText[count] = 0;
    mLength_B.store(static_cast<int32_t>(count), std::memory_order_relaxed);
}

str::TStringData::~TStringData()
{
    std::free(mText);
}

void str::TStringData::AllocText()
{
    mText = StrAlloc(mCapacity);
    mCacheBase = mText; // the cache starts at character 0
}

int32_t str::TStringData::CalcLength_B() const
{
    return static_cast<int32_t>(std::strlen(mText));
}

int32_t str::TStringData::CalcLength_U() const
{
    int32_t n = 0;
    for (char const* p = mText; *p; p = str_detail::NextChar(p))
        ++n;
    return n;
}

int32_t str::TStringData::Bytes()
{
    // A negative value means not yet counted. Threads sharing the record may both count, but they
    // store the same number because a shared text does not change, so relaxed atomics suffice.
    int32_t n = mLength_B.load(std::memory_order_relaxed);
    if (n < 0) {
        n = CalcLength_B();
        mLength_B.store(n, std::memory_order_relaxed);
    }
    return n;
}

int32_t str::TStringData::Chars()
{
    int32_t n = mLength_U.load(std::memory_order_relaxed);
    if (n < 0) {
        n = CalcLength_U();
        mLength_U.store(n, std::memory_order_relaxed);
    }
    return n;
}

unsigned str::TStringData::GetBfromU(unsigned n)
{
    // Walks from whichever known place is nearest: the cached character or the start. With the
    // cache at character 100, n = 120 takes 20 steps forward, n = 80 takes 20 steps back and n =
    // 30 takes 30 steps from the start. The cache is written without locking, so other threads
    // must not use the record's cache at the same time.
    if (n == 0)
        return 0;
    unsigned index;
    unsigned b;
    if (n >= mCacheU) {
        index = mCacheU;
        b = CacheB();
    } else if (n > mCacheU / 2) {
        b = CacheB();
        for (unsigned i = mCacheU; i > n; --i)
            b = StrPrevOffset(mText, b);
        SetCache(n, b);
        return b;
    } else {
        index = 0;
        b = 0;
    }
    char const* p = mText + b;
    while (index < n && *p) {
        p = str_detail::NextChar(p);
        ++index;
    }
    b = static_cast<unsigned>(p - mText);
    // Past the end the walk stops at the terminator; remember only where it really got to.
    SetCache(index, b);
    return b;
}

unsigned str::TStringData::WalkBfromU(unsigned n) const
{
    // Leaves the cache alone, so any thread may call this on a shared record, at the price of a
    // walk from the start each time.
    char const* p = mText;
    for (unsigned i = 0; i < n && *p; ++i)
        p = str_detail::NextChar(p);
    return static_cast<unsigned>(p - mText);
}

// ---- construction and lifetime ----

str::str(char const* text) : mData(new TStringData(text)) {}

// Copies the bytes, so the source may be released or changed afterwards. A null pointer gives an
// empty record, not a null one.
str::str(char const* bytes, unsigned long count) : mData(new TStringData(bytes, count)) {}

str::str(int codePoint)
{
    char buf[4];
    int n = qn_utf8::to_utf8(static_cast<unsigned>(codePoint), buf);
    if (n == 0)
        return;
    mData = new TStringData(buf, static_cast<unsigned long>(n));
    mData->mLength_U.store(1, std::memory_order_relaxed);
}

str::str(str const& other) : mData(other.mData)
{
    if (mData)
        mData->mRefs.fetch_add(1, std::memory_order_seq_cst);
}

str::str(str&& other) noexcept : mData(other.mData)
{
    other.mData = nullptr;
}

str::~str()
{
    RemoveRef();
}

void str::RemoveRef()
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last holder.
    // Clearing mData afterwards lets the assignments and the destructor use the same routine.
    if (mData && mData->mRefs.fetch_sub(1, std::memory_order_seq_cst) == 1)
        delete mData;
    mData = nullptr;
}

str& str::operator=(str const& other)
{
    if (mData == other.mData)
        return *this;
    TStringData* d = other.mData;
    // The new record is counted before the old one is let go, so it stays alive throughout the
    // switch.
    if (d)
        d->mRefs.fetch_add(1, std::memory_order_seq_cst);
    RemoveRef();
    mData = d;
    return *this;
}

str& str::operator=(str&& other) noexcept
{
    if (this != &other) {
        RemoveRef();
        mData = other.mData;
        other.mData = nullptr;
    }
    return *this;
}

str& str::operator=(char const* text)
{
    // The temporary copies the text before the old record is released, so text may point into this
    // very string.
    return *this = str(text);
}

str& str::assign(char const* bytes, unsigned long count)
{
    return *this = str(bytes, count);
}

void str::_reserve(unsigned capacity)
{
    // The new record is never smaller than the present text with its terminator, so a low capacity
    // cannot cut it off.
    unsigned need = mData ? static_cast<unsigned>(mData->Bytes()) + 1 : 1;
    // Always makes a fresh record, which also ends any sharing and puts the position cache back at
    // the start. Pointers and record addresses taken earlier must be fetched again.
    auto* d = new TStringData(std::max(capacity, need));
    if (mData) {
        std::memcpy(d->mText, mData->mText, need);
        d->mLength_B.store(mData->mLength_B.load(std::memory_order_relaxed), std::memory_order_relaxed);
        d->mLength_U.store(mData->mLength_U.load(std::memory_order_relaxed), std::memory_order_relaxed);
        strremallocs.fetch_add(1, std::memory_order_relaxed);
    }
    strmallocs.fetch_add(1, std::memory_order_relaxed);
    RemoveRef();
    mData = d;
}

str str::dupchar(unsigned count, char c)
{
    if (!StrSizeOk(count))
        return str();
    auto* d = new TStringData(count + 1);
    std::memset(d->mText, c, count);
    d->mText[count] = 0;
    d->mLength_B.store(static_cast<int32_t>(count), std::memory_order_relaxed);
    return str(d);
}

void str::MakeUnique()
{
    // A sole holder can edit in place. The acquire load pairs with the decrements of former
    // holders, so their reads are finished before the text is changed.
    if (!mData || mData->mRefs.load(std::memory_order_acquire) <= 1)
        return;
    int32_t bytes = mData->Bytes();
    auto* d = new TStringData(mData->mText, static_cast<unsigned long>(bytes));
    d->mLength_U.store(mData->mLength_U.load(std::memory_order_relaxed), std::memory_order_relaxed);
    RemoveRef();
    mData = d;
}

void str::MakeWalkable() const
{
    // The owner thread may use the cache even while the record is shared; another thread needs a
    // copy of its own unless it is the only holder. Since this may replace mData in a const
    // method, call it before taking a pointer to the text.
    if (mData && mData->mOwnerThread != qnThreadId() &&
        mData->mRefs.load(std::memory_order_acquire) > 1)
        const_cast<str*>(this)->MakeUnique();
}

unsigned str::PeekOffset(int n) const
{
    // Gives the offset without copying a shared record: it uses the cache where that is allowed
    // and otherwise walks from the start. A position above 0 needs a record, so callers rule out
    // the empty string first.
    if (n <= 0)
        return 0;
    if (mData->mOwnerThread == qnThreadId() || mData->mRefs.load(std::memory_order_acquire) == 1)
        return mData->GetBfromU(static_cast<unsigned>(n));
    return mData->WalkBfromU(static_cast<unsigned>(n));
}

// ---- queries ----

char const* str::get_utf8() const
{
    return mData ? mData->mText : kStrEmptyText;
}

int str::bytes() const
{
    return mData ? mData->Bytes() : 0;
}

int str::length_u() const
{
    return mData ? mData->Chars() : 0;
}

bool str::is_ascii() const
{
    int n = bytes();
    auto const* p = reinterpret_cast<unsigned char const*>(get_utf8());
    for (int i = 0; i < n; ++i)
        if (p[i] & 0x80)
            return false;
    return true;
}

unsigned str::IndexAt(int index) const
{
    if (!mData)
        return 0;
    // Negative indexes count from the end and clamp to the first character: in a text of five, -1
    // is character 4 and -9 is character 0.
    if (index < 0) {
        index += length_u();
        if (index < 0)
            index = 0;
    }
    if (index == 0)
        return qn_utf8::to_utf32(mData->mText);
    MakeWalkable();
    TStringData* d = mData;
    unsigned b = d->GetBfromU(static_cast<unsigned>(index));
    // Past the end the lookup stops at the terminator, which decodes as 0.
    if (!d->mText[b])
        return 0;
    unsigned cp;
    char const* end = str_detail::DecodeChar(d->mText + b, cp);
    // Leave the cache on the next character: a sequential walk finds it there.
    d->SetCache(static_cast<unsigned>(index) + 1u, static_cast<unsigned>(end - d->mText));
    return cp;
}

int str::absolutepos(int pos) const
{
    if (pos >= 0)
        return pos;
    // Added in 64 bits so that a very negative position cannot overflow. The upper end is not
    // limited here; callers compare the result with the length themselves.
    int64_t p = static_cast<int64_t>(pos) + length_u();
    return p < 0 ? 0 : static_cast<int>(p);
}

int str::absolutestart(int start, StrFlag flags) const
{
    int len = length_u();
    // The default start depends on the direction: the first character going forwards, the last
    // going backwards. Explicit starts may equal the length, which the searches treat as past the
    // end.
    if (start == kDefaultStart)
        return flags.Has(kBackwards) ? len - 1 : 0;
    return std::min(absolutepos(start), len);
}

// ---- comparison ----

int str::compare(str const& other, StrFlag flags) const
{
    // Strings sharing a record are equal without looking at the text, as are two without a record.
    // A missing record and an empty one also compare equal, through get_utf8.
    if (mData == other.mData)
        return 0;
    if (flags.Has(kIgnoreCase))
        return strcasecmp(get_utf8(), other.get_utf8());
    return std::strcmp(get_utf8(), other.get_utf8());
}

// ---- searching ----

int str::find(int ch, StrFlag flags, int start) const
{
    int len = length_u();
    if (len == 0)
        return -1;
    bool backwards = flags.Has(kBackwards);
    int s = absolutestart(start, flags);
    // Starting past the end finds nothing forwards, while a backward search begins at the last
    // character.
    if (s >= len) {
        if (!backwards)
            return -1;
        s = len - 1;
    }
    bool fold = flags.Has(kIgnoreCase);
    auto want = static_cast<unsigned>(ch);
    if (fold)
        want = StrCaseFold(want);
    int const hitExtra = flags.Has(kReturnEnd) ? 1 : 0;
    char const* text = mData->mText;
    // PeekOffset gives the first offset; from there the loop steps i and b together, so a shared
    // record is searched without being copied.
    unsigned b = PeekOffset(s);
    for (int i = s;;) {
        unsigned cp = qn_utf8::to_utf32(text + b);
        if ((fold ? StrCaseFold(cp) : cp) == want)
            return i + hitExtra;
        if (flags.Has(kAnchored))
            return -1;
        if (backwards) {
            if (i == 0)
                return -1;
            b = StrPrevOffset(text, b);
            --i;
        } else {
            if (!text[b])
                return -1;
            b = static_cast<unsigned>(str_detail::NextChar(text + b) - text);
            if (++i >= len)
                return -1;
        }
    }
}

int str::find(str const& what, StrFlag flags, int start) const
{
    // This may swap the record, so it has to come before text is taken from mData below.
    MakeWalkable();
    int len = length_u();
    if (len == 0)
        return -1;
    bool backwards = flags.Has(kBackwards);
    int s = absolutestart(start, flags);
    if (s >= len) {
        if (!backwards)
            return -1;
        s = len - 1;
    }
    int nl = what.length_u();
    int const hitExtra = flags.Has(kReturnEnd) ? nl : 0;
    // An empty needle matches at the start position itself, after that has been clamped.
    if (nl == 0)
        return s + hitExtra;
    int last = len - nl; // the last position a match can start at
    if (last < 0)
        return -1;

    char const* text = mData->mText;
    bool fold = flags.Has(kIgnoreCase);
    std::vector<unsigned> needleChars;
    // The needle is lowered and decoded once, so each candidate position only has to fold the
    // characters of the text.
    if (fold) {
        str lowered = what;
        lowered.downcase();
        needleChars.reserve(static_cast<size_t>(nl));
        for (char const* p = lowered.get_utf8(); *p; p = str_detail::NextChar(p))
            needleChars.push_back(qn_utf8::to_utf32(p));
    }
    char const* needle = what.get_utf8();
    size_t needleBytes = std::strlen(needle);

    // Matching bytes are a match only when they make up whole characters of the text: a needle
    // of broken UTF-8 must not match the start of a longer sequence.
    auto endsOnBoundary = [&](char const* p) {
        // Walking as many characters as the needle has must end exactly behind its bytes. A needle
        // of the lone byte C3 matches the first byte of C3 A9, but one character further on is two
        // bytes along, so it is refused.
        char const* q = p;
        for (int k = 0; k < nl && *q; ++k)
            q = str_detail::NextChar(q);
        return q == p + needleBytes;
    };
    auto matchesAt = [&](char const* p) {
        if (!fold)
            return std::strncmp(p, needle, needleBytes) == 0 && endsOnBoundary(p);
        for (unsigned want : needleChars) {
            if (!*p || StrCaseFold(qn_utf8::to_utf32(p)) != want)
                return false;
            p = str_detail::NextChar(p);
        }
        return true;
    };

    if (backwards) {
        // In a text of 10 with a needle of 3 the last possible start is 7, so a start of 9 moves
        // back to 7. An anchored search may not move and fails instead.
        if (s > last)
            s = flags.Has(kAnchored) ? -1 : last;
        if (s < 0)
            return -1;
        unsigned b = mData->GetBfromU(static_cast<unsigned>(s));
        for (int i = s;; --i) {
            if (matchesAt(text + b))
                return i + hitExtra;
            if (flags.Has(kAnchored) || i == 0)
                return -1;
            b = StrPrevOffset(text, b);
        }
    }

    if (s > last)
        return -1;
    unsigned b = mData->GetBfromU(static_cast<unsigned>(s));
    char const* p = text + b;
    if (flags.Has(kAnchored))
        return matchesAt(p) ? s + hitExtra : -1;
    if (fold) {
        for (int i = s; i <= last; ++i, p = str_detail::NextChar(p))
            if (matchesAt(p))
                return i + hitExtra;
        return -1;
    }
    // Exact search: let the C library find the bytes, then count characters up to the hit.
    int i = s;
    while (i <= last) {
        char const* hit = std::strstr(p, needle);
        if (!hit)
            return -1;
        // Moves p to the first boundary at or after the hit, keeping i in step. If p passes the
        // hit, the bytes began inside a character, and the next search goes on from there.
        i += StrCountUpTo(p, hit);
        if (p == hit) {
            if (i > last)
                return -1;
            if (endsOnBoundary(p))
                return i + hitExtra;
            p = str_detail::NextChar(p);
            ++i;
        }
        // Otherwise the bytes matched inside a character: go on from the next boundary.
    }
    return -1;
}

namespace {

std::vector<unsigned> StrSortedCodePoints(str const& set)
{
    std::vector<unsigned> cps;
    for (char const* p = set.get_utf8(); *p; p = str_detail::NextChar(p))
        cps.push_back(qn_utf8::to_utf32(p));
    // The callers look characters up by binary search, which needs the sorted order; duplicates do
    // no harm.
    std::sort(cps.begin(), cps.end());
    return cps;
}

} // namespace

int str::find_first_of(str const& set, int start) const
{
    int len = length_u();
    int s = absolutepos(start);
    if (len == 0 || set.bytes() == 0 || s >= len)
        return -1;
    std::vector<unsigned> cps = StrSortedCodePoints(set);
    char const* text = mData->mText;
    char const* p = text + PeekOffset(s);
    for (int i = s; i < len && *p; ++i, p = str_detail::NextChar(p))
        if (std::binary_search(cps.begin(), cps.end(), qn_utf8::to_utf32(p)))
            return i;
    return -1;
}

int str::find_first_not_of(str const& set, int start) const
{
    int len = length_u();
    int s = absolutepos(start);
    if (len == 0 || s >= len)
        return -1;
    // No character belongs to an empty set, so the start position already answers; find_first_of
    // returns -1 for the same set.
    if (set.bytes() == 0)
        return s;
    std::vector<unsigned> cps = StrSortedCodePoints(set);
    char const* text = mData->mText;
    char const* p = text + PeekOffset(s);
    for (int i = s; i < len && *p; ++i, p = str_detail::NextChar(p))
        if (!std::binary_search(cps.begin(), cps.end(), qn_utf8::to_utf32(p)))
            return i;
    return -1;
}

// ---- building and editing ----

str str::Concat(str const& other) const
{
    uint64_t a = static_cast<uint64_t>(bytes());
    uint64_t b = static_cast<uint64_t>(other.bytes());
    if (!StrSizeOk(a + b))
        return *this;
    auto* d = new TStringData(static_cast<unsigned>(a + b + 1));
    std::memcpy(d->mText, get_utf8(), a);
    std::memcpy(d->mText + a, other.get_utf8(), b);
    d->mText[a + b] = 0;
    d->mLength_B.store(static_cast<int32_t>(a + b), std::memory_order_relaxed);
    // The stored counts are read directly rather than through Chars(), so joining two long texts
    // does not force a count of either.
    int32_t ua = mData ? mData->mLength_U.load(std::memory_order_relaxed) : 0;
    int32_t ub = other.mData ? other.mData->mLength_U.load(std::memory_order_relaxed) : 0;
    bool known = ua >= 0 && ub >= 0 && StrJoinKeepsCounts(other.get_utf8());
    d->mLength_U.store(known ? ua + ub : -1, std::memory_order_relaxed);
    return str(d);
}

str& str::operator+=(str const& other)
{
    if (other.bytes() == 0)
        return *this;
    // When both are the same string, this extra reference makes MakeUnique copy, and keep still
    // shows the original text while the copy grows.
    str keep = other; // holds the text when appending a string to itself
    MakeUnique();
    uint64_t a = static_cast<uint64_t>(bytes());
    uint64_t b = static_cast<uint64_t>(keep.bytes());
    if (!StrSizeOk(a + b))
        return *this;
    // One byte more than the two texts is needed for the terminator. The record grows to exactly
    // this size, with no spare room for the next append.
    if (!mData || mData->mCapacity < a + b + 1)
        _reserve(static_cast<unsigned>(a + b + 1));
    std::memcpy(mData->mText + a, keep.get_utf8(), b);
    mData->mText[a + b] = 0;
    mData->mLength_B.store(static_cast<int32_t>(a + b), std::memory_order_relaxed);
    int32_t ua = mData->mLength_U.load(std::memory_order_relaxed);
    int32_t ub = keep.mData->mLength_U.load(std::memory_order_relaxed);
    bool known = ua >= 0 && ub >= 0 && StrJoinKeepsCounts(keep.get_utf8());
    mData->mLength_U.store(known ? ua + ub : -1, std::memory_order_relaxed);
    if (mData->CacheB() >= a) // a cut-short last character may go on in the appended bytes
        mData->SetCache(0, 0);
    return *this;
}

str& str::append(char const* bytes, unsigned long count)
{
    // The bytes are copied into a temporary first, so they may come from this string's own buffer.
    return *this += str(bytes, count);
}

str& str::operator+=(int codePoint)
{
    // A zero byte would end the text, so character 0 is ignored.
    if (codePoint == 0)
        return *this;
    char buf[4];
    int n = qn_utf8::to_utf8(static_cast<unsigned>(codePoint), buf);
    if (n == 0)
        return *this;
    MakeUnique();
    uint64_t a = static_cast<uint64_t>(bytes());
    // Five bytes cover the longest encoded character, four bytes, and the terminator.
    if (!StrSizeOk(a + 5))
        return *this;
    if (!mData || mData->mCapacity < a + 5)
        _reserve(static_cast<unsigned>(a + 5));
    std::memcpy(mData->mText + a, buf, static_cast<size_t>(n));
    mData->mText[a + static_cast<uint64_t>(n)] = 0;
    mData->mLength_B.store(static_cast<int32_t>(a) + n, std::memory_order_relaxed);
    int32_t u = mData->mLength_U.load(std::memory_order_relaxed);
    // An encoded character never begins with a continuation byte, so it cannot merge with the text
    // before it and adds exactly one.
    if (u >= 0)
        mData->mLength_U.store(u + 1, std::memory_order_relaxed);
    if (mData->CacheB() >= a) // a cut-short last character may go on in the appended bytes
        mData->SetCache(0, 0);
    return *this;
}

str str::operator+(int codePoint) const
{
    str copy = *this;
    copy += codePoint;
    return copy;
}

str& str::erase(int pos, int count)
{
    int len = length_u();
    if (pos < 0)
        pos = absolutepos(pos); // a position before the start clamps to the first character
    if (pos >= len || count == 0)
        return *this;
    MakeUnique();
    TStringData* d = mData;
    // A negative count erases to the end. The sum is made in 64 bits, so a huge count cannot
    // overflow and simply reaches past the end.
    int64_t end = count < 0 ? len : static_cast<int64_t>(pos) + count;
    unsigned b0 = d->GetBfromU(static_cast<unsigned>(pos));
    if (end < len) {
        unsigned b1 = d->GetBfromU(static_cast<unsigned>(end));
        int32_t total = d->Bytes();
        // The extra byte carries the terminator along. Erasing two characters at 1 from "hello"
        // gives b0 = 1 and b1 = 3 and moves the three bytes "lo" and terminator, leaving "hlo"
        // with a length of 5 - 2 = 3.
        std::memmove(d->mText + b0, d->mText + b1, static_cast<size_t>(total) - b1 + 1);
        d->mLength_B.store(total - static_cast<int32_t>(b1 - b0), std::memory_order_relaxed);
        bool known = StrJoinKeepsCounts(d->mText + b0);
        d->mLength_U.store(known ? len - static_cast<int32_t>(end - pos) : -1, std::memory_order_relaxed);
    } else {
        d->mText[b0] = 0;
        d->mLength_B.store(static_cast<int32_t>(b0), std::memory_order_relaxed);
        d->mLength_U.store(pos, std::memory_order_relaxed);
    }
    // A remembered place at or behind the cut no longer matches the text; one before it stays
    // valid.
    if (static_cast<unsigned>(pos) <= d->mCacheU)
        d->SetCache(0, 0);
    return *this;
}

str& str::insert(int pos, str const& value)
{
    if (value.bytes() == 0)
        return *this;
    // Holds the value's text when a string is inserted into itself, since the edit below then
    // works on a separate copy.
    str keep = value;
    pos = absolutepos(pos);
    int len = length_u();
    if (pos == 0)
        return *this = keep + *this;
    if (pos >= len)
        return *this += keep;
    MakeUnique();
    uint64_t total = static_cast<uint64_t>(bytes());
    uint64_t vb = static_cast<uint64_t>(keep.bytes());
    if (!StrSizeOk(total + vb))
        return *this;
    if (mData->mCapacity < total + vb + 1)
        _reserve(static_cast<unsigned>(total + vb + 1));
    TStringData* d = mData;
    // The offset is looked up only after a possible _reserve, in the record that is then edited.
    unsigned b = d->GetBfromU(static_cast<unsigned>(pos));
    std::memmove(d->mText + b + vb, d->mText + b, total - b + 1);
    std::memcpy(d->mText + b, keep.get_utf8(), vb);
    d->mLength_B.store(static_cast<int32_t>(total + vb), std::memory_order_relaxed);
    int32_t ua = d->mLength_U.load(std::memory_order_relaxed);
    int32_t ub = keep.mData->mLength_U.load(std::memory_order_relaxed);
    // Two seams must hold: the text before with the value's first byte, and the value's end with
    // the first byte of the moved tail.
    bool known = ua >= 0 && ub >= 0 && StrJoinKeepsCounts(d->mText + b) &&
                 StrJoinKeepsCounts(d->mText + b + vb);
    d->mLength_U.store(known ? ua + ub : -1, std::memory_order_relaxed);
    if (static_cast<unsigned>(pos) <= d->mCacheU)
        d->SetCache(0, 0);
    return *this;
}

str& str::replace(str const& what, str const& with, StrFlag flags, int start)
{
    if (length_u() == 0)
        return *this;
    str needle = what; // either may be this very string
    str repl = with;
    // find must report where a match begins; with kReturnEnd it would give the position after it,
    // and the wrong characters would be replaced.
    StrFlag findFlags(flags.mBits & ~static_cast<uint32_t>(kReturnEnd));
    bool all = flags.Has(kAll);
    bool backwards = flags.Has(kBackwards);
    int nl = needle.length_u();
    int rl = repl.length_u();
    if (nl == 0) {
        // An empty needle means one insertion at the start position. With kAll nothing is done, as
        // it would match at every position.
        int pos = all ? -1 : find(needle, findFlags, start);
        if (pos >= 0)
            insert(pos, repl);
        return *this;
    }
    int rb = repl.bytes();
    for (int pos = find(needle, findFlags, start); pos >= 0; pos = find(needle, findFlags, start)) {
        MakeUnique();
        TStringData* d = mData;
        unsigned b0 = d->GetBfromU(static_cast<unsigned>(pos));
        unsigned b1 = d->GetBfromU(static_cast<unsigned>(pos + nl));
        int64_t total = d->Bytes();
        // Replacing "-" by "::" in "a-b" gives 3 - 1 + 2 = 4 bytes; the tail "b" and its
        // terminator move from offset 2 to offset 3 before the replacement is written.
        int64_t grown = total - (b1 - b0) + rb;
        // When the result would be too long, the replacements made so far remain.
        if (!StrSizeOk(static_cast<uint64_t>(grown)))
            return *this;
        if (static_cast<uint64_t>(grown) + 1 > d->mCapacity) {
            _reserve(static_cast<unsigned>(grown + 1));
            d = mData;
        }
        std::memmove(d->mText + b0 + rb, d->mText + b1, static_cast<size_t>(total - b1 + 1));
        std::memcpy(d->mText + b0, repl.get_utf8(), static_cast<size_t>(rb));
        d->mLength_B.store(static_cast<int32_t>(grown), std::memory_order_relaxed);
        int32_t u = d->mLength_U.load(std::memory_order_relaxed);
        bool known = u >= 0 && StrJoinKeepsCounts(d->mText + b0) && StrJoinKeepsCounts(d->mText + b0 + rb);
        d->mLength_U.store(known ? u - nl + rl : -1, std::memory_order_relaxed);
        if (static_cast<unsigned>(pos) <= d->mCacheU)
            d->SetCache(0, 0);
        if (!all)
            break;
        if (backwards) {
            // Stepping on from 0 would give -1, which find takes as counted from the end, and the
            // search would start over at the last character.
            if (pos == 0)
                break;
            start = pos - 1;
        } else {
            // Going on behind the inserted text keeps it from being searched again, so replacing
            // "a" by "aa" everywhere comes to an end.
            start = pos + rl;
            if (start >= length_u())
                break;
        }
    }
    return *this;
}

str& str::downcase()
{
    if (!mData)
        return *this;
    MakeUnique();
    // Only ASCII bytes change, each into another single byte, so multi-byte characters, both
    // lengths and the position cache stay valid.
    for (char* p = mData->mText; *p; ++p)
        if (static_cast<unsigned char>(*p) < 128)
            *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return *this;
}

str str::substr(int pos, int count) const
{
    MakeWalkable();
    int len = length_u();
    pos = absolutepos(pos);
    if (len == 0 || pos >= len)
        return str();
    // A count of -1 or one reaching past the end takes the rest of the text; 0 and other negative
    // counts give an empty string.
    if (count == -1 || static_cast<int64_t>(pos) + count > len)
        count = len - pos;
    else if (count < 1)
        return str();
    // Looking up the lower position first lets the second lookup walk on from the cached place,
    // over just the characters being copied.
    unsigned b0 = mData->GetBfromU(static_cast<unsigned>(pos));
    unsigned b1 = mData->GetBfromU(static_cast<unsigned>(pos + count));
    str out(mData->mText + b0, b1 - b0);
    out.mData->mLength_U.store(count, std::memory_order_relaxed);
    return out;
}

// ---- conversion ----

int str::ResolveConversionStart(int pos) const
{
    MakeWalkable();
    int len = length_u();
    pos = absolutepos(pos);
    if (len == 0 || pos >= len)
        return -1;
    // Returns a byte offset, or -1 when there is nothing to convert, which the conversions turn
    // into 0. The callers read mData afterwards, since MakeWalkable may have replaced it.
    return static_cast<int>(mData->GetBfromU(static_cast<unsigned>(pos)));
}

int str::to_int(int pos) const
{
    int b = ResolveConversionStart(pos);
    return b < 0 ? 0 : std::atoi(mData->mText + b);
}

unsigned str::to_uint(int pos, eRadix radix) const
{
    int b = ResolveConversionStart(pos);
    // strtoul accepts bases 2 to 36 and also 0, which would guess the base from a prefix; here 0
    // is refused like any other base outside the range.
    if (b < 0 || radix < 2 || radix > 36)
        return 0;
    return static_cast<unsigned>(std::strtoul(mData->mText + b, nullptr, radix));
}

float str::to_float(int pos) const
{
    int b = ResolveConversionStart(pos);
    return b < 0 ? 0.0f : StrNarrowToFloat(std::atof(mData->mText + b));
}

// ---- C formatting ----

str str::getFormattedUnsafe(char const* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    str out = getFormattedUnsafeV(fmt, args);
    va_end(args);
    return out;
}

str str::getFormattedUnsafeV(char const* fmt, va_list args)
{
    if (!fmt)
        return str();
    char buf[4096];
    va_list again;
    // The first vsnprintf uses up args, so a second pass for long results needs its own copy,
    // taken beforehand.
    va_copy(again, args);
    int n = std::vsnprintf(buf, sizeof buf, fmt, args);
    str out;
    // vsnprintf returns the full length without the terminator, so up to 4095 bytes fit in the
    // buffer. Longer results are formatted again straight into a record of the exact size, and a
    // negative result, meaning an error, leaves the string empty.
    if (n >= 0 && n < static_cast<int>(sizeof buf)) {
        out = str(buf, static_cast<unsigned long>(n));
    } else if (n >= 0 && StrSizeOk(static_cast<uint64_t>(n))) {
        auto* d = new TStringData(static_cast<unsigned>(n) + 1);
        std::vsnprintf(d->mText, static_cast<size_t>(n) + 1, fmt, again);
        d->mLength_B.store(n, std::memory_order_relaxed);
        out = str(d);
    }
    va_end(again);
    return out;
}

} // namespace CV50
