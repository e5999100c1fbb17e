// The converters between the engine's value types (vectors, matrices, quaternions, draw
// types) and the value messages of the p3d container. Readers take the message first and
// read absent fields as zeros; writers mark every field they fill present. Colours and
// materials have theirs beside the renderer (render/p3d_color.h).
#pragma once
#include "core/mat.h"
#include "core/quat.h"
#include "core/vec.h"
#include "model3d/mesh.pb.h"
#include "render/draw_spec.h"

namespace CvProtoBuf {
class Vec2;
class Vec3;
class Vec4;
class Mat4;
class Quat;
} // namespace CvProtoBuf

namespace CV50 {

void ReadVecFromProto(const CvProtoBuf::Vec2& message, TVec2& v);
void ReadVecFromProto(const CvProtoBuf::Vec3& message, TVec3& v);
void ReadVecFromProto(const CvProtoBuf::Vec4& message, TVec4& v);
void WriteVecToProto(const TVec2& v, CvProtoBuf::Vec2& message);
void WriteVecToProto(const TVec3& v, CvProtoBuf::Vec3& message);
void WriteVecToProto(const TVec4& v, CvProtoBuf::Vec4& message);

// Row i of the message is row i of the matrix in stored order.
void ReadMatFromProto(const CvProtoBuf::Mat4& message, TMat4& m);
void WriteMatToProto(const TMat4& m, CvProtoBuf::Mat4& message);

// x, y, z, w through the message's four-float rotation.
void ReadQuatFromProto(const CvProtoBuf::Quat& message, TQuat& q);
void WriteQuatToProto(const TQuat& q, CvProtoBuf::Quat& message);

// Mesh types and draw types; a value outside either table maps to the triangle fan.
EDrawType P3dToCv(CvProtoBuf::Mesh_MeshType type);
CvProtoBuf::Mesh_MeshType CvToP3d(EDrawType type);

} // namespace CV50
