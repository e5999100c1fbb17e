// Bones and skeletons: the pose, the matrices, p3d reading and writing, drawing a mesh.
#include "model3d/skeleton.h"
#include "core/debug.h"
#include "model3d/mesh.h"
#include "model3d/proto_converters.h"
#include "model3d/skeletal_animation.h"
#include "model3d/skeleton.pb.h"
#include "model3d/skin_mesh.h"
#include "render/animation_instance.h"
#include "render/renderer.h"

#include <limits>

namespace CV50 {

namespace {

// A bone not animated carries this in its translation's x.
constexpr float kNotAnimated = std::numeric_limits<float>::lowest();

// Writes only the top three cells of the fourth column and leaves the rotation part alone, so
// callers fill the matrix with ToMatrix first and call this afterwards.
void SetTranslation(TMat4& m, const TVec3& t)
{
    m.m[0][3] = t.x;
    m.m[1][3] = t.y;
    m.m[2][3] = t.z;
}

} // namespace

TBone::TBone(const str& name, const str& id, unsigned parent, const TMat4& bindMatrix)
    : mBindMatrix(bindMatrix), mName(name), mId(id), mParent(parent)
{
    // Only the pose is marked here; mMatrix is not worked out until UpdateMatrix runs, which the
    // skeleton's constructor sees to.
    SetToBindMatrix();
}

void TBone::SetToBindMatrix()
{
    mRotation = TQuat::INVALID;
    // IsAnimated looks at x alone; the rotation and scale are not read while the marker stands.
    mTranslation = TVec3(kNotAnimated, kNotAnimated, kNotAnimated);
    mScale = mTranslation;
}

// Takes effect in mMatrix only at the next UpdateMatrix. The translation's x must not be the
// marker value, or the bone would count as not animated.
void TBone::SetPose(const TQuat& rotation, const TVec3& translation, const TVec3& scale)
{
    mRotation = rotation;
    mTranslation = translation;
    mScale = scale;
}

bool TBone::IsAnimated() const
{
    // An exact comparison works because the marker is stored as it is and never computed.
    return mTranslation.x != kNotAnimated;
}

void TBone::UpdateMatrix(const TBone* parent)
{
    if (!IsAnimated()) {
        mMatrix = parent ? parent->mMatrix * mBindMatrix : mBindMatrix;
        return;
    }
    // The pose takes the place of the bind matrix instead of being added to it, so keys are
    // relative to the parent bone, not to the bind pose.
    TMat4 local;
    mRotation.ToMatrix(local);
    if (parent) {
        const float scale[3] = {mScale.x, mScale.y, mScale.z};
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                local.m[row][column] *= scale[column];
    }
    SetTranslation(local, mTranslation);
    mMatrix = parent ? parent->mMatrix * local : local;
}

void TBone::SetP3dBone(CvProtoBuf::Skeleton_Bone& message) const
{
    message.set_bonename(mName.get_utf8());
    message.set_boneid(mId.get_utf8());
    // A root's kNoParent, 0xFFFFFFFF, goes out as -1 in the signed field, which Create accepts as
    // having no parent.
    if (mParent != 0)
        message.set_parentindex(int32_t(mParent));
    TQuat rotation;
    rotation.FromMatrix(mBindMatrix);
    WriteQuatToProto(rotation, *message.mutable_bindrotation());
    WriteVecToProto(TVec3(mBindMatrix.m[0][3], mBindMatrix.m[1][3], mBindMatrix.m[2][3]),
                    *message.mutable_bindtranslation());
}

TSkeleton::TSkeleton(const str& name, const std::vector<TBone>& bones) : mName(name), mBones(bones)
{
    for (unsigned i = 0; i < mBones.size(); ++i) {
        // With a repeated name or id the last bone takes the entry, though the earlier one stays
        // in the list.
        mIndexByName[mBones[i].GetName()] = i;
        mIndexById[mBones[i].GetId()] = i;
    }
    UpdateBoneMatrices();
}

// Does not check the parent index, which Create does before calling. A parent of -1 turns into
// kNoParent in the unsigned conversion.
TBone TSkeleton::ReadP3dBone(const CvProtoBuf::Skeleton_Bone& message)
{
    TQuat rotation;
    ReadQuatFromProto(message.bindrotation(), rotation);
    TVec3 translation;
    ReadVecFromProto(message.bindtranslation(), translation);
    TMat4 bind;
    rotation.ToMatrix(bind);
    SetTranslation(bind, translation);
    return TBone(str(message.bonename().c_str()), str(message.boneid().c_str()), unsigned(message.parentindex()),
                 bind);
}

std::shared_ptr<TSkeleton> TSkeleton::Create(const str&, const CvProtoBuf::Skeleton& message)
{
    const str name(message.skeletonname().c_str());
    std::vector<TBone> bones;
    bones.reserve(size_t(message.bones_size()));
    // The number of bones read so far is the index of the next one: bone 3 may have parent -1, 0,
    // 1 or 2, but not itself.
    for (const CvProtoBuf::Skeleton_Bone& in : message.bones()) {
        // A parent must come first, so that its matrix is already posed.
        if (in.parentindex() != -1 && (in.parentindex() < 0 || size_t(in.parentindex()) >= bones.size())) {
            qnWriteDbg(str::getFormatted("ERROR: TSkeleton : bone %s of %s has parent %d, not an earlier bone",
                                         str(in.bonename().c_str()), name, in.parentindex()));
            return {};
        }
        bones.push_back(ReadP3dBone(in));
    }
    return std::make_shared<TSkeleton>(name, bones);
}

void TSkeleton::CopyToP3dSkeleton(CvProtoBuf::Skeleton& message) const
{
    message.set_skeletonname(mName.get_utf8());
    for (const TBone& bone : mBones)
        bone.SetP3dBone(*message.add_bones());
}

unsigned TSkeleton::GetBoneIdxByName(const str& name) const
{
    const auto found = mIndexByName.find(name);
    return found == mIndexByName.end() ? kNoBone : found->second;
}

unsigned TSkeleton::GetBoneIdxById(const str& id) const
{
    const auto found = mIndexById.find(id);
    return found == mIndexById.end() ? kNoBone : found->second;
}

void TSkeleton::UpdateBoneMatrices()
{
    // One forward pass is enough because parents stand before their children; each child then
    // multiplies by a matrix already updated in this pass. kNoParent is past any list, so roots
    // get a null parent.
    for (TBone& bone : mBones) {
        const unsigned parent = bone.GetParent();
        // A bone built with a parent past the list (by a reader of its own) counts as a root.
        bone.UpdateMatrix(parent < mBones.size() ? &mBones[parent] : nullptr);
    }
}

void TSkeleton::SetToAnimatedState(const std::list<std::shared_ptr<T3dAnimationInstance>>& instances)
{
    // Advancing in a loop of its own moves each entry once per call, not once per bone, and lets
    // all bones sample the same moment.
    for (const std::shared_ptr<T3dAnimationInstance>& instance : instances)
        if (instance->GetAnimation() && instance->GetWeight() != 0)
            instance->Update();

    for (TBone& bone : mBones) {
        TQuat rotationSum = TQuat::ZERO;
        TVec3 translationSum, scaleSum;
        float total = 0;
        for (const std::shared_ptr<T3dAnimationInstance>& instance : instances) {
            const float w = instance->GetWeight();
            if (w == 0 || !instance->GetAnimation())
                continue;
            const std::shared_ptr<T3dAnimation> animation = instance->GetAnimation()->GetCast<T3dAnimation>();
            TQuat rotation;
            TVec3 translation, scale;
            if (!animation ||
                !animation->GetBoneAtTime(bone.GetId(), instance->GetCurrentAnimTime(), rotation, translation, scale))
                continue;
            // Only instances that drive this bone count towards the total, so the others do not
            // dilute the average. Weights 1 and 3 with x = 0 and 8 sum to 24, and 24 / 4 gives 6.
            total += w;
            rotationSum += w * rotation;
            translationSum += w * translation;
            scaleSum += w * scale;
        }
        // Also keeps the division by the total below from dividing by zero.
        if (total == 0) {
            bone.SetToBindMatrix();
            continue;
        }
        // The rotation needs no division by the total, since normalizing removes the common
        // factor.
        bone.SetPose(TQuat(rotationSum.AsVec4().Normalize()), translationSum * (1 / total), scaleSum * (1 / total));
    }
}

void TSkeleton::Draw(const std::shared_ptr<TMesh>& mesh, const str& boneNodeId)
{
    TRenderer* renderer = TRenderer::GetInstance();
    const unsigned bone = boneNodeId.bytes() == 0 ? kNoBone : GetBoneIdxById(boneNodeId);
    TMat4 saved;
    if (bone != kNoBone) {
        renderer->GetWorldMatrix(&saved);
        // Bone matrices are for column vectors and the renderer's for row vectors, hence the
        // transpose. On the left, the bone's transform applies before the world matrix.
        renderer->SetWorldMatrix(mBones[bone].GetBoneToSkinMatrix().Transpose() * saved);
    }
    // Posing must come before the draw and uses the matrices of the last UpdateBoneMatrices.
    // shared_from_this needs the skeleton to be owned by a shared_ptr.
    if (const std::shared_ptr<TSkinMesh> skin = mesh->GetCast<TSkinMesh>())
        skin->Pose(shared_from_this());
    mesh->Draw();
    if (bone != kNoBone)
        renderer->SetWorldMatrix(saved);
}

} // namespace CV50
