// rangedNumber: the numbers of data files (XML attributes, and texts read some other way) held to
// the range of what they mean, so that an edited file never sizes memory, counts a loop,
// overflows a sum or casts out of range. A value that is present but wrong is one "ERROR: " line
// naming where it stands and the number as written: out of its range it is refused (the reader's
// fallback stands) or clamped to the nearer end; a text that holds no number ("", "abc", "NaN")
// is refused. Only an absent value falls back silently. The ranges themselves belong to the
// readers: the engine's own files keep theirs beside their readers, the game its own table.
#pragma once
#include "core/rect.h"
#include "core/str.h"
#include "core/vec.h"

#include <cstddef>
#include <limits>
#include <optional>
#include <set>
#include <span>

class TiXmlElement;

namespace CV50::rangedNumber {

struct sRange {
    double mMin;
    double mMax;
};

// Any finite number, for the readers whose values have no range of their own.
inline constexpr sRange kAnyNumber{-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};

enum class eOutOfRange { kRefuse, kClamp };

// Whether a fault is named. A check that reads ahead the numbers play will read (and name) reads
// them quietly, so that a bad number has one line.
enum class eNaming { kName, kQuiet };

// "file: element attribute" for the error line (the file is the document's name, when known).
str Where(const TiXmlElement* element, const char* name);

// Where a number stands, named only when a line is written (nearly every number read is within
// its range, and naming each one cost more than reading it): an attribute ("file: element
// attribute"), a field of a file ("file: field") or a name given as it is. An attribute is named
// once while its document stands, however many objects read it (the shop's buttons, each guest
// of a kind): its user data marks it named. A name given with the set of its table's places
// named (an INI file's) is named once while that set stands; any other place each time.
class TPlace {
public:
    TPlace(const TiXmlElement* element, const char* name, eNaming naming = eNaming::kName)
        : mElement(element), mName(name), mQuiet(naming == eNaming::kQuiet)
    {
    }
    TPlace(const str& file, const char* field) : mName(field), mWhere(file) {}
    TPlace(const str& where) : mWhere(where) {}
    TPlace(const str& where, std::set<str>& named) : mWhere(where), mNamed(&named) {}
    str Name() const;
    // False for a place named already or read quietly; marks it named otherwise.
    bool FirstReport() const;

private:
    const TiXmlElement* mElement = nullptr;
    const char* mName = nullptr;
    str mWhere;
    std::set<str>* mNamed = nullptr;
    bool mQuiet = false;
};

// One number read from a text without a line written: its value (clamped when asked), or the
// fault that refused it, which completes "<where> " ("is 2147483647, out of its range 0 to 100;
// the value is refused", "is \"abc\", no number; ..."). Clamped, the value is set and the fault
// says so.
struct sReading {
    std::optional<double> mValue;
    str mFault;
};
// The text as one number when the whole of it is one (core/decimal.h: blanks around it allowed;
// "1O", "0x1F", "1,5" or "10px" are no numbers).
sReading Read(const char* text, const sRange& range, eOutOfRange policy);

// Writes "ERROR: <where> <fault>" unless the place was named already.
void Report(const TPlace& place, const str& fault);

// Whether a fault of the element's attribute has been named while its document stands (it was
// refused, clamped or no number). A rule that the value its reader kept breaks only because of
// that fault writes no second line.
bool Named(const TiXmlElement* element, const char* name);

// The text's number within its range, or nothing (and the line) when it is no number or it is
// refused. A null text is absent: nothing, silently.
std::optional<double> Number(const char* text, const TPlace& place, const sRange& range, eOutOfRange policy);

// Up to values.size() numbers of a list ("12 -4", "0.5, 2", "255 128 0": words between blanks,
// commas or semicolons), each word read as Read reads a text and held to the range; fewer words
// than required, or more than values.size() (the rest is not read), is one line for the whole
// text, unless a word of it was named already. A word that is no number, refused or not finite
// leaves its value as it was. Answers how many words were read.
size_t Numbers(const char* text, const TPlace& place, const sRange& range, eOutOfRange policy,
               std::span<double> values, size_t required);

// For a number read some other way (a binary file's field, a sum): true when the value is finite
// and within the range. Otherwise one "ERROR: " line naming where it came from; clamped, a finite
// value is moved to the nearer end and true returned, while refused (or not finite) it is left as
// it is and false returned.
bool Hold(double& value, const sRange& range, const TPlace& place, eOutOfRange policy);

// An attribute's number ("12", "-1", "3.5", "1e30"; "12 4" is no number) within its range, as
// Number reads it; absent, the fallback silently. A float text read as an int is cut towards zero.
int Int(const TiXmlElement* element, const char* name, const sRange& range, int fallback = 0,
        eOutOfRange policy = eOutOfRange::kRefuse, eNaming naming = eNaming::kName);
float Float(const TiXmlElement* element, const char* name, const sRange& range, float fallback = 0.0f,
            eOutOfRange policy = eOutOfRange::kRefuse, eNaming naming = eNaming::kName);

// A pair of numbers ("12 -4", "0.5, 2"), such as a position, an offset or a least-to-most range,
// each held to the range as Numbers does; a number missing, refused or no finite number reads as
// the fallback's, and a third one is named and not read. Absent: the fallback, silently.
TVec2 Vec2(const TiXmlElement* element, const char* name, const sRange& range,
           eOutOfRange policy = eOutOfRange::kClamp, const TVec2& fallback = {}, eNaming naming = eNaming::kName);
// A pair read as Vec2 does, cut towards zero to whole pixels (a point on the screen).
TPoint Point(const TiXmlElement* element, const char* name, const sRange& range,
             eOutOfRange policy = eOutOfRange::kClamp, eNaming naming = eNaming::kName);

// A configuration entry (core/platform.h) as one whole number within its range: absent or empty,
// the fallback silently; no number ("12abc") or out of its range, the fallback and one line
// ("ERROR: setting virtualvram is \"12abc\", no number; the value is refused"), named once while
// the set of named places stands, however often it is read.
int SettingInt(const char* key, const sRange& range, int fallback, std::set<str>& named);

// A float cast to int that is always defined: a value that is no finite number gives 0, one
// beyond the int range the nearer end of it.
int ToInt(double value);

} // namespace CV50::rangedNumber
