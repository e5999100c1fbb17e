// TTrophyObject ("TrophyObject" in the screen scripts): one medal on the medals screen. It shows
// the medal's awarded picture once the player has earned it and its disabled picture until
// then; a medal earned since the screen was last seen fades in once by the curve "alpha" of
// "config/curves/fx_medal_showing.xml" and is then marked shown in the player data. The
// trophy's style names the trophy XML ("config"), its element there ("section") and the
// information panel it fills when the pointer is over its outline ("rollover").
#pragma once
#include "core/str.h"
#include "framework/poly.h"
#include "ui/window.h"

#include <memory>

namespace CV50 {
class TSprite;
}
class TBezierFunctionUnion;

class TTrophyObject : public CV50::TWindow {
public:
    enum eState { kNotEarned = 0, kShowing = 1, kEarned = 2 };

    TTrophyObject();
    ~TTrophyObject() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TTrophyObject"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || CV50::TWindow::IsKindOf(id); }
    bool _IsKindOf(CV50::TClassId id) const override { return IsKindOf(id); }

    void Init(CV50::TWindowStyle& style) override;
    // Sizes the window to the awarded picture, centred on the trophy's position.
    void PostChildrenInit(CV50::TWindowStyle& style) override;
    void Draw() override;
    // Advances the fade of a newly earned medal on the interface timer.
    bool OnTaskAnimate() override;

    void SetState(eState state);
    // True when the point (in the coordinates of the trophy's position) lies inside its outline.
    bool ProcessMouseMove(const CV50::TPoint& point) const;
    // Centres the information panel on the rollover position and shows the description in it.
    void ShowRollover();

    eState GetState() const { return mState; }
    int GetMedal() const { return mMedal; }
    const CV50::str& GetRolloverText() const { return mRolloverText; }
    CV50::TSprite* GetAwardedSprite() const { return mAwarded.get(); }
    CV50::TSprite* GetDisabledSprite() const { return mDisabled.get(); }

private:
    std::shared_ptr<CV50::TSprite> mAwarded;
    std::shared_ptr<CV50::TSprite> mDisabled;
    int mHalfWidth = 0, mHalfHeight = 0;
    CV50::TPoint mPosition{0, 0};
    CV50::TPoint mRolloverPosition{0, 0};
    Poly mOutline;
    CV50::str mRolloverText;
    CV50::str mRolloverName;
    eState mState = kNotEarned;
    int mMedal = -1;
    std::unique_ptr<TBezierFunctionUnion> mFade;
};

CV50::TWindow* TTrophyObjectDynamicCreate();
