// TPlatform: the engine's facade and its process-wide configuration map. Game and engine code
// of every layer reach the services (asset manager, task list, time, folders, configuration)
// through it; every platform operation is forwarded to the platform data. The configuration
// (text keys to text values) exists for the whole process and is filled from
// "::assets/settings.xml", the game's pre-init, the facade's construction and anyone later.
// The configuration, time and identity live here; the facade's construction, teardown and
// forwarding to the services live with the services in app/.
#pragma once
#include "core/str.h"

#include <cstdint>
#include <memory>

namespace CV50 {

class TAssetManager;
struct TPoint;
struct TServices;
class TPlatformData;
class TSoundManager;
class TStringTable;
class TTask;
class TTaskList;
class TTexture;
class TWindowManager;

class TPlatform {
public:
    // The codes of extended mouse events: right button and wheels.
    enum ExtendedMouseEvents {
        kRightMouseUp = 0,
        kRightMouseDown = 1,
        kHorizontalWheelPositive = 4,
        kHorizontalWheelNegative = 5,
        kVerticalWheelPositive = 6,
        kVerticalWheelNegative = 7,
    };

    // Configuration keys read or written by the engine.
    static constexpr const char* kFixDrawSprite = "fixdrawsprite";
    static constexpr const char* kVsyncWindowedMode = "vsyncwinmode";
    static constexpr const char* kLegacyTextureDrawFlipAroundImageCenter = "noflipcenter";
    static constexpr const char* kScriptJITDisable = "nojit";
    static constexpr const char* kCmdLineApp = "nowindow";
    static constexpr const char* kSoftwareTextureCulling = "softwaretextureculling";
    static constexpr const char* kKeepOGGUncompressed = "keepogguncompressed";
    static constexpr const char* kQNGameMedalName = "qngamemedalname";
    static constexpr const char* kQNGameModeName = "qngamemodename";
    static constexpr const char* kQNGameHandle = "qngamehandle";
    static constexpr const char* kVerboseDebug = "verbosedebug";
    static constexpr const char* kHiscoreAnonymous = "hiscoreanon";
    static constexpr const char* kHiscoreLocalOnly = "hiscorelocal";
    static constexpr const char* kWindowTitle = "windowtitle";
    static constexpr const char* kEncryptionKey = "encryptionkey";
    static constexpr const char* kGameVersion = "version";
    static constexpr const char* kPublisherName = "publisher";
    static constexpr const char* kGameName = "gamename";
    static constexpr const char* kVirtualVRAM = "virtualvram";
    static constexpr const char* kInstallKey = "installkey";
    static constexpr const char* kPostMetrics = "postmetrics";
    static constexpr const char* kEarlyglance = "earlyglance";
    static constexpr const char* kComputerId = "computerid";
    static constexpr const char* kDownloadURL = "downloadurl";
    static constexpr const char* kCheatMode = "cheatmode";
    // The developer code: set by the developer option of the command line ("-developer=") or
    // by a developer's own settings; while it is enabled "cheatmode" is "1".
    static constexpr const char* kDeveloperCode = "developer";

    // Stores the value under the key, replacing an earlier one, and tells the platform data.
    static void SetConfig(const str& key, const str& value);
    // The stored value (also when it is empty), or the default when the key is absent.
    static str GetConfig(const str& key, const str& defaultValue = str());
    // True when the value, read whole as a number, is not 0 ("1", "2", " 1", "-1", "0.5"; not "0",
    // empty or absent). A value that is no number ("yes", "1x") is off, with one "ERROR: " line
    // while it stands, however often it is asked for.
    static bool IsEnabled(const str& key);
    // Sets "cheatmode" to "1" while a developer is entitled to cheats, else to "0".
    static void DecideCheatMode();

