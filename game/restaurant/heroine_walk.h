// THeroineWalk: the walk both heroines share, the pirate ship's (TPSTansy) and that of worlds 2
// to 6 (TLRTansy): her walk grid and route, the chain of objects the player clicked and the
// target she is bound for with their numbered marks, her speeds, the heroine's upgrade, the
// speed power-up and its sprite above her, what her file says of her walk (speeds, the offsets of
// her body and hands), and her body: its pose's mirror and animation, its place, depth layer and
// depth scale. Each frame she walks, or acts on the target she has
// reached, or takes the next object of her chain. THeroine is the heroine's class (it gives
// Move, Action, FalseCheckpoint, SetState, SetPosition, SetLayer and GetPosition), TObject the
// family's object base; the family makes the two sprites and hands their layers on.
// Main thread only.
#pragma once
#include "core/vec.h"
#include "framework/build_read.h"
#include "framework/content_number.h"
#include "framework/utils.h"
#include "framework/walk_grid.h"
#include "render/animated_sprite.h"
#include "restaurant/day_clock.h"
#include "restaurant/depth_layers.h"
#include "restaurant/kitchen_art.h"

#include <algorithm>
#include <array>
#include <list>
#include <memory>

template <class THeroine, class TObject>
class THeroineWalk {
public:
    // Each pose's ("stand", "up", "down", "left", "right") right and left hand offsets from the
    // walker's point: across by the pose's "right_hand_pos_off_x" and "left_hand_pos_off_x"
    // times "hand_pos_off_x", at the height "hand_pos_off_y"; and the body's offset
    // ("center_pos_off_y"). The heroine reads them so, and so does the ship's apprentice. The
    // reader is the family's float reader of an element's child.
    using tHandOffsets = std::array<std::array<CV50::TVec2, 2>, 5>;
    template <class TReadFloat>
    static void ReadOffsets(const TiXmlElement* root, TReadFloat readFloat, tHandOffsets& hands, CV50::TVec2& body)
    {
        constexpr const char* kPoses[5] = {"stand", "up", "down", "left", "right"};
        const CV50::TVec2 scale(readFloat(root, "hand_pos_off_x", contentNumber::kCoordinate), readFloat(root, "hand_pos_off_y", contentNumber::kCoordinate));
        body = CV50::TVec2(0.0f, readFloat(root, "center_pos_off_y", contentNumber::kCoordinate));
        for (size_t pose = 0; pose < hands.size(); ++pose) {
            const TiXmlElement* element = buildRead::OptionalChild(root, CV50::str(kPoses[pose]));
            hands[pose][0] = CV50::TVec2(readFloat(element, "right_hand_pos_off_x", contentNumber::kCoordinate) * scale.x, scale.y);
            hands[pose][1] = CV50::TVec2(readFloat(element, "left_hand_pos_off_x", contentNumber::kCoordinate) * scale.x, scale.y);
        }
    }

    const std::list<TObject*>& GetChain() const { return mChain; }
    TObject* GetTarget() const { return mTarget; }
    const std::list<CV50::TVec2>& GetPath() const { return mRoute.Points(); }
    const TWalkGrid& GetGrid() const { return mGrid; }
    TWalkGrid& GetGrid() { return mGrid; }
    float GetSpeed() const { return mSpeed; }
    float GetSpeedBonusLeft() const { return mSpeedBonusLeft; }
    // Above upgrade level 1 dirty dishes fly to the bin by themselves.
    bool IsAutoTrash() const { return mAutoTrash; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetBody() const { return mBody; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetSpeedSprite() const { return mSpeedSprite; }
    // The body's uniform scale by depth.
    float GetScale() const { return mScale; }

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
    // Her file: the speed, the upgraded speed, the speed power-up's time and factor, the factor
    // while the apprentice helps (without any of them she would stand still, or the power-up do
    // nothing: faults of the build), and the offsets of her body and hands, read with the
    // family's reader.
    template <class TReadFloat>
    void ReadWalk(const TiXmlElement* root, TReadFloat readFloat)
    {
        static constexpr buildRead::sMeaning kSpeedFactor{contentNumber::kFactor, true};
        mSpeed = buildRead::Float(root, "speed", buildRead::kSpeed);
        mUpgradedSpeed = buildRead::Float(root, "upg_speed_increase", buildRead::kSpeed);
        mSpeedBonusTime = buildRead::Float(root, "speed_bonus_time", buildRead::kDuration);
        mSpeedBonusFactor = buildRead::Float(root, "speed_bonus_modifier", kSpeedFactor);
        mApprenticeFactor = buildRead::Float(root, "speed_apprentice_modifier", kSpeedFactor);
        ReadOffsets(root, readFloat, mHandOffsets, mBodyOffset);
    }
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

    // The speed power-up: faster walking for its time, its sprite playing above her.
    void StartSpeedBonus()
    {
        mSpeedBonusLeft = mSpeedBonusTime;
        mSpeedSprite->SetVisible(true);
        mSpeedSprite->Play(CV50::str("main"));
    }

    // The body of a pose: mirrored when she faces left; standing still it plays "main", walking
    // "accelerated" or "normal".
    void PlayPose(bool left, bool still, bool accelerated)
    {
        if (left)
            mBody->GetDrawSpec().mFlags |= CV50::kDrawMirrorX;
        else
            mBody->GetDrawSpec().mFlags = 0;
        if (still)
            mBody->Play(CV50::str("main"));
        else
            mBody->Play(CV50::str(accelerated ? "accelerated" : "normal"));
    }

    // The body at her position plus its offset, the speed sprite above it; she takes the depth
    // layer of the body's row when it changes, and the body the scale of her depth. Answers the
    // body's point.
    CV50::TVec2 PlaceBody(const CV50::TVec2& position)
    {
        const CV50::TVec2 body = position + mBodyOffset;
        kitchenArt::Place(*mBody, body);
        kitchenArt::Place(*mSpeedSprite, CV50::TVec2(body.x, body.y - kSpeedSpriteRise));
        if (const TDepthLayers::sLayer* depth = mLayers.Find(body.y))
            if (mBody->GetLayer() != depth->layer)
                Heroine().SetLayer(depth->layer);
        mScale = TDepthLayers::Scale(position.y);
        kitchenArt::Scale(*mBody, mScale);
        return body;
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

    // The speed power-up counts down on the day; its sprite stops and hides when it runs out.
    // Then she walks, or acts on the target she has reached, or takes the next object of her chain.
    void StepWalk(float dt)
    {
        THeroine& heroine = Heroine();
        if (mSpeedBonusLeft > 0.0f) {
            mSpeedBonusLeft -= TDayClock::Share(dt);
            if (mSpeedBonusLeft <= 0.0f) {
                mSpeedBonusLeft = 0.0f;
                mSpeedSprite->Stop();
                mSpeedSprite->SetVisible(false);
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

    // The speed sparkle floats this far above her body.
    static constexpr float kSpeedSpriteRise = 70.0f;

    // Made by the family.
    std::shared_ptr<CV50::TAnimatedSprite> mBody;
    std::shared_ptr<CV50::TAnimatedSprite> mSpeedSprite;
    CV50::TVec2 mBodyOffset;
    tHandOffsets mHandOffsets{};
    TDepthLayers mLayers;
    float mScale = 1.0f;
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
