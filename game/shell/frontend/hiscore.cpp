// THiscore: the hiscores screen's tables, texts and server requests.
#include "shell/frontend/hiscore.h"

#include "core/platform.h"
#include "fs/string_table.h"
#include "online/qn_hiscores.h"
#include "script/message.h"
#include "shell/settings.h"
#include "text/text_graphic.h"
#include "ui/widgets/image.h"
#include "ui/widgets/text.h"
#include "ui/window_manager.h"

#include <algorithm>

using CV50::str;

namespace {

// Runs the hiscores screen as a small state machine. Button messages and SubmissionDone set mState
// and start server requests; OnTaskAnimate polls a request, going from categories to scores and
// then to the server table or the error state. UpdateText rebuilds the visible windows from
// mState, mSubmission and mScroll, so it must follow a change to any of them, and UpdateButtons
// lets the script adjust the buttons.
constexpr int kHiscorePollMs = 20;
// The line heights a long name steps down through until it fits.
constexpr unsigned kFirstShrunkLineHeight = 19;

// The screen's informational windows, hidden together before each redraw of the texts.
constexpr const char* kHiscoreInfoWindows[] = {
    "eligible", "eligibleasterisk", "server", "error", "info", "category", "local", "global", "topplayers",
    "congratulations", "dnq", "yourrank", "yourrankglobalinfo", "rankvalue", "scrollup", "scrolldown", "empty",
};

// Gives an empty text when the platform or its string table is absent, so callers need no check of
// their own.
str HiscoreString(const char* key, str const& first = str())
{
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    CV50::TStringTable* table = platform ? platform->GetStringTable() : nullptr;
    return table ? table->GetString(str(key), first) : str();
}

template <class T>
T* HiscoreChild(CV50::TWindow& window, str const& name)
{
    CV50::TWindow* child = window.GetChildWindow(name, -1);
    // The type test guards the static cast: a child with the right name but another type counts as
    // missing.
    return child && child->IsKindOf(T::ClassId()) ? static_cast<T*>(child) : nullptr;
}

// Accepts null, because a screen's layout may leave out any of the looked-up windows.
void HiscoreShow(CV50::TWindow* window, bool shown)
{
    if (window)
        window->SetFlag(CV50::TWindow::kWindowVisible, shown);
}

} // namespace

CV50::TWindow* THiscoreDynamicCreate()
{
    return new THiscore;
}

CV50::TClassId THiscore::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&THiscoreDynamicCreate);
}

THiscore::THiscore()
{
    // The pointer stays null without settings; the methods here test it and then behave as if
    // there were no scores.
    if (TSettings* settings = TSettings::GetInstance())
        mHiscores = settings->GetHiscores();
    PublishLua();
}

THiscore::~THiscore()
{
    UnpublishLua();
}

void THiscore::PostChildrenInit(CV50::TWindowStyle& style)
{
    TWindow::PostChildrenInit(style);
    StartWindowAnimation(kHiscorePollMs, CV50::TAnimTask::kRepeatFromNow);
    for (int i = 0; i < kRows; ++i) {
        // Row names count from 1 and the arrays from 0, so index 0 holds "name1", "score1", "1"
        // and "p1_1".
        mNames[size_t(i)] = HiscoreChild<CV50::TText>(*this, str::getFormatted("name%d", i + 1));
        mScores[size_t(i)] = HiscoreChild<CV50::TText>(*this, str::getFormatted("score%d", i + 1));
        mRanks[size_t(i)] = HiscoreChild<CV50::TText>(*this, str::getFormatted("%d", i + 1));
        mMarks[size_t(i)] = HiscoreChild<CV50::TImage>(*this, str::getFormatted("p1_%d", i + 1));
        CV50::TTextGraphic* graphic = mNames[size_t(i)] ? mNames[size_t(i)]->GetGraphic() : nullptr;
        // Remembers the layout's own line height before ShowName can shrink it; 0 records that
        // there is no graphic to restore.
        mNameLineHeights[size_t(i)] = graphic ? graphic->GetLineHeight() : 0;
    }
    mModeText = HiscoreChild<CV50::TText>(*this, str("gamemode"));
    // Comes after the lookups, since UpdateText works through the stored row and mode pointers.
    UpdateText();
    UpdateButtons();
}

