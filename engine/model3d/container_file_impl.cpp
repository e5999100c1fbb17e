// Container files: lookups, the base name, and the asset manager's container kind.
#include "model3d/container_file_impl.h"
#include "assets/asset_manager.h"
#include "model3d/camera.h"
#include "model3d/dae_file.h"
#include "model3d/mesh.h"
#include "model3d/model.h"
#include "model3d/p3d_file.h"
#include "render/animation.h"

#include <string_view>

namespace CV50 {

namespace {

// Finds or creates the container behind a name and looks up objects in its lists. Get asks the
// asset manager first and then picks a reader by extension. The by-name getters go through the
// list getters, which load a container still in kNotLoaded, so a plain lookup can read a file.
// This search is linear and returns the first match, so among equal names the earlier object wins.
template <class T>
std::shared_ptr<T> SearchListForAsset(const std::vector<std::shared_ptr<T>>& list, const str& name)
{
    for (const std::shared_ptr<T>& object : list)
        if (object->GetName() == name)
            return object;
    return {};
}

// Matches anywhere, not just at the end, since options or a selector may follow the extension, as
// in "models/hero.p3d?x".
bool Contains(const str& name, std::string_view part)
{
    return name.view().find(part) != std::string_view::npos;
}

} // namespace

TClassId TContainerFileImpl::ClassId()
{
    return reinterpret_cast<TClassId>(&TContainerFileImpl::ClassId);
}

std::shared_ptr<TContainerFile> TContainerFileImpl::Get(const str& name, bool now)
{
    TAssetManager* manager = TAssetManager::GetInstance();
    if (!manager)
        return {};
    std::shared_ptr<TContainerFile> container;
    if (std::shared_ptr<TAsset> found = manager->GetAsset(name)) {
        container = found->GetCast<TContainerFile>();
        // Only kNotLoaded starts a load, so a container that failed before is returned as it is.
        if (container && now && container->GetLoadState() == kNotLoaded)
            container->InternalLoadNow();
        return container;
    }
    if (Contains(name, ".p3d")) {
        container = std::make_shared<TP3dFile>(name);
    } else if (Contains(name, ".dae")) {
        container = std::make_shared<TDaeFile>(name);
    } else {
        const std::shared_ptr<TAsset> loaded = manager->LoadAsset(name, now, false);
        return loaded ? loaded->GetCast<TContainerFile>() : nullptr;
    }
    // Registered before loading, so a Get for the same name during the load finds this object. It
    // is returned even when the load fails; callers must check its load state.
    manager->AddAsset(name, container, false);
    if (now)
        container->InternalLoadNow();
    else
        container->QueueToLoad(false);
    return container;
}

void TContainerFileImpl::InstallFactory(TAssetManager& manager)
{
    manager.SetFactory(TAssetManager::EKind::kContainer,
                       [](const str& name) -> std::shared_ptr<TAsset> { return Get(name, false); });
    // An asset that is no container gives null; otherwise GetAsset may load the container on the
    // spot.
    manager.SetSelector([](const std::shared_ptr<TAsset>& asset, const str& selector) -> std::shared_ptr<TAsset> {
        const std::shared_ptr<TContainerFile> container = asset->GetCast<TContainerFile>();
        return container ? container->GetAsset(GetContainedName(selector)) : nullptr;
    });
}

// Any other state is left alone, so after a failed load the getters return the lists as they
// stand.
void TContainerFileImpl::LoadIfNeeded()
{
    if (GetLoadState() == kNotLoaded)
        InternalLoadNow();
}

void TContainerFileImpl::ClearLists()
{
    mCameras.clear();
    mMeshes.clear();
    mModels.clear();
    mAnimations.clear();
}

// Hands out the member itself: a reference kept by the caller sees the list emptied and refilled
// when the container is read again.
const std::vector<std::shared_ptr<TCamera>>& TContainerFileImpl::GetCameras()
{
    LoadIfNeeded();
    return mCameras;
}

const std::vector<std::shared_ptr<TMesh>>& TContainerFileImpl::GetMeshes()
{
    LoadIfNeeded();
    return mMeshes;
}

const std::vector<std::shared_ptr<TModel>>& TContainerFileImpl::GetModels()
{
    LoadIfNeeded();
    return mModels;
}

const std::vector<std::shared_ptr<TAnimation>>& TContainerFileImpl::GetAnimations()
{
    LoadIfNeeded();
    return mAnimations;
}

std::shared_ptr<TCamera> TContainerFileImpl::GetCamera(const str& name)
{
    return SearchListForAsset(GetCameras(), name);
}

std::shared_ptr<TMesh> TContainerFileImpl::GetMesh(const str& name)
{
    return SearchListForAsset(GetMeshes(), name);
}

std::shared_ptr<TModel> TContainerFileImpl::GetModel(const str& name)
{
    return SearchListForAsset(GetModels(), name);
}

std::shared_ptr<TAnimation> TContainerFileImpl::GetAnimation(const str& name)
{
    return SearchListForAsset(GetAnimations(), name);
}

// The order settles names shared between kinds: if a mesh and an animation are both called "walk",
// the mesh is returned.
std::shared_ptr<TAsset> TContainerFileImpl::GetAsset(const str& name)
{
    if (std::shared_ptr<TAsset> camera = GetCamera(name))
        return camera;
    if (std::shared_ptr<TAsset> mesh = GetMesh(name))
        return mesh;
    if (std::shared_ptr<TAsset> model = GetModel(name))
        return model;
    return GetAnimation(name);
}

str TContainerFileImpl::GetBaseName() const
{
    std::string_view base = GetName().view();
    // Options and selector must go before the extension is tested at the end:
    // "models/hero.p3d<body>?x" becomes "models/hero.p3d<body>", "models/hero.p3d", then
    // "models/hero". Without a '?' or '<', find gives npos and substr keeps everything.
    base = base.substr(0, base.find('?'));
    base = base.substr(0, base.find('<'));
    for (std::string_view extension : {std::string_view(".dae"), std::string_view(".p3d")})
        if (base.size() >= 4 && base.substr(base.size() - 4) == extension)
            base.remove_suffix(4);
    return str(base);
}

} // namespace CV50
