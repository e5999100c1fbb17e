// TAssetMap: storing and looking up named assets.
#include "assets/asset_map.h"

#include "assets/asset_manager.h"

#include <string>

namespace CV50 {

namespace {

// Keeps assets in a map keyed by name with forward slashes, so both spellings of a path reach one
// entry. AddAsset asks the asset manager when it is handed no asset. Find goes through AddAsset
// for a missing name when auto-load is on.
str AssetMapSlashes(const str& name)
{
    // Every lookup passes here, and nearly every name already uses "/": those are kept as they are.
    if (name.view().find('\\') == std::string_view::npos)
        return name;
    std::string text(name.get_utf8(), name.bytes());
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return str(text.data(), text.size());
}

} // namespace

void TAssetMap::AddAsset(const str& name, std::shared_ptr<TAsset> asset, bool quiet)
{
    const str key = AssetMapSlashes(name);
    if (!asset) {
        TAssetManager* manager = TAssetManager::GetInstance();
        if (!manager && !quiet)
            qnWriteDbg(str::getFormatted("ERROR: asset \"%s\": no asset manager loads it", key));
        if (manager)
            asset = manager->LoadAsset(key, false, quiet);
        // A failed load leaves whatever the key already held in place.
        if (!asset)
            return;
    }
    mAssets[key] = std::move(asset);
}

void TAssetMap::AddAssets(const char* const* names)
{
    for (; names && *names; ++names)
        AddAsset(str(*names), nullptr, false);
}

std::shared_ptr<TAsset> TAssetMap::Find(const str& name)
{
    const str key = AssetMapSlashes(name);
    // Indexing adds an empty entry for an unknown name; it still counts as missing, so auto-load
    // tries again at the next lookup.
    std::shared_ptr<TAsset>& entry = mAssets[key];
    if (entry || !mAutoLoad)
        return entry;
    AddAsset(key, nullptr, false);
    return mAssets[key];
}

} // namespace CV50
