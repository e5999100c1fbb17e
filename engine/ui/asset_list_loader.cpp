// TAssetListLoader: load specifications run in their own Lua state, names collected into load
// and atlas sets, assets started through the asset manager.
#include "ui/asset_list_loader.h"

#include "assets/asset_manager.h"
#include "core/debug.h"
#include "core/platform.h"
#include "fs/file.h"
#include "render/texture_atlas.h"
#include "script/builtin_lua.h"
#include "script/script.h"

#include <lua.hpp>
#include <string>

namespace CV50 {

namespace {

bool ListLoaderStartsWith(str const& text, str const& prefix)
{
    // Searching backwards from position 0 can only match at the very start, and an empty prefix
    // matches any text.
    return std::string(text.get_utf8()).rfind(prefix.get_utf8(), 0) == 0;
}

bool ListLoaderEndsWithXml(std::string const& name)
{
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".xml") == 0;
}

} // namespace

// An animation's .xml name removes the other names that begin with its stem: walk.xml drops
// walk01.png and also walking.png. Names carrying options after .xml do not count as animations.
void TAssetListLoaderData::PruneSet(std::set<str>& names)
{
    // The animations are copied out first because the loop below erases from the set, possibly
    // including another animation's name, whose stem is still applied afterwards.
    std::vector<str> animations;
    for (str const& name : names)
        if (ListLoaderEndsWithXml(name.get_utf8()))
            animations.push_back(name);
    for (str const& animation : animations) {
        std::string const text = animation.get_utf8();
        str const stem(text.substr(0, text.size() - 4).c_str());
        for (auto it = names.begin(); it != names.end();) {
            if (*it != animation && ListLoaderStartsWith(*it, stem))
                it = names.erase(it);
            else
                ++it;
        }
    }
}

bool TAssetListLoader::LoadSpec(str const& script, str const& spec)
{
    // A state of its own, destroyed on return: a specification cannot disturb the screens.
    TScript host;
    lua_State* L = host.GetState();
    // The callbacks are registered before any script runs, so the support script and the
    // specification can both use them. They are bound to this loader, which outlives the local
    // state.
    lua_pushdirectclosure(L, this, &TAssetListLoader::AddFiles);
    lua_setglobal(L, "_AddFiles");
    lua_pushdirectclosure(L, this, &TAssetListLoader::SetFlags);
    lua_setglobal(L, "SetFlags");
    lua_pushdirectclosure(L, this, &TAssetListLoader::StartLoading);
    lua_setglobal(L, "Start");
    lua_pushdirectclosure(L, this, &TAssetListLoader::GetNextFile);
    lua_setglobal(L, "GetNextFile");
    lua_pushdirectclosure(L, this, &TAssetListLoader::StartAtlas);
    lua_setglobal(L, "_StartAtlas");
    lua_pushdirectclosure(L, this, &TAssetListLoader::EndAtlas);
    lua_setglobal(L, "_EndAtlas");

    if (qnLoadBuiltInLua(L, "assetloadersupport", "assetloadersupport.lua") != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        // The message is read from the top of the stack before it is popped.
        qnWriteDbg("ERROR: TAssetListLoader: assetloadersupport.lua: " + qnLuaText(L, -1));
        lua_pop(L, 1);
        return false;
    }
    if (!host.RunScript(script)) {
        qnWriteDbg("ERROR: TAssetListLoader cannot run " + script);
        return false;
    }
    // Without a specification name, running the script was the whole job.
    if (spec.bytes() == 0)
        return true;
    // The stack now holds _ALERT, Load and the table, in that order. Index -3 in the call below
    // therefore names _ALERT as the error handler, and the table is Load's single argument.
    lua_getglobal(L, "_ALERT");
    lua_getglobal(L, "Load");
    lua_getglobal(L, spec.get_utf8());
    if (!lua_istable(L, -1)) {
        lua_pop(L, 3);
        qnWriteDbg("ERROR: TAssetListLoader: " + spec + " in " + script + " is not a table");
        return false;
    }
    if (lua_pcall(L, 1, 0, -3) != 0)
        lua_pop(L, 1);
    // The call has consumed Load and the table, so only the handler is left to remove.
    lua_pop(L, 1);
    return true;
}

