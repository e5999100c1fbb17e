// TQnHiscoresData: everything the hiscore service holds, shared by its local store and its
// server protocol.
#pragma once
#include "core/str.h"
#include "fs/encrypt.h"
#include "fs/ranged_number.h"
#include "online/hiscore_table.h"
#include "online/medals_table.h"
#include "online/simple_http.h"

#include <tinyxml.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace CV50 {

// A number of the hiscore file or of a server's reply (a rank, a score, a submitted flag): the
// whole attribute one number within the int range, cut toward zero; anything else is one
// "ERROR: " line and 0, as is an absent attribute (silently).
inline int HiscoreNumber(TiXmlElement const* element, const char* name)
{
    constexpr rangedNumber::sRange kWhole{-2147483648.0, 2147483647.0};
    return rangedNumber::Int(element, name, kWhole, 0, rangedNumber::eOutOfRange::kRefuse);
}

class TQnHiscoresData {
public:
    enum EPending { kPendingSubmission = 0, kPendingScores = 1, kPendingTables = 2 };

    TQnHiscoresData(str const& key, bool keepLocalTables) : cipher(key), keepLocalTables(keepLocalTables) {}

    TQnHiscoreTable* CurrentTable();
    TQnHiscoreTable const* CurrentTable() const;
    TQnMedalsTable* PlayerMedals();
    TQnMedalsTable const* PlayerMedals() const;

    // Starts a request to the server: "lang" and "ver", then these arguments in order.
    void StartRequest(std::vector<std::pair<const char*, str>> const& args, EPending kind);
    // Keeps the player's login for next time, or forgets it.
    void RememberLogin(bool remember, str const& name, str const& password);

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
