// The names under which a container's objects are registered with the asset manager: the
// container's base name (its file name without the extension) followed by "<", the object's
// name and ">", as "models/hero<walk>".
#pragma once
#include "core/str.h"

#include <memory>

namespace CV50 {

class TAsset;

str ContainedAssetName(const str& baseName, const str& objectName);
// Registers the object under its contained name (no aliases); a later registration under the
// same name replaces the earlier one. Does nothing without an asset manager.
void RegisterContainedAsset(const str& baseName, const str& objectName, const std::shared_ptr<TAsset>& asset);

} // namespace CV50
