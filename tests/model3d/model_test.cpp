// The model asset base: its name, its kind, and the kinds it answers to through a proxy.
#include "model3d/model.h"
#include "script/script_code.h"

#include <gtest/gtest.h>

using namespace CV50;

namespace {

// The smallest concrete model: no meshes, standing for the proxy it is given.
class TTestModel : public TModel {
public:
    TTestModel(const char* name, std::shared_ptr<TModel> proxy = {}) : TModel(str(name)), mProxy(std::move(proxy)) {}
    bool Process() override { return true; }
    std::shared_ptr<TModel> GetProxy() const override { return mProxy; }
    TMat4 GetModelingMatrix() override { return TMat4(); }
    void Draw(const TMeshDataList&, const T3dAnimationInstanceList&, const TMat4&) override {}
    const TMeshDataList& GetMeshDataList() override { return mMeshes; }
    const TModelMeshData* GetMeshData(const str&) override { return nullptr; }
    void CopyToP3dModel(CvProtoBuf::Model&) const override {}

private:
    std::shared_ptr<TModel> mProxy;
    TMeshDataList mMeshes;
};

// A kind the proxy has and the plain model has not.
class TSkinnedTestModel : public TTestModel {
public:
    using TTestModel::TTestModel;
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&TSkinnedTestModel::ClassId); }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TTestModel::IsKindOf(id); }
};

} // namespace

TEST(Model, NameKindAndProxy)
{
    auto skinned = std::make_shared<TSkinnedTestModel>("body");
    TTestModel standIn("stand-in", skinned);
    TTestModel plain("plain");
    EXPECT_EQ(plain.GetName(), str("plain"));
    EXPECT_STREQ(plain.GetTypeName(), "TModel");
    for (TClassId id : {TModel::ClassId(), TAsset::ClassId()}) {
        EXPECT_TRUE(plain.IsKindOf(id));
        EXPECT_TRUE(standIn.IsKindOf(id));
    }
    EXPECT_FALSE(plain.IsKindOf(TSkinnedTestModel::ClassId()));
    EXPECT_TRUE(standIn.IsKindOf(TSkinnedTestModel::ClassId()));
    EXPECT_FALSE(standIn._IsKindOf(TSkinnedTestModel::ClassId()));
    EXPECT_FALSE(standIn.IsKindOf(TScriptCode::ClassId()));
    EXPECT_EQ(plain.GetBoneMatrix(str("hip"), {}).m[0][3], 0);
}
