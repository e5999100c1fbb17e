// TAssetMap: a named set of assets that game code keeps alive together and fetches by name with
// the right type. Names use "/" as the folder separator ("\" is turned into "/"). With auto-load
// set, a name that is not in the map is loaded on lookup.
#pragma once
#include "assets/asset.h"
#include "core/debug.h"
#include "core/str.h"

#include <map>
#include <memory>

namespace CV50 {

class TSound;
class TTexture;
class TAnimatedTexture;

class TAssetMap {
public:
    TAssetMap() = default;
    virtual ~TAssetMap() = default;

    // Stores the asset under the name; an empty asset is loaded through the asset manager first
    // (a name that leads to no file is named there, once a run, unless quiet).
    void AddAsset(const str& name, std::shared_ptr<TAsset> asset, bool quiet);
    // AddAsset(name, empty, false) for each name of a null-terminated array.
    void AddAssets(const char* const* names);
    // Drops every stored reference.
    void Release() { mAssets.clear(); }

    void SetAutoLoad(bool autoLoad) { mAutoLoad = autoLoad; }
    bool GetAutoLoad() const { return mAutoLoad; }

    // The stored asset as the kind, empty when absent or of another kind: with a debug line,
    // unless auto-load tried the name and found no file (the load named it). Templates only so
    // that the map needs none of the kinds' headers: the types are complete wherever a caller
    // uses them.
    template <class T = TSound>
    std::shared_ptr<T> GetSound(const str& name)
    {
        const std::shared_ptr<TAsset> found = Find(name);
        std::shared_ptr<T> sound = Cast<T>(found);
        if (!sound && (found || !mAutoLoad))
            qnWriteDbg(str::getFormatted("Sound asset not found: %s", name));
        return sound;
    }

    template <class T = TTexture>
    std::shared_ptr<T> GetTexture(const str& name)
    {
        return FindPicture<T>(name, "Texture");
    }

    template <class T = TAnimatedTexture>
    std::shared_ptr<T> GetAnimatedTexture(const str& name)
    {
        return FindPicture<T>(name, "Animated texture");
    }

private:
    template <class T>
    static std::shared_ptr<T> Cast(const std::shared_ptr<TAsset>& asset)
    {
        return asset ? asset->GetCast<T>() : nullptr;
    }

    // A picture kind: a miss says whether auto-load was on.
    template <class T>
    std::shared_ptr<T> FindPicture(const str& name, const char* kind)
    {
        const std::shared_ptr<TAsset> found = Find(name);
        std::shared_ptr<T> picture = Cast<T>(found);
        if (!picture && (found || !mAutoLoad))
            qnWriteDbg(str::getFormatted("%s asset not found: %s (auto load set to %s)", kind, name,
                                         mAutoLoad ? "true" : "false"));
        return picture;
    }

    // The entry under the name (created empty when missing), auto-loaded when empty.
    std::shared_ptr<TAsset> Find(const str& name);

    std::map<str, std::shared_ptr<TAsset>> mAssets;
    bool mAutoLoad = false;
};

} // namespace CV50
