// TSHShopLoop ("SHShopLoop"): the upgrade shop's screen between story levels, made by
// "scripts/sh_shop_loop.lua" once the loader has brought the shop's scene. On its first frame it
// builds the world's still scene and the upgrade list (and, at the casual story's level 4, the
// shop tutorial), fades in from black in 0.5 s, shows the cash and the hovered upgrade's
// description and hands the mouse to the list. "ToGame" commits the purchases and goes on to
// the story's mini-game step, "ToMenu" drops them and returns to the main menu; both fade out
// first. Publishes "ToGame", "ToMenu", "RollLeft", "RollRight", "Upgrade" and "EnableContinue".
// Main thread only.
#pragma once
#include "core/str.h"
#include "script/lua_bind.h"
#include "ui/window.h"

#include <memory>

namespace CV50 {
class TButton;
class TSprite;
class TText;
} // namespace CV50
class TSHLevel;
class TSHPanelTutorial;
class TSHUpgradesList;

class TSHShopLoop : public CV50::TWindow, public CV50::TLuaBindable {
public:
    enum eExitMode { kStay = 0, kToGame = 1, kToMenu = 2 };
    static constexpr float kFadeSpeed = 2.0f;

    TSHShopLoop();
    ~TSHShopLoop() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TSHShopLoop"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || CV50::TWindow::IsKindOf(id); }
    bool _IsKindOf(CV50::TClassId id) const override { return IsKindOf(id); }

    void Init(CV50::TWindowStyle& style) override;
    void PostChildrenInit(CV50::TWindowStyle& style) override;
    void Draw() override;
    void PostDraw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(CV50::TPoint const& point) override;
    bool OnMouseUp(CV50::TPoint const& point) override;
    bool OnMouseMove(CV50::TPoint const& point) override;
    bool OnMouseLeave() override;
    bool OnKeyDown(int key, uint32_t modifiers) override;

    void ToGame();
    void ToMenu();
    void RollLeft();
    void RollRight();
    void Upgrade();
    void EnableContinue();

    TSHUpgradesList* GetList() const { return mList; }
    TSHLevel* GetLevel() const { return mLevel; }
    TSHPanelTutorial* GetTutorialPanel() const { return mTutorialPanel; }
    float GetFadeAlpha() const { return mFadeAlpha; }
    int GetExitMode() const { return mExitMode; }
    // "qn_context" of the shop in world 1 to 6.
    static CV50::str Context(int world);

private:
    void LevelStart();
    void UpdateArrows();
    // The scene and the list go, with every sprite of the holder.
    void DeleteScene();
    void SetLeaveButtons(bool enabled);
    void PublishLua();
    void UnpublishLua();

    TSHLevel* mLevel = nullptr;
    TSHUpgradesList* mList = nullptr;
    TSHPanelTutorial* mTutorialPanel = nullptr;
    CV50::TButton* mLeftArrow = nullptr;
    CV50::TButton* mRightArrow = nullptr;
    CV50::TWindow* mLeftArrowPanel = nullptr;
    CV50::TWindow* mRightArrowPanel = nullptr;
    CV50::TButton* mMenuButton = nullptr;
    CV50::TButton* mContinueButton = nullptr;
    CV50::TText* mDescription = nullptr;
    CV50::TText* mCash = nullptr;
    int mExitMode = kStay;
    bool mShowing = false;
    bool mHiding = false;
    float mFadeSpeed = kFadeSpeed;
    float mFadeAlpha = 1.0f;
    std::shared_ptr<CV50::TSprite> mOverlay;
};

CV50::TWindow* TSHShopLoopDynamicCreate();
