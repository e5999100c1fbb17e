// TServerSubmit: the window behind the score submission dialog (window type "SubmitWindow",
// screen script "scripts/submit.lua"). It gives the script its starting values (the name of
// the player's last anonymous submission, the remembered account), fills the password field
// itself so that the password never passes through Lua source, sends the best score of the
// current mode or the earned medals through the hiscore service, polls the request, and shows
// the error or closes the dialog with "qualified" or "success" in "gReturnValue". The send
// button shows only while a name or an account is entered. Main thread only.
#pragma once
#include "core/str.h"
#include "script/lua_bind.h"
#include "ui/window.h"

namespace CV50 {
class TMessage;
class TQnHiscores;
class TWindowManager;
}

class TServerSubmit : public CV50::TWindow, public CV50::TLuaBindable {
public:
    // The preference (per user) holding the name of the last anonymous submission.
    static constexpr const char* kAnonNameKey = "_anonusername";
    // The dialog's password field, which the window fills from the remembered login.
    static constexpr const char* kPasswordField = "passwordedit";

    // Registers "SubmitWindow" and publishes "GetLuaServerSubmitSetupVars".
    static void Register(CV50::TWindowManager& windows);
    // The Lua text setting the dialog's starting values: "gNameEdit", "gAccountEdit",
    // "gRemember", "gMedalsMode" and, for a score, "gEligibleScore"; every text is quoted.
    static CV50::str GetLuaSetupVars(bool medalsMode);

    // Publishes "SubmitToServer" bound to this window.
    TServerSubmit();
    // Sets it to nil.
    ~TServerSubmit() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TServerSubmit"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }
    bool _IsKindOf(CV50::TClassId id) const override { return IsKindOf(id); }

    void PostChildrenInit(CV50::TWindowStyle& style) override;
    // The text fields' changes show or hide the send button.
    bool OnMessage(CV50::TMessage* message) override;
    // Polls the submission; false once it has ended.
    bool OnTaskAnimate() override;

    // With an account, a submission with its password; without, an anonymous one under the
    // name, which is kept for the next dialog. Then polls every 20 ms.
    void SubmitToServer(CV50::str name, CV50::str account, CV50::str password, bool remember, bool medalsMode);
    // Runs the script's "SwitchModes" with the flag.
    void SwitchModes(bool on);

private:
    void UpdateSendButton();
    // Shows the error text and the button that acknowledges it.
    void ShowError(CV50::str const& text);
    void SetShown(const char* name, bool shown);
    // In server_submit_lua.cpp.
    static void PublishSetupVars(CV50::TWindowManager& windows);
    void PublishLua();
    void UnpublishLua();

    CV50::TQnHiscores* mHiscores = nullptr;
    // The service sent nothing: the poll reports the failure rather than an earlier request's
    // state.
    bool mRefused = false;
};

CV50::TWindow* TServerSubmitDynamicCreate();
