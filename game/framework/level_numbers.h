// levelNumbers: the numbers of a level element of a pack ("config/levels/pack<w>.xml"), each with
// the range play reads it with. The level check (framework/level_files.cpp), the level start and
// the waiting line (restaurant/customer_queue_base.h) read them through this table, so that the
// check judges the number play will hold; tools/content/number_ranges.py reads these lines and
// holds the built packs to the same ranges: keep one number to a line,
// "k<Name>{"<attribute>", contentNumber::k<Range>}".
#pragma once
#include "framework/content_number.h"

namespace levelNumbers {

// An attribute of a level file and its range.
struct sNumber {
    const char* mName;
    contentNumber::sRange mRange;
};

// The level element's own ("level<n>").
inline constexpr sNumber kLevelTime{"level_time", contentNumber::kSeconds};
inline constexpr sNumber kGoal{"goal", contentNumber::kPoints};
inline constexpr sNumber kMinGoal{"min_goal", contentNumber::kPoints};
inline constexpr sNumber kExpert{"expert", contentNumber::kPoints};
inline constexpr sNumber kApprenticePoints{"apprentice_points", contentNumber::kApprenticePoints};

// A guest's or car's ("line<l>/customer<k>"); the orders are "order_1" to "order_5".
inline constexpr sNumber kGuestType{"type", contentNumber::kSmallCount};
inline constexpr sNumber kGuestColour{"color", contentNumber::kSmallCount};
inline constexpr sNumber kGuestCount{"count", contentNumber::kSmallCount};
inline constexpr sNumber kGuestOrder{"order_%d", contentNumber::kItemCode};
inline constexpr sNumber kGuestTime{"time", contentNumber::kSeconds};
inline constexpr sNumber kGuestAbsTime{"abs_time", contentNumber::kSeconds};
inline constexpr sNumber kGuestBonus{"bonus", contentNumber::kSmallCount};

// A seat's cell ("places/<seat>") and type.
inline constexpr sNumber kSeatX{"x", contentNumber::kCoordinate};
inline constexpr sNumber kSeatY{"y", contentNumber::kCoordinate};
inline constexpr sNumber kSeatType{"type", contentNumber::kSmallCount};

// What the readers know of the types: a guest's code is one of its world's kinds (0 to 5; the
// queues bring any other as the first kind), a seat's type 2 to 7 gives its colour 1 to 6 (0 and 1
// a seat without colour; any other is read as 0). The level check refuses types beyond these.
inline constexpr contentNumber::sRange kGuestTypes{0, 5};
inline constexpr contentNumber::sRange kSeatTypes{0, 7};
inline constexpr int kFirstColouredSeatType = 2;

} // namespace levelNumbers
