// Reading ".dae" (COLLADA) files.
#include "model3d/dae_file.h"
#include "assets/asset_manager.h"
#include "core/debug.h"
#include "fs/file.h"
#include "fs/xml.h"
#include "model3d/contained_asset.h"
#include "model3d/dae_model_parser.h"
#include "model3d/mesh.h"
#include "model3d/model.h"
#include "render/animation.h"

#include <vector>

namespace CV50 {

// Reads a COLLADA file whole, parses it as XML and takes models, meshes and animations from
// TDAEModelParser, then registers them with the asset manager. Process does this only in
// kNotLoaded and records the outcome as kLoaded or kFailed, so further calls just report it.
// ReadText does the parsing and chooses the names.
TClassId TDaeFile::ClassId()
{
    return reinterpret_cast<TClassId>(&TDaeFile::ClassId);
}

bool TDaeFile::Process()
{
    if (GetLoadState() != kNotLoaded)
        return GetLoadState() == kLoaded;
    TFile file;
    std::string refusal;
    if (!file.Open(mName, kFileRead, &refusal)) {
        qnWriteDbg(
            str::getFormatted("ERROR: Collada File %s %s.", mName, str(qnOpenFault(refusal, "cannot be opened"))));
        SetLoadState(kFailed);
        return false;
    }
    const long size = file.Size();
    // A negative size gives an empty buffer instead of a huge allocation, and the test below then
    // refuses the file. An empty file passes as whole and is refused by LoadText.
    std::vector<char> text(size_t(size > 0 ? size : 0));
    const bool whole = size >= 0 && file.Read(text.data(), (unsigned long)text.size()) == text.size();
    file.Close();
    if (!whole) {
        qnWriteDbg(str::getFormatted("ERROR: Collada File %s is shorter than its size.", mName));
        SetLoadState(kFailed);
        return false;
    }
    const bool ok = ReadText(std::string_view(text.data(), text.size()));
    SetLoadState(ok ? kLoaded : kFailed);
    return ok;
}

bool TDaeFile::ReadText(std::string_view text)
{
    // Emptied before anything can fail, so every early return below leaves the container without
    // objects.
    ClearLists();
    TXmlDocument document(std::string(mName.view()).c_str());
    if (!document.LoadText(text, TIXML_ENCODING_UTF8)) {
        qnWriteDbg(str::getFormatted("ERROR: Collada File %s is not an XML document.", mName));
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    if (!root) {
        qnWriteDbg(str::getFormatted("ERROR: Collada File %s has no root element.", mName));
        return false;
    }
    if (std::string_view(root->Value()) != "COLLADA") {
        qnWriteDbg(str::getFormatted("ERROR: Collada File %s missing 'COLLADA' element.", mName));
        return false;
    }
    const TDAEModelParser parser(mName, *root);
    if (!parser.IsOk())
        return false;
    mModels = parser.GetModels();
    mMeshes = parser.GetMeshes();
    mAnimations = parser.GetAnimations();
    const str base = GetBaseName();
    // The bare names this container held before are its own to reuse: a file read again
    // takes the same names rather than new ones with more "_".
    const std::set<str> previous = std::move(mBareNames);
    // A moved-from set has no guaranteed content, so it is cleared explicitly.
    mBareNames.clear();
    TAssetManager* manager = TAssetManager::GetInstance();
    for (const std::shared_ptr<TMesh>& mesh : mMeshes) {
        RegisterContainedAsset(base, mesh->GetName(), mesh);
        // Also under the bare geometry or controller id, "_" appended while that name is
        // taken, so that the meshes of one geometry's primitives stay apart.
        str name = mesh->GetName();
        // Two meshes called "body" become "body" and "body_". On a second read both names are in
        // previous, so they do not count as taken by others, while mBareNames still keeps the two
        // meshes apart. Without a manager no "_" is added.
        while (manager && (mBareNames.count(name) || (manager->GetAsset(name) && !previous.count(name))))
            name = name + str("_");
        mBareNames.insert(name);
        if (manager)
            manager->AddAsset(name, mesh, false);
    }
    // Models and animations get only the contained name, not a bare one.
    for (const std::shared_ptr<TModel>& model : mModels)
        RegisterContainedAsset(base, model->GetName(), model);
    for (const std::shared_ptr<TAnimation>& animation : mAnimations)
        RegisterContainedAsset(base, animation->GetName(), animation);
    return true;
}

} // namespace CV50
