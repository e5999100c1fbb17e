// contentNumber: the numbers of the game's content files (configuration, level, shop and
// mini-game files) held to what they mean, so that an edited file never sizes memory, counts a
// loop, overflows a sum or casts out of range. A value out of its range is one "ERROR: " line
// naming the file, the element and the attribute (or the INI section and key), and is refused
// (the reader's default stands) or clamped to the nearer end.
#pragma once
#include "core/rect.h"
#include "core/str.h"
#include "core/vec.h"

class TIni;
class TiXmlElement;

namespace contentNumber {

struct sRange {
    double mMin;
    double mMax;
};

// What the content's numbers mean. tools/content/validate.py reads these lines and holds the
// built files to the same ranges: keep one range to a line, "k<Name>{min, max}".
inline constexpr sRange kLayer{-10000, 10000};          // draw layers and layer offsets
inline constexpr sRange kMarks{0, 10};                  // click-queue marks of an object
inline constexpr sRange kSlots{1, 32};                  // lanes a mini-game drops products in
inline constexpr sRange kTickets{0, 16};                // a cook's order tickets, each a sprite
inline constexpr sRange kLinePlaces{0, 100};            // places in a waiting line
inline constexpr sRange kSmallCount{0, 100};            // products, orders, places, instances
inline constexpr sRange kCoordinate{-100000, 100000};   // positions and offsets in pixels
inline constexpr sRange kSize{1, 4096};                 // widths and heights of text boxes and pictures
inline constexpr sRange kSeconds{0, 100000};            // times and delays
inline constexpr sRange kMilliseconds{0, 60000};        // a sound's delay
inline constexpr sRange kRatio{0, 1};                   // shares and chances
inline constexpr sRange kScale{-100, 100};              // a picture's scale (negative mirrors it)
inline constexpr sRange kPercent{0, 100};               // a sound's volume
inline constexpr sRange kPoints{-1000000, 1000000};     // scores and prices, summed over a level
inline constexpr sRange kAmount{-100000000, 100000000}; // item codes and any other value: sums stay in int

enum class eOutOfRange { kRefuse, kClamp };

// Whether the error line for that place is to be written: a reader that reads one attribute for
// many objects (the shop's buttons) names it once. Null: every time.
using TFirstReport = bool (*)(const CV50::str& where);

// "file: element attribute" for the error line (the file is the document's name, when known).
CV50::str Where(const TiXmlElement* element, const char* name);

// For a number read some other way (an INI value, a part of a pair): true when the value is
// finite and within the range. Otherwise one "ERROR: " line naming
// where it came from; clamped, a finite value is moved to the nearer end and true returned,
// while refused (or not finite) it is left as it is and false returned.
bool Hold(double& value, const sRange& range, const CV50::str& where, eOutOfRange policy,
          TFirstReport first = nullptr);

// The attribute text's first number ("12", "-1", "3.5", "1e30"; "12 4" reads 12)
// within the range. Absent or not a number: the fallback, silently. Out of range: the error
// line and the fallback (refused) or the nearer end (clamped). A float text read as an int is
// cut towards zero.
int Int(const TiXmlElement* element, const char* name, const sRange& range, int fallback = 0,
        eOutOfRange policy = eOutOfRange::kRefuse, TFirstReport first = nullptr);
float Float(const TiXmlElement* element, const char* name, const sRange& range, float fallback = 0.0f,
            eOutOfRange policy = eOutOfRange::kRefuse, TFirstReport first = nullptr);

// A pair of numbers ("12 -4", "0.5, 2"), such as a position, an offset or a least-to-most range,
// each held to the range as Hold does under the one name; a number missing, refused or no finite
// number reads as the fallback's. Absent: the fallback, silently.
CV50::TVec2 Vec2(const TiXmlElement* element, const char* name, const sRange& range,
                 eOutOfRange policy = eOutOfRange::kClamp, const CV50::TVec2& fallback = {});
// The same for a pair's text read some other way (a list's item), named by where.
CV50::TVec2 Vec2(const CV50::str& text, const CV50::str& where, const sRange& range,
                 eOutOfRange policy = eOutOfRange::kClamp, const CV50::TVec2& fallback = {});
// A pair read as Vec2 does, cut towards zero to whole pixels (a point on the screen).
CV50::TPoint Point(const TiXmlElement* element, const char* name, const sRange& range,
                   eOutOfRange policy = eOutOfRange::kClamp);

// The same for the value of an INI file's key, named "file: [section] key".
int Int(const TIni& ini, const char* section, const char* key, const sRange& range, int fallback = 0,
        eOutOfRange policy = eOutOfRange::kRefuse);
float Float(const TIni& ini, const char* section, const char* key, const sRange& range, float fallback = 0.0f,
            eOutOfRange policy = eOutOfRange::kRefuse);
CV50::TVec2 Vec2(const TIni& ini, const char* section, const char* key, const sRange& range,
                 eOutOfRange policy = eOutOfRange::kClamp, const CV50::TVec2& fallback = {});

// A float cast to int that is always defined: a value that is no finite number gives 0, one
// beyond the int range the nearer end of it.
int ToInt(double value);

} // namespace contentNumber
