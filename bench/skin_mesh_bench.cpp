// Posing a skinned mesh (5,000 vertices, four influences each, 40 bones) against a plain loop
// doing the same sums over the same data; the aim is at most 1.5 times the plain loop.
#include "model3d/mesh.h"
#include "model3d/skeleton.h"
#include "model3d/skin_mesh.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace CV50;

namespace {

// Times TSkinMesh::Pose against a hand-written loop over equal input. Each benchmark fills its own
// TSkinBenchData with the same fixed values, then builds what it needs from them before its timed
// loop, so only the posing is measured.
constexpr unsigned kVerts = 5000;
constexpr unsigned kBones = 40;

struct TSkinBenchData {
    std::vector<TVert> mVerts;
    std::vector<TSkinMesh::TVertexSkinInfo> mInfo;
    std::vector<TBone> mBones;
    std::vector<str> mNames;

    TSkinBenchData() : mVerts(kVerts), mInfo(kVerts)
    {
        for (unsigned b = 0; b < kBones; ++b) {
            TMat4 bind;
            TQuat(0, 0, 0.1f, 0.995f).ToMatrix(bind);
            bind.m[0][3] = float(b) * 0.1f;
            mNames.push_back(str::getFormatted("bone%d", int(b)));
            // The bones form one chain: bone 0 is the root and bone b hangs from b - 1, so a
            // parent stands before its child in the list.
            mBones.emplace_back(mNames.back(), mNames.back(), b == 0 ? TBone::kNoParent : b - 1, bind);
        }
        for (unsigned v = 0; v < kVerts; ++v) {
            // 71, 13 and 7 share no factor, so a position repeats only after 6,461 vertices and
            // all 5,000 differ.
            mVerts[v].mPosition = TVec3(float(v % 71), float(v % 13), float(v % 7));
            mVerts[v].mNormal = TVec3(0, 1, 0);
            for (unsigned k = 0; k < 4; ++k) {
                // Steps of 7 give four different bones, wrapping at 40: vertex 39 uses 39, 6, 13
                // and 20.
                mInfo[v].mBones[k] = (unsigned short)((v + k * 7) % kBones);
                mInfo[v].mWeights[k] = 0.25f;
            }
        }
    }
};

void SkinMeshPose(benchmark::State& state)
{
    TSkinBenchData data;
    auto mesh = std::make_shared<TMeshImpl>(str("m"), data.mVerts, std::vector<unsigned short>{}, kDrawTriangles);
    auto skeleton = std::make_shared<TSkeleton>(str("rig"), data.mBones);
    TSkinMesh skin(str("s"), mesh, data.mInfo, std::vector<TMat4>(kBones), data.mNames);
    for (auto _ : state) {
        skin.Pose(skeleton);
        benchmark::DoNotOptimize(skin.GetVerts());
    }
}

// The same sums written out by hand: skin and normal matrices per bone, then every vertex.
void SkinMeshPoseBaseline(benchmark::State& state)
{
    TSkinBenchData data;
    TSkeleton skeleton(str("rig"), data.mBones);
    std::vector<TMat4> skin(kBones), normal(kBones);
    std::vector<TVert> posed(kVerts);
    for (auto _ : state) {
        for (unsigned b = 0; b < kBones; ++b) {
            // The default TMat4 stands where TSkinMesh was given its own list of them, which keeps
            // that product in the baseline.
            skin[b] = skeleton.GetBones()[b].GetBoneToSkinMatrix() * TMat4();
            normal[b] = skin[b].Inverse().Transpose();
        }
        for (unsigned v = 0; v < kVerts; ++v) {
            TVec3 p, n;
            for (unsigned k = 0; k < 4; ++k) {
                const float w = data.mInfo[v].mWeights[k];
                p += w * (skin[data.mInfo[v].mBones[k]] * data.mVerts[v].mPosition);
                TVec3 nk = normal[data.mInfo[v].mBones[k]] * data.mVerts[v].mNormal;
                // Unit length before weighting keeps a scaling bone from taking a larger share.
                // The sum of unlike directions is shorter than 1, hence the second Normalize
                // below.
                n += w * nk.Normalize();
            }
            posed[v].mPosition = p;
            posed[v].mNormal = n.Normalize();
        }
        benchmark::DoNotOptimize(posed.data());
    }
}

} // namespace

BENCHMARK(SkinMeshPose);
BENCHMARK(SkinMeshPoseBaseline);
