// Helpers for the window tests: a canvas that keeps the viewport and clip stacks and logs what
// is drawn, probe windows that log what reaches them, and a fixture with a platform, a window
// manager and a 1024 x 768 screen.
#pragma once
#include "core/platform.h"
#include "platform/platform_data.h"
#include "script/message.h"
#include "ui/modal_window.h"
#include "ui/screen.h"
#include "ui/window.h"
#include "ui/window_canvas.h"
#include "ui/window_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace wintest {

using Log = std::vector<std::string>;

class TLogCanvas : public CV50::TWindowCanvas {
public:
    explicit TLogCanvas(Log* log) : mLog(log) {}
    bool BeginDraw() override
    {
        mViewports = {kScreen};
        mClips = {CV50::TURect(0, 0, 1024, 768)};
        return mCanDraw;
    }
    void EndDraw(bool) override { mLog->push_back("end"); }
    void ClearZBuffer(float) override {}
    CV50::TRect GetViewport() override { return mViewports.back(); }
    void PushViewport(CV50::TRect const& viewport) override { mViewports.push_back(viewport); }
    void PopViewport() override { mViewports.pop_back(); }
    CV50::TURect GetClippingRectangle() override { return mClips.back(); }
    void PushClippingRectangle(CV50::TURect const& clip) override { mClips.push_back(clip); }
    void PopClippingRectangle() override { mClips.pop_back(); }
    void FillRect(CV50::TURect const&, CV50::TColor const&) override { mLog->push_back("fill"); }

    static constexpr CV50::TRect kScreen{0, 0, 1024, 768};
    bool mCanDraw = true;
    std::vector<CV50::TRect> mViewports{kScreen};
    std::vector<CV50::TURect> mClips{CV50::TURect(0, 0, 1024, 768)};

private:
    Log* mLog;
};

// Shared by the probe classes: what reaches a window goes to the log as "<name>:<what>".
struct TProbeSettings {
    Log* log = nullptr;
    bool takeDown = false;    // answer for OnMouseDown
    bool takeUp = false;      // answer for OnMouseUp
    bool takeKeys = false;    // answer for OnKeyDown and OnChar
    bool takeMessages = false;
    bool* deleted = nullptr;  // set by the destructor
};

template <class Base>
class TProbe : public Base {
public:
    template <class... Args>
    explicit TProbe(const char* name, TProbeSettings settings, Args... args) : Base(args...), mSettings(settings)
    {
        this->SetName(name);
    }
    ~TProbe() override
    {
        if (mSettings.deleted)
            *mSettings.deleted = true;
    }

    void Note(std::string const& what)
    {
        if (mSettings.log)
            mSettings.log->push_back(std::string(this->GetName().get_utf8()) + ":" + what);
    }
    static std::string At(CV50::TPoint const& p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

    bool OnMouseDown(CV50::TPoint const& p) override
    {
        Note("down" + At(p));
        return mSettings.takeDown || Base::OnMouseDown(p);
    }
    bool OnMouseUp(CV50::TPoint const& p) override
    {
        Note("up" + At(p));
        return mSettings.takeUp || Base::OnMouseUp(p);
    }
    bool OnMouseLeave() override
    {
        Note("leave");
        return Base::OnMouseLeave();
    }
    bool OnKeyDown(int key, unsigned modifiers) override
    {
        Note("key" + std::to_string(key));
        return mSettings.takeKeys || Base::OnKeyDown(key, modifiers);
    }
    bool OnChar(CV50::str const& c) override
    {
        Note(std::string("char:") + c.get_utf8());
        return mSettings.takeKeys || Base::OnChar(c);
    }
    bool OnMessage(CV50::TMessage* m) override
    {
        Note("msg" + std::to_string(m->GetType()) + ":" + m->GetName().get_utf8());
        return mSettings.takeMessages || Base::OnMessage(m);
    }
    void OnSetFocus(CV50::TWindow* previous) override
    {
        Note("focus");
        Base::OnSetFocus(previous);
    }
    void Draw() override
    {
        Note("draw");
        Base::Draw();
    }
    void OnParentModalPopped() override { Note("popped"); }

    TProbeSettings mSettings;
};

using TProbeWindow = TProbe<CV50::TWindow>;
using TProbeModal = TProbe<CV50::TModalWindow>;

// A platform with its data (the manager's update and drawing need it), a manager drawing on a
// logging canvas, and the screen as the bottom layer.
class WindowSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mPlatform = std::make_unique<CV50::TPlatform>(new CV50::TPlatformData("fhtest", "windows"), nullptr);
        mManager = std::make_unique<CV50::TWindowManager>();
        mCanvas = std::make_unique<TLogCanvas>(&mLog);
        mManager->SetCanvas(mCanvas.get());
        mScreen = new CV50::TScreen;
        mManager->SetScreen(mScreen);
    }
    void TearDown() override
    {
        mManager.reset();
        mPlatform.reset();
    }

    TProbeSettings Settings() { return TProbeSettings{&mLog}; }

    // A probe child of the parent at the rectangle.
    TProbeWindow* Child(CV50::TWindow* parent, const char* name, CV50::TRect r, TProbeSettings settings)
    {
        auto* w = new TProbeWindow(name, settings);
        w->SetWindowPos(r.left, r.top);
        w->SetWindowSize(static_cast<unsigned>(r.right - r.left), static_cast<unsigned>(r.bottom - r.top));
        parent->AdoptChild(w);
        return w;
    }
    TProbeModal* Push(const char* name, TProbeSettings settings)
    {
        auto* m = new TProbeModal(name, settings);
        mManager->PushModal(m);
        return m;
    }
    void Send(int type, CV50::TPoint p, unsigned code = 0, unsigned modifiers = 0)
    {
        CV50::TEvent event = CV50::MakeTEvent(type, code, p, modifiers);
        mManager->HandleEvent(&event);
    }
    // The log since the last call.
    Log Take()
    {
        Log out;
        out.swap(mLog);
        return out;
    }

    Log mLog;
    std::unique_ptr<CV50::TPlatform> mPlatform;
    std::unique_ptr<CV50::TWindowManager> mManager;
    std::unique_ptr<TLogCanvas> mCanvas;
    CV50::TScreen* mScreen = nullptr;
};

} // namespace wintest