// The cursor arrives as a copy, so the new position is returned and the script passes it back in
// for the next file. An empty result ends the listing.
str TAssetListLoader::GetNextFile(str folder, str cursor, bool recursive)
{
    return TFile::GetNextFile(folder, &cursor, recursive) ? cursor : str();
}

unsigned TAssetListLoader::AddFiles(str names, bool exclude, bool recursive)
{
    str cursor;
    while (TFile::GetNextFile(names, &cursor, recursive)) {
        // Inside an atlas group the names go to the atlas set, otherwise to the set of single
        // assets.
        std::set<str>& target = mData.mAtlasDepth > 0 ? mData.mAtlasSet : mData.mLoadSet;
        // The bare name decides membership: a name stored with options is neither found nor
        // removed by it.
        if (exclude)
            target.erase(cursor);
        else if (target.count(cursor) == 0)
            target.insert(AppendFlags(cursor));
    }
    return 0;
}

// Flags are applied when a name is added, so they affect only files added later. Setting the same
// prefix again replaces its flags.
void TAssetListLoader::SetFlags(str prefix, str flags)
{
    mData.mFlagsByPrefix[prefix] = flags;
}

// Walks backwards through the sorted prefixes until one does not match, so longer prefixes come
// first. With "ui/" set to a and "ui/big" set to b, the name ui/bigmap.png becomes
// ui/bigmap.png?b,a.
str TAssetListLoader::AppendFlags(str const& name) const
{
    auto const& flags = mData.mFlagsByPrefix;
    str result = name;
    auto it = flags.lower_bound(name); // the first key not smaller than the name
    while (it != flags.begin()) {
        --it;
        if (!ListLoaderStartsWith(name, it->first))
            break;
        result += str(std::string(result.get_utf8()).find('?') == std::string::npos ? "?" : ",");
        result += it->second;
    }
    return result;
}

// Nested groups merge into the outermost one, and the first name that is not empty is kept for the
// whole group.
void TAssetListLoader::StartAtlas(str name)
{
    ++mData.mAtlasDepth;
    if (name.bytes() != 0 && mData.mAtlasName.bytes() == 0)
        mData.mAtlasName = name;
}

void TAssetListLoader::EndAtlas()
{
    if (mData.mAtlasDepth <= 0) {
        qnWriteDbg("ERROR: TAssetListLoader::EndAtlas without an open atlas group");
        return;
    }
    // Closing an inner group only lowers the depth; the atlas is built when the outermost one
    // closes.
    if (--mData.mAtlasDepth > 0)
        return;
    TAssetListLoaderData::PruneSet(mData.mAtlasSet);
    // A group without files creates no atlas.
    if (!mData.mAtlasSet.empty()) {
        std::shared_ptr<TTextureAtlas> atlas = TTextureAtlas::Create(mData.mAtlasName);
        mData.mAtlases.push_back(atlas);
        for (str const& name : mData.mAtlasSet)
            atlas->Add(name);
        mData.mAtlasSet.clear();
        atlas->BuildAtlas(false);
    }
    // Cleared even for an empty group, since StartAtlas accepts a name only while none is set.
    mData.mAtlasName = str();
}

void TAssetListLoader::StartLoading()
{
    if (mData.mAtlasDepth > 0)
        EndAtlas();
    if (mData.mLoadSet.empty() && mData.mAtlases.empty())
        return;
    // Pruned before loading so that files covered by an animation are not also requested one by
    // one.
    TAssetListLoaderData::PruneSet(mData.mLoadSet);
    TPlatform* platform = TPlatform::GetInstance();
    TAssetManager* assets = platform ? platform->GetAssetManager() : nullptr;
    for (str const& name : mData.mLoadSet) {
        // Without a platform or asset manager every name is logged as failed.
        std::shared_ptr<TAsset> asset = assets ? assets->LoadAsset(name, false, false) : nullptr;
        if (asset)
            mData.mAssets.push_back(asset);
        else
            qnWriteDbg(str::getFormatted("TAssetLoader Failed to load %s", name));
    }
    // Failed names are dropped too, so a second call loads only what was added since.
    mData.mLoadSet.clear();
}

} // namespace CV50
