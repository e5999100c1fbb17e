// Reading ".p3d" files.
#include "model3d/p3d_file.h"
#include "core/debug.h"
#include "fs/file.h"
#include "model3d/camera.h"
#include "model3d/mesh.h"
#include "model3d/model_impl.h"
#include "model3d/p3dfile.pb.h"
#include "model3d/skeletal_animation.h"
#include "model3d/skin_mesh.h"

#include <vector>

namespace CV50 {

// Loads a p3d file in one go: the bytes are read into memory, parsed as one message and turned
// into objects. The load state makes this happen once, and each failure after the name check goes
// through one helper that logs and marks the container failed. Objects are built in order of
// dependence, since later ones look up earlier ones by registered name.
TClassId TP3dFile::ClassId()
{
    return reinterpret_cast<TClassId>(&TP3dFile::ClassId);
}

bool TP3dFile::Process()
{
    if (GetLoadState() != kNotLoaded)
        return GetLoadState() == kLoaded;
    if (mName.bytes() == 0)
        return false;
    // Returning false lets each check below log, set the state and leave in a single statement.
    auto fail = [&](const char* why) {
        qnWriteDbg(str::getFormatted("ERROR: TP3dFile : %s: %s", mName, str(why)));
        SetLoadState(kFailed);
        return false;
    };
    TFile file;
    std::string refusal;
    if (!file.Open(mName, kFileRead, &refusal))
        return fail(qnOpenFault(refusal, "cannot be opened"));
    const long size = file.Size();
    std::vector<char> buffer(size_t(size > 0 ? size : 0));
    // A negative size is tested first, so Read is not called for it.
    if (size < 0 || file.Read(buffer.data(), (unsigned long)buffer.size()) != buffer.size())
        return fail("is shorter than its size");
    file.Close();

    // This protobuf check stops the program if the linked library does not match the headers the
    // message code was built with.
    GOOGLE_PROTOBUF_VERIFY_VERSION;
    CvProtoBuf::P3dFile message;
    if (!message.ParseFromArray(buffer.data(), int(buffer.size())))
        return fail("is not a whole P3dFile message (malformed, or a required field is missing)");
    // An object that is refused is just left out of its list; the file still counts as loaded.
    ReadObjects(message);
    SetLoadState(kLoaded);
    return true;
}

void TP3dFile::ReadObjects(const CvProtoBuf::P3dFile& file)
{
    ClearLists();
    const str base = GetBaseName();
    for (const CvProtoBuf::SkeletalAnimation& animation : file.animations())
        if (std::shared_ptr<TAnimation> made = TSkeletalAnimation::Create(base, animation))
            mAnimations.push_back(made);
    for (const CvProtoBuf::Camera& camera : file.cameras())
        if (std::shared_ptr<TCamera> made = TCameraImpl::Create(base, camera))
            mCameras.push_back(made);
    for (const CvProtoBuf::Mesh& mesh : file.meshes())
        if (std::shared_ptr<TMesh> made = TMeshImpl::Create(base, mesh))
            mMeshes.push_back(made);
    // Skins join the plain meshes in one list, and come after them because a skin wraps a mesh.
    for (const CvProtoBuf::Skin& skin : file.skins())
        if (std::shared_ptr<TMesh> made = TSkinMesh::Create(base, skin))
            mMeshes.push_back(made);
    // This Create serves both kinds: a message without a skeleton gives a plain model.
    for (const CvProtoBuf::Model& model : file.models())
        if (std::shared_ptr<TModel> made = TSkinnedModel::Create(base, model))
            mModels.push_back(made);
}

} // namespace CV50
