// THeroineWalk: the walk both heroines share, the pirate ship's (TPSTansy) and that of worlds 2
// to 6 (TLRTansy): her walk grid and route, the chain of objects the player clicked and the
// target she is bound for, her speeds and the speed power-up's countdown. Each frame she walks,
// or acts on the target she has reached, or takes the next object of her chain. THeroine is the
// heroine's class (it gives Move, Action, CalcPath, SetPosition and GetPosition), TObject the
// family's object base. Main thread only.
#pragma once
#include "core/vec.h"
#include "framework/utils.h"
#include "framework/walk_grid.h"
#include "render/animated_sprite.h"

#include <list>

template <class THeroine, class TObject>
class THeroineWalk {
public:
    const std::list<TObject*>& GetChain() const { return mChain; }
    TObject* GetTarget() const { return mTarget; }
    const std::list<CV50::TVec2>& GetPath() const { return mRoute.Points(); }
    const TWalkGrid& GetGrid() const { return mGrid; }
    TWalkGrid& GetGrid() { return mGrid; }
    float GetSpeed() const { return mSpeed; }
    float GetSpeedBonusLeft() const { return mSpeedBonusLeft; }

protected:
    // Fast while the speed power-up runs or the apprentice helps.
    bool Accelerated(bool apprenticeHelps) const { return apprenticeHelps || mSpeedBonusLeft > 0.0f; }

    // The distance of one walking step of dt seconds, both speed-ups applied.
    float StepLength(bool apprenticeHelps, float dt) const
    {
        float speed = mSpeed;
        if (mSpeedBonusLeft > 0.0f)
            speed *= mSpeedBonusFactor;
        if (apprenticeHelps)
            speed *= mApprenticeFactor;
        return speed * dt;
    }

    // The speed power-up counts down; its sprite stops and hides when it runs out. Then she
    // walks, or acts on the target she has reached, or takes the next object of her chain.
    void StepWalk(float dt, CV50::TAnimatedSprite& bonusSprite)
    {
        THeroine& heroine = static_cast<THeroine&>(*this);
        if (mSpeedBonusLeft > 0.0f) {
            mSpeedBonusLeft -= dt;
            if (mSpeedBonusLeft <= 0.0f) {
                mSpeedBonusLeft = 0.0f;
                bonusSprite.Stop();
                bonusSprite.SetVisible(false);
            }
        }
        if (!mRoute.Empty()) {
            heroine.Move(dt);
        } else if (mTarget) {
            heroine.Action();
        } else if (!mChain.empty()) {
            heroine.SetPosition(CalcNetToScreen(CalcScreenToNet(heroine.GetPosition())));
            mTarget = mChain.front();
            mChain.pop_front();
            // Without a route she acts from where she stands at the next frame.
            if (mTarget)
                heroine.CalcPath(mTarget->GetControlPoint());
        }
    }

    float mSpeed = 0.0f;
    float mUpgradedSpeed = 0.0f;
    float mSpeedBonusTime = 0.0f;
    float mSpeedBonusLeft = 0.0f;
    float mSpeedBonusFactor = 1.0f;
    float mApprenticeFactor = 1.0f;
    TWalkGrid mGrid;
    TWalkRoute mRoute;
    std::list<TObject*> mChain;
    TObject* mTarget = nullptr;
};
