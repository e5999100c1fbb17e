// THeroineWalk: the walk both heroines share, the pirate ship's (TPSTansy) and that of worlds 2
// to 6 (TLRTansy): her walk grid and route, the chain of objects the player clicked and the
// target she is bound for with their numbered marks, her speeds, the heroine's upgrade and the
// speed power-up's countdown. Each frame she walks, or acts on the target she has reached, or
// takes the next object of her chain. THeroine is the heroine's class (it gives Move, Action,
// FalseCheckpoint, SetState, SetPosition and GetPosition), TObject the family's object base.
// Main thread only.
#pragma once
#include "core/vec.h"
#include "framework/utils.h"
#include "framework/walk_grid.h"
#include "render/animated_sprite.h"

#include <algorithm>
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
    // Above upgrade level 1 dirty dishes fly to the bin by themselves.
    bool IsAutoTrash() const { return mAutoTrash; }

    // A route from her cell to the goal cell; false (no walk) when there is none, the goal lies
    // outside the grid or the grid has no walkable cell. Her own cell gives its centre alone.
    bool CalcPath(const CV50::TPoint& goal)
    {
        mRoute.Clear();
        return mGrid.CalcPath(CalcScreenToNet(Heroine().GetPosition()), goal, mRoute.Points());
    }
    // The player cancels: the target goes first (so nothing is planned for it), then the chain
    // (FalseCheckpoint) and the walk; she stands where she is.
    void DropChain()
    {
        THeroine& heroine = Heroine();
        ClearCheckMarks();
        mTarget = nullptr;
        heroine.FalseCheckpoint();
        mRoute.Clear();
        heroine.SetState(THeroine::kStand);
        heroine.SetPosition(heroine.GetPosition());
        ResetCheckMarks();
    }
    // The numbered marks on the target and the chain, from 1.
    void ResetCheckMarks()
    {
        int number = 1;
        if (mTarget)
            mTarget->SetPointer(true, number++);
        for (TObject* object : mChain)
            if (object)
                object->SetPointer(true, number++);
    }
    void ClearCheckMarks()
    {
        if (mTarget)
            mTarget->SetPointer(false, 0);
        for (TObject* object : mChain)
            if (object)
                object->SetPointer(false, 0);
    }

protected:
    THeroine& Heroine() { return static_cast<THeroine&>(*this); }
    // The object is her target or waits in her chain.
    bool Planned(const TObject* object) const
    {
        return object == mTarget || std::find(mChain.begin(), mChain.end(), object) != mChain.end();
    }
    // The heroine's upgrade level of the working record: above 1 dirty dishes fly to the bin, at
    // 3 she walks at the upgraded speed.
    void ApplyUpgrade(int level)
    {
        if (level > 1)
            mAutoTrash = true;
        if (level == 3)
            mSpeed = mUpgradedSpeed;
    }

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
        THeroine& heroine = Heroine();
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
    bool mAutoTrash = false;
};
