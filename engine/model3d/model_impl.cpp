// Plain and skinned models: reading p3d, drawing, writing back.
#include "model3d/model_impl.h"
#include "assets/asset_manager.h"
#include "model3d/contained_asset.h"
#include "model3d/mesh.h"
#include "model3d/model.pb.h"
#include "model3d/proto_converters.h"
#include "model3d/skeleton.h"
#include "render/effect.h"
#include "render/renderer.h"

namespace CV50 {

namespace {

// Sets and restores the renderer's world matrix around a drawing.
class TWorldMatrixScope {
public:
    // Builds plain and skinned models from p3d messages, draws them and writes them back. Meshes
    // are looked up by registered name, so they must be registered under the same base name before
    // a model is created. Drawing sets the world matrix for the length of a scope and, for each
    // entry, the effect before the mesh; a skinned model first poses its skeleton and lets that
    // draw the meshes. Both kinds share the mesh list, the modelling matrix and the load check of
    // the plain model.
    explicit TWorldMatrixScope(const TMat4& world) : mRenderer(TRenderer::GetInstance())
    {
        mRenderer->GetWorldMatrix(&mSaved);
        mRenderer->SetWorldMatrix(world);
    }
    // Restoring in the destructor covers each way out of the drawing, an exception included.
    ~TWorldMatrixScope() { mRenderer->SetWorldMatrix(mSaved); }
    // A copy would write the saved matrix back a second time, at the end of its own life.
    TWorldMatrixScope(const TWorldMatrixScope&) = delete;
    TWorldMatrixScope& operator=(const TWorldMatrixScope&) = delete;

private:
    TRenderer* mRenderer;
    TMat4 mSaved;
};

} // namespace

TClassId TModelImpl::ClassId()
{
    return reinterpret_cast<TClassId>(&TModelImpl::ClassId);
}

TClassId TSkinnedModel::ClassId()
{
    return reinterpret_cast<TClassId>(&TSkinnedModel::ClassId);
}

// The load state is not set here: Create does it for a plain model, the derived constructor for a
// skinned one.
TModelImpl::TModelImpl(const str& name, const TMeshDataList& meshes, const TMat4& modeling)
    : TModel(name), mMeshes(meshes), mModeling(modeling)
{
}

TModel::TMeshDataList TModelImpl::ReadMeshDataList(const str& baseName, const CvProtoBuf::Model& message)
{
    TMeshDataList meshes;
    TAssetManager* manager = TAssetManager::GetInstance();
    // Without an asset manager no mesh can be found; the model is still made, with an empty list.
    if (!manager)
        return meshes;
    for (const CvProtoBuf::Model_MeshData& in : message.meshes()) {
        const std::shared_ptr<TAsset> asset = manager->GetAsset(ContainedAssetName(baseName, str(in.meshname().c_str())));
        std::shared_ptr<TMesh> mesh = asset ? asset->GetCast<TMesh>() : nullptr;
        // Skipping unknown names keeps the rule that each entry has a mesh, which Draw,
        // GetMeshData and CopyToP3dModel rely on when they use mMesh unchecked.
        if (!mesh)
            continue;
        TModelMeshData& entry = meshes.emplace_back();
        entry.mMesh = std::move(mesh);
        entry.mBoneNodeId = str(in.bonenodeid().c_str());
        entry.mFlag = in.flag();
        // Without an effect in the message the pointer stays empty, and Draw hands it to the
        // renderer like that.
        if (in.has_effect())
            entry.mEffect = TEffect::Create(baseName, in.effect());
    }
    return meshes;
}

std::shared_ptr<TModel> TModelImpl::Create(const str& baseName, const CvProtoBuf::Model& message)
{
    TMat4 modeling;
    ReadMatFromProto(message.modelingmatrix(), modeling);
    const str name(message.modelname().c_str());
    auto model = std::make_shared<TModelImpl>(name, ReadMeshDataList(baseName, message), modeling);
    // Marked loaded before it is registered, so that LoadIfNeeded does not start a load for a
    // model that is already complete.
    model->SetLoadState(kLoaded);
    RegisterContainedAsset(baseName, name, model);
    return model;
}

void TModelImpl::LoadIfNeeded()
{
    // Only the not-loaded state starts a load; a failed model is not tried again from here.
    if (GetLoadState() == kNotLoaded)
        InternalLoadNow();
}

TMat4 TModelImpl::GetModelingMatrix()
{
    LoadIfNeeded();
    return mModeling;
}

const TModel::TMeshDataList& TModelImpl::GetMeshDataList()
{
    LoadIfNeeded();
    return mMeshes;
}

const TModel::TModelMeshData* TModelImpl::GetMeshData(const str& name)
{
    LoadIfNeeded();
    for (const TModelMeshData& entry : mMeshes)
        if (entry.mMesh->GetName() == name)
            return &entry;
    // A found entry is returned as a pointer into mMeshes, so it must not outlive the model.
    return nullptr;
}

void TModelImpl::Draw(const TMeshDataList& meshes, const T3dAnimationInstanceList&, const TMat4& world)
{
    LoadIfNeeded();
    TWorldMatrixScope scope(world);
    for (const TModelMeshData& entry : meshes) {
        // The effect goes first because the mesh passes on only vertices, indices and draw type.
        // The last entry's effect stays set afterwards; the scope restores just the world matrix.
        TRenderer::GetInstance()->SetEffect(entry.mEffect);
        entry.mMesh->Draw();
    }
}

void TModelImpl::CopyToP3dModel(CvProtoBuf::Model& message) const
{
    message.set_modelname(GetName().get_utf8());
    WriteMatToProto(mModeling, *message.mutable_modelingmatrix());
    for (const TModelMeshData& entry : mMeshes) {
        CvProtoBuf::Model_MeshData& out = *message.add_meshes();
        // Only the mesh's name is written; its vertices are the business of CopyToP3dMesh.
        out.set_meshname(entry.mMesh->GetName().get_utf8());
        out.set_flag(entry.mFlag);
        out.set_bonenodeid(entry.mBoneNodeId.get_utf8());
        // mutable_effect would mark the field present, so it is called only when there is an
        // effect to write.
        if (entry.mEffect)
            entry.mEffect->CopyToP3dEffect(*out.mutable_effect());
    }
}

TSkinnedModel::TSkinnedModel(const str& name, const std::shared_ptr<TSkeleton>& skeleton,
                             const TMeshDataList& meshes, const TMat4& modeling)
    : TModelImpl(name, meshes, modeling), mSkeleton(skeleton ? std::make_shared<TSkeleton>(*skeleton) : nullptr)
{
    SetLoadState(kLoaded);
}

std::shared_ptr<TModel> TSkinnedModel::Create(const str& baseName, const CvProtoBuf::Model& message)
{
    if (!message.has_skeleton())
        return TModelImpl::Create(baseName, message);
    const std::shared_ptr<TSkeleton> skeleton = TSkeleton::Create(baseName, message.skeleton());
    // A refused skeleton ends the work before the mesh list is read or anything is registered.
    if (!skeleton)
        return {};
    TMat4 modeling;
    ReadMatFromProto(message.modelingmatrix(), modeling);
    const str name(message.modelname().c_str());
    auto model = std::make_shared<TSkinnedModel>(name, skeleton, ReadMeshDataList(baseName, message), modeling);
    RegisterContainedAsset(baseName, name, model);
    return model;
}

void TSkinnedModel::Draw(const TMeshDataList& meshes, const T3dAnimationInstanceList& instances, const TMat4& world)
{
    LoadIfNeeded();
    if (!mSkeleton) {
        TModelImpl::Draw(meshes, instances, world);
        return;
    }
    // The pose is set and the bone matrices brought up to date once, ahead of all entries, so
    // every mesh of this call is drawn in the same pose.
    mSkeleton->SetToAnimatedState(instances);
    mSkeleton->UpdateBoneMatrices();
    TWorldMatrixScope scope(world);
    for (const TModelMeshData& entry : meshes) {
        TRenderer::GetInstance()->SetEffect(entry.mEffect);
        // The skeleton draws the mesh instead of the mesh drawing itself, as it needs the bone id
        // to place an attached one.
        mSkeleton->Draw(entry.mMesh, entry.mBoneNodeId);
    }
}

void TSkinnedModel::CopyToP3dModel(CvProtoBuf::Model& message) const
{
    // Touching mutable_skeleton without a skeleton would mark one present, and Create would then
    // no longer take the plain path on reading.
    if (mSkeleton)
        mSkeleton->CopyToP3dSkeleton(*message.mutable_skeleton());
    TModelImpl::CopyToP3dModel(message);
}

} // namespace CV50
