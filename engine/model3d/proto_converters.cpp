// Value converters of the p3d messages.
#include "model3d/proto_converters.h"
#include "model3d/mat.pb.h"
#include "model3d/quat.pb.h"
#include "model3d/vec.pb.h"

namespace CV50 {

namespace {

// Mesh type and draw type side by side.
struct TMeshTypePair {
    // Copies values field by field between the engine's types and the p3d messages. The matrix and
    // quaternion converters are built on the four-float vector ones, so component order is settled
    // in one place. Draw types go through a single table that is searched in both directions.
    CvProtoBuf::Mesh_MeshType mMeshType;
    EDrawType mDrawType;
};

// Each value stands in one row only, so a listed type survives the way there and back:
// MESH_LINE_STRIP gives kDrawLineStrip, and that gives MESH_LINE_STRIP again. A new type needs
// just a new row.
constexpr TMeshTypePair kMeshTypes[] = {
    {CvProtoBuf::Mesh::MESH_TRIANGLE_LIST, kDrawTriangles},
    {CvProtoBuf::Mesh::MESH_TRIANGLE_FAN, kDrawTriangleFan},
    {CvProtoBuf::Mesh::MESH_TRIANGLE_STRIP, kDrawTriangleStrip},
    {CvProtoBuf::Mesh::MESH_LINE_LIST, kDrawLines},
    {CvProtoBuf::Mesh::MESH_LINE_STRIP, kDrawLineStrip},
    {CvProtoBuf::Mesh::MESH_POINT_LIST, kDrawPoints},
};

} // namespace

void ReadVecFromProto(const CvProtoBuf::Vec2& message, TVec2& v)
{
    // The whole vector is replaced, so nothing of its earlier value remains.
    v = TVec2(message.x(), message.y());
}

void ReadVecFromProto(const CvProtoBuf::Vec3& message, TVec3& v)
{
    v = TVec3(message.x(), message.y(), message.z());
}

void ReadVecFromProto(const CvProtoBuf::Vec4& message, TVec4& v)
{
    v = TVec4(message.x(), message.y(), message.z(), message.w());
}

void WriteVecToProto(const TVec2& v, CvProtoBuf::Vec2& message)
{
    message.set_x(v.x);
    message.set_y(v.y);
}

void WriteVecToProto(const TVec3& v, CvProtoBuf::Vec3& message)
{
    message.set_x(v.x);
    message.set_y(v.y);
    message.set_z(v.z);
}

void WriteVecToProto(const TVec4& v, CvProtoBuf::Vec4& message)
{
    message.set_x(v.x);
    message.set_y(v.y);
    message.set_z(v.z);
    message.set_w(v.w);
}

void ReadMatFromProto(const CvProtoBuf::Mat4& message, TMat4& m)
{
    // The pointers lead into the message and are used only within this call. Field z of row1 ends
    // up in m[1][2].
    const CvProtoBuf::Vec4* rows[4] = {&message.row0(), &message.row1(), &message.row2(), &message.row3()};
    for (int r = 0; r < 4; ++r) {
        TVec4 row;
        ReadVecFromProto(*rows[r], row);
        m.m[r][0] = row.x;
        m.m[r][1] = row.y;
        m.m[r][2] = row.z;
        m.m[r][3] = row.w;
    }
}

void WriteMatToProto(const TMat4& m, CvProtoBuf::Mat4& message)
{
    // The mutable accessors create the rows and mark them present, even for a row of zeros.
    CvProtoBuf::Vec4* rows[4] = {message.mutable_row0(), message.mutable_row1(), message.mutable_row2(),
                                 message.mutable_row3()};
    for (int r = 0; r < 4; ++r)
        WriteVecToProto(m.Row(r), *rows[r]);
}

void ReadQuatFromProto(const CvProtoBuf::Quat& message, TQuat& q)
{
    TVec4 v;
    // The rotation passes through a plain vector, in the order x, y, z, w.
    ReadVecFromProto(message.rot(), v);
    q = TQuat(v);
}

void WriteQuatToProto(const TQuat& q, CvProtoBuf::Quat& message)
{
    WriteVecToProto(q.AsVec4(), *message.mutable_rot());
}

EDrawType P3dToCv(CvProtoBuf::Mesh_MeshType type)
{
    for (const TMeshTypePair& pair : kMeshTypes)
        if (pair.mMeshType == type)
            return pair.mDrawType;
    // An unlisted type is no error here, so TMeshImpl::Create has no failure case for the mesh
    // type.
    return kDrawTriangleFan;
}

CvProtoBuf::Mesh_MeshType CvToP3d(EDrawType type)
{
    for (const TMeshTypePair& pair : kMeshTypes)
        if (pair.mDrawType == type)
            return pair.mMeshType;
    // A draw type that lands here is written as a fan and reads back as kDrawTriangleFan; the
    // first type is not recovered.
    return CvProtoBuf::Mesh::MESH_TRIANGLE_FAN;
}

} // namespace CV50
