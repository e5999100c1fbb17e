// TSHShopButton: one upgrade's button in the shop strip: a frame, the upgrade's icon, its price
// and an optional "new" mark, as sprites of the global sprite holder. It previews its upgrade
// by switching its scene object between idle and highlighted and plays the hover and click
// sounds. Not a window: the upgrade list hands it the mouse. Main thread only.
#pragma once
#include "core/color.h"
#include "core/rect.h"
#include "core/str.h"
#include "core/vec.h"
#include "framework/poly.h"

#include <array>
#include <memory>

namespace CV50 {
class TSprite;
class TTexture;
class TDrawSpec;
} // namespace CV50
class TSHShopObject;
class TSpriteText;

class TSHShopButton {
public:
    enum eState { kNormal = 0, kHighlighted = 1, kPressed = 2, kDisabled = 3, kUnset = 4 };
    static constexpr int kRootLayer = 1100;

    TSHShopButton(int id, bool newMark);
    virtual ~TSHShopButton();
    TSHShopButton(const TSHShopButton&) = delete;
    TSHShopButton& operator=(const TSHShopButton&) = delete;

    // Cost, description, layout and pictures from the shop file and the catalogue.
    void Init();
    void SetState(int state);
    // Follows the mouse: pressed, hovered or at rest, and sets the scene object to match.
    void Update(float dt);
    // Whether the point lies in the hit area around the position; a miss also lets go.
    bool HitTest(CV50::TPoint const& point, CV50::TDrawSpec const& spec);
    bool MouseDown();
    // A click: the mouse came up on the button it went down on.
    bool MouseUp();
    void SetPosition(CV50::TVec2 const& position);
    void SetLayer(int layer);
    void Show();
    void Hide();
    // Puts the price and the new mark out of sight for good.
    void HideTexts();
    bool IsDecorative() const;

    void SetObject(TSHShopObject* object) { mObject = object; }
    TSHShopObject* GetObject() const { return mObject; }
    int GetId() const { return mId; }
    int GetState() const { return mState; }
    int GetCost() const { return mCost; }
    bool IsDisabled() const { return mDisabled; }
    bool HasNewMark() const { return mNewMark; }
    bool IsVisible() const;
    CV50::str const& GetDescription() const { return mDescription; }
    CV50::str const& GetIconName() const { return mIconName; }
    CV50::TVec2 const& GetPosition() const { return mPosition; }
    CV50::TSprite* GetRootSprite() const { return mRoot.get(); }
    CV50::TSprite* GetIconSprite() const { return mIcon.get(); }
    TSpriteText* GetCostText() const { return mCostText.get(); }

private:
    // The texts' boxes centred on the point plus their offsets.
    void SetItemsPosition(CV50::TVec2 const& position);

    TSHShopObject* mObject = nullptr;
    int mId;
    int mState = kUnset;
    bool mBlocked = false;
    bool mHovered = false;
    bool mWasHovered = false; // at the last update: the hover sound plays as the mouse comes
    bool mPressed = false;
    bool mDisabled = false;
    bool mNewMark;
    int mCost = 0;
    CV50::str mDescription;
    CV50::str mIconName;
    CV50::TVec2 mPosition;
    CV50::TVec2 mIconOffset, mCostOffset, mNewOffset;
    unsigned mTextWidth = 60, mTextHeight = 60;
    std::shared_ptr<CV50::TSprite> mRoot;
    std::shared_ptr<TSpriteText> mNewText;
    std::shared_ptr<CV50::TSprite> mIcon;
    std::shared_ptr<TSpriteText> mCostText;
    std::array<std::shared_ptr<CV50::TTexture>, 4> mFrames;
    std::array<std::shared_ptr<CV50::TTexture>, 4> mIcons;
    std::array<CV50::TColor, 4> mCostColors;
    Poly mHitArea;
};
