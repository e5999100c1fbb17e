// TBootstrapper: builds the engine's services in a fixed order when the application has
// launched and destroys them at the end. It only keeps pointers: the platform facade owns
// the services once it exists, and tears them down when DestroyServices deletes it.
#pragma once

namespace CV50 {

class TAssetManager;
class TPlatform;
class TPlatformData;
class TStringTable;

class TBootstrapper {
public:
    // The asset manager, the string table, the platform data (its folders named from the
    // configured "publisher" and "gamename"), the platform facade over them; then the data
    // folders as the game states "commondatadir" and "userdatadir".
    void AssembleServices();
    // Deletes the game-state store, then the facade with every service; clears the pointers.
    void DestroyServices();

    TPlatformData* GetPlatformData() const { return mPlatformData; }
    TPlatform* GetPlatform() const { return mPlatform; }

private:
    // The window manager is created first and the sound manager and renderer last, once they
    // exist in the engine.
    TAssetManager* mAssetManager = nullptr;
    TStringTable* mStringTable = nullptr;
    TPlatformData* mPlatformData = nullptr;
    TPlatform* mPlatform = nullptr;
};

} // namespace CV50
