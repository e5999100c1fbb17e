// Skinned meshes: building from p3d, posing, drawing and writing back.
#include "model3d/skin_mesh.h"
#include "core/debug.h"
#include "model3d/contained_asset.h"
#include "model3d/proto_converters.h"
#include "model3d/skeleton.h"
#include "model3d/skin.pb.h"

namespace CV50 {

// Deforms a mesh by the bones of a skeleton on the CPU and draws the result. Create checks a p3d
// message and builds the skin; Pose then copies the source vertices once, works out one matrix
// pair per skin bone and rewrites each posed vertex from the untouched source in mUnskinned. Draw
// shows whatever the last Pose left, or the source mesh while there are no copies. Throughout, a
// vertex's influences end at its first zero weight, so weights must be packed to the front.
TClassId TSkinMesh::ClassId()
{
    return reinterpret_cast<TClassId>(&TSkinMesh::ClassId);
}

TSkinMesh::TSkinMesh(const str& name, std::shared_ptr<TMeshImpl> unskinned,
                     const std::vector<TVertexSkinInfo>& skinInfo, const std::vector<TMat4>& offsets,
                     const std::vector<str>& boneNames)
    : TMesh(name), mUnskinned(std::move(unskinned)), mSkinInfo(skinInfo), mBoneNames(boneNames)
{
    SetLoadState(kLoaded);
    mSkinMatrices.resize(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i)
        mSkinMatrices[i].mOffset = offsets[i];
    // Posing reads one record per vertex and only skin bones that exist.
    mSkinInfo.resize(mUnskinned->GetNumVerts());
    // Weights are cleared from the first bad bone to the end, because readers stop at the first
    // zero. With 4 matrices, bones 0, 1, 9, 2 keep only the first two influences, though bone 2
    // exists.
    for (TVertexSkinInfo& info : mSkinInfo)
        for (int k = 0; k < kMaxInfluences; ++k)
            if (info.mBones[k] >= mSkinMatrices.size())
                for (int rest = k; rest < kMaxInfluences; ++rest)
                    info.mWeights[rest] = 0;
}

std::shared_ptr<TSkinMesh> TSkinMesh::Create(const str& baseName, const CvProtoBuf::Skin& message)
{
    const str name(message.skinname().c_str());
    // Logs the reason with the skin's name and gives back an empty pointer, so that each check can
    // return it directly. Registration comes last, so a refused skin is not registered.
    auto refuse = [&](const str& why) {
        qnWriteDbg(str("ERROR: TSkinMesh : skin ") + name + str(" ") + why);
        return std::shared_ptr<TSkinMesh>();
    };
    std::shared_ptr<TMeshImpl> unskinned = TMeshImpl::Create(baseName, message.unskinnedmesh());
    if (!unskinned)
        return refuse("has no mesh to skin");
    if (unsigned(message.vertexskindata_size()) != unskinned->GetNumVerts())
        return refuse(str::getFormatted("has %d influence lists for %d vertices", message.vertexskindata_size(),
                                        unskinned->GetNumVerts()));
    // Surplus names are accepted, but each offset matrix needs one, as UpdateSkinMatrices finds
    // the skeleton's bone by that name.
    if (message.boneidxtoname_size() < message.offsetmatrices_size())
        return refuse(str::getFormatted("names %d of its %d bones", message.boneidxtoname_size(),
                                        message.offsetmatrices_size()));

    std::vector<TVertexSkinInfo> skinInfo(size_t(message.vertexskindata_size()));
    for (size_t v = 0; v < skinInfo.size(); ++v) {
        const CvProtoBuf::Skin_VertexSkinData& in = message.vertexskindata(int(v));
        // Surplus weights are ignored; a bone without a weight refuses the whole skin.
        if (in.weights_size() < in.boneindices_size())
            return refuse(str::getFormatted("has %d weights for %d bones at vertex %d", in.weights_size(),
                                            in.boneindices_size(), int(v)));
        TVertexSkinInfo& info = skinInfo[v];
        // A vertex without influences has none (not the default record's bone 65535).
        info.mWeights = {0, 0, 0, 0};
        // Influences past the fourth are dropped.
        const int count = std::min(in.boneindices_size(), kMaxInfluences);
        for (int k = 0; k < count; ++k) {
            // Checked against the offset matrices because the index later selects an entry of
            // mSkinMatrices, which has one for each of them.
            if (in.boneindices(k) >= uint32_t(message.offsetmatrices_size()))
                return refuse(str::getFormatted("has bone %d at vertex %d past its %d bones", in.boneindices(k),
                                                int(v), message.offsetmatrices_size()));
            info.mBones[size_t(k)] = (unsigned short)in.boneindices(k);
            info.mWeights[size_t(k)] = in.weights(k);
        }
    }
    std::vector<str> boneNames;
    for (const std::string& boneName : message.boneidxtoname())
        boneNames.emplace_back(boneName.c_str());
    std::vector<TMat4> offsets(size_t(message.offsetmatrices_size()));
    for (size_t i = 0; i < offsets.size(); ++i)
        ReadMatFromProto(message.offsetmatrices(int(i)), offsets[i]);

    auto skin = std::make_shared<TSkinMesh>(name, unskinned, skinInfo, offsets, boneNames);
    RegisterContainedAsset(baseName, name, skin);
    return skin;
}

void TSkinMesh::InitializeArrays()
{
    // Copies only once, so that GetVerts or GetLitVerts after a Pose returns the posed vertices
    // and does not reset them to the source.
    if (!mPosedVerts.empty() || !mPosedLitVerts.empty())
        return;
    const unsigned count = mUnskinned->GetNumVerts();
    if (const TVert* verts = mUnskinned->GetVerts())
        mPosedVerts.assign(verts, verts + count);
    else if (const TLitVert* litVerts = mUnskinned->GetLitVerts())
        mPosedLitVerts.assign(litVerts, litVerts + count);
}

void TSkinMesh::UpdateSkinMatrices(const TSkeleton& skeleton)
{
    // Name lookups happen once per skeleton name, so copies of a skeleton share the entry and a
    // missing bone is logged only the first time. The cache holds indices, not matrices, which are
    // read afresh on each call.
    auto cached = mBoneIndexCache.find(skeleton.GetName());
    if (cached == mBoneIndexCache.end()) {
        std::vector<unsigned> indices(mSkinMatrices.size());
        for (size_t i = 0; i < indices.size(); ++i) {
            indices[i] = i < mBoneNames.size() ? skeleton.GetBoneIdxByName(mBoneNames[i]) : TSkeleton::kNoBone;
            if (indices[i] == TSkeleton::kNoBone)
                qnWriteDbg(str::getFormatted("ERROR: TSkinMesh : skeleton %s has no bone %s for skin %s",
                                             skeleton.GetName(), i < mBoneNames.size() ? mBoneNames[i] : str(),
                                             GetName()));
        }
        cached = mBoneIndexCache.emplace(skeleton.GetName(), std::move(indices)).first;
    }
    const std::vector<TBone>& bones = skeleton.GetBones();
    for (size_t i = 0; i < mSkinMatrices.size(); ++i) {
        TSkinMatrices& matrices = mSkinMatrices[i];
        // The cached list has one index per skin matrix, and the number of skin matrices does not
        // change after construction. In the product below, the offset applies first and the bone's
        // posed matrix second.
        const unsigned bone = cached->second[i];
        // A skin bone the skeleton lacks (or a later skeleton of the same name with fewer
        // bones) keeps its vertices in the bind pose.
        matrices.mSkin = bone < bones.size() ? bones[bone].GetBoneToSkinMatrix() * matrices.mOffset : TMat4();
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale:
        // stretching x by 2 multiplies a normal's x by 0.5.
        matrices.mNormal = matrices.mSkin.Inverse().Transpose();
    }
}

TVec3 TSkinMesh::SkinPosition(const TVertexSkinInfo& info, const TVec3& position) const
{
    TVec3 posed;
    for (int k = 0; k < kMaxInfluences && info.mWeights[size_t(k)] != 0; ++k)
        posed += info.mWeights[size_t(k)] * (mSkinMatrices[info.mBones[size_t(k)]].mSkin * position);
    return posed;
}

void TSkinMesh::PoseTVert(unsigned vertex)
{
    // Reads the source vertex, not the last pose, so poses do not pile up from frame to frame.
    const TVert& source = mUnskinned->GetVerts()[vertex];
    const TVertexSkinInfo& info = mSkinInfo[vertex];
    TVert& posed = mPosedVerts[vertex];
    posed.mPosition = SkinPosition(info, source.mPosition);
    TVec3 normal;
    for (int k = 0; k < kMaxInfluences && info.mWeights[size_t(k)] != 0; ++k) {
        TVec3 n = mSkinMatrices[info.mBones[size_t(k)]].mNormal * source.mNormal;
        // Each normal is brought to unit length before weighting, so a bone's scale does not
        // change its share.
        normal += info.mWeights[size_t(k)] * n.Normalize();
    }
    // A blend of unit vectors is usually shorter than one: two at right angles with weights 0.5
    // give about 0.71.
    posed.mNormal = normal.Normalize();
}

void TSkinMesh::PoseTLitVert(unsigned vertex)
{
    // Only the position follows the bones; the other fields keep what InitializeArrays copied.
    mPosedLitVerts[vertex].mPosition = SkinPosition(mSkinInfo[vertex], mUnskinned->GetLitVerts()[vertex].mPosition);
}

void TSkinMesh::Pose(const std::shared_ptr<TSkeleton>& skeleton)
{
    // The order matters: the arrays must exist and the matrices must be current before any vertex
    // is posed. The skeleton's own matrices must already be updated, since they are only read
    // here. One of the two loops below has nothing to do.
    InitializeArrays();
    UpdateSkinMatrices(*skeleton);
    for (unsigned v = 0; v < mPosedVerts.size(); ++v)
        PoseTVert(v);
    for (unsigned v = 0; v < mPosedLitVerts.size(); ++v)
        PoseTLitVert(v);
}

void TSkinMesh::Draw()
{
    // Posing keeps the number and order of the vertices, so the source mesh's index list and draw
    // type still fit.
    if (!mPosedVerts.empty())
        TMeshImpl::DrawMesh(TVertexSet(mPosedVerts.data(), unsigned(mPosedVerts.size())), mUnskinned->GetIndexList(),
                            mUnskinned->GetDrawType());
    else if (!mPosedLitVerts.empty())
        TMeshImpl::DrawMesh(TVertexSet(mPosedLitVerts.data(), unsigned(mPosedLitVerts.size())),
                            mUnskinned->GetIndexList(), mUnskinned->GetDrawType());
    else
        mUnskinned->Draw();
}

// Returns the skin's own copy: source vertices before the first Pose, posed ones after it. A later
// Pose rewrites them in place. Null when the source has no TVert vertices.
TVert* TSkinMesh::GetVerts()
{
    InitializeArrays();
    return mPosedVerts.empty() ? nullptr : mPosedVerts.data();
}

TLitVert* TSkinMesh::GetLitVerts()
{
    InitializeArrays();
    return mPosedLitVerts.empty() ? nullptr : mPosedLitVerts.data();
}

void TSkinMesh::CopyToP3dSkin(CvProtoBuf::Skin& message) const
{
    message.set_skinname(GetName().get_utf8());
    for (const TVertexSkinInfo& info : mSkinInfo) {
        CvProtoBuf::Skin_VertexSkinData& out = *message.add_vertexskindata();
        // Stops where posing stops, so influences cleared by the constructor are not written.
        for (int k = 0; k < kMaxInfluences && info.mWeights[size_t(k)] != 0; ++k) {
            out.add_boneindices(info.mBones[size_t(k)]);
            out.add_weights(info.mWeights[size_t(k)]);
        }
    }
    // The source geometry is written, not the current pose.
    mUnskinned->CopyToP3dMesh(*message.mutable_unskinnedmesh());
    for (const str& boneName : mBoneNames)
        message.add_boneidxtoname(boneName.get_utf8());
    for (const TSkinMatrices& matrices : mSkinMatrices)
        WriteMatToProto(matrices.mOffset, *message.add_offsetmatrices());
}

} // namespace CV50
