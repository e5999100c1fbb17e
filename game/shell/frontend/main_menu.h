// TMainMenu: the window behind the main menu screen ("MainMenu"). The screen's script lays out
// the buttons and texts; the window greets the current player, shows the expert story only to
// players past the first world, plays the two animated scenes (a start scene that slides the
// button groups in while the buttons are locked, then the looping main scene), and turns a
// chosen story mode into the Lua that leads to the first comic or the choice of restaurant. The
// first menu after start-up opens the start loader, which builds the scenes once the menu's
// pictures are loaded. In the developer cheat mode a few keys open the story, play comics and
// mini-games or reload the scenes.
// Lua: "SetWelcomeName()", "SetGameMode(mode)", "CreateScenes()" (main_menu_lua.cpp).
#pragma once
#include "core/str.h"
#include "script/lua_bind.h"
#include "ui/window.h"

#include <memory>

class TMenuScene;

class TMainMenu : public CV50::TWindow, public CV50::TLuaBindable {
public:
    static constexpr const char* kStartScene = "config/menu/start_scene.ini";
    static constexpr const char* kMainScene = "config/menu/main_scene.ini";

    // Empties the sprite holder and publishes the Lua functions.
    TMainMenu();
    // Sets the Lua functions to nil and deletes the scenes (the windows go back in place).
    ~TMainMenu() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TMainMenu"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }
    bool _IsKindOf(CV50::TClassId id) const override { return IsKindOf(id); }

    // Takes the keyboard focus, starts the menu music, shows the arrow cursor.
    void Init(CV50::TWindowStyle& style) override;
    // Hides "moregames" without a cross-sell list, greets, hides the groups and starts the
    // per-frame task.
    void PostChildrenInit(CV50::TWindowStyle& style) override;
    void Draw() override;
    bool OnTaskAnimate() override;
    // Every key is taken; only the cheat mode's keys do something.
    bool OnKeyDown(int key, unsigned modifiers) override;

    // ---- Lua ----
    // The greeting with the current player's name, and "gamemode2" for players past world 1.
    void SetWelcomeName();
    // 1 story, 2 expert story: the first comic or the restaurant choice; 3 the choice in the
    // expert story; anything else does nothing. Called from the screen script itself, the
    // script runs on the next frame, inside the screen coroutine: the screen it opens may then
    // wait for its messages (a native call in between could not yield).
    void SetGameMode(int mode);
    // Locks the buttons, shows the groups and builds both scenes.
    void CreateScenes();

    // The Lua text SetGameMode runs.
    static CV50::str GameModeScript(int mode);

    void ShowAll() { ShowGroups(true); }
    void HideAll() { ShowGroups(false); }
    void EnableButtons() { EnableAllButtons(true); }
    void DisableButtons() { EnableAllButtons(false); }

    TMenuScene* GetStartScene() const { return mStartScene.get(); }
    TMenuScene* GetMainScene() const { return mMainScene.get(); }

private:
    void ShowGroups(bool show);
    void EnableAllButtons(bool enable);
    // Shows or hides "gamemode2" for the current player.
    void UpdateExpertButton();
    void DeleteScenes();
    // The developer keys of the cheat mode.
    void CheatKey(int key);
    // In main_menu_lua.cpp.
    void PublishLua();
    void UnpublishLua();

    bool mScenesPending = true;
    CV50::str mPendingScript;
    std::unique_ptr<TMenuScene> mStartScene;
    std::unique_ptr<TMenuScene> mMainScene;
};

CV50::TWindow* TMainMenuDynamicCreate();
