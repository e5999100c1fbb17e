// Fuzz target: a ".p3d" file. Whatever parses is built into objects as the reader does, then
// every skin is posed with every skinned model's skeleton and every animation sampled, so
// indices, influences, parents and key lists are all checked against their arrays.
#include "model3d/model_impl.h"
#include "model3d/p3d_file.h"
#include "model3d/p3dfile.pb.h"
#include "model3d/skeletal_animation.h"
#include "model3d/skeleton.h"
#include "model3d/skin_mesh.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace CV50;
    CvProtoBuf::P3dFile message;
    if (!message.ParseFromArray(data, int(size)))
        return 0;
    TP3dFile file(str("fuzz.p3d"));
    file.ReadObjects(message);
    std::vector<std::shared_ptr<TSkeleton>> skeletons;
    for (const CvProtoBuf::Model& model : message.models())
        if (model.has_skeleton())
            if (std::shared_ptr<TSkeleton> skeleton = TSkeleton::Create(str("fuzz"), model.skeleton()))
                skeletons.push_back(skeleton);
    for (const CvProtoBuf::Skin& skinMessage : message.skins()) {
        std::shared_ptr<TSkinMesh> skin = TSkinMesh::Create(str("fuzz"), skinMessage);
        for (const std::shared_ptr<TSkeleton>& skeleton : skeletons)
            if (skin)
                skin->Pose(skeleton);
    }
    for (const CvProtoBuf::SkeletalAnimation& animationMessage : message.animations()) {
        std::shared_ptr<TSkeletalAnimation> animation = TSkeletalAnimation::Create(str("fuzz"), animationMessage);
        if (!animation)
            continue;
        for (const TAnimationChannel& channel : animation->GetChannels()) {
            TQuat rotation;
            TVec3 translation, scale;
            for (float time : {-1.0f, 0.0f, 0.4f, 1.0f, 1e9f})
                animation->GetBoneAtTime(channel.mBoneName, time, rotation, translation, scale);
        }
    }
    return 0;
}
