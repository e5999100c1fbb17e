// Drawing models through the renderer: the world matrix comes back as it was, and two skinned
// models made from one skeleton pose apart (each poses its own copy).
#include "core/clock.h"
#include "model3d/model_impl.h"
#include "model3d/skeletal_animation.h"
#include "model3d/skeleton.h"
#include "model3d/skin_mesh.h"
#include "model3d/p3dfile.pb.h"
#include "model3d_test_support.h"
#include "render/animation_instance.h"
#include "render/renderer_fixture.h"

#include <gtest/gtest.h>

using namespace CV50;
using namespace model3dtest;

class ModelDrawTest : public RendererTest {};

TEST_F(ModelDrawTest, SkinnedModelsPoseApartAndRestoreTheWorldMatrix)
{
    const CvProtoBuf::P3dFile file = SkinnedBar();
    std::shared_ptr<TSkeleton> rig = TSkeleton::Create(str("m"), file.models(0).skeleton());
    TModel::TModelMeshData entry;
    entry.mMesh = TSkinMesh::Create(str("m"), file.skins(0));
    ASSERT_TRUE(rig && entry.mMesh);
    const TModel::TMeshDataList meshes = {entry};
    TSkinnedModel first(str("first"), rig, meshes, TMat4());
    TSkinnedModel second(str("second"), rig, meshes, TMat4());
    ASSERT_NE(first.GetSkeleton(), rig);

    std::shared_ptr<TClock> clock = TClock::Create();
    clock->SetTime(0);
    std::shared_ptr<TAnimation> bend = TSkeletalAnimation::Create(str("m"), file.animations(0));
    auto early = std::make_shared<T3dAnimationInstance>(bend, clock);
    clock->SetTime(2000);
    auto late = std::make_shared<T3dAnimationInstance>(bend, clock);
    clock->SetTime(2000); // early is 2 s in, late at its start

    TMat4 saved;
    saved.m[3][0] = 7;
    mRenderer->SetWorldMatrix(saved);
    TMat4 moved;
    moved.m[3][1] = 3;
    LogOf([&] {
        first.Draw(first.GetMeshDataList(), {early}, moved);
        second.Draw(second.GetMeshDataList(), {late}, moved);
    });
    TMat4 after;
    mRenderer->GetWorldMatrix(&after);
    ExpectMat(after, saved);

    const unsigned tip = rig->GetBoneIdxByName(str("tip"));
    EXPECT_FLOAT_EQ(first.GetSkeleton()->GetBones()[tip].GetBoneToSkinMatrix().m[1][3], 2);
    EXPECT_FLOAT_EQ(second.GetSkeleton()->GetBones()[tip].GetBoneToSkinMatrix().m[1][3], 0);
    EXPECT_FALSE(rig->GetBones()[tip].IsAnimated()); // the source skeleton is never posed
    // The shared skin shows the pose of the model drawn last.
    EXPECT_NEAR(entry.mMesh->GetVerts()[3].mPosition.y, 1, 1e-5f);
}
