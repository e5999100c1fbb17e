// TQnHiscores: the hiscore server protocol. Every request is a form POST through the HTTP
// client; the documents it carries are enciphered with the game key and sent as Base64. The
// reply is read when the caller polls the request's status.
#include "online/qn_hiscores.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/xml.h"
#include "online/qn_hiscores_data.h"

#include <tinyxml.h>

#include <string>
#include <vector>

namespace CV50 {

namespace {

// The last resort of ServerFillInErrorMessage, used when neither the reply nor the settings file
// supplied a text.
constexpr char kServerDefaultError[] = "Unable to connect to server. Please try again later.";

// TinyXML answers a null pointer for an absent attribute. It becomes an empty str here, so the
// parsers can compare and store the result without a check of their own.
str ServerAttr(TiXmlElement const* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? str(value) : str();
}

// Picks the first non-empty text in the order message, defaultText, built-in text. A null out
// means that the caller wants no text, and nothing is written.
void ServerFillInErrorMessage(str* out, str const& defaultText, str const& message)
{
    if (!out)
        return;
    if (message.bytes() > 0)
        *out = message;
    else if (defaultText.bytes() > 0)
        *out = defaultText;
    else
        *out = str(kServerDefaultError);
}

bool ServerIsAscii(const char* text)
{
    // The cast matters where plain char is signed: the byte 0xC3 would read as -61 there and pass
    // the comparison with 0x80.
    for (; *text; ++text)
        if (static_cast<unsigned char>(*text) >= 0x80)
            return false;
    return true;
}

// The header and the printed document, enciphered without its terminating NUL, as Base64.
str ServerEncode(TEncrypt& cipher, TiXmlElement const& element)
{
    TiXmlDocument document;
    // InsertEndChild copies the element, so the document owns its own child and the caller's
    // element, a local variable, is left alone.
    document.InsertEndChild(element);
    TiXmlPrinter printer;
    document.Accept(&printer);
    const std::string text = std::string("<?xml version=\"1.0\"?>\n") + printer.CStr();
    // The first call has no output buffer and only asks for the size; the second must be given the
    // same text and flag for that size to hold. The extra zero byte in the vector ends the Base64
    // text, because str reads it as a C string. If the second call answers anything but 0, the
    // result is an empty str.
    const int needed = cipher.EncryptBinary(text.data(), int(text.size()), nullptr, 0, true);
    std::vector<char> out(size_t(needed) + 1, '\0');
    if (cipher.EncryptBinary(text.data(), int(text.size()), out.data(), needed, true) != 0)
        return str();
    return str(out.data());
}

// Appends the medal elements of a medal list's server text.
void ServerAppendMedals(TiXmlElement* parent, str const& medalsXml)
{
    TXmlDocument medals;
    // The medal text is a run of sibling elements without a common parent. The wrapper gives the
    // parser the single root it needs, and the loop then copies only the children, so the wrapper
    // itself never reaches the request.
    medals.LoadText(std::string("<medals>") + std::string(medalsXml.view()) + "</medals>");
    if (TiXmlElement* root = medals.RootElement())
        for (TiXmlElement* medal = root->FirstChildElement(); medal; medal = medal->NextSiblingElement())
            parent->InsertEndChild(*medal);
}

} // namespace

// Shared by every request of this protocol. Init discards the previous transfer together with its
// arguments, so it must come before AddArg. A transfer that can't be started isn't reported here:
// the caller learns of it from GetServerRequestStatus. The kind is kept in pending, which later
// decides how the reply is parsed.
void TQnHiscoresData::StartRequest(std::vector<std::pair<const char*, str>> const& args, EPending kind)
{
    http.Init(serverUrl, true);
    http.AddArg(str("lang"), language);
    http.AddArg(str("ver"), str("1.0"));
    for (auto const& [name, value] : args)
        http.AddArg(str(name), value);
    http.DoRequest();
    pending = kind;
}

// Logins are filed under the local player's name, not the account name, so two players of one
// computer can each keep a different account. Passing remember as false also drops a login stored
// earlier.
void TQnHiscoresData::RememberLogin(bool remember, str const& name, str const& password)
{
    if (remember)
        logins[playerName] = TQnHiscoreUserInfo{playerName, name, password};
    else
        logins.erase(playerName);
}

void TQnHiscores::RequestCategoryInformation()
{
    mData->StartRequest({{"action", str("tables")}, {"game", mData->gameHandle}}, TQnHiscoresData::kPendingTables);
}

int TQnHiscores::GetCategoryCount() const
{
    return int(mData->tables.size());
}

bool TQnHiscores::GetCategoryName(int index, str* name) const
{
    // A null name is refused like a bad index, so false doesn't prove that the row is missing.
    if (!name || index < 0 || index >= int(mData->tables.size()))
        return false;
    *name = mData->tables[size_t(index)].name;
    return true;
}

void TQnHiscores::RequestScores(int tableIndex)
{
    std::vector<std::pair<const char*, str>> args{{"action", str("get")}, {"game", mData->gameHandle}, {"type", mData->gameMode}};
    // An index outside the received list, such as -1 or any index before the categories have
    // arrived, sends the request without a "table" argument instead of failing.
    if (tableIndex >= 0 && tableIndex < int(mData->tables.size()))
        args.emplace_back("table", mData->tables[size_t(tableIndex)].table);
    args.emplace_back("numScores", str("500"));
    if (mData->rememberedAccount.bytes() > 0)
        args.emplace_back("username", mData->rememberedAccount);
    mData->StartRequest(args, TQnHiscoresData::kPendingScores);
}

// Chooses between the two submissions by the bits of mode: 1 sends the score, 3 the score with the
// medals inside it, 2 the medals alone, and 0 sends nothing. A name that isn't ASCII is refused
// before any state changes.
bool TQnHiscores::SubmitData(str const& name, str const& password, bool remember, int mode)
{
    if (!name.is_ascii()) {
        qnWriteDbg(str("ERROR -------- ERROR -------- Invalid User name ") + name);
        return false;
    }
    if (mode & kSubmitScore)
        return SubmitDataToServer(name.get_utf8(), password.get_utf8(), remember, (mode & kSubmitMedals) != 0);
    if (!(mode & kSubmitMedals))
        return false;
    TQnMedalsTable* medals = mData->PlayerMedals();
    // With no medals earned there is nothing to send, and the flags of the submission stay as they
    // were.
    if (GetNumMedalsEarned() == 0 || !medals)
        return false;
    // Noted before sending, because the reply arrives frames later: GetServerRequestStatus uses
    // the name to find the list it has to mark as submitted.
    mData->submittingMedals = true;
    mData->submittingMedalsOf = mData->playerName;
    // The temporary strings behind these pointers live until the whole call has returned, which is
    // long enough because the callee copies what it needs into the request.
    return SubmitMedalsToServer(medals->GenerateServerString(true).get_utf8(), name.get_utf8(), password.get_utf8(), remember);
}

// Sends the player's row of the current table as a "score" element. Without such a row it falls
// back to sending medals alone, if withMedals allows it and some have been earned; otherwise it
// returns false.
bool TQnHiscores::SubmitDataToServer(const char* name, const char* password, bool remember, bool withMedals)
{
    if (!name || !password)
        return false;
    // Clears what an earlier submission may have left set, so that the medals are marked only if
    // this request really carries them. The mode is noted as well, since the player may switch to
    // another one before the reply arrives.
    mData->submittingMedals = false;
    mData->submittingTable = mData->gameMode;
    TQnHiscoreTable* table = mData->CurrentTable();
    const int own = table ? table->FindPlayer(mData->playerName) : -1;
    if (own < 0) {
        TQnMedalsTable* medals = mData->PlayerMedals();
        if (!withMedals || GetNumMedalsEarned() == 0 || !medals)
            return false;
        mData->submittingMedals = true;
        mData->submittingMedalsOf = mData->playerName;
        return SubmitMedalsToServer(medals->GenerateServerString(true).get_utf8(), name, password, remember);
    }
    TQnHiscoreRow const& row = table->rows[size_t(own)];
    // An empty password makes the submission anonymous: it carries no password attribute and no
    // medals, and rememberedAccount is emptied.
    const bool anonymous = *password == '\0';
    TiXmlElement score("score");
    score.SetAttribute("guid", row.guid.get_utf8());
    if (*name)
        score.SetAttribute("name", name);
    if (!anonymous)
        score.SetAttribute("password", password);
    score.SetAttribute("type", mData->gameMode.get_utf8());
    if (mData->gameHandle.bytes() > 0)
        score.SetAttribute("game", mData->gameHandle.get_utf8());
    score.SetAttribute("score", row.score);
    if (row.gameData.bytes() > 0)
        score.SetAttribute("data", row.gameData.get_utf8());
    if (row.version.bytes() > 0)
        score.SetAttribute("ver", row.version.get_utf8());
    mData->rememberedAccount = anonymous ? str() : str(name);
    if (withMedals && !anonymous) {
        // The medals become children of the score element, so one request carries both. The
        // submitting flag is set only when the list produced some text; with an empty text the
        // reply has no medals to mark.
        if (TQnMedalsTable* medals = mData->PlayerMedals()) {
            const str text = medals->GenerateServerString(false);
            ServerAppendMedals(&score, text);
            if (text.bytes() > 0) {
                mData->submittingMedals = true;
                mData->submittingMedalsOf = mData->playerName;
            }
        }
    }
    mData->StartRequest({{"game", mData->gameHandle}, {"action", str("submit")}, {"score", ServerEncode(mData->cipher, score)}},
                        TQnHiscoresData::kPendingSubmission);
    mData->RememberLogin(remember, str(name), str(password));
    return true;
}

// Takes plain C strings and can be called directly, so it repeats the ASCII check that SubmitData
// makes. A null name skips that check and is turned away by the next one.
bool TQnHiscores::SubmitMedalsToServer(const char* medalsXml, const char* name, const char* password, bool remember)
{
    if (name && !ServerIsAscii(name)) {
        qnWriteDbg(str("ERROR -------- ERROR -------- Invalid User name ") + str(name));
        return false;
    }
    if (!medalsXml || !name || !password)
        return false;
    TiXmlElement medals("medals");
    medals.SetAttribute("name", name);
    medals.SetAttribute("password", password);
    if (mData->gameHandle.bytes() > 0)
        medals.SetAttribute("game", mData->gameHandle.get_utf8());
    // RequestScores passes this account on as "username", and GetUserGlobalScore falls back to it
    // when the player has no stored login.
    mData->rememberedAccount = str(name);
    ServerAppendMedals(&medals, str(medalsXml));
    mData->StartRequest({{"game", mData->gameHandle}, {"action", str("medals")}, {"medals", ServerEncode(mData->cipher, medals)}},
                        TQnHiscoresData::kPendingSubmission);
    mData->RememberLogin(remember, str(name), str(password));
    return true;
}

bool TQnHiscoresData::ParseReturnForErrors(TiXmlDocument const& reply)
{
    // Cleared first, so that a failure without a text of its own leaves it empty and the caller
    // shows the default text instead of the message of an earlier reply.
    errorText = str();
    TiXmlElement const* root = reply.RootElement();
    // A reply that isn't XML at all, such as an empty one, has no root and ends here. After a
    // false result the callers may therefore use RootElement without checking it.
    if (!root || std::string_view(root->Value()) != "hiscore") {
        qnWriteDbg(str("ERROR: HiScore XML parsing error!"));
        return true;
    }
    // The user's message takes precedence: when it is present, a protocolError beside it is
    // neither logged nor shown.
    if (TiXmlElement const* message = root->FirstChildElement("message")) {
        errorText = str(message->GetText() ? message->GetText() : "");
        qnWriteDbg(str("HiScore User Message: ") + errorText);
        return true;
    }
    if (TiXmlElement const* protocolError = root->FirstChildElement("protocolError")) {
        const str text(protocolError->GetText() ? protocolError->GetText() : "");
        qnWriteDbg(str("ERROR: HiScore Protocol Error: ") + text);
        if (TPlatform::GetConfig(str("hiscoreverbose")) == str("1") && text.bytes() > 0)
            errorText = text;
        return true;
    }
    return false;
}

bool TQnHiscoresData::ParseCategoryData(TiXmlDocument const& reply)
{
    // Emptied before the reply is checked, so a failed request leaves no categories rather than
    // the old ones.
    tables.clear();
    if (ParseReturnForErrors(reply))
        return false;
    TiXmlElement const* list = reply.RootElement()->FirstChildElement("tables");
    if (!list)
        return false;
    for (TiXmlElement const* table = list->FirstChildElement("table"); table; table = table->NextSiblingElement("table"))
        tables.push_back(TQnHiscoreCategory{ServerAttr(table, "table"), ServerAttr(table, "name")});
    return true;
}

bool TQnHiscoresData::ParseScoreData(TiXmlDocument const& reply)
{
    serverTable.ClearTable();
    ownRow = -1;
    // The error check has to run first, since it is what guarantees that the root exists.
    TiXmlElement const* scores = ParseReturnForErrors(reply) ? nullptr : reply.RootElement()->FirstChildElement("scores");
    if (!scores) {
        qnWriteDbg(str("ERROR: HiScores parsed incorrectly"));
        return false;
    }
    for (TiXmlElement const* score = scores->FirstChildElement("score"); score; score = score->NextSiblingElement("score")) {
        TQnHiscoreRow row;
        row.name = ServerAttr(score, "name");
        row.gameData = ServerAttr(score, "data");
        row.version = ServerAttr(score, "ver");
        row.guid = ServerAttr(score, "guid");
        row.flag = ServerAttr(score, "anonymous") == str("true");
        row.score = HiscoreNumber(score, "score");
        row.rank = HiscoreNumber(score, "rank");
        // Remembers the first row marked as the player's account. The row isn't in the list yet,
        // so the current count is its index: with three rows stored, it becomes row 3.
        if (ownRow < 0 && ServerAttr(score, "account") == str("true"))
            ownRow = serverTable.GetRowCount();
        serverTable.rows.push_back(row);
    }
    return true;
}

str TQnHiscores::GetDefaultErrorText() const
{
    str text;
    ServerFillInErrorMessage(&text, mData->defaultErrorText, str());
    return text;
}

// Advances the transfer and, once it has ended, parses the reply according to pending. An answer
// other than kRequestRunning ends the request. Both outputs may be null; scoreAccepted is written
// only when a submission succeeds.
int TQnHiscores::GetServerRequestStatus(str* errorText, bool* scoreAccepted)
{
    TSimpleHttp& http = mData->http;
    switch (http.GetStatus()) {
    case TSimpleHttp::kRunning:
        return kRequestRunning;
    case TSimpleHttp::kFailed:
        ServerFillInErrorMessage(errorText, mData->defaultErrorText, str());
        return kRequestFailed;
    default:
        break;
    }
    const char* contents = http.GetContents();
    // Missing contents become an empty text, which has no root element and so takes the ordinary
    // path of a malformed reply.
    mData->replyText = str(contents ? contents : "");
    TXmlDocument reply;
    reply.LoadText(mData->replyText.view());
    switch (mData->pending) {
    case TQnHiscoresData::kPendingScores:
        if (mData->ParseScoreData(reply))
            return kRequestDone;
        // Two failures get a clearer text than the server's. The missing game mode is looked for
        // in the raw reply, so it is found whatever element holds it; an empty category list is
        // considered only after that.
        if (mData->replyText.find(str("Missing required parameter: type")) >= 0)
            mData->errorText = str("Score request failed because game mode is not valid");
        else if (mData->tables.empty())
            mData->errorText = str("Score request failed because no category information has been received yet");
        ServerFillInErrorMessage(errorText, mData->defaultErrorText, mData->errorText);
        return kRequestFailed;
    case TQnHiscoresData::kPendingTables:
        if (mData->ParseCategoryData(reply))
            return kRequestDone;
        ServerFillInErrorMessage(errorText, mData->defaultErrorText, mData->errorText);
        return kRequestFailed;
    case TQnHiscoresData::kPendingSubmission:
        break;
    default:
        return kRequestDone;
    }
    if (mData->ParseReturnForErrors(reply)) {
        ServerFillInErrorMessage(errorText, mData->defaultErrorText, mData->errorText);
        // The server refused this login, so the stored copy is dropped and GetRememberedUserInfo
        // no longer offers it. This change isn't saved here.
        if (mData->replyText.find(str("hiscore.error.invalidUsernameOrPassword")) >= 0)
            mData->logins.erase(mData->playerName);
        return kRequestFailed;
    }
    TiXmlElement const* root = reply.RootElement();
    bool accepted = false;
    // A reply with a "medals" element answers a medal submission and leaves the score rows alone.
    // Otherwise the player's rows in the table noted at sending are marked as submitted and saved;
    // a table that no longer exists is passed over.
    if (!root->FirstChildElement("medals")) {
        auto table = mData->localTables.find(mData->submittingTable);
        if (table != mData->localTables.end())
            for (TQnHiscoreRow& row : table->second.rows)
                if (row.name == mData->playerName)
                    row.submitted = true;
        accepted = root->FirstChildElement("score") != nullptr;
        SavePreferences();
    }
    if (scoreAccepted)
        *scoreAccepted = accepted;
    // Runs after the score part, because one request may carry both. The flag is cleared, so a
    // later poll doesn't mark and save the medals again.
    if (mData->submittingMedals) {
        auto medals = mData->medals.find(mData->submittingMedalsOf);
        if (medals != mData->medals.end())
            medals->second.MarkAsSubmitted();
        mData->submittingMedals = false;
        SavePreferences();
    }
    return kRequestDone;
}

// Finds the player's row among the scores last received. The row flagged by the server wins;
// otherwise a row must match by name and also share its GUID with a row of the current local
// table, since different people may use the same name.
bool TQnHiscores::GetUserGlobalScore(int* score, int* rank, str* gameData) const
{
    TQnHiscoreTable const& server = mData->serverTable;
    auto answer = [&](TQnHiscoreRow const& row) {
        row.CopyScore(score, rank, gameData);
        return true;
    };
    if (mData->ownRow >= 0 && mData->ownRow < server.GetRowCount())
        return answer(server.rows[size_t(mData->ownRow)]);
    str name = mData->playerName;
    // The account name is preferred over the local player name, because the server's rows may
    // carry the former: first the stored login, then the account of the last submission.
    if (auto login = mData->logins.find(mData->playerName); login != mData->logins.end())
        name = login->second.name;
    else if (mData->rememberedAccount.bytes() > 0)
        name = mData->rememberedAccount;
    TQnHiscoreTable const* local = mData->CurrentTable();
    for (TQnHiscoreRow const& row : server.rows) {
        if (row.name != name || !local)
            continue;
        for (TQnHiscoreRow const& mine : local->rows) {
            // Stopping here relies on the local rows being ordered from the highest score down.
            // For a server score of 500 and local scores 900, 500 and 300, the first two are
            // compared by GUID and 300 ends the search.
            if (mine.score < row.score)
                break;
            if (mine.guid == row.guid)
                return answer(row);
        }
    }
    return false;
}

bool TQnHiscores::GetRememberedUserInfo(str* name, str* password) const
{
    auto login = mData->logins.find(mData->playerName);
    if (login == mData->logins.end())
        return false;
    if (name)
        *name = login->second.name;
    if (password)
        *password = login->second.password;
    return true;
}

} // namespace CV50
