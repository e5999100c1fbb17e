// Cameras and their p3d messages.
#include "model3d/camera.h"
#include "model3d/camera.pb.h"
#include "model3d/proto_converters.h"

namespace CV50 {

// Carries a camera's name and view matrix between the p3d message and an object. Each class's id
// is the address of its own static ClassId function, so ids differ without any registry.
TClassId TCamera::ClassId()
{
    return reinterpret_cast<TClassId>(&TCamera::ClassId);
}

TClassId TCameraImpl::ClassId()
{
    return reinterpret_cast<TClassId>(&TCameraImpl::ClassId);
}

std::shared_ptr<TCamera> TCamera::Create(const str& name)
{
    return std::make_shared<TCameraImpl>(name);
}

// The first name is ignored; the camera is named by the message alone.
std::shared_ptr<TCamera> TCameraImpl::Create(const str&, const CvProtoBuf::Camera& message)
{
    TMat4 view;
    ReadMatFromProto(message.viewmatrix(), view);
    std::shared_ptr<TCamera> camera = TCamera::Create(str(message.cameraname().c_str()));
    camera->SetViewMatrix(view);
    return camera;
}

void TCameraImpl::CopyToP3dCamera(CvProtoBuf::Camera& message) const
{
    message.set_cameraname(GetName().get_utf8());
    WriteMatToProto(mView, *message.mutable_viewmatrix());
}

} // namespace CV50
