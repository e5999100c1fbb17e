// TPSCoffeeSt: the pirate ship's coffee machine. It brews by itself: "fill_time" seconds after
// it starts, and after each cup is taken, it holds one coffee (code 7) until somebody takes it.
// The machine's look follows the coffee upgrade (1: the plain machine, 2 and above: the brass
// one); its timing does not.
#pragma once
#include "pirate/game_object.h"
#include "restaurant/level_sources.h"

#include <memory>

namespace CV50 {
class TAnimatedSprite;
}

class TPSCoffeeSt : public TPSGameObject {
public:
    static constexpr const char* kFile = levelSources::kShipCoffee.mFile;
    enum eState { kBrewing = 0, kReady = 1, kUnset = 2 };

    // Null, with an "ERROR: " line naming the file and "coffee_st", when the element is missing.
    static std::unique_ptr<TPSCoffeeSt> Create();
    explicit TPSCoffeeSt(const TiXmlElement* element);
    ~TPSCoffeeSt() override;

    int GetObjectID() const override { return kPSCoffee; }
    void Update(float dt) override;
    bool HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    void SetTint(CV50::TColor color) override;
    // The cup was taken (the item passed is not used): a ready machine brews again.
    bool SetItem(sPSItemInfo item) override;
    void SetState(int state);

    int GetState() const { return mState; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetSprite() const { return mSprite; }

private:
    std::shared_ptr<CV50::TAnimatedSprite> mSprite;
    sBounds mBounds;
    int mState = kUnset;
    float mBrewTime = 0;
    float mTimer = 0;
};
