// Skeletons: bind matrices, blending animation instances, reading p3d (bad parents refused),
// writing it back and drawing a mesh attached to a bone.
#include "core/clock.h"
#include "model3d/proto_converters.h"
#include "model3d/skeletal_animation.h"
#include "model3d/skeleton.h"
#include "model3d/skeleton.pb.h"
#include "model3d_test_support.h"
#include "render/animation_instance.h"

#include <gtest/gtest.h>

using namespace CV50;
using namespace model3dtest;

namespace {

// Only the last column is set, so the rest relies on a default TMat4 being the identity. Vectors
// are columns, which is why a child's matrix stands to the right of its parent's in the products
// below.
TMat4 Translation(float x, float y, float z)
{
    TMat4 m;
    m.m[0][3] = x;
    m.m[1][3] = y;
    m.m[2][3] = z;
    return m;
}


// One channel on bone "b" holding this translation and scale.
std::shared_ptr<TSkeletalAnimation> Holding(const TVec3& translation, const TVec3& scale)
{
    // The three lists need the same length, here one key each. A single key holds at every time,
    // so the blending test never has to move its clock.
    TAnimationChannel channel(str("b"));
    channel.mRotations = {TQuat::IDENTITY};
    channel.mTranslations = {translation};
    channel.mScales = {scale};
    return std::make_shared<TSkeletalAnimation>(str("hold"), std::vector<TAnimationChannel>{channel}, 1);
}

} // namespace

TEST(Skeleton, BindMatricesCompose)
{
    TMat4 rotated;
    // A quarter turn about z, then a shift of 1 along x. The turn makes the order of the product
    // visible: in parent × child the child's 2 along x ends up along y, while child × parent would
    // put its origin at x = 3.
    TQuat(0, 0, 0.70710678f, 0.70710678f).ToMatrix(rotated);
    rotated.m[0][3] = 1;
    const std::vector<TBone> bones = {TBone(str("A"), str("a"), TBone::kNoParent, rotated),
                                      TBone(str("B"), str("b"), 0, Translation(2, 0, 0))};
    TSkeleton skeleton(str("s"), bones);
    // Neither an animation nor an update has run yet, so the constructor alone must have filled in
    // these matrices.
    ExpectMat(skeleton.GetBones()[0].GetBoneToSkinMatrix(), rotated);
    ExpectMat(skeleton.GetBones()[1].GetBoneToSkinMatrix(), rotated * Translation(2, 0, 0));
    EXPECT_EQ(skeleton.GetBoneIdxByName(str("B")), 1u);
    EXPECT_EQ(skeleton.GetBoneIdxById(str("b")), 1u);
    EXPECT_EQ(skeleton.GetBoneIdxByName(str("missing")), TSkeleton::kNoBone);
}

TEST(Skeleton, InstancesBlendByWeight)
{
    const std::vector<TBone> bones = {TBone(str("A"), str("a"), TBone::kNoParent, TMat4()),
                                      TBone(str("B"), str("b"), 0, Translation(2, 0, 0))};
    std::shared_ptr<TClock> clock = TClock::Create();
    auto zero = std::make_shared<T3dAnimationInstance>(Holding({0, 0, 0}, {1, 1, 1}), clock, 1.0f);
    auto four = std::make_shared<T3dAnimationInstance>(Holding({4, 0, 0}, {2, 2, 2}), clock, 3.0f);
    // Large values at weight 0, so that a leak into the sums would show clearly.
    auto off = std::make_shared<T3dAnimationInstance>(Holding({100, 0, 0}, {9, 9, 9}), clock, 0.0f);

    TSkeleton skeleton(str("s"), bones);
    // Blending sets the poses and the update then composes them with the parents, so the matrices
    // are read only after both, in this order. The animated translation replaces the bind offset
    // of 2 and is not added to it: x is 3, not 5.
    skeleton.SetToAnimatedState({zero, four, off});
    skeleton.UpdateBoneMatrices();
    // (1 × 0 + 3 × 4) / 4 = 3; the weight-0 instance adds nothing; scale (1 + 3 × 2) / 4.
    const TMat4& b = skeleton.GetBones()[1].GetBoneToSkinMatrix();
    EXPECT_FLOAT_EQ(b.m[0][3], 3);
    EXPECT_FLOAT_EQ(b.m[0][0], 1.75f);
    // Bone "a" is animated by none: it stays in its bind pose.
    EXPECT_FALSE(skeleton.GetBones()[0].IsAnimated());

    // A root bone takes no animated scale.
    TSkeleton root(str("r"), {TBone(str("B"), str("b"), TBone::kNoParent, TMat4())});
    // A lone instance of weight 3 is divided by its own weight: x is 4, not 12.
    root.SetToAnimatedState({four});
    root.UpdateBoneMatrices();
    EXPECT_FLOAT_EQ(root.GetBones()[0].GetBoneToSkinMatrix().m[0][0], 1);
    EXPECT_FLOAT_EQ(root.GetBones()[0].GetBoneToSkinMatrix().m[0][3], 4);
}

TEST(Skeleton, P3dRoundTripAndBadParents)
{
    CvProtoBuf::Skeleton message;
    message.set_skeletonname("rig");
    AddBone(message, "root", -1, {0, 1, 0});
    AddBone(message, "mid", 0, {2, 0, 0});
    AddBone(message, "tip", 1, {0, 0, 3});
    std::shared_ptr<TSkeleton> skeleton = TSkeleton::Create(str("m"), message);
    ASSERT_TRUE(skeleton);
    CvProtoBuf::Skeleton written;
    skeleton->CopyToP3dSkeleton(written);
    CvProtoBuf::Skeleton parsed;
    ASSERT_TRUE(parsed.ParseFromString(written.SerializeAsString()));
    std::shared_ptr<TSkeleton> back = TSkeleton::Create(str("m"), parsed);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetName(), str("rig"));
    ASSERT_EQ(back->GetBones().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back->GetBones()[i].GetName(), skeleton->GetBones()[i].GetName());
        EXPECT_EQ(back->GetBones()[i].GetParent(), skeleton->GetBones()[i].GetParent());
        ExpectMat(back->GetBones()[i].GetBoneToSkinMatrix(), skeleton->GetBones()[i].GetBoneToSkinMatrix());
    }
    EXPECT_FALSE(written.bones(1).has_parentindex());
    // The offsets of root, mid and tip add up: (0, 1, 0) + (2, 0, 0) + (0, 0, 3) = (2, 1, 3).
    ExpectMat(back->GetBones()[2].GetBoneToSkinMatrix(), Translation(2, 1, 3));

    // A parent that is not an earlier bone would be read before it is posed, or past the list.
    for (int parent : {2, 5, -2, 65535}) {
        // Bone 2 may name only 0, 1 or -1. Tried are the bone itself, an index past the three
        // bones, a negative other than -1, and 65535, which would turn into -1 if cut to 16 bits.
        CvProtoBuf::Skeleton bad = message;
        bad.mutable_bones(2)->set_parentindex(parent);
        std::shared_ptr<TSkeleton> refused;
        const std::string log = LogOf([&] { refused = TSkeleton::Create(str("m"), bad); });
        EXPECT_FALSE(refused) << parent;
        EXPECT_EQ(log.rfind("ERROR: TSkeleton : bone tip of rig has parent", 0), 0u) << log;
    }
}
