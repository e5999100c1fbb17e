// Fixture for the widget scenarios: a 64 x 64 GL context and the renderer, a scratch resource
// folder of small solid pictures (ui/<name>.png) loaded through the asset manager, a platform,
// the real window manager drawing through the renderer with a black screen as the bottom layer,
// and the window script attached to it. Screens are built from Lua tables; mouse and keyboard
// events go into the manager as the platform would send them; frames run the manager's update
// and draw its stack, and the pixels are read back.
#pragma once
#include "core/platform.h"
#include "fs/file.h"
#include "platform/platform_data.h"
#include "render/asset_platform_support.h"
#include "render/renderer_fixture.h"
#include "script/lua_value.h"
#include "ui/modal_window.h"
#include "ui/screen.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"
#include "ui/window_script_test_support.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace widgettest {

class WidgetScenarioTest : public RendererTest {
protected:
    // The pictures each scenario may use, 16 x 16 unless the test adds its own.
    static constexpr CV50::TColor32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
        kGrey{128, 128, 128, 255}, kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

    void SetUp() override
    {
        RendererTest::SetUp();
        if (HasFatalFailure())
            return;
        mAssets = std::make_unique<rendertest::AssetPlatform>();
        mPrevious = std::filesystem::current_path();
        std::filesystem::create_directories(mAssets->Pictures().Path("assets/ui"));
        for (auto const& [name, colour] : {std::pair{"red", kRed}, {"green", kGreen}, {"blue", kBlue},
                                           {"grey", kGrey}, {"white", kWhite}})
            Picture(name, 16, 16, [colour = colour](int, int) { return colour; });
        Pictures();
        CV50::TSurfaceTexture::InstallFactory(mAssets->Manager());
        // The scan reads "assets" under the working directory: pictures go by plain names.
        std::filesystem::current_path(mAssets->Pictures().Path(""));
        CV50::TFile::ShutDownFileSystem();
        CV50::TFile::InternalAddFileMask("-*", true);
        CV50::TFile::ScanForResources();
        mManager = std::make_unique<CV50::TWindowManager>();
        mScreen = new CV50::TScreen;
        mScreen->SetClearColor(CV50::TColor(0, 0, 0, 1));
        mManager->SetScreen(mScreen);
        mScript = new CV50::TWindowScript; // the platform's task list owns it
        mManager->AttachWindowScript(mScript);
    }

    void TearDown() override
    {
        mManager.reset();
        CV50::TFile::ShutDownFileSystem();
        if (!mPrevious.empty())
            std::filesystem::current_path(mPrevious);
        mAssets.reset();
        CV50::TPlatformData::SetResourcesFolder("");
        RendererTest::TearDown();
    }

    // More pictures of a scenario, written before the resource scan.
    virtual void Pictures() {}

    void Picture(std::string const& name, int width, int height, std::function<CV50::TColor32(int, int)> const& pixel)
    {
        mAssets->Pictures().Png("assets/ui/" + name + ".png", width, height, rendertest::MakePixels(width, height, pixel));
    }

    void Run(std::string const& text) { ASSERT_EQ(mScript->DoLuaString(text.c_str()), 0) << text; }
    // Starts the screen coroutine: it runs the Lua text, then logs every message that reaches
    // the screen as "<type>:<name>".
    void Screen(std::string const& first = "")
    {
        Run("gLog = {}\nreturn function() " + first +
            "\n while true do local m = WaitForMessage()\n"
            "  if m then table.insert(gLog, m.type .. ':' .. m.name) end end end");
    }
    std::string Eval(std::string const& expression) { return screentest::EvalLua(mScript->GetState(), expression); }
    // The logged messages, oldest first, joined by spaces.
    std::string Messages() { return Eval("table.concat(gLog, ' ')"); }

    // Events as the platform sends them, at screen pixels.
    void Mouse(int type, int x, int y)
    {
        CV50::TEvent event;
        event.mType = type;
        event.mPoint = CV50::TPoint(x, y);
        mManager->HandleEvent(&event);
    }
    void Move(int x, int y) { Mouse(CV50::TEvent::kMouseMoved, x, y); }
    void Click(int x, int y)
    {
        Move(x, y);
        Mouse(CV50::TEvent::kLeftButtonDown, x, y);
        Mouse(CV50::TEvent::kLeftButtonUp, x, y);
    }
    void Key(int type, unsigned code, unsigned modifiers = 0)
    {
        CV50::TEvent event;
        event.mType = type;
        event.mCode = code;
        event.mModifiers = modifiers;
        mManager->HandleEvent(&event);
    }

    // One frame: the manager's update (tasks, messages, deferred deletion), then its drawing.
    void Frame()
    {
        mManager->Update(1.0f / 60);
        GL().Clear(kBlack);
        ASSERT_TRUE(mManager->DrawStack());
    }
    std::string PixelAt(int x, int y) { return GLTestHex(GL().ReadPixel(x, y)); }
    static std::string Hex(CV50::TColor32 colour) { return GLTestHex(colour); }

    template <class T>
    T* Find(const char* name)
    {
        return CV50::TWindow::GetCast<T>(mManager->GetTopModalWindow()->GetChildWindow(CV50::str(name), -1));
    }

    std::unique_ptr<rendertest::AssetPlatform> mAssets;
    std::filesystem::path mPrevious;
    std::unique_ptr<CV50::TWindowManager> mManager;
    CV50::TScreen* mScreen = nullptr;
    CV50::TWindowScript* mScript = nullptr;
};

} // namespace widgettest
