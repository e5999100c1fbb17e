// Helpers for the script tests: a fresh script host per test and captured debug output.
#pragma once
#include "script/script.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>

namespace scripttest {

// Collects what qnWriteDbg writes while it lives.
class TDebugCapture {
public:
    TDebugCapture() { testing::internal::CaptureStderr(); }
    ~TDebugCapture()
    {
        if (!mTaken)
            testing::internal::GetCapturedStderr();
    }
    std::string Take()
    {
        mTaken = true;
        return testing::internal::GetCapturedStderr();
    }

private:
    bool mTaken = false;
};

// The "ERROR: " lines of a captured log.
inline size_t CountErrorLines(const std::string& log)
{
    size_t count = 0;
    for (size_t at = log.find("ERROR: "); at != std::string::npos; at = log.find("ERROR: ", at + 1))
        ++count;
    return count;
}

// The "ERROR: " lines written while run runs.
template <class Run>
size_t ErrorLinesWhile(Run&& run)
{
    TDebugCapture debug;
    run();
    return CountErrorLines(debug.Take());
}

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override { mScript = std::make_unique<CV50::TScript>(); }

    lua_State* L() { return mScript->GetState(); }

    // Runs the text, which must succeed.
    void Run(const char* text) { ASSERT_EQ(mScript->DoLuaString(text), 0) << text; }

    // The value of a Lua expression as text ("nil" for nil).
    std::string Eval(const char* expression)
    {
        const std::string text = std::string("return tostring(") + expression + ")";
        mScript->DoLuaString(text.c_str(), -1, 1);
        return mScript->PopString().get_utf8();
    }

    std::unique_ptr<CV50::TScript> mScript;
};

} // namespace scripttest
