// Skeletal animations: sampling keys over time, the frame rate, reading and writing p3d, and
// key lists that do not match.
#include "model3d/proto_converters.h"
#include "model3d/skeletal_animation.h"
#include "model3d/skeletalanimation.pb.h"
#include "model3d_test_support.h"

#include <gtest/gtest.h>

#include <utility>

using namespace CV50;
using namespace model3dtest;

namespace {

// Four keys over 2 s on "b" (translation x = 0, 10, 20, 30), after a single-key channel "one".
TSkeletalAnimation FourKeys(float duration = 2)
{
    TAnimationChannel one(str("one"));
    one.mRotations = {TQuat::IDENTITY};
    one.mTranslations = {TVec3(7, 7, 7)};
    one.mScales = {TVec3(1, 1, 1)};
    TAnimationChannel b(str("b"));
    for (int k = 0; k < 4; ++k) {
        b.mRotations.push_back(TQuat::IDENTITY);
        b.mTranslations.push_back(TVec3(10.0f * float(k), 0, 0));
        b.mScales.push_back(TVec3(1, 1, 1 + float(k)));
    }
    TAnimationChannel shadow(str("b"));
    shadow.mRotations = {TQuat::IDENTITY};
    shadow.mTranslations = {TVec3(-1, -1, -1)};
    shadow.mScales = {TVec3(1, 1, 1)};
    return TSkeletalAnimation(str("walk"), {one, b, shadow}, duration);
}

} // namespace

TEST(SkeletalAnimation, BoneAtTime)
{
    const TSkeletalAnimation animation = FourKeys();
    EXPECT_EQ(animation.NumFrames(), 4u); // the single-key channel is skipped
    EXPECT_FLOAT_EQ(animation.GetFPS(), 2);
    struct TCase {
        float mTime;
        float mX; // translation x: key k is at 10 k
    };
    // 0.75 s: frame 1.5, halfway between keys 1 and 2; 1.6 s: frame 3.2, key 3 holds.
    const TCase cases[] = {{-1, 0}, {0, 0}, {0.75f, 15}, {1.6f, 30}, {2, 30}, {9, 30}};
    for (const TCase& c : cases) {
        TQuat rotation;
        TVec3 translation, scale;
        ASSERT_TRUE(animation.GetBoneAtTime(str("b"), c.mTime, rotation, translation, scale)) << c.mTime;
        EXPECT_FLOAT_EQ(translation.x, c.mX) << c.mTime;
        EXPECT_FLOAT_EQ(scale.z, 1 + c.mX / 10) << c.mTime;
        EXPECT_FLOAT_EQ(rotation.w, 1) << c.mTime;
    }
    TQuat rotation;
    TVec3 translation(5, 5, 5), scale;
    ASSERT_TRUE(animation.GetBoneAtTime(str("one"), 1.3f, rotation, translation, scale));
    EXPECT_EQ(translation.x, 7);
    translation = TVec3(5, 5, 5);
    EXPECT_FALSE(animation.GetBoneAtTime(str("B"), 1, rotation, translation, scale)); // case matters
    EXPECT_EQ(translation.x, 5);

    // Without a duration there is no frame rate: the first key holds.
    const TSkeletalAnimation still = FourKeys(0);
    for (float time : {0.0f, 1.0f}) {
        ASSERT_TRUE(still.GetBoneAtTime(str("b"), time, rotation, translation, scale));
        EXPECT_EQ(translation.x, 0);
    }
    // A duration so short that the frame rate overflows: the ends of the keys hold.
    const TSkeletalAnimation instant = FourKeys(1e-45f);
    for (const auto& [time, x] : {std::pair{0.0f, 0.0f}, std::pair{1.0f, 30.0f}}) {
        ASSERT_TRUE(instant.GetBoneAtTime(str("b"), time, rotation, translation, scale));
        EXPECT_EQ(translation.x, x) << time;
    }
}

TEST(SkeletalAnimation, P3dRoundTripAndMismatchedKeys)
{
    const TSkeletalAnimation animation = FourKeys();
    CvProtoBuf::SkeletalAnimation message;
    animation.CopyToP3dAnimation(message);
    CvProtoBuf::SkeletalAnimation parsed;
    ASSERT_TRUE(parsed.ParseFromString(message.SerializeAsString()));
    std::shared_ptr<TSkeletalAnimation> back = TSkeletalAnimation::Create(str("a"), parsed);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetName(), str("walk"));
    EXPECT_EQ(back->GetDuration(), 2);
    ASSERT_EQ(back->GetChannels().size(), 3u);
    for (size_t c = 0; c < 3; ++c) {
        const TAnimationChannel& a = animation.GetChannels()[c];
        const TAnimationChannel& b = back->GetChannels()[c];
        EXPECT_EQ(b.mBoneName, a.mBoneName);
        ASSERT_EQ(b.NumKeys(), a.NumKeys());
        for (size_t k = 0; k < a.NumKeys(); ++k) {
            EXPECT_EQ(b.mTranslations[k].x, a.mTranslations[k].x);
            EXPECT_EQ(b.mScales[k].z, a.mScales[k].z);
            EXPECT_EQ(b.mRotations[k].w, a.mRotations[k].w);
        }
    }
    EXPECT_TRUE(back->IsKindOf(T3dAnimation::ClassId()));
    EXPECT_TRUE(back->IsKindOf(TAnimation::ClassId()));

    // A channel with fewer translations than rotations would read past its keys.
    parsed.mutable_channels(1)->mutable_translations()->RemoveLast();
    std::shared_ptr<TSkeletalAnimation> refused;
    const std::string log = LogOf([&] { refused = TSkeletalAnimation::Create(str("a"), parsed); });
    EXPECT_FALSE(refused);
    EXPECT_EQ(log.rfind("ERROR: TSkeletalAnimation : channel b of walk has 4 rotations, 3 translations", 0), 0u)
        << log;
}
