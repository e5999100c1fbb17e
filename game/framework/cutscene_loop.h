// TCutsceneLoop: the window that plays a cutscene, a list of scenes from the index
// "config/cutscenes/cutscenes.ini", one after the other, on the interface timer; the screen
// script "scripts/cutscenes.lua" creates it as "CutsceneWindow". After the last scene, or when
// the player skips ("SkipCutscene"), the progress is saved and the loader takes the player to
// the choice of restaurant. Cutscene 0 or below plays the "TEST" list in a loop, for authoring;
// in the developer cheat mode R reloads the edited files.
// ICutsceneProgress: what it asks of the player data, which the game shell fills.
#pragma once
#include "framework/cutscene.h"
#include "script/lua_bind.h"
#include "ui/window.h"

#include <memory>
#include <vector>

class ICutsceneProgress {
public:
    virtual ~ICutsceneProgress() = default;
    // Marks comic n as seen in the current story mode.
    virtual void ComicShown(int comic) = 0;
    virtual void SaveProgress() = 0;
};

class TCutsceneLoop : public CV50::TWindow, public CV50::TLuaBindable {
public:
    // Not owned; the shell clears it before it goes.
    static void SetProgress(ICutsceneProgress* progress) { sProgress = progress; }
    // Whether the program is in the foreground (time stands still in the background): the
    // platform's answer, which a headless test without a focused window replaces (null
    // restores it).
    using TForegroundCheck = bool (*)();
    static void SetForegroundCheck(TForegroundCheck check) { sForeground = check ? check : &PlatformForeground; }

    // Publishes "NextCutscene" and "SkipCutscene" and starts the comics music.
    TCutsceneLoop();
    // Sets both globals to nil.
    ~TCutsceneLoop() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TCutsceneLoop"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }

    void Init(CV50::TWindowStyle& style) override;
    void PostChildrenInit(CV50::TWindowStyle& style) override;
    void Draw() override;
    bool OnTaskAnimate() override;
    bool OnKeyDown(int key, unsigned modifiers) override;

    // The next scene; in the loop, after the last comes the first again.
    void Next();
    // Leaves for the loader (once), or in the loop starts the list again from the files.
    void Skip();
    void Reload();

    const std::vector<std::unique_ptr<TCutscene>>& GetCutscenes() const { return mCutscenes; }
    // The scene playing, or null past the end.
    TCutscene* GetCurrent() const;

private:
    // Builds the scenes of the blackboard's "current_cutscene".
    void LoadCutscenes();
    // In cutscene_loop_lua.cpp.
    void PublishLua();
    void UnpublishLua();

    static bool PlatformForeground();

    static inline ICutsceneProgress* sProgress = nullptr;
    static inline TForegroundCheck sForeground = &TCutsceneLoop::PlatformForeground;
    std::vector<std::unique_ptr<TCutscene>> mCutscenes;
    size_t mCurrent = 0;
    bool mLooping = false;
    bool mLeaving = false;
};

CV50::TWindow* TCutsceneLoopDynamicCreate();
