// TCamera: a named view matrix as stored in a 3D file; TCameraImpl holds it. Cameras are
// listed by their container only (not registered with the asset manager), and the engine
// does not apply them to the renderer by itself.
#pragma once
#include "assets/asset.h"
#include "core/mat.h"
#include "core/str.h"

#include <memory>

namespace CvProtoBuf {
class Camera;
}

namespace CV50 {

class TCamera : public TAsset {
public:
    explicit TCamera(const str& name) : mName(name) { SetLoadState(kLoaded); }

    // A camera with the identity view matrix.
    static std::shared_ptr<TCamera> Create(const str& name);
    static TClassId ClassId();
    const char* GetTypeName() const override { return "TCamera"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TAsset::IsKindOf(id); }

    virtual const TMat4& GetViewMatrix() const = 0;
    virtual void SetViewMatrix(const TMat4& matrix) = 0;
    virtual void CopyToP3dCamera(CvProtoBuf::Camera& message) const = 0;

    const str& GetName() const { return mName; }

private:
    str mName;
};

class TCameraImpl : public TCamera {
public:
    using TCamera::TCamera;

    // An absent view matrix reads as all zeros, as the message's default.
    static std::shared_ptr<TCamera> Create(const str& baseName, const CvProtoBuf::Camera& message);
    static TClassId ClassId();
    const char* GetTypeName() const override { return "TCameraImpl"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TCamera::IsKindOf(id); }
    bool Process() override { return GetLoadState() == kLoaded; }

    const TMat4& GetViewMatrix() const override { return mView; }
    void SetViewMatrix(const TMat4& matrix) override { mView = matrix; }
    void CopyToP3dCamera(CvProtoBuf::Camera& message) const override;

private:
    TMat4 mView;
};

} // namespace CV50
