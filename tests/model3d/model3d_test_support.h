// Builders of the p3d messages the 3D model tests read (the fixture generator: the tests and
// the fixture files are written from these, so no binary fixture is committed), and the
// capture of the debug lines a call writes.
#pragma once
#include "core/mat.h"
#include "core/quat.h"
#include "core/vec.h"
#include "model3d/p3dfile.pb.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace model3dtest {

template <class F>
std::string LogOf(F&& call)
{
    testing::internal::CaptureStderr();
    call();
    return testing::internal::GetCapturedStderr();
}

// Equal to 1e-5 in every component.
void ExpectVec(const CV50::TVec3& v, const CV50::TVec3& expected);
void ExpectMat(const CV50::TMat4& a, const CV50::TMat4& b);

// An unlit mesh with the given positions (normals and texture coordinates zero).
CvProtoBuf::Mesh MeshMessage(const char* name, const std::vector<CV50::TVec3>& positions,
                             std::initializer_list<uint32_t> indices,
                             CvProtoBuf::Mesh_MeshType type = CvProtoBuf::Mesh::MESH_TRIANGLE_LIST);

// Bone `parent` (-1 for a root) with a bind translation and no rotation.
void AddBone(CvProtoBuf::Skeleton& skeleton, const char* name, int parent, const CV50::TVec3& translation);

// One channel driving `boneId` with these translations (rotation identity, scale 1).
void AddTranslationChannel(CvProtoBuf::SkeletalAnimation& animation, const char* boneId,
                           const std::vector<CV50::TVec3>& translations);

// A two-bone bar along x: 4 vertices, the two at x = 0 bound to "root", the two at x = 2 to
// "tip" (whose bind pose is 2 along x from the root), and an animation "bend" of 3 keys over
// 2 s lifting the tip by 0, 1, 2 in y.
CvProtoBuf::P3dFile SkinnedBar();

// A round tube along x from 0 to 2 (three rings of eight vertices, radius 0.4, normals left
// to be computed), skinned to "root" at 0 and "tip" at 1 (the middle ring half to each), an
// animation "lift" of 2 keys over 2 s raising the tip by 1 in y, and a model "body" drawing
// the tube with an orange toon pass followed by a black inking pass 3 pixels wide.
CvProtoBuf::P3dFile SkinnedTube();

} // namespace model3dtest
