// TMouseDoor: the pace kept at the one mouse door.
#include "levels/mouse_door.h"

#include "levels/bot_mouse.h"

#include <algorithm>
#include <cmath>

namespace {

// Game time summed frame by frame drifts below a whole number of frames: a wait of 18 frames is
// over after 18 of them.
constexpr float kDrift = 1e-4f;

} // namespace

TPace TPace::Fast()
{
    return TPace{};
}

TPace TPace::Person()
{
    TPace pace;
    pace.reaction = 0.6f;
    pace.pressGap = 0.5f;
    pace.speed = 1500.0f;
    pace.scatterChance = 0.1f;
    pace.scatterPixels = 20.0f;
    pace.queueAhead = 0;
    return pace;
}

TMouseDoor::TMouseDoor(TBotMouse& hand, std::function<TBotSight()> sight, const TPace& pace, uint32_t seed)
    : mHand(hand), mSee(std::move(sight)), mPace(pace), mAim(seed)
{
}

void TMouseDoor::Step(float dt)
{
    if (dt <= 0.0f)
        return;
    mTime += dt;
    TBotSight sight = mSee();
    // A thing keeps the time it took its present look; a new or changed one starts now.
    std::unordered_map<const void*, float> since;
    for (const auto& [thing, look] : sight.things) {
        const auto before = mSight.things.find(thing);
        const bool same = before != mSight.things.end() && before->second == look;
        since[thing] = same ? mSince[thing] : mTime;
    }
    mSince.swap(since);
    const uint64_t heroineLook = sight.heroine ? sight.things[sight.heroine] ^ uint64_t(sight.heroineIdle) : 0;
    if (heroineLook != mHeroineLook || !sight.heroine) {
        mHeroineLook = heroineLook;
        mHeroineSince = mTime;
    }
    // A hint the player has not read yet: one that changed from what was last read, not one that
    // went out of view and came back the same. Its pause runs from when it came, whether or not it
    // shows in every frame (a panel passing over it); the player sees it gone, and reads it no
    // longer, once it has been out of view for a reaction (ReadingLeft).
    const uint64_t hintLook = sight.hint ? sight.things[sight.hint] : 0;
    if (hintLook && hintLook != mHintLook) {
        mHintLook = hintLook;
        mHintSince = mTime;
    }
    if (hintLook)
        mHintGone = kInView;
    else if (mHintGone == kInView)
        mHintGone = mTime;
    mSight = std::move(sight);

    if (mPhase == kToPress) {
        const bool there = Travel(mFrom, dt);
        const auto changed = [this](const void* thing, uint64_t look) {
            return thing && (!mSight.things.count(thing) || mSight.things.at(thing) != look);
        };
        if (changed(mThing, mThingLook) || changed(mOnto, mOntoLook)) {
            mPhase = kNone; // it changed under the hand: the player thinks again
            return;
        }
        // A click sends the heroine: she is seen standing first, unless she still walks.
        const bool heroineSeen = !mClick || !mSight.heroineIdle || HeroineSeenIdle();
        if (!there || !Ripe(mThing, mThingLook) || (mOnto && !Ripe(mOnto, mOntoLook)) || !heroineSeen ||
            mTime - mLastPress < mPace.pressGap - kDrift || Reading())
            return;
        mHand.Press(mPointer);
        mLastPress = mTime;
        ++mPresses;
        if (mClick) {
            mHand.Release(mPointer);
            mPhase = kNone;
            return;
        }
        mPhase = mHold ? kHeld : kToRelease;
        return; // the drag travels from the next frame on
    }
    if (mPhase == kToRelease) {
        // The drop was looked at before the press: what the drag itself shows there does not hold it.
        if (!Travel(mTo, dt))
            return;
        mHand.Release(mPointer);
        mPhase = kNone;
    }
}

bool TMouseDoor::Click(const void* thing, const CV50::TPoint& at)
{
    if (!Drag(thing, at, nullptr, at))
        return false;
    mClick = true;
    return true;
}

bool TMouseDoor::Drag(const void* thing, const CV50::TPoint& from, const void* onto, const CV50::TPoint& to)
{
    const auto seen = mSight.things.find(thing);
    const auto drop = mSight.things.find(onto);
    if (mPhase != kNone || seen == mSight.things.end() || (onto && drop == mSight.things.end()))
        return false;
    mPhase = kToPress;
    ++mGestures;
    mClick = mHold = false;
    mThing = thing;
    mThingLook = seen->second;
    mOnto = onto;
    mOntoLook = onto ? drop->second : 0;
    mFrom = Scattered(from);
    mTo = Scattered(to);
    return true;
}

bool TMouseDoor::Hold(const void* thing, const CV50::TPoint& at)
{
    if (!Drag(thing, at, nullptr, at))
        return false;
    mHold = true;
    return true;
}

bool TMouseDoor::Carry(const CV50::TPoint& to)
{
    if (mPhase != kHeld)
        return false;
    mTo = Scattered(to);
    mPhase = kToRelease;
    return true;
}

bool TMouseDoor::Withdraw()
{
    if (mPhase != kToPress)
        return false;
    mPhase = kNone;
    return true;
}

float TMouseDoor::Age(const void* thing) const
{
    const auto since = mSince.find(thing);
    return since == mSince.end() ? 0.0f : mTime - since->second;
}

bool TMouseDoor::Seen(const void* thing) const
{
    return mSince.count(thing) && Age(thing) >= mPace.reaction - kDrift;
}

bool TMouseDoor::HeroineSeenIdle() const
{
    return mSight.heroineIdle && HeroineAge() >= mPace.reaction - kDrift;
}

bool TMouseDoor::Reading() const
{
    return ReadingLeft() > kDrift;
}

float TMouseDoor::ReadingLeft() const
{
    if (mHintGone != kInView && mTime - mHintGone >= mPace.reaction - kDrift)
        return 0.0f;
    return std::max(0.0f, mPace.read - (mTime - mHintSince));
}

bool TMouseDoor::Ripe(const void* thing, uint64_t looked) const
{
    const auto seen = mSight.things.find(thing);
    return seen != mSight.things.end() && seen->second == looked && Seen(thing);
}

bool TMouseDoor::Travel(const CV50::TPoint& to, float dt)
{
    const CV50::TVec2 target(float(to.x), float(to.y));
    const float dx = target.x - mTravelled.x, dy = target.y - mTravelled.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float step = mPace.speed * dt;
    if (distance <= step) {
        mTravelled = target;
    } else {
        mTravelled.x += dx * step / distance;
        mTravelled.y += dy * step / distance;
    }
    const CV50::TPoint now(int(std::lround(mTravelled.x)), int(std::lround(mTravelled.y)));
    if (now.x != mPointer.x || now.y != mPointer.y || distance <= step) {
        mPointer = now;
        mHand.Move(mPointer);
    }
    return distance <= step;
}

CV50::TPoint TMouseDoor::Scattered(const CV50::TPoint& at)
{
    if (mPace.scatterChance <= 0.0f)
        return at;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const bool off = unit(mAim) < mPace.scatterChance;
    const float angle = unit(mAim) * 6.2831853f; // drawn for every press, so one miss shifts no other
    if (!off)
        return at;
    return CV50::TPoint(at.x + int(std::lround(std::cos(angle) * mPace.scatterPixels)),
                        at.y + int(std::lround(std::sin(angle) * mPace.scatterPixels)));
}
