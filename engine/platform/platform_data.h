// TPlatformData: the Linux platform layer behind the engine's platform facade. For now it holds
// the millisecond clock, sleeping, the quit flag, the resources and data folders, the platform's
// random generator and the per-frame task list. Depends on core/random and core/task.
#pragma once
#include <atomic>
#include <string>

#include "core/random.h"
#include "core/task.h"

namespace CV50 {

class TPlatformData {
public:
    // Seeds the C library's generator, makes the resources folder the working directory, starts
    // the millisecond clock and works out the data folders, named after the publisher and the
    // game (an empty name falls back to the default, with a warning).
    TPlatformData(const char* publisher, const char* gameName);
    ~TPlatformData();

    TPlatformData(const TPlatformData&) = delete;
    TPlatformData& operator=(const TPlatformData&) = delete;

    // Milliseconds since the first call in the process, on the monotonic clock (so changing the
    // system time never moves it), saturating at 4294967295. Any thread may call it.
    static unsigned int GetMsSinceStart();
    unsigned int GetTime() const { return GetMsSinceStart(); }
    static void Sleep(unsigned int ms);

    // Asks the application to quit; the flag is never cleared. The code is not used.
    void Exit(int code);
    bool IsQuitRequested() const { return mQuit.load(); }

    // The folder "resources" beside the executable, or the override; empty when it does not exist.
    static std::string GetResourcesFolder();
    // Replaces the executable's folder (for tests and tools run from elsewhere); empty clears it.
    static void SetResourcesFolder(const std::string& folder);

    // Absolute paths without a trailing slash.
    const char* GetUserDataDir() const { return mUserDataDir.c_str(); }
    const char* GetCommonDataDir() const { return mCommonDataDir.c_str(); }
    const char* GetDesktopDir() const { return mDesktopDir.c_str(); }

    TRandom& GetRandom() { return mRandom; }
    TTaskList& GetTaskList() { return mTaskList; }

private:
    void GetUserCommonAndDesktopDirs(const char* publisher, const char* gameName);

    TRandom mRandom;
    TTaskList mTaskList;
    std::atomic<bool> mQuit{false};
    std::string mUserDataDir;
    std::string mCommonDataDir;
    std::string mDesktopDir;
};

// Makes the resources folder the working directory (when there is one).
void qnPlatformEarlySetup();

} // namespace CV50
