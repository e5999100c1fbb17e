// TAssetListLoader: preloads the assets a screen needs from a load specification - a Lua table of
// resource-name masks ("images/menu", "-images/menu/old"), nested tables and functions, optionally
// grouped into texture atlases and given load options by name prefix. Each specification runs in a
// short-lived Lua state of its own with the support library "assetloadersupport.lua"
// (engine/lua/); the collected names are then started through the asset manager, which queues them
// for the loader thread. The loader keeps a reference to every asset and atlas it started. Main
// thread only.
#pragma once
#include "core/str.h"
#include "script/lua_bind.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace CV50 {

class TAsset;
class TTextureAtlas;

struct TAssetListLoaderData {
    // Removes the frames covered by XML-described animations: every name beginning with the
    // name of an ".xml" member minus its extension.
    static void PruneSet(std::set<str>& names);

    std::map<str, str> mFlagsByPrefix;
    std::set<str> mLoadSet;
    std::set<str> mAtlasSet;
    std::vector<std::shared_ptr<TTextureAtlas>> mAtlases;
    std::vector<std::shared_ptr<TAsset>> mAssets;
    int mAtlasDepth = 0;
    str mAtlasName;
};

class TAssetListLoader : public TLuaBindable {
public:
    TAssetListLoader() = default;
    virtual ~TAssetListLoader() = default;

    // Runs the script file in a new Lua state and then the support library's Load of the
    // global table named spec (none when spec is empty). False when the script fails or spec
    // names no table.
    bool LoadSpec(str const& script, str const& spec);
    // Closes an open atlas group, then starts loading the collected names.
    void StartLoading();
    // The next resource name under the folder after the cursor, or "" at the end.
    virtual str GetNextFile(str folder, str cursor, bool recursive);
    // Adds the names under the mask to the load set (the atlas set while a group is open), or
    // removes them with exclude. Always 0.
    unsigned AddFiles(str names, bool exclude, bool recursive);
    // Option words appended to every added name that begins with the prefix.
    void SetFlags(str prefix, str flags);
    str AppendFlags(str const& name) const;
    void StartAtlas(str name);
    void EndAtlas();

    TAssetListLoaderData const& GetData() const { return mData; }

private:
    TAssetListLoaderData mData;
};

} // namespace CV50
