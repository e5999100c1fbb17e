// TQnHiscoreTable: ordered insertion with the row limit, removal and competition ranking.
#include "online/hiscore_table.h"

#include <algorithm>

namespace CV50 {

// Keeps score rows sorted from high to low, with ranks to match. Insertion stops at the first
// lower score, so an 80 added to 90, 80, 70 lands at index 2, behind the older 80; this relies on
// the rows already being in order. Insertion and removal finish by ranking again, unless a full
// table refuses the row.
void TQnHiscoreTable::InsertRow(TQnHiscoreRow const& row)
{
    const auto place = std::find_if(rows.begin(), rows.end(), [&](TQnHiscoreRow const& r) { return r.score < row.score; });
    if (place == rows.end()) {
        if (rows.size() >= size_t(kMaxRows))
            return;
        rows.push_back(row);
    } else {
        rows.insert(place, row);
        if (rows.size() > size_t(kMaxRows))
            rows.resize(size_t(kMaxRows));
    }
    Rerank();
}

void TQnHiscoreTable::RemovePlayer(str const& player)
{
    std::erase_if(rows, [&](TQnHiscoreRow const& r) { return r.name == player; });
    Rerank();
}

void TQnHiscoreTable::Rerank()
{
    // Runs front to back because a tied row copies the rank just given to the row before it.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].rank = (i > 0 && rows[i].score == rows[i - 1].score) ? rows[i - 1].rank : int(i) + 1;
}

int TQnHiscoreTable::FindPlayer(str const& player) const
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == player)
            return int(i);
    return -1;
}

} // namespace CV50