    // Completes the engine's start-up around the services that exist: takes ownership of the
    // platform data, the asset manager and the string table (any may be null), becomes the one
    // facade, scans the resources and loads "strings.xml" plus the "string*.xml" files of the
    // user and common folders.
    TPlatform(TPlatformData* platformData, TAssetManager* assetManager, TStringTable* stringTable = nullptr);
    // Tears the engine down in the reverse order of the services (app/services.h): the window
    // manager, the tasks, the loader thread, the string table, the asset manager, the platform
    // data, then the configuration and the file system.
    ~TPlatform();
    TPlatform(const TPlatform&) = delete;
    TPlatform& operator=(const TPlatform&) = delete;

    // The facade, or null before its construction and once its destruction has begun.
    static TPlatform* GetInstance() { return mPlatform; }

    TPlatformData* GetPlatformData() const;
    TAssetManager* GetAssetManager() const;
    TStringTable* GetStringTable() const;
    // The facade owns the window manager handed to it and deletes it first when it goes.
    void AdoptWindowManager(TWindowManager* manager);
    TWindowManager* GetWindowManager() const;
    // The facade owns the sound manager handed to it and deletes it after the loader thread
    // and the renderer and before the facade is cleared.
    void AdoptSoundManager(TSoundManager* manager);
    TSoundManager* GetSoundManager() const;
    // True when "strings.xml" was loaded, so string lookups are meaningful.
    bool IsStringTableLoaded() const { return mStringTableLoaded; }
    TTaskList* GetTaskList() const;
    // The per-frame task list takes ownership of the task.
    void AdoptTask(TTask* task);
    // Gives the task up without deleting it; false when it is not in the list.
    bool OrphanTask(TTask* task);

    // The platform's random generator.
    uint32_t Rand();
    int RandRange(int lo, int hi);
    float RandFloat();
    // Four words: the hardware fingerprint's halves, the time in seconds and the C library's rand().
    static void GenerateGUID(uint32_t out[4]);

    // Milliseconds since the application started (32 bits); any thread may call it.
    unsigned GetTime() const;
    // Suspends the calling thread.
    void Sleep(unsigned ms) const;
    // Asks the application to quit; the code is not used.
    void Exit(int code);
    // True while the application is the active one.
    bool IsForeground() const;
    // Opens an http or https address in the system's browser; false when it could not.
    bool OpenBrowser(const str& address);

    // The display. SetDisplay makes sure the renderer and the root screen exist, sizes them and
    // the clipping to width x height and switches the mode (fullscreen when windowed mode is
    // not possible); antiAlias is the number of samples per pixel (0, 2, 4 or 6).
    void SetDisplay(unsigned width, unsigned height, bool fullscreen, bool letterbox, int antiAlias);
    void GetDisplay(unsigned* width, unsigned* height, bool* fullscreen, bool* letterbox = nullptr,
                    int* antiAlias = nullptr) const;
    bool GetDisplayReady() const { return true; }
    bool IsWindowedOK() const;
    bool IsFullscreen() const;
    bool IsLetterbox() const;
    bool SetFullscreen(bool fullscreen);
    bool SetLetterbox(bool letterbox);

    // The mouse cursor: a picture not loaded yet is loaded at once; the facade keeps it alive.
    void SetCursor(const std::shared_ptr<TTexture>& texture, const TPoint& hotSpot);
    int GetCursorMode() const;

    // The desktop's clipboard; false and the empty text when it cannot be reached.
    bool StringToClipboard(const str& text);
    str StringFromClipboard();

    // Registers the built-in files the resource scan should find: the system cursor picture
    // "__systemcursor__.png", unless the assets hold one.
    static void RegisterFiles();

private:
    void LoadStringTables();
    // Tells the platform data about a configuration change.
    void ForwardConfig(const str& key, const str& value);
    // Empties the configuration map (the facade's last step).
    static void ClearConfig();

    static TPlatform* mPlatform;

    // Owned, in construction order; they go in reverse with the facade.
    std::unique_ptr<TServices> mServices;
    bool mStringTableLoaded = false;
};

} // namespace CV50
