// TContainerFileImpl: a 3D file's objects in four lists (cameras, meshes and skins, models,
// animations) in file order, found by name; the asset manager's factory and selector for
// container names ("models/hero.p3d", "models/hero.p3d<body>"). TP3dFile (p3d_file.h) fills
// the lists.
#pragma once
#include "render/container_file.h"

#include <memory>
#include <vector>

namespace CV50 {

class TAnimation;
class TAssetManager;
class TCamera;
class TMesh;
class TModel;

class TContainerFileImpl : public TContainerFile {
public:
    // The registered container of that name, else a new one registered under it and loaded
    // now or queued. Empty for a name that no reader takes.
    static std::shared_ptr<TContainerFile> Get(const str& name, bool now);
    // Containers for the ".p3d" and ".dae" extensions; a "<object>" selector picks an object.
    static void InstallFactory(TAssetManager& manager);

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TContainerFileImpl"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TContainerFile::IsKindOf(id); }

    // Each list getter first loads a container not yet processed.
    const std::vector<std::shared_ptr<TCamera>>& GetCameras();
    const std::vector<std::shared_ptr<TMesh>>& GetMeshes();
    const std::vector<std::shared_ptr<TModel>>& GetModels();
    const std::vector<std::shared_ptr<TAnimation>>& GetAnimations();
    std::shared_ptr<TCamera> GetCamera(const str& name);
    std::shared_ptr<TMesh> GetMesh(const str& name);
    std::shared_ptr<TModel> GetModel(const str& name);
    std::shared_ptr<TAnimation> GetAnimation(const str& name);
    std::shared_ptr<TAsset> GetAsset(const str& name) override;

    // The name without options, object part and extension: "models/hero" for
    // "models/hero.p3d?x"; the objects are registered under it.
    str GetBaseName() const;

protected:
    void LoadIfNeeded();
    // Empties the lists, so that a container read again holds each object once.
    void ClearLists();

    std::vector<std::shared_ptr<TCamera>> mCameras;
    std::vector<std::shared_ptr<TMesh>> mMeshes;
    std::vector<std::shared_ptr<TModel>> mModels;
    std::vector<std::shared_ptr<TAnimation>> mAnimations;
};

} // namespace CV50
