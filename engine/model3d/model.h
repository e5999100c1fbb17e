// TModel: the abstract asset of a 3D model. The asset manager hands models out by name; the
// concrete kinds (plain and skinned models) come with the 3D model code. A model may stand for
// another object, its proxy, whose kind it then also answers to.
#pragma once
#include "assets/asset.h"
#include "core/mat.h"
#include "core/str.h"

#include <memory>
#include <vector>

namespace CvProtoBuf {
class Model;
}

namespace CV50 {

class TMeshData;

class TModel : public TAsset {
public:
    explicit TModel(const str& name) : mName(name) {}

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TModel"; }
    // TModel and TAsset; otherwise what the proxy answers, when there is one.
    bool IsKindOf(TClassId id) const override;
    bool _IsKindOf(TClassId id) const { return id == ClassId() || TAsset::IsKindOf(id); }

    void Release() override {}
    void Restore() override {}
    bool Process() override = 0;

    // The object this model stands for; empty for a model that stands for itself.
    virtual std::shared_ptr<TModel> GetProxy() const { return {}; }
    virtual TMat4 GetModelingMatrix() const = 0;
    virtual void Draw() = 0;
    // The bone's matrix in model space; false when the model has no such bone.
    virtual bool GetBoneMatrix(const str& bone, TMat4* matrix) const;
    virtual const std::vector<std::shared_ptr<TMeshData>>& GetMeshDataList() const = 0;
    virtual std::shared_ptr<TMeshData> GetMeshData(const str& name) const = 0;
    virtual void CopyToP3dModel(CvProtoBuf::Model& message) const = 0;

    const str& GetName() const { return mName; }

private:
    str mName;
};

} // namespace CV50
