// TModelImpl: a model of plain and skinned meshes drawn with their effects; TSkinnedModel:
// one with a skeleton of its own, posed from the animation instances before each drawing, so
// that its skinned meshes deform and its bone-attached meshes follow their bones.
#pragma once
#include "model3d/model.h"

namespace CV50 {

class TSkeleton;

class TModelImpl : public TModel {
public:
    TModelImpl(const str& name, const TMeshDataList& meshes, const TMat4& modeling);

    // Builds a model from a p3d message without a skeleton and registers it as
    // baseName<modelname>.
    static std::shared_ptr<TModel> Create(const str& baseName, const CvProtoBuf::Model& message);
    // The entries whose mesh or skin is registered as baseName<meshname>, with their effects
    // and bones; others are left out.
    static TMeshDataList ReadMeshDataList(const str& baseName, const CvProtoBuf::Model& message);

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TModelImpl"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TModel::IsKindOf(id); }
    bool Process() override { return GetLoadState() == kLoaded; }

    TMat4 GetModelingMatrix() override;
    void Draw(const TMeshDataList& meshes, const T3dAnimationInstanceList& instances, const TMat4& world) override;
    const TMeshDataList& GetMeshDataList() override;
    const TModelMeshData* GetMeshData(const str& name) override;
    void CopyToP3dModel(CvProtoBuf::Model& message) const override;

protected:
    void LoadIfNeeded();

private:
    TMeshDataList mMeshes;
    TMat4 mModeling;
};

class TSkinnedModel : public TModelImpl {
public:
    // Keeps a copy of the skeleton, so that posing this model moves no other.
    TSkinnedModel(const str& name, const std::shared_ptr<TSkeleton>& skeleton, const TMeshDataList& meshes,
                  const TMat4& modeling);

    // Builds a skinned model from a p3d message and registers it as baseName<modelname>; a
    // message without a skeleton makes a plain model. Empty when the skeleton is refused.
    static std::shared_ptr<TModel> Create(const str& baseName, const CvProtoBuf::Model& message);

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TSkinnedModel"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TModelImpl::IsKindOf(id); }

    void Draw(const TMeshDataList& meshes, const T3dAnimationInstanceList& instances, const TMat4& world) override;
    void CopyToP3dModel(CvProtoBuf::Model& message) const override;

    const std::shared_ptr<TSkeleton>& GetSkeleton() const { return mSkeleton; }

private:
    std::shared_ptr<TSkeleton> mSkeleton;
};

} // namespace CV50
