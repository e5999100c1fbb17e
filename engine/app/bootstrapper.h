// TBootstrapper: builds the engine's services in a fixed order when the application has
// launched and destroys them at the end. It only keeps pointers: the platform facade owns
// the services (the window manager and the sound manager among them) once they exist, and
// tears them down when DestroyServices deletes it.
#pragma once

namespace CV50 {

class TAssetManager;
class TPlatform;
class TPlatformData;
class TSoundManager;
class TStringTable;
class TWindowManager;

class TBootstrapper {
public:
    // The window manager, the asset manager, the string table, the platform data (its folders
    // named from the configured "publisher" and "gamename"), the platform facade over them
    // with the window script attached to the manager (looking labels up in the string table
    // when "strings.xml" loaded); then the data folders as the game states "commondatadir" and
    // "userdatadir"; then the sound manager, which opens the audio device and starts its
    // thread, handed to the facade; last the renderer.
    void AssembleServices();
    // Tells the window manager that shutdown begins, deletes the game-state store, then the
    // facade with every service (the window manager first); clears the pointers.
    void DestroyServices();

    TPlatformData* GetPlatformData() const { return mPlatformData; }
    TPlatform* GetPlatform() const { return mPlatform; }
    TWindowManager* GetWindowManager() const { return mWindowManager; }
    TSoundManager* GetSoundManager() const { return mSoundManager; }

private:
    TWindowManager* mWindowManager = nullptr;
    TAssetManager* mAssetManager = nullptr;
    TStringTable* mStringTable = nullptr;
    TPlatformData* mPlatformData = nullptr;
    TPlatform* mPlatform = nullptr;
    TSoundManager* mSoundManager = nullptr;
};

} // namespace CV50