CV50::TWindow* THiscore::Named(const char* name)
{
    return GetChildWindow(str(name), -1);
}

// A null text leaves the window's label as it is; a missing window is ignored.
void THiscore::ShowNamed(const char* name, bool shown, str const* text)
{
    CV50::TWindow* window = Named(name);
    if (!window)
        return;
    if (text)
        window->SetLabel(*text);
    HiscoreShow(window, shown);
}

void THiscore::UpdateButtons()
{
    // The script function reads the screen's state for itself, so call this after the state has
    // changed.
    if (CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance())
        manager->DoLuaString(this, str("UpdateButtons();"));
}

void THiscore::HideAllText()
{
    for (int i = 0; i < kRows; ++i) {
        HiscoreShow(mNames[size_t(i)], false);
        HiscoreShow(mScores[size_t(i)], false);
        HiscoreShow(mRanks[size_t(i)], false);
        HiscoreShow(mMarks[size_t(i)], false);
    }
    for (const char* name : kHiscoreInfoWindows)
        ShowNamed(name, false);
}

bool THiscore::EligibleScoreAvailable()
{
    // The null arguments skip the details; just the existence of an unsubmitted best score matters
    // here.
    return mHiscores && mHiscores->GetUserBestScore(CV50::TQnHiscores::kBestUnsubmitted, nullptr, nullptr, nullptr);
}

bool THiscore::ScoreAvailable()
{
    return mHiscores && mHiscores->GetUserBestScore(CV50::TQnHiscores::kBestLocal, nullptr, nullptr, nullptr);
}

// Hides everything and then shows what the current state calls for, so nothing is left over from
// the previous state. Later steps override earlier ones, which makes their order matter.
void THiscore::UpdateText()
{
    HideAllText();
    if (mModeText) {
        const TSettings* settings = TSettings::GetInstance();
        const int mode = settings ? settings->GetCurrentGameMode() : -1;
        // Mode 0 is the story and mode 1 the expert story; another value, or no settings, leaves
        // the line blank.
        mModeText->SetText(mode == 0 ? HiscoreString("storymode") : mode == 1 ? HiscoreString("storyexpertmode") : str());
        HiscoreShow(mModeText, true);
    }
    if (mState == kLocalTable || mState == kServerTable)
        UpdateScoresTable();
    if (mState == kLocalTable) {
        const bool eligible = EligibleScoreAvailable();
        ShowNamed("eligible", eligible);
        ShowNamed("eligibleasterisk", eligible);
        ShowNamed("info", true);
    }
    if (mState == kServerTable && mHiscores) {
        str category;
        if (mHiscores->GetCategoryName(mCategory, &category))
            ShowNamed("category", true, &category);
        // Shown first as the default, then hidden again below when a submission result or the
        // player's own rank takes its place.
        ShowNamed("yourrankglobalinfo", true);
        if (mSubmission == kSubmissionQualified) {
            ShowNamed("congratulations", true);
            ShowNamed("yourrankglobalinfo", false);
        } else if (mSubmission == kSubmissionFailed) {
            ShowNamed("dnq", true);
            ShowNamed("yourrankglobalinfo", false);
        }
        int rank = 0;
        // Independent of the submission result: a player with a score on the server sees the rank
        // beside either message.
        if (mHiscores->GetUserBestScore(CV50::TQnHiscores::kServerScore, nullptr, &rank, nullptr)) {
            const str text = HiscoreString("yourrank", str::getFormatted("%d", rank));
            ShowNamed("yourrank", true, &text);
            ShowNamed("yourrankglobalinfo", false);
        }
    }
    if (mState == kFetchingCategories || mState == kFetchingScores)
        ShowNamed("server", true);
    if (mState == kServerError)
        ShowNamed("error", true, &mErrorText);
    // Has to stay last, because the local table's branch above may have shown these three windows.
    if (CV50::TPlatform::IsEnabled(str(CV50::TPlatform::kHiscoreLocalOnly))) {
        ShowNamed("info", false);
        ShowNamed("eligible", false);
        ShowNamed("eligibleasterisk", false);
    }
}

