// contentNumber: the numbers of the game's content files (configuration, level, shop and
// mini-game files) held to what they mean, so that an edited file never sizes memory, counts a
// loop, overflows a sum or casts out of range. The reading itself is the engine's
// (fs/ranged_number.h): a value out of its range, or present but no number, is one "ERROR: "
// line naming the file, the element and the attribute (or the INI section and key) and the
// number as written, and is refused (the reader's default stands) or clamped to the nearer end.
// Here are the game's ranges and its INI files.
#pragma once
#include "core/color.h"
#include "core/rect.h"
#include "core/str.h"
#include "core/vec.h"
#include "fs/ranged_number.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

class TIni;

namespace contentNumber {

using CV50::rangedNumber::eNaming;
using CV50::rangedNumber::eOutOfRange;
using CV50::rangedNumber::Float;
using CV50::rangedNumber::Hold;
using CV50::rangedNumber::Int;
using CV50::rangedNumber::Named;
using CV50::rangedNumber::Number;
using CV50::rangedNumber::Numbers;
using CV50::rangedNumber::Point;
using CV50::rangedNumber::sRange;
using CV50::rangedNumber::ToInt;
using CV50::rangedNumber::TPlace;
using CV50::rangedNumber::Vec2;
using CV50::rangedNumber::Where;

// What the content's numbers mean. tools/content/validate.py reads these lines and holds the
// built files to the same ranges: keep one range to a line, "k<Name>{min, max}".
inline constexpr sRange kFlag{0, 1};                    // a switch: 0 off, 1 on
inline constexpr sRange kLayer{-10000, 10000};          // draw layers and layer offsets
inline constexpr sRange kMarks{0, 10};                  // click-queue marks of an object
inline constexpr sRange kSlots{1, 32};                  // lanes a mini-game drops products in
inline constexpr sRange kTickets{0, 16};                // a cook's order tickets, each a sprite
inline constexpr sRange kCurvePoints{0, 10000};         // the points of a curve, each sampled
inline constexpr sRange kLinePlaces{0, 100};            // places in a waiting line
inline constexpr sRange kSmallCount{0, 100};            // products, orders, places, instances
inline constexpr sRange kTally{0, 1000000};            // things done in a run as play counts them: dishes made, items found, wrong clicks
inline constexpr sRange kCoordinate{-100000, 100000};   // positions and offsets in pixels
inline constexpr sRange kSize{1, 4096};                 // widths and heights of text boxes and pictures
inline constexpr sRange kFontSize{0, 4096};             // a font's size in pixels (0: none given)
inline constexpr sRange kGap{0, 4096};                  // a gap or a column's width in pixels (0: none)
inline constexpr sRange kSeconds{0, 100000};            // times and delays
inline constexpr sRange kTimeChange{-100000, 100000};   // seconds added to or taken from a clock
inline constexpr sRange kMilliseconds{0, 60000};        // a sound's delay
inline constexpr sRange kRollTime{0, 3600000};          // a roll's period or pause in milliseconds (the credits')
inline constexpr sRange kRatio{0, 1};                   // shares and chances
inline constexpr sRange kScale{-100, 100};              // a picture's scale (negative mirrors it)
inline constexpr sRange kPercent{0, 100};               // a sound's volume
inline constexpr sRange kVolume{0, 1000};               // a stored volume, in thousandths
inline constexpr sRange kPoints{-1000000, 1000000};     // scores, summed over a level
inline constexpr sRange kPrice{0, 99999};               // a shop price (99999: the upgrade is not sold)
inline constexpr sRange kChannel{0, 255};               // a colour's red, green, blue or alpha
inline constexpr sRange kOpacity256{0, 256};            // an opacity out of 256 (256: opaque)
inline constexpr sRange kStoryLevel{1, 60};             // a level of the story, counted over the six worlds
inline constexpr sRange kCutscene{0, 99};               // a cutscene's number (0: none, the test loop)
inline constexpr sRange kWorld{1, 6};                   // a world: 1 the pirate ship to 6 the gold mine
inline constexpr sRange kUpgrade{0, 47};                // an upgrade's id in the shop
inline constexpr sRange kMedal{1, 35};                  // a medal's number in the player data
inline constexpr sRange kFrame{0, 1000};                // a frame of a picture's animation, from 0
inline constexpr sRange kMood{0, 10};                   // hearts: a guest's mood, a threshold or a gain
inline constexpr sRange kSpeed{0, 100000};              // speeds: pixels, or a fade's steps, per second
inline constexpr sRange kFactor{0, 100};                // multipliers of a time, a speed or a bonus
inline constexpr sRange kAngle{-360, 360};              // an angle, at most a turn either way
inline constexpr sRange kItemCode{0, 100000000};        // a pirate item's code, its parts' digits
inline constexpr sRange kApprenticePoints{0, 999999};   // what the apprentice needs to come (999999: none)
inline constexpr sRange kAmount{-100000000, 100000000}; // item codes and any other value: sums stay in int

// The most bytes a content XML file holds by what it means. The largest, a world's level pack,
// stays near 1 MB even with every level at its fullest (ten levels of seven lines of 100 guests,
// each guest under 160 bytes); a text beyond this is no file of the game's, and refusing it
// before it is parsed keeps an edited file from taking the memory its elements would.
inline constexpr size_t kFileMaxBytes = size_t(4) << 20;

// The value of an INI file's key, named "file: [section] key", read as the attribute readers
// read one; an empty value is absent (the file cannot tell them apart).
int Int(const TIni& ini, const char* section, const char* key, const sRange& range, int fallback = 0,
        eOutOfRange policy = eOutOfRange::kRefuse);
float Float(const TIni& ini, const char* section, const char* key, const sRange& range, float fallback = 0.0f,
            eOutOfRange policy = eOutOfRange::kRefuse);
CV50::TVec2 Vec2(const TIni& ini, const char* section, const char* key, const sRange& range,
                 eOutOfRange policy = eOutOfRange::kClamp, const CV50::TVec2& fallback = {});

// Whether the attributes listed (null entries left out; at least one) have each had a fault named
// by their readers: a rule that only these values break repeats their faults, and a check writes
// no line for it.
bool Named(const TiXmlElement* element, std::initializer_list<const char*> names);

// The points of a hit outline or a list of places: the element's attributes, whatever their
// names ("x1", "y1", "x2", "y2" ...), in document order as x, y pairs, each within kCoordinate
// (clamped); an odd one left over is ignored.
std::vector<CV50::TVec2> Points(const TiXmlElement* element);
// The points of one attribute, "x y; x y; ...", each pair read as Vec2 reads one within
// kCoordinate (clamped); an empty point between semicolons is left out.
std::vector<CV50::TVec2> PointList(const TiXmlElement* element, const char* name);

// A colour "red green blue [alpha]", each within kChannel (clamped; alpha 255 when left out).
// Absent, or fewer than three numbers: the fallback.
CV50::TColor Color(const TiXmlElement* element, const char* name, const CV50::TColor& fallback);

} // namespace contentNumber
