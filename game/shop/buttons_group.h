// TSHButtonsGroup: one entry of the shop strip: a main button, always shown while the group
// is, and extra buttons (a decoration's two variants) that appear in a row under it while the
// mouse is over the group and stay 0.7 s after it leaves. In a group with extra buttons only
// the extras can be bought. Owns its buttons. Main thread only.
#pragma once
#include "core/rect.h"
#include "core/vec.h"

#include <list>

namespace CV50 {
class TDrawSpec;
}
class TSHShopButton;

class TSHButtonsGroup {
public:
    static constexpr float kRevealSeconds = 0.7f;

    // The extras' spacing from the shop file.
    TSHButtonsGroup();
    virtual ~TSHButtonsGroup();
    TSHButtonsGroup(const TSHButtonsGroup&) = delete;
    TSHButtonsGroup& operator=(const TSHButtonsGroup&) = delete;

    // The main one replaces (and deletes) any earlier main button; an extra is hidden with its
    // texts and appended. Null is ignored.
    void AddButton(TSHShopButton* button, bool main);
    void SetState(unsigned state);
    // The main button at the point, the extras in a row centred spacing.y below (or above) it.
    void SetPosition(CV50::TVec2 const& position);
    void Show();
    void Hide();
    bool HitTest(CV50::TPoint const& point, CV50::TDrawSpec const& spec);
    bool MouseDown();
    bool MouseUp();
    TSHShopButton* GetButtonByUpgradeId(int id) const;
    void Update(float dt);

    TSHShopButton* GetMainButton() const { return mMain; }
    std::list<TSHShopButton*> const& GetExtraButtons() const { return mExtras; }
    TSHShopButton* GetHoveredButton() const { return mHovered; }
    void SetRevealTimer(float seconds) { mRevealTimer = seconds; }
    CV50::TVec2 const& GetSpacing() const { return mSpacing; }

private:
    CV50::TVec2 mSpacing;
    TSHShopButton* mMain = nullptr;
    std::list<TSHShopButton*> mExtras;
    TSHShopButton* mHovered = nullptr;
    float mRevealTimer = 0;
};
