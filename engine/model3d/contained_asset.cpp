// Registration of a container's objects.
#include "model3d/contained_asset.h"
#include "assets/asset_manager.h"

namespace CV50 {

// Joins both names unchanged, so an empty object name still gives "models/hero<>"; registration
// builds its key through this same function.
str ContainedAssetName(const str& baseName, const str& objectName)
{
    return baseName + str("<") + objectName + str(">");
}

void RegisterContainedAsset(const str& baseName, const str& objectName, const std::shared_ptr<TAsset>& asset)
{
    if (TAssetManager* manager = TAssetManager::GetInstance())
        manager->AddAsset(ContainedAssetName(baseName, objectName), asset, false);
}

} // namespace CV50
