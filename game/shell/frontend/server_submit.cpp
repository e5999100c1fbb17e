// TServerSubmit: the submission dialog's starting values, the submission and its polling.
#include "shell/frontend/server_submit.h"

#include "online/prefs_db.h"
#include "online/qn_hiscores.h"
#include "script/lua_quote.h"
#include "script/message.h"
#include "shell/settings.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

using CV50::str;

namespace {

// Interval handed to the window animation that drives OnTaskAnimate, about fifty checks a second
// while a request runs.
constexpr int kSubmitPollMs = 20;

CV50::TQnHiscores* SettingsHiscores()
{
    TSettings* settings = TSettings::GetInstance();
    return settings ? settings->GetHiscores() : nullptr;
}

} // namespace

CV50::TWindow* TServerSubmitDynamicCreate()
{
    return new TServerSubmit;
}

CV50::TClassId TServerSubmit::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TServerSubmitDynamicCreate);
}

void TServerSubmit::Register(CV50::TWindowManager& windows)
{
    windows.AddWindowType(str("SubmitWindow"), ClassId(), &TServerSubmitDynamicCreate);
    PublishSetupVars(windows);
}

// Builds Lua source that assigns the dialog's starting values. With no remembered account and a
// best score of 1200, the text after the name is: gAccountEdit=''; gRemember=false;
// gMedalsMode=false;gEligibleScore=1200.
str TServerSubmit::GetLuaSetupVars(bool medalsMode)
{
    TSettings* settings = TSettings::GetInstance();
    CV50::TQnHiscores* hiscores = SettingsHiscores();
    str name;
    if (settings && settings->GetPrefs())
        name = settings->GetPrefs()->GetStr(str(kAnonNameKey), str(), settings->GetCurrentUser());
    // The name is player input and may contain quotes or backslashes, so it has to go in as a
    // quoted Lua literal; pasted raw, it could end the string early and break the whole chunk.
    str text = str("gNameEdit=") + CV50::qnLuaQuote(name) + str("; ");
    str account;
    if (hiscores && hiscores->GetRememberedUserInfo(&account, nullptr))
        text += str("gAccountEdit=") + CV50::qnLuaQuote(account) + str("; gRemember=true; ");
    else
        text += str("gAccountEdit=''; gRemember=false; ");
    // The medals mode returns before the score is looked up, so this text leaves gEligibleScore
    // unassigned.
    if (medalsMode)
        return text + str("gMedalsMode=true;");
    int score = 0;
    if (!hiscores || !hiscores->GetUserBestScore(CV50::TQnHiscores::kBestLocal, &score, nullptr, nullptr))
        score = 0;
    return text + str::getFormatted("gMedalsMode=false;gEligibleScore=%d", score);
}

TServerSubmit::TServerSubmit() : mHiscores(SettingsHiscores())
{
    PublishLua();
}

TServerSubmit::~TServerSubmit()
{
    UnpublishLua();
}

void TServerSubmit::PostChildrenInit(CV50::TWindowStyle& style)
{
    TWindow::PostChildrenInit(style);
    str password;
    // The remembered password goes directly into its field and, unlike the account, never appears
    // in the setup text as a Lua global.
    if (mHiscores && mHiscores->GetRememberedUserInfo(nullptr, &password))
        if (CV50::TWindow* field = GetChildWindow(str(kPasswordField), -1))
            field->SetLabel(password);
    UpdateSendButton();
}

void TServerSubmit::SetShown(const char* name, bool shown)
{
    if (CV50::TWindow* window = GetChildWindow(str(name), -1))
        window->SetFlag(kWindowVisible, shown);
}

