// Meshes: building from p3d, the missing normals, drawing and writing back.
#include "model3d/mesh.h"
#include "core/debug.h"
#include "model3d/contained_asset.h"
#include "model3d/mesh.pb.h"
#include "model3d/proto_converters.h"
#include "render/color.pb.h"
#include "render/renderer.h"

namespace CV50 {

// Turns p3d mesh messages into drawable meshes and writes them back. Create checks the indices,
// copies the vertices into the unlit or the lit array as the message's vertex type says, and
// registers the finished mesh under its base name. The unlit constructor then fills in missing
// normals, which needs the draw type, vertices and indices already in place. Draw and
// CopyToP3dMesh tell the two kinds apart by which array holds something, so a mesh must not fill
// both.
TClassId TMesh::ClassId()
{
    // The function's own address serves as the id, which tells this class from others without a
    // table of numbers to maintain.
    return reinterpret_cast<TClassId>(&TMesh::ClassId);
}

bool TMesh::IsKindOf(TClassId id) const
{
    if (id == ClassId() || TAsset::IsKindOf(id))
        return true;
    // A mesh that names itself as proxy is not asked again, since that would recurse without end.
    const std::shared_ptr<TMesh> proxy = GetProxy();
    return proxy && proxy.get() != this && proxy->IsKindOf(id);
}

TMeshImpl::TMeshImpl(const str& name, std::vector<TVert> vertices, const std::vector<unsigned short>& indices,
                     EDrawType drawType)
    : TMesh(name), mDrawType(drawType), mVerts(std::move(vertices)), mIndices(indices)
{
    SetLoadState(kLoaded);
    CalculateVertexNormals();
}

TMeshImpl::TMeshImpl(const str& name, std::vector<TLitVert> vertices, const std::vector<unsigned short>& indices,
                     EDrawType drawType)
    : TMesh(name), mDrawType(drawType), mLitVerts(std::move(vertices)), mIndices(indices)
{
    // Lit vertices carry a colour and no normal, so there is nothing to compute here.
    SetLoadState(kLoaded);
}

std::shared_ptr<TMeshImpl> TMeshImpl::Create(const str& baseName, const CvProtoBuf::Mesh& message)
{
    const str name(message.meshname().c_str());
    const EDrawType drawType = P3dToCv(message.meshtype());
    const unsigned count = unsigned(message.vertices_size());
    // The caller gets an empty pointer and ReadObjects leaves the mesh out of its list.
    if (count == 0)
        return {};
    std::vector<unsigned short> indices;
    indices.reserve(size_t(message.indices_size()));
    // With 4 vertices, index 65537 is refused here; cut to 16 bits first, it would be 1 and pass.
    for (uint32_t index : message.indices()) {
        // The full value is checked: its low 16 bits alone would name some other vertex.
        if (index >= count) {
            qnWriteDbg(str::getFormatted("ERROR: TMeshImpl : mesh %s has index %d past its %d vertices", name,
                                         index, count));
            return {};
        }
        indices.push_back((unsigned short)index);
    }

    std::shared_ptr<TMeshImpl> mesh;
    if (message.vertextype() == CvProtoBuf::VERTEX_UNLIT) {
        std::vector<TVert> vertices(count);
        for (unsigned i = 0; i < count; ++i) {
            const CvProtoBuf::Vertex& vertex = message.vertices(int(i));
            ReadVecFromProto(vertex.position(), vertices[i].mPosition);
            // A normal absent from the message reads as zero, which is the mark
            // CalculateVertexNormals takes for "missing".
            ReadVecFromProto(vertex.normal(), vertices[i].mNormal);
            ReadVecFromProto(vertex.uvcoords(), vertices[i].mUV);
        }
        mesh = std::make_shared<TMeshImpl>(name, std::move(vertices), indices, drawType);
    } else if (message.vertextype() == CvProtoBuf::VERTEX_LIT) {
        std::vector<TLitVert> vertices(count);
        for (unsigned i = 0; i < count; ++i) {
            const CvProtoBuf::Vertex& vertex = message.vertices(int(i));
            ReadVecFromProto(vertex.position(), vertices[i].mPosition);
            vertices[i].mColor.value = vertex.color().argb();
            ReadVecFromProto(vertex.uvcoords(), vertices[i].mUV);
        }
        mesh = std::make_shared<TMeshImpl>(name, std::move(vertices), indices, drawType);
    } else {
        qnWriteDbg(str::getFormatted("ERROR: TMeshImpl : Attempt to create a mesh with unknown vertex type %d",
                                     int(message.vertextype())));
        return {};
    }
    // Registration comes last, so a refused mesh leaves no entry that a model could find by name.
    RegisterContainedAsset(baseName, name, mesh);
    return mesh;
}

void TMeshImpl::CalculateVertexNormals()
{
    // Lines and points have no faces to take a normal from; their zero normals stay as they are.
    if (mDrawType != kDrawTriangles && mDrawType != kDrawTriangleStrip && mDrawType != kDrawTriangleFan)
        return;
    // Which normals were supplied is noted before any sum starts, because the sums below make the
    // missing ones nonzero too.
    std::vector<bool> given(mVerts.size());
    bool allGiven = true;
    for (size_t i = 0; i < mVerts.size(); ++i) {
        given[i] = mVerts[i].mNormal != TVec3::ZERO;
        allGiven = allGiven && given[i];
    }
    // This also ends the work for a mesh without vertices, as the flag is then still true.
    if (allGiven)
        return;

    // A list takes three new indices per triangle, strips and fans one. With 7 indices a list uses
    // k = 0 and 3 and ignores the last index. Writing k + 2 on the left keeps the test right for
    // fewer than 3 indices, where size() - 2 would wrap around.
    const size_t step = mDrawType == kDrawTriangles ? 3 : 1;
    for (size_t k = 0; k + 2 < mIndices.size(); k += step) {
        // A fan shares its first index: indices 0 1 2 3 4 give the triangles 0 1 2, 0 2 3 and 0 3
        // 4.
        const size_t corners[3] = {mDrawType == kDrawTriangleFan ? mIndices[0] : mIndices[k], mIndices[k + 1],
                                   mIndices[k + 2]};
        // The constructors take arrays from any reader: a corner past the vertices is skipped.
        if (corners[0] >= mVerts.size() || corners[1] >= mVerts.size() || corners[2] >= mVerts.size())
            continue;
        // The cross product is twice the triangle's area long: legs of 2 and 2 at a right angle
        // add a length of 4, legs of 1 and 1 add 1.
        const TVec3& a = mVerts[corners[0]].mPosition;
        // Not normalised, so larger faces weigh more.
        const TVec3 face = CrossProduct(mVerts[corners[1]].mPosition - a, mVerts[corners[2]].mPosition - a);
        // Missing normals start at exactly zero, so the sum needs no reset; supplied ones are left
        // untouched.
        for (size_t corner : corners)
            if (!given[corner])
                mVerts[corner].mNormal += face;
    }
    for (size_t i = 0; i < mVerts.size(); ++i)
        if (!given[i])
            mVerts[i].mNormal.Normalize();
}

void TMeshImpl::DrawMesh(const TVertexSet& set, const std::vector<unsigned short>& indices, EDrawType drawType)
{
    TRenderer::GetInstance()->DrawIndexedVertices(drawType, set, indices.data(), unsigned(indices.size()));
}

void TMeshImpl::Draw()
{
    // A mesh with neither kind of vertex goes down the lit path with a count of zero.
    if (!mVerts.empty())
        DrawMesh(TVertexSet(mVerts.data(), unsigned(mVerts.size())), mIndices, mDrawType);
    else
        DrawMesh(TVertexSet(mLitVerts.data(), unsigned(mLitVerts.size())), mIndices, mDrawType);
}

void TMeshImpl::CopyToP3dMesh(CvProtoBuf::Mesh& message) const
{
    message.set_meshname(GetName().get_utf8());
    message.set_meshtype(CvToP3d(mDrawType));
    for (unsigned short index : mIndices)
        message.add_indices(index);
    // One of the two loops runs over an empty array. Computed normals are written like supplied
    // ones, so a later read counts them as given.
    for (const TVert& vertex : mVerts) {
        CvProtoBuf::Vertex& out = *message.add_vertices();
        WriteVecToProto(vertex.mPosition, *out.mutable_position());
        WriteVecToProto(vertex.mNormal, *out.mutable_normal());
        WriteVecToProto(vertex.mUV, *out.mutable_uvcoords());
    }
    for (const TLitVert& vertex : mLitVerts) {
        CvProtoBuf::Vertex& out = *message.add_vertices();
        WriteVecToProto(vertex.mPosition, *out.mutable_position());
        out.mutable_color()->set_argb(vertex.mColor.value);
        WriteVecToProto(vertex.mUV, *out.mutable_uvcoords());
    }
    message.set_vertextype(mVerts.empty() && !mLitVerts.empty() ? CvProtoBuf::VERTEX_LIT : CvProtoBuf::VERTEX_UNLIT);
}

} // namespace CV50
