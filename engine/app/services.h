// TServices: the engine's services, owned in one place. The members are declared in the order
// the facade builds them, so C++ destroys them in reverse: the teardown order follows from this
// declaration and is written nowhere else.
#pragma once

#include "assets/asset_manager.h"
#include "fs/string_table.h"
#include "platform/platform_data.h"
#include "sound/sound_manager.h"
#include "ui/window_manager.h"

#include <functional>
#include <memory>

namespace CV50 {

struct TServices {
    // A teardown step for what is not an object of its own here: runs its function when it goes.
    struct TStep {
        std::function<void()> run;
        TStep() = default;
        TStep(const TStep&) = delete;
        TStep& operator=(const TStep&) = delete;
        ~TStep()
        {
            if (run)
                run();
        }
    };

    // Last to go: the configuration and the file system's scan and folders.
    TStep configAndFiles;
    // The metrics report is posted once the game-state store and its handlers are gone (so the
    // report is complete) and before the configuration and the files go.
    TStep metricsPost;
    std::unique_ptr<TPlatformData> platformData;
    std::unique_ptr<TAssetManager> assetManager;
    std::unique_ptr<TStringTable> stringTable;
    // From here on the facade is gone for everyone asking.
    TStep facade;
    // Sound goes before the files and assets it streams from; instances that windows still
    // hold are silent from here on.
    std::unique_ptr<TSoundManager> soundManager;
    // The renderer goes once nothing can draw or load any more.
    TStep renderer;
    // The loader thread ends before the services it loads for; what it hands back is dropped.
    TStep loader;
    // The vector rasteriser: its span cache points into the fonts the platform data owns.
    TStep vectorRasteriser;
    // The per-frame tasks, the window script among them: it outlives its screens.
    TStep tasks;
    // First to go: the windows.
    std::unique_ptr<TWindowManager> windowManager;
};

} // namespace CV50