// Either a name or an account is enough to show the button; the password plays no part. A field
// that is absent or has no label counts as empty.
void TServerSubmit::UpdateSendButton()
{
    bool entered = false;
    for (const char* field : {"nameedit", "accountedit"})
        if (CV50::TWindow* window = GetChildWindow(str(field), -1))
            entered = entered || window->GetLabel().value_or(str()).bytes() > 0;
    CV50::TWindow* send = GetChildWindow(str("submittoserver"), -1);
    if (!send)
        return;
    send->SetFlag(kWindowVisible, entered);
    // A button that vanishes under the pointer is told the pointer has left, so that it does not
    // hold on to its hover state.
    if (!entered)
        send->OnMouseLeave();
}

bool TServerSubmit::OnMessage(CV50::TMessage* message)
{
    if (!message || message->GetType() != CV50::TMessage::kTextEditChanged)
        return false;
    UpdateSendButton();
    if (CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance())
        manager->InvalidateScreen();
    return true;
}

// A non-empty account takes precedence, and the name is then neither sent nor stored. Otherwise
// the name is saved for the current user, where GetLuaSetupVars finds it for the next dialog, and
// is submitted with an empty password and nothing remembered.
void TServerSubmit::SubmitToServer(str name, str account, str password, bool remember, bool medalsMode)
{
    const int mode = medalsMode ? int(CV50::TQnHiscores::kSubmitMedals) : ~0;
    bool sent = false;
    if (mHiscores && account.bytes() > 0) {
        sent = mHiscores->SubmitData(account, password, remember, mode);
    } else if (mHiscores) {
        if (TSettings* settings = TSettings::GetInstance(); settings && settings->GetPrefs())
            settings->GetPrefs()->SetStr(str(kAnonNameKey), name, settings->GetCurrentUser(), true);
        sent = mHiscores->SubmitData(name, str(), false, mode);
    }
    // A refusal is only noted here, and a missing hiscores object counts as one. The dialog still
    // switches modes and starts the timer, so the first tick of OnTaskAnimate shows the error
    // through the same path as a failed request.
    mRefused = !sent;
    SwitchModes(true);
    StartWindowAnimation(kSubmitPollMs, CV50::TAnimTask::kRepeatFromNow);
}

void TServerSubmit::SwitchModes(bool on)
{
    if (CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance())
        manager->DoLuaString(this, str(on ? "SwitchModes(true)" : "SwitchModes(false)"));
}

// Swaps the "submitconnect" window for the error text and its OK button. Each window is optional,
// and the dialog stays open until something else closes it.
void TServerSubmit::ShowError(str const& text)
{
    if (CV50::TWindow* error = GetChildWindow(str("submiterror"), -1)) {
        error->SetFlag(kWindowVisible, true);
        error->SetLabel(text);
    }
    SetShown("submitconnect", false);
    SetShown("submiterrorok", true);
    if (CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance())
        manager->InvalidateScreen();
}

// Polls the request: true keeps the animation running, false ends it. False is returned after an
// error, after success, and when there is nothing to poll.
bool TServerSubmit::OnTaskAnimate()
{
    // Without a hiscores object there is no source for a message, so the error appears with an
    // empty text.
    if (!mHiscores || mRefused) {
        ShowError(mHiscores ? mHiscores->GetDefaultErrorText() : str());
        return false;
    }
    str error;
    bool accepted = false;
    switch (mHiscores->GetServerRequestStatus(&error, &accepted)) {
    case CV50::TQnHiscores::kRequestRunning:
        return true;
    case CV50::TQnHiscores::kRequestFailed:
        ShowError(error);
        return false;
    // Any status other than running or failed counts as finished; accepted then decides between
    // 'qualified' and 'success'.
    default:
        break;
    }
    CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance();
    if (!manager)
        return false;
    // The result is set before PopModal, while this window is still there to run the script for
    // and so that it is in place when the dialog closes.
    manager->DoLuaString(this, str(accepted ? "gReturnValue='qualified'" : "gReturnValue='success'"));
    if (CV50::TModalWindow* modal = FindParentModal())
        manager->PopModal(modal->GetID());
    return false;
}
