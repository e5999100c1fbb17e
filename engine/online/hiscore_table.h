// TQnHiscoreTable: one score table (a game mode's local table, or the scores the hiscore server
// sent), its rows and the small records that travel with it: remembered logins and server tables.
#pragma once
#include "core/str.h"

#include <vector>

namespace CV50 {

struct TQnHiscoreRow {
    int rank = 0;
    int score = 0;
    str name;
    str gameData;
    str version;
    bool flag = true;
    bool submitted = false;
    // 32 hexadecimal digits, made when the row is first recorded.
    str guid;
};

class TQnHiscoreTable {
public:
    static constexpr int kMaxRows = 500;

    str name;
    std::vector<TQnHiscoreRow> rows;

    int GetRowCount() const { return int(rows.size()); }
    void ClearTable() { rows.clear(); }

    // Inserts the row after every row with an equal or higher score; a full table drops its
    // last row, or keeps its rows when the new one would come last. Re-ranks the table.
    void InsertRow(TQnHiscoreRow const& row);
    // Removes every row of that player and re-ranks the rest.
    void RemovePlayer(str const& player);
    // Competition ranking: equal scores share the rank of the first of them (1, 2, 2, 4).
    void Rerank();
    // Index of the first row of that player, -1 when none.
    int FindPlayer(str const& player) const;
};

// A login a player chose to remember: the profile name, the server account and its password.
struct TQnHiscoreUserInfo {
    str player;
    str name;
    str password;
};

// One table the hiscore server offers: the id sent back as "table" and its display name.
struct TQnHiscoreCategory {
    str table;
    str name;
};

} // namespace CV50
