// TMesh: the abstract drawable mesh asset that models hold; TMeshImpl: the plain mesh, one
// array of unlit (TVert) or lit (TLitVert) vertices, 16-bit indices and a primitive type.
// Meshes come from p3d messages (Create) or straight from the COLLADA reader's arrays; a
// skinned mesh (skin_mesh.h) wraps one. Immutable once built, but for the normals an unlit
// mesh computes for the vertices that have none.
#pragma once
#include "assets/asset.h"
#include "core/str.h"
#include "render/draw_spec.h"
#include "render/vertex_set.h"

#include <memory>
#include <vector>

namespace CvProtoBuf {
class Mesh;
}

namespace CV50 {

class TMesh : public TAsset {
public:
    explicit TMesh(const str& name) : mName(name) {}

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TMesh"; }
    // The mesh and asset kinds; any other is asked of the proxy.
    bool IsKindOf(TClassId id) const override;

    // The mesh this one stands for; none here.
    virtual std::shared_ptr<TMesh> GetProxy() const { return {}; }
    virtual void Draw() = 0;
    virtual const unsigned short* GetIndices() const = 0;
    virtual unsigned GetNumIndices() const = 0;
    // The unlit or the lit array; null for a mesh of the other kind.
    virtual TVert* GetVerts() = 0;
    virtual TLitVert* GetLitVerts() = 0;
    virtual unsigned GetNumVerts() const = 0;
    virtual void CopyToP3dMesh(CvProtoBuf::Mesh&) const {}

    const str& GetName() const { return mName; }

private:
    str mName;
};

class TMeshImpl : public TMesh {
public:
    // Unlit vertices: those whose normal is exactly zero get the area-weighted normal of the
    // triangles they belong to.
    TMeshImpl(const str& name, std::vector<TVert> vertices, const std::vector<unsigned short>& indices,
              EDrawType drawType);
    TMeshImpl(const str& name, std::vector<TLitVert> vertices, const std::vector<unsigned short>& indices,
              EDrawType drawType);

    // Builds a mesh from a p3d message and registers it as baseName<meshname>. Empty, with an
    // "ERROR: " line, for an unknown vertex type or an index past the vertices; empty without
    // a line for a mesh without vertices.
    static std::shared_ptr<TMeshImpl> Create(const str& baseName, const CvProtoBuf::Mesh& message);
    // Hands the renderer the vertex set with the indices.
    static void DrawMesh(const TVertexSet& set, const std::vector<unsigned short>& indices, EDrawType drawType);

    bool Process() override { return GetLoadState() == kLoaded; }
    void Draw() override;
    const unsigned short* GetIndices() const override { return mIndices.data(); }
    unsigned GetNumIndices() const override { return unsigned(mIndices.size()); }
    TVert* GetVerts() override { return mVerts.empty() ? nullptr : mVerts.data(); }
    TLitVert* GetLitVerts() override { return mLitVerts.empty() ? nullptr : mLitVerts.data(); }
    unsigned GetNumVerts() const override { return unsigned(mVerts.empty() ? mLitVerts.size() : mVerts.size()); }
    void CopyToP3dMesh(CvProtoBuf::Mesh& message) const override;

    const std::vector<unsigned short>& GetIndexList() const { return mIndices; }
    EDrawType GetDrawType() const { return mDrawType; }
    std::shared_ptr<TMeshImpl> GetRef() { return std::static_pointer_cast<TMeshImpl>(shared_from_this()); }

private:
    void CalculateVertexNormals();

    EDrawType mDrawType;
    std::vector<TVert> mVerts;
    std::vector<TLitVert> mLitVerts;
    std::vector<unsigned short> mIndices;
};

} // namespace CV50
