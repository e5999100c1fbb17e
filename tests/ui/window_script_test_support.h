// Fixture for the window script tests: a scratch resource folder holding the screen files of
// tests/fixtures/scripts/ under "scripts/", a platform, the real window manager drawing on a
// logging canvas with the screen as the bottom layer, and the window script attached to it.
#pragma once
#include "core/platform.h"
#include "fs/file.h"
#include "fs/fs_test_support.h"
#include "platform/platform_data.h"
#include "script/lua_value.h"
#include "script/message.h"
#include "ui/modal_window.h"
#include "ui/screen.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"
#include "window_test_support.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace screentest {

// The value of a Lua expression as text ("nil" for nil), evaluated on the main state of L
// directly: a call through the script would go to a waiting screen instead.
inline std::string EvalLua(lua_State* L, std::string const& expression)
{
    lua_State* main = CV50::TLuaObjectWrapper::MainState(L);
    const std::string text = "return tostring(" + expression + ")";
    if (luaL_loadstring(main, text.c_str()) != 0 || lua_pcall(main, 0, 1, 0) != 0) {
        std::string error = lua_tostring(main, -1);
        lua_pop(main, 1);
        return "error: " + error;
    }
    std::string value = lua_tostring(main, -1);
    lua_pop(main, 1);
    return value;
}

class WindowScriptTest : public fstest::ScratchFolderTest {
protected:
    void SetUp() override
    {
        fstest::ScratchFolderTest::SetUp();
        std::filesystem::create_directories(mRoot / "assets/scripts");
        for (auto const& entry : std::filesystem::directory_iterator(std::filesystem::path(FRYHAVEN_FIXTURES) / "scripts"))
            std::filesystem::copy_file(entry.path(), mRoot / "assets/scripts" / entry.path().filename());
        mPlatform = std::make_unique<CV50::TPlatform>(new CV50::TPlatformData("fhtest", "screens"), nullptr,
                                                      MakeStringTable());
        mManager = std::make_unique<CV50::TWindowManager>();
        mCanvas = std::make_unique<wintest::TLogCanvas>(&mLog);
        mManager->SetCanvas(mCanvas.get());
        mScreen = new CV50::TScreen;
        mManager->SetScreen(mScreen);
        mScript = new CV50::TWindowScript; // the platform's task list owns it
        mManager->AttachWindowScript(mScript);
    }
    void TearDown() override
    {
        mManager.reset();
        mPlatform.reset();
        fstest::ScratchFolderTest::TearDown();
    }

    // The platform's string table (owned by it); none by default.
    virtual CV50::TStringTable* MakeStringTable() { return nullptr; }

    lua_State* L() { return mScript->GetState(); }
    // Runs the text, which must succeed (a text returning a function starts a screen coroutine).
    void Run(std::string const& text) { ASSERT_EQ(mScript->DoLuaString(text.c_str()), 0) << text; }
    // The value of a Lua expression as text ("nil" for nil), evaluated on the main state
    // directly: a call through the script would go to a waiting screen instead.
    std::string Eval(std::string const& expression) { return EvalLua(L(), expression); }
    // Frames of the real manager: tasks (the script among them), messages, deferred deletion.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            mManager->Update(0.0f);
    }
    // A message as a button sends it when pressed.
    void Press(const char* name) { mManager->PostWindowMessage(std::make_unique<CV50::TMessage>(CV50::TMessage::kButtonPress, name)); }
    CV50::TModalWindow* Top() { return mManager->GetTopModalWindow(); }

    wintest::Log mLog;
    std::unique_ptr<CV50::TPlatform> mPlatform;
    std::unique_ptr<CV50::TWindowManager> mManager;
    std::unique_ptr<wintest::TLogCanvas> mCanvas;
    CV50::TScreen* mScreen = nullptr;
    CV50::TWindowScript* mScript = nullptr;
};

} // namespace screentest
