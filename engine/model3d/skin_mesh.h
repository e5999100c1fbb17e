// TSkinMesh: a mesh whose vertices follow a skeleton. Each vertex is bound to up to four skin
// bones with weights; posing writes deformed copies of the unskinned mesh's vertices, drawn
// with its indices and primitive type. The unskinned mesh itself never changes.
#pragma once
#include "core/mat.h"
#include "model3d/mesh.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace CvProtoBuf {
class Skin;
}

namespace CV50 {

class TSkeleton;

class TSkinMesh : public TMesh {
public:
    static constexpr int kMaxInfluences = 4;

    // The influences in use come first; the first weight of exactly 0 ends them.
    struct TVertexSkinInfo {
        std::array<unsigned short, kMaxInfluences> mBones{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        std::array<float, kMaxInfluences> mWeights{1, 0, 0, 0};
    };

    struct TSkinMatrices {
        TMat4 mOffset; // the bone's inverse bind matrix
        TMat4 mSkin;   // the posed bone's matrix × the offset
        TMat4 mNormal; // transpose of the skin matrix's inverse
    };

    // Influences naming a skin bone past the offset matrices are dropped.
    TSkinMesh(const str& name, std::shared_ptr<TMeshImpl> unskinned, const std::vector<TVertexSkinInfo>& skinInfo,
              const std::vector<TMat4>& offsets, const std::vector<str>& boneNames);

    // Builds a skinned mesh from a p3d message and registers it as baseName<skinname> (its
    // unskinned mesh as baseName<meshname>). Empty, with an "ERROR: " line, when the unskinned
    // mesh cannot be built, the influences do not cover its vertices, a weight list is shorter
    // than its bone list, a bone index is past the offset matrices, or bones lack names.
    static std::shared_ptr<TSkinMesh> Create(const str& baseName, const CvProtoBuf::Skin& message);

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TSkinMesh"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TMesh::IsKindOf(id); }
    bool Process() override { return GetLoadState() == kLoaded; }

    // Deforms the vertices for the skeleton's current bone matrices. Skin bones are found in
    // the skeleton by name once per skeleton name; one it lacks stays in its bind pose.
    void Pose(const std::shared_ptr<TSkeleton>& skeleton);
    // The posed vertices; before any posing, the unskinned mesh's.
    void Draw() override;
    const unsigned short* GetIndices() const override { return mUnskinned->GetIndices(); }
    unsigned GetNumIndices() const override { return mUnskinned->GetNumIndices(); }
    TVert* GetVerts() override;
    TLitVert* GetLitVerts() override;
    unsigned GetNumVerts() const override { return mUnskinned->GetNumVerts(); }
    void CopyToP3dSkin(CvProtoBuf::Skin& message) const;

    const std::shared_ptr<TMeshImpl>& GetUnskinnedMesh() const { return mUnskinned; }
    const std::vector<TSkinMatrices>& GetSkinMatrices() const { return mSkinMatrices; }

private:
    void InitializeArrays();
    void UpdateSkinMatrices(const TSkeleton& skeleton);
    void PoseTVert(unsigned vertex);
    void PoseTLitVert(unsigned vertex);
    // The influences' weighted sum of the skin matrices applied to the point.
    TVec3 SkinPosition(const TVertexSkinInfo& info, const TVec3& position) const;

    std::shared_ptr<TMeshImpl> mUnskinned;
    std::vector<TVertexSkinInfo> mSkinInfo;
    std::vector<TVert> mPosedVerts;
    std::vector<TLitVert> mPosedLitVerts;
    std::vector<TSkinMatrices> mSkinMatrices;
    std::map<str, std::vector<unsigned>> mBoneIndexCache;
    std::vector<str> mBoneNames;
};

} // namespace CV50
