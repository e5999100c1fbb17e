// TMap: the world map (window type "Map"), where the player picks one of the six restaurants
// and a level in it, then starts it casual or expert. From the player data it opens the worlds
// the highest level has reached, builds the sixty level buttons (ten per world, at the same ten
// positions "bx1".."bx10"/"by1".."by10" in every world, locked beyond the highest level), shows
// the selected world's, marks the current level with the animated "fire" and keeps the level's
// best score and lost customers in its texts. The screen script "scripts/chooserestaurant.lua"
// creates it and calls the Lua functions "ChooseRestaurant" and "SetDifficulty" it publishes.
#pragma once
#include "core/vec.h"
#include "script/lua_bind.h"
#include "ui/window.h"

#include <array>
#include <memory>

namespace CV50 {
class TSprite;
class TText;
}
class TAnimImage;
class TUserData;

class TMap : public CV50::TWindow, public CV50::TLuaBindable {
public:
    static constexpr int kWorlds = 6;
    static constexpr int kLevelsPerWorld = 10;
    static constexpr int kLevels = kWorlds * kLevelsPerWorld;

    // Publishes "ChooseRestaurant" and "SetDifficulty".
    TMap();
    // Sets both globals to nil.
    ~TMap() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TMap"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }
    bool _IsKindOf(CV50::TClassId id) const override { return IsKindOf(id); }

    void Init(CV50::TWindowStyle& style) override;
    void PostChildrenInit(CV50::TWindowStyle& style) override;
    void Draw() override;
    bool OnTaskAnimate() override;

    // Selects world 1 to 6: its name, its last reached level as the current one, its buttons.
    // Any other world shows no name and no level buttons.
    void ChooseRestaurant(int world);
    // Leaves for the loader, which starts the current level casual (0) or expert (1).
    void SetDifficulty(int difficulty);

    // Worlds open at the highest level reached: one per ten levels begun, 1 to 6.
    static int OpenWorlds(unsigned highLevel);

    int GetSelectedWorld() const { return mSelectedWorld; }
    CV50::TVec2 GetButtonPosition(int indexInWorld) const { return mButtonPositions[size_t(indexInWorld)]; }

private:
    void AddButton(int level, CV50::str const& graphics, bool on);
    void AddLockedButton(int level, CV50::str const& graphics);
    void UpdateTexts();
    void UpdateFire();
    // Marks the open worlds shown in the story mode's block; true when one was new.
    bool MarkOpenWorldsShown();
    // Shows the level buttons of lo..hi only and switches the current level's on.
    void ShowLevelButtons(int lo, int hi, unsigned current);
    CV50::TWindow* FindWindow(const char* name);
    CV50::TText* FindText(const char* name);
    // In map_lua.cpp.
    void PublishLua();
    void UnpublishLua();

    bool mFirstButtonPending = true;
    std::array<CV50::TVec2, kLevelsPerWorld> mButtonPositions{};
    // "bestscore", "customerslost" and their shadows.
    std::array<CV50::TText*, 4> mScoreTexts{};
    // "cafe_name_st" and its shadow.
    std::array<CV50::TText*, 2> mNameTexts{};
    TAnimImage* mFire = nullptr;
    std::shared_ptr<CV50::TSprite> mBackground;
    // None until the script's SelectCafe chooses one.
    int mSelectedWorld = 0;
    CV50::TVec2 mFireOffset{0, 0};
};

CV50::TWindow* TMapDynamicCreate();
