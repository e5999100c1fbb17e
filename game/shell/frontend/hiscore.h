// THiscore: the window of the hiscores screen (window type "HiscoreWindow"). It shows ten rows
// of one score table: the player's local table of the current story mode or a table of the
// hiscore server (a "category"), lets the player switch modes, step through the categories and
// scroll the server table, and drives the server requests as a small state machine polled
// every frame. The screen script "scripts/hiscore.lua" lays out its child windows, defines the
// Lua function "UpdateButtons" and calls the window's Lua functions; the score submission
// dialog reports back through "SubmissionDone". Main thread only.
#pragma once
#include "core/str.h"
#include "script/lua_bind.h"
#include "ui/window.h"

#include <array>

namespace CV50 {
class TImage;
class TMessage;
class TQnHiscores;
class TText;
}

class THiscore : public CV50::TWindow, public CV50::TLuaBindable {
public:
    enum EState { kLocalTable = 0, kFetchingCategories = 1, kFetchingScores = 2, kServerTable = 4, kServerError = 5 };
    enum ESubmission { kNoSubmission = 0, kSubmissionQualified = 1, kSubmissionFailed = 2 };
    static constexpr int kRows = 10;
    // The configuration entry naming the host of the privacy-policy page, and its default.
    static constexpr const char* kPrivacyHostKey = "privacypolicyhost";
    static constexpr const char* kDefaultPrivacyHost = "www.fryhaven.invalid";

    // Publishes the screen's Lua functions bound to this window.
    THiscore();
    // Sets them to nil again, all but "LaunchPrivacyPolicy".
    ~THiscore() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "THiscore"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }
    bool _IsKindOf(CV50::TClassId id) const override { return IsKindOf(id); }

    void PostChildrenInit(CV50::TWindowStyle& style) override;
    bool OnMessage(CV50::TMessage* message) override;
    // Polls the running server request; always true.
    bool OnTaskAnimate() override;

    // ---- published to Lua ----
    int HSGetState() const { return mState; }
    // The current player has a local score of the current mode not yet submitted.
    bool EligibleScoreAvailable();
    // The current player has any local score of the current mode.
    bool ScoreAvailable();
    void UpdateText();
    // Opens "privacypolicy.html" on the configured host in the browser; false when no browser
    // could be started, so that the screen can say so.
    static bool LaunchPrivacyPolicy();
    // The submission dialog closed with a result: the server tables are fetched again and the
    // player's rank shown with "congratulations" or "dnq".
    void SubmissionDone(bool success);

    // The address LaunchPrivacyPolicy opens: https unless the host names its scheme.
    static CV50::str PrivacyPolicyAddress();
    int GetScroll() const { return mScroll; }
    int GetCategory() const { return mCategory; }
    int GetSubmissionResult() const { return mSubmission; }

private:
    void UpdateButtons();
    void HideAllText();
    void UpdateScoresTable();
    // Shows the name in its row, shrinking the line height until it fits the window.
    void ShowName(CV50::TText* text, CV50::str const& name);
    void ChangeMode(int mode);
    // Requests the scores of the current category and waits for them.
    void RequestCategoryScores();
    void RequestCategories();
    void ShowNamed(const char* name, bool shown, CV50::str const* text = nullptr);
    CV50::TWindow* Named(const char* name);
    // In hiscore_lua.cpp.
    void PublishLua();
    void UnpublishLua();

    int mState = kLocalTable;
    int mSubmission = kNoSubmission;
    CV50::TQnHiscores* mHiscores = nullptr;
    CV50::str mErrorText;
    int mCategory = 0;
    int mScroll = 0;
    std::array<CV50::TText*, kRows> mNames{};
    std::array<CV50::TText*, kRows> mScores{};
    std::array<CV50::TText*, kRows> mRanks{};
    std::array<CV50::TImage*, kRows> mMarks{};
    // The name texts' own line heights, which a long name shrinks for its row only.
    std::array<unsigned, kRows> mNameLineHeights{};
    CV50::TText* mModeText = nullptr;
};

CV50::TWindow* THiscoreDynamicCreate();
