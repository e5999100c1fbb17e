// TMenuScene: the cutscene's pictures, texts and sounds, then the holders, in table order.
#include "shell/frontend/menu_scene.h"

#include "core/debug.h"
#include "framework/ini.h"
#include "framework/resource_manager.h"
#include "shell/frontend/window_holder.h"
#include "ui/window.h"

using CV50::str;

namespace {

struct sHolderRow {
    const char* section;
    const char* window;
};

// The row order is the order in which the holders join the scene's root pictures. The first name
// is a section of the scene's INI, the second a window looked up under the menu.
constexpr sHolderRow kHolders[] = {
    {"COPYRIGHT", "copyright_holder"},
    {"PLAY_BUTTONS", "play_buttons_holder"},
    {"BUTTONS", "buttons_holder"},
    {"WELCOME", "welcome_holder"},
};

} // namespace

TMenuScene::TMenuScene(const str& name, CV50::TWindow* menu) : TCutscene(name)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    if (const TIni* ini = resources ? resources->GetIni(name) : nullptr)
        CreateHolders(*ini, name, menu);
}

void TMenuScene::CreateHolders(const TIni& ini, const str& name, CV50::TWindow* menu)
{
    // A null menu takes the same path as a missing window: four messages are logged and four empty
    // holders are added. The window must be attached before AddRootPicture, because the move hands
    // the holder to the scene and leaves the local pointer null.
    for (const sHolderRow& row : kHolders) {
        auto holder = std::make_unique<TWindowHolder>(ini, str(row.section));
        CV50::TWindow* window = menu ? menu->GetChildWindow(str(row.window), -1) : nullptr;
        if (window)
            holder->AddWindow(window);
        else
            CV50::qnWriteDbg(str::getFormatted("ERROR: The menu has no window %s for the holder %s of %s.",
                                               str(row.window), str(row.section), name));
        AddRootPicture(std::move(holder));
    }
}
