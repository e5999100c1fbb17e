// TModel: the abstract 3D model asset that callers hold: a list of meshes, each with the
// effect that draws it and, optionally, the id of the bone that carries it, and a modelling
// matrix. A model may stand for another object, its proxy, whose kind it then also answers
// to. The concrete kinds are in model_impl.h.
#pragma once
#include "assets/asset.h"
#include "core/mat.h"
#include "core/str.h"

#include <list>
#include <memory>
#include <vector>

namespace CvProtoBuf {
class Model;
}

namespace CV50 {

class T3dAnimationInstance;
class TEffect;
class TMesh;

using T3dAnimationInstanceList = std::list<std::shared_ptr<T3dAnimationInstance>>;

class TModel : public TAsset {
public:
    // One mesh of a model.
    struct TModelMeshData {
        std::shared_ptr<TMesh> mMesh;
        str mBoneNodeId; // the bone that carries the mesh; empty for none
        std::shared_ptr<TEffect> mEffect;
        bool mFlag = true; // carried to and from p3d; no drawing step reads it
    };
    using TMeshDataList = std::vector<TModelMeshData>;

    explicit TModel(const str& name) : mName(name) {}

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TModel"; }
    // TModel and TAsset; otherwise what the proxy answers, when there is one.
    bool IsKindOf(TClassId id) const override;
    bool _IsKindOf(TClassId id) const override { return id == ClassId() || TAsset::IsKindOf(id); }

    void Release() override {}
    void Restore() override {}
    bool Process() override = 0;

    // The object this model stands for; empty for a model that stands for itself.
    virtual std::shared_ptr<TModel> GetProxy() const { return {}; }
    virtual TMat4 GetModelingMatrix() = 0;
    // Draws the entries (the model's own list or a part of it) with the world matrix, posed by
    // the instances; the renderer's world matrix is restored afterwards. The modelling matrix
    // is the caller's to fold into the world matrix.
    virtual void Draw(const TMeshDataList& meshes, const T3dAnimationInstanceList& instances,
                      const TMat4& world) = 0;
    virtual TMat4 GetBoneMatrix(const str& bone, const T3dAnimationInstanceList& instances);
    virtual const TMeshDataList& GetMeshDataList() = 0;
    // The first entry whose mesh has exactly that name; null when none.
    virtual const TModelMeshData* GetMeshData(const str& name) = 0;
    virtual void CopyToP3dModel(CvProtoBuf::Model& message) const = 0;

    const str& GetName() const { return mName; }

private:
    str mName;
};

} // namespace CV50
