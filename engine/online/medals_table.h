// TQnMedalsTable: the medals one player has earned, in the order they were kept, with the
// element text the hiscore server takes them in.
#pragma once
#include "core/str.h"

#include <vector>

namespace CV50 {

struct TQnMedal {
    str name;
    // "game" for a game-wide medal, "type" for one earned per game mode.
    str type;
    str mode;
    str gameData;
    bool submitted = false;
};

class TQnMedalsTable {
public:
    std::vector<TQnMedal> medals;

    // One "<medal name=.. per=../>" text per medal, joined without separators; with modes a
    // per-mode medal also carries its mode as "type".
    str GenerateServerString(bool withMode) const;
    void MarkAsSubmitted();
    int CountUnsubmitted() const;
};

} // namespace CV50