void THiscore::UpdateScoresTable()
{
    const bool localOnly = CV50::TPlatform::IsEnabled(str(CV50::TPlatform::kHiscoreLocalOnly));
    const bool server = mState == kServerTable;
    // The flag asks for local scores, hence the negation here and in GetScore below.
    const int count = mHiscores ? mHiscores->GetScoreCount(!server) : 0;
    if (server) {
        ShowNamed("global", !localOnly);
        // The scroll buttons add or subtract a page without a range check, and a new table may be
        // shorter, so the offset is brought into range here. With 12 scores it ends at 7 at most;
        // with 5 or fewer it is 0.
        mScroll = std::max(std::min(mScroll, count - 5), 0);
        ShowNamed("scrollup", mScroll >= 1);
        ShowNamed("scrolldown", mScroll + kRows < count);
    } else {
        ShowNamed("local", !localOnly);
        ShowNamed("topplayers", localOnly);
        ShowNamed("scrollup", false);
        ShowNamed("scrolldown", false);
        // The local table does not scroll, and a later server table therefore starts from its top.
        mScroll = 0;
    }
    // A table without rows says so rather than showing blank lines.
    ShowNamed("empty", count == 0);
    // The mark goes on the player's first local row not yet on the server; a server row is
    // submitted by being there (its flag tells an anonymous score).
    int markedRank = 0, markedScore = 0;
    const bool marks = !server && !localOnly && !CV50::TPlatform::IsEnabled(str(CV50::TPlatform::kHiscoreAnonymous))
                       && mHiscores && mHiscores->GetUserScore(true, &markedScore, &markedRank, nullptr);
    TSettings* settings = TSettings::GetInstance();
    const str player = settings ? settings->GetCurrentUserName() : str();
    bool marked = false;
    // Stops at the end of the window's rows or of the scores, whichever comes first; rows beyond
    // that stay hidden by HideAllText. A count above 0 also implies that mHiscores is set.
    for (int i = 0; i < kRows && i + mScroll < count; ++i) {
        int rank = 0, score = 0;
        str name;
        // A score that cannot be read leaves its row hidden, and the rows after it keep their
        // places.
        if (!mHiscores->GetScore(!server, i + mScroll, &rank, &name, nullptr, &score, nullptr))
            continue;
        if (CV50::TText* text = mNames[size_t(i)]) {
            // Undoes the shrinking done for an earlier name in this row; otherwise a short name
            // would keep the small size.
            if (CV50::TTextGraphic* graphic = text->GetGraphic(); graphic && mNameLineHeights[size_t(i)])
                graphic->SetLineHeight(mNameLineHeights[size_t(i)]);
            ShowName(text, name);
        }
        if (CV50::TText* text = mScores[size_t(i)]) {
            text->SetText(str::getFormatted("%d", score));
            HiscoreShow(text, true);
        }
        if (CV50::TText* text = mRanks[size_t(i)]) {
            text->SetText(str::getFormatted("%d.", rank));
            HiscoreShow(text, true);
        }
        // Rank, score and name must agree, and marked limits the mark to the first such row even
        // if an equal score appears twice.
        const bool mark = marks && !marked && rank == markedRank && score == markedScore && name == player;
        marked = marked || mark;
        HiscoreShow(mMarks[size_t(i)], mark);
    }
}

// Shows the name at its present line height and shrinks it just when it does not fit, so the
// caller restores the layout's height first.
void THiscore::ShowName(CV50::TText* text, str const& name)
{
    text->SetText(name);
    HiscoreShow(text, true);
    CV50::TTextGraphic* graphic = text->GetGraphic();
    if (!graphic)
        return;
    const auto fits = [text] {
        CV50::TRect bounds;
        text->GetTextBounds(&bounds);
        // The right edge must lie strictly inside the width, while the bottom may touch the
        // height.
        return bounds.right < text->GetWindowWidth() && bounds.top >= 0 && bounds.bottom <= text->GetWindowHeight();
    };
    // Tests before each step: a name that first fits at 17 is set to 19, 18 and 17 and left there.
    // The loop ends after height 1 even if the name still does not fit, and before the unsigned
    // counter could wrap.
    for (unsigned height = kFirstShrunkLineHeight; height >= 1 && !fits(); --height)
        graphic->SetLineHeight(height);
}

// Begins the two-step fetch; when the categories arrive, OnTaskAnimate asks for the scores. The
// caller has to refresh the texts.
void THiscore::RequestCategories()
{
    mState = kFetchingCategories;
    if (mHiscores)
        mHiscores->RequestCategoryInformation();
}

