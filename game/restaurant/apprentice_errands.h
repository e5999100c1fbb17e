// TApprenticeErrands: the working day both apprentices share, the pirate ship's
// (TPSTansyApprentice) and that of worlds 2 to 6 (TLRApprentice): the heroine's walk grid with her
// route search, the errands she has planned and the one she is bound for, and her work time.
// Each frame her time runs down and the level record's gauge follows it; while she works she
// walks, or acts on the object she has reached, or takes her next errand, or plans new ones.
// Once her time is over and her errands are done she walks off the screen, the record lets her
// go and the end sound plays. What she plans and does at each object stays with each family.
// TApprentice is the apprentice's class (it gives kHomeCell, kInactiveCell, Action,
// PrepareQueue, SetState, SetPosition and GetPosition), TObject the family's object base.
// Main thread only.
#pragma once
#include "core/vec.h"
#include "framework/fx_support.h"
#include "framework/utils.h"
#include "framework/walk_grid.h"
#include "shell/level_data.h"
#include "shell/user_data.h"

#include <algorithm>
#include <list>

template <class TApprentice, class TObject>
class TApprenticeErrands {
public:
    static constexpr const char* kEndSound = "audio/sfx/game_interface/prep_mode_off.ogg";

    bool CalcPath(const CV50::TPoint& goal)
    {
        mRoute.Clear();
        return mGrid.CalcPath(CalcScreenToNet(Self().GetPosition()), goal, mRoute.Points());
    }
    void MoveToHome() { CalcPath(TApprentice::kHomeCell); }
    void MoveToInactive() { CalcPath(TApprentice::kInactiveCell); }

    // Turns to the next point of her route, or walks a step of dt seconds along it.
    void Move(float dt)
    {
        TApprentice& self = Self();
        if (!mRoute.Walking()) {
            const int pose = mRoute.Turn(self.GetPosition());
            if (pose != mPose)
                self.SetState(pose);
            return;
        }
        const CV50::TVec2 next = mRoute.Advance(self.GetPosition(), mSpeed * dt);
        if (mRoute.Empty())
            self.SetState(TWalkRoute::kStand);
        self.SetPosition(next);
    }

    // One of TWalkRoute's poses.
    int GetState() const { return mPose; }
    TObject* GetTarget() const { return mTarget; }
    const std::list<TObject*>& GetTasks() const { return mTasks; }
    const TWalkRoute& GetRoute() const { return mRoute; }
    float GetTimeLeft() const { return mTimeLeft; }
    float GetWorkTime() const { return mWorkTime; }
    // Seconds of work left (tests start the end of her time with it).
    void SetTimeLeft(float seconds) { mTimeLeft = seconds; }

protected:
    void LoadGrid()
    {
        const TUserData* user = TUserData::GetInstance();
        mGrid.Load(user ? user->mPathElement : nullptr);
    }

    // A frame of her working day on the record that called her. While paused her time stands
    // still and she takes no new step.
    void StepDay(float dt, TLevelData& record, bool paused)
    {
        if (!paused)
            mTimeLeft -= dt;
        if (mTimeLeft > 0.0f)
            mWorkSoundPending = true;
        record.mApprenticeWorkFraction = mWorkTime > 0.0f ? std::max(mTimeLeft, 0.0f) / mWorkTime : 0.0f;

        if (mTimeLeft > 0.0f || mTarget || !mTasks.empty()) {
            if (!mRoute.Empty() || paused)
                return;
            if (mTarget) {
                Self().Action();
            } else if (!mTasks.empty()) {
                mTarget = mTasks.front();
                mTasks.pop_front();
                CalcPath(mTarget->GetControlPoint());
            } else {
                Self().PrepareQueue();
            }
            return;
        }
        // Her time is over and her errands done: off the screen, and the caller fills from 0.
        if (mRoute.Empty()) {
            MoveToInactive();
            mTimeLeft = mWorkTime;
            record.mApprenticeProgress = 0;
            record.mApprenticeWorkFraction = 0.0f;
            record.mApprenticeActive = false;
        }
        if (mWorkSoundPending) {
            fx::PlaySound(CV50::str(kEndSound));
            mWorkSoundPending = false;
        }
    }

    float mSpeed = 0.0f;
    int mPose = TWalkRoute::kStand;
    float mWorkTime = 0.0f;
    float mTimeLeft = 0.0f;
    bool mWorkSoundPending = false;
    TWalkGrid mGrid;
    TWalkRoute mRoute;
    std::list<TObject*> mTasks;
    TObject* mTarget = nullptr;

private:
    TApprentice& Self() { return static_cast<TApprentice&>(*this); }
};
