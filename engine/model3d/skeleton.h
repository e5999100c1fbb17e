// TBone and TSkeleton: a named, ordered set of bones (parents before children), each with a
// bind pose and, while animated, a rotation, translation and scale; the skeleton turns them
// into one bone-to-model matrix per bone. Bone matrices use column vectors (translation in the
// fourth column, the parent's matrix on the left). Each skinned model poses its own copy.
#pragma once
#include "core/mat.h"
#include "core/quat.h"
#include "core/str.h"
#include "core/vec.h"

#include <list>
#include <map>
#include <memory>
#include <vector>

namespace CvProtoBuf {
class Skeleton;
class Skeleton_Bone;
} // namespace CvProtoBuf

namespace CV50 {

class T3dAnimationInstance;
class TMesh;

class TBone {
public:
    // The parent index of a root bone.
    static constexpr unsigned kNoParent = 0xFFFFFFFFu;

    TBone(const str& name, const str& id, unsigned parent, const TMat4& bindMatrix);
    virtual ~TBone() = default;
    TBone(const TBone&) = default;
    TBone& operator=(const TBone&) = default;

    // From the pose when animated, else the bind matrix; after the parent's matrix (none for a
    // root, whose animated scale is not applied).
    void UpdateMatrix(const TBone* parent);
    // Marks the bone not animated.
    void SetToBindMatrix();
    void SetPose(const TQuat& rotation, const TVec3& translation, const TVec3& scale);
    bool IsAnimated() const;
    void SetP3dBone(CvProtoBuf::Skeleton_Bone& message) const;

    const TMat4& GetBoneToSkinMatrix() const { return mMatrix; }
    const TMat4& GetBindMatrix() const { return mBindMatrix; }
    const str& GetName() const { return mName; }
    const str& GetId() const { return mId; }
    unsigned GetParent() const { return mParent; }

private:
    TMat4 mMatrix;
    TQuat mRotation;
    TVec3 mTranslation;
    TVec3 mScale;
    TMat4 mBindMatrix;
    str mName;
    str mId;
    unsigned mParent;
};

class TSkeleton : public std::enable_shared_from_this<TSkeleton> {
public:
    static constexpr unsigned kNoBone = 0xFFFFFFFFu;

    // Stands in its bind pose once built.
    TSkeleton(const str& name, const std::vector<TBone>& bones);
    TSkeleton(const TSkeleton& other) = default;
    virtual ~TSkeleton() = default;

    // Builds a skeleton from a p3d message (not registered). Empty, with an "ERROR: " line, when
    // a bone's parent is neither -1 nor an earlier bone.
    static std::shared_ptr<TSkeleton> Create(const str& baseName, const CvProtoBuf::Skeleton& message);
    static TBone ReadP3dBone(const CvProtoBuf::Skeleton_Bone& message);
    void CopyToP3dSkeleton(CvProtoBuf::Skeleton& message) const;

    // kNoBone when no bone has that name (or id).
    unsigned GetBoneIdxByName(const str& name) const;
    unsigned GetBoneIdxById(const str& id) const;

    void UpdateBoneMatrices();
    // Advances the instances and blends their poses into the bones; a bone no instance
    // animates goes back to bind. The matrices follow at the next UpdateBoneMatrices.
    void SetToAnimatedState(const std::list<std::shared_ptr<T3dAnimationInstance>>& instances);
    // Draws the mesh posed by this skeleton, attached to the bone of that id when there is one
    // (the renderer's world matrix is restored afterwards).
    void Draw(const std::shared_ptr<TMesh>& mesh, const str& boneNodeId);

    const str& GetName() const { return mName; }
    const std::vector<TBone>& GetBones() const { return mBones; }

private:
    str mName;
    std::vector<TBone> mBones;
    std::map<str, unsigned> mIndexByName;
    std::map<str, unsigned> mIndexById;
};

} // namespace CV50