void THiscore::RequestCategoryScores()
{
    // The old table stops being shown while the new scores are fetched, since UpdateText draws no
    // rows in this state.
    mState = kFetchingScores;
    if (mHiscores)
        mHiscores->RequestScores(mCategory);
}

bool THiscore::OnTaskAnimate()
{
    // The task keeps running in the other states too, but polls nothing until a fetch begins.
    if ((mState != kFetchingCategories && mState != kFetchingScores) || !mHiscores)
        return true;
    // The call also fills mErrorText, which UpdateText shows in the error state.
    switch (mHiscores->GetServerRequestStatus(&mErrorText, nullptr)) {
    case CV50::TQnHiscores::kRequestRunning:
        return true;
    case CV50::TQnHiscores::kRequestFailed:
        mState = kServerError;
        break;
    // Any status other than running or failed counts as finished.
    default:
        if (mState == kFetchingCategories) {
            RequestCategoryScores();
            // No refresh is needed here, as both fetching states show the same "server" window.
            return true;
        }
        mState = kServerTable;
        break;
    }
    UpdateText();
    UpdateButtons();
    if (CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance())
        manager->InvalidateScreen();
    return true;
}

// The mode is stored before the request and the redraw, because UpdateText reads it back from the
// settings. A server table is fetched again, while a local one is simply redrawn; the submission
// result is dropped with the old mode.
void THiscore::ChangeMode(int mode)
{
    if (TSettings* settings = TSettings::GetInstance())
        settings->SetCurrentGameMode(mode);
    if (mState == kServerTable)
        RequestCategoryScores();
    mSubmission = kNoSubmission;
    UpdateText();
    UpdateButtons();
}

bool THiscore::OnMessage(CV50::TMessage* message)
{
    if (!message || message->GetType() != CV50::TMessage::kButtonPress)
        return false;
    const str& button = message->GetName();
    const bool tableShown = mState == kLocalTable || mState == kServerTable;
    const TSettings* settings = TSettings::GetInstance();
    const int mode = settings ? settings->GetCurrentGameMode() : 0;
    if (button == str("gamemodeleft") || button == str("gamemoderight")) {
        // Mode changes are refused while a fetch runs or an error is shown.
        if (!tableShown)
            return false;
        const bool left = button == str("gamemodeleft");
        const int next = left ? mode - 1 : mode + 1;
        // The two modes wrap round: left from 0 leads to 1, and right from 1 leads to 0.
        ChangeMode(left ? (next < 0 ? 1 : next) : (next >= 2 ? 0 : next));
        return true;
    }
    if (button == str("categoryleft") || button == str("categoryright")) {
        const int count = mHiscores ? mHiscores->GetCategoryCount() : 0;
        // Wraps at both ends: of 4 categories, left from 0 leads to 3 and right from 3 to 0.
        if (button == str("categoryleft"))
            mCategory = mCategory - 1 < 0 ? count - 1 : mCategory - 1;
        else
            mCategory = mCategory + 1 >= count ? 0 : mCategory + 1;
        // Without categories, going left gives -1, which this turns back into 0.
        mCategory = std::max(mCategory, 0);
        RequestCategoryScores();
        UpdateText();
        UpdateButtons();
        return true;
    }
    if (button == str("view")) {
        // Viewing the table on request clears an earlier submission result, so its message does
        // not return.
        mSubmission = kNoSubmission;
        RequestCategories();
        UpdateText();
        UpdateButtons();
    } else if (button == str("viewlocal")) {
        mState = kLocalTable;
        UpdateText();
        UpdateButtons();
    } else if (button == str("scrollup") || button == str("scrolldown")) {
        // Moves a whole page and may leave the range; UpdateScoresTable corrects the offset during
        // the refresh that follows.
        mScroll += button == str("scrollup") ? -kRows : kRows;
        UpdateText();
    }
    return false;
}

// Fetches the server's data afresh after a submission. The result is kept in mSubmission and
// appears once the fetch reaches the server table; until then UpdateText shows the "server"
// window.
void THiscore::SubmissionDone(bool success)
{
    RequestCategories();
    mSubmission = success ? kSubmissionQualified : kSubmissionFailed;
    UpdateText();
    UpdateButtons();
}

