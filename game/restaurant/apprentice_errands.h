// TApprenticeErrands: the working day both apprentices share, the pirate ship's
// (TPSTansyApprentice) and that of worlds 2 to 6 (TLRApprentice): the heroine's walk grid with her
// route search, the errands she has planned and the one she is bound for, and her work time.
// Each frame her time runs down and the level record's gauge follows it; while she works she
// walks, or acts on the object she has reached, or takes her next errand, or plans new ones.
// Once her time is over and her errands are done she walks off the screen, the record lets her
// go and the end sound plays. Her poses show the same pictures in both. What she plans and does
// at each object, where her hands are and how she sinks into the room stay with each family.
// TApprentice is the apprentice's class (it gives kHomeCell, kInactiveCell, Action,
// PrepareQueue, Holding, SetPosition and GetPosition), TObject the family's object base.
// Main thread only.
#pragma once
#include "core/vec.h"
#include "framework/fx_support.h"
#include "framework/utils.h"
#include "framework/walk_grid.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "restaurant/day_clock.h"
#include "shell/level_data.h"
#include "shell/user_data.h"

#include <algorithm>
#include <array>
#include <list>
#include <memory>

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

    // Shows one of TWalkRoute's poses, with a load in her hands when she holds something;
    // anything else is ignored.
    void SetState(int pose)
    {
        if (pose < TWalkRoute::kStand || pose > TWalkRoute::kRight)
            return;
        mPose = pose;
        mSprite->Stop();
        mSprite->SetTexture(mPoses[size_t(pose)][Self().Holding() ? 1 : 0]);
        mSprite->GetDrawSpec().mFlags = pose == TWalkRoute::kLeft ? uint32_t(CV50::kDrawMirrorX) : 0u;
        mSprite->Play(CV50::str("main"));
    }

    int GetState() const { return mPose; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetSprite() const { return mSprite; }
    TObject* GetTarget() const { return mTarget; }
    const std::list<TObject*>& GetTasks() const { return mTasks; }
    const TWalkRoute& GetRoute() const { return mRoute; }
    float GetTimeLeft() const { return mTimeLeft; }
    float GetWorkTime() const { return mWorkTime; }
    // Seconds of work left (tests start the end of her time with it).
    void SetTimeLeft(float seconds) { mTimeLeft = seconds; }

protected:
    // Her pose pictures through the family's loader.
    template <class TLoad>
    void LoadPoses(const TLoad& loader)
    {
        // Rows: standing, walking up, down, left (the right walk mirrored), right; columns: empty
        // hands, a load (two things show as one).
        static constexpr const char* kPictures[TWalkRoute::kRight + 1][2] = {
            {"helper1/stand", "helper1/stand1"}, {"helper1/run_u", "helper1/run_u1"},
            {"helper1/run_d", "helper1/run_d1"}, {"helper1/run_r", "helper1/run_r1"},
            {"helper1/run_r", "helper1/run_r1"}};
        for (size_t pose = 0; pose < mPoses.size(); ++pose)
            for (size_t carrying = 0; carrying < 2; ++carrying)
                mPoses[pose][carrying] = loader(CV50::str(kPictures[pose][carrying]));
    }

    void LoadGrid()
    {
        const TUserData* user = TUserData::GetInstance();
        mGrid.Load(user ? user->mPathElement : nullptr);
    }

    // A frame of her working day on the record that called her. While paused (or the day is held)
    // her time stands still and she takes no new step; a walk under way goes on.
    void StepDay(float dt, TLevelData& record, bool paused)
    {
        paused = paused || TDayClock::Held();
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
    std::array<std::array<std::shared_ptr<CV50::TAnimatedTexture>, 2>, TWalkRoute::kRight + 1> mPoses;
    std::shared_ptr<CV50::TAnimatedSprite> mSprite;
    TWalkGrid mGrid;
    TWalkRoute mRoute;
    std::list<TObject*> mTasks;
    TObject* mTarget = nullptr;

private:
    TApprentice& Self() { return static_cast<TApprentice&>(*this); }
};
