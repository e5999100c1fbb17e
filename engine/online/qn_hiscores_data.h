// TQnHiscoresData: everything the hiscore service holds, shared by its local store and its
// server protocol.
#pragma once
#include "core/str.h"
#include "fs/encrypt.h"
#include "online/hiscore_table.h"
#include "online/medals_table.h"
#include "online/simple_http.h"

#include <tinyxml.h>

#include <map>
#include <memory>
#include <vector>

namespace CV50 {

class TQnHiscoresData {
public:
    enum EPending { kPendingSubmission = 0, kPendingScores = 1, kPendingTables = 2 };

    TQnHiscoresData(str const& key, bool keepLocalTables) : cipher(key), keepLocalTables(keepLocalTables) {}

    TQnHiscoreTable* CurrentTable();
    TQnHiscoreTable const* CurrentTable() const;
    TQnMedalsTable* PlayerMedals();
    TQnMedalsTable const* PlayerMedals() const;

    // Reads a server reply: true when it reports an error (the user's message, or a protocol
    // error that "hiscoreverbose" 1 shows, becomes the error text).
    bool ParseReturnForErrors(TiXmlDocument const& reply);
    bool ParseCategoryData(TiXmlDocument const& reply);
    bool ParseScoreData(TiXmlDocument const& reply);

    str gameHandle;
    str language;
    str gameVersion;
    str playerName;
    str gameMode;
    int pending = kPendingSubmission;
    TSimpleHttp http;
    std::vector<TQnHiscoreCategory> tables;
    str serverUrl;
    str errorText;
    str replyText;
    str rememberedAccount;
    TQnHiscoreTable serverTable;
    int ownRow = -1;
    std::map<str, TQnHiscoreTable> localTables;
    std::map<str, TQnMedalsTable> medals;
    std::map<str, TQnHiscoreUserInfo> logins;
    // The submission in flight: the local table and the medal list it carries (by name, so
    // that removing a player meanwhile leaves nothing dangling).
    str submittingTable;
    str submittingMedalsOf;
    bool submittingMedals = false;
    bool languageFixed = false;
    str defaultErrorText;
    TEncrypt cipher;
    bool keepLocalTables;
};

} // namespace CV50
