// TTextureAtlas: an asset that copies a group of member pictures into as few large backing
// textures as it can and registers, for every member, a proxy texture under the member's own name,
// so everything that asks for the member by name draws from the shared backing texture.
// TTextureAtlasData does the build: it sizes each backing texture, grows it until the members fit
// (qnPackRects), copies the pixels (turning those the packer rotated), keeps a copy of each
// backing texture to refill it after the graphics context is lost, and makes the proxies.
#pragma once
#include "assets/asset.h"
#include "core/color.h"
#include "core/mutex.h"
#include "core/rect.h"
#include "core/str.h"
#include "render/pack_rects.h"

#include <deque>
#include <memory>
#include <vector>

namespace CV50 {

class TAnimatedTexture;
class TTexture;

// One picture to place: its rectangle is (0, 0, width, height) before packing and the
// placement afterwards.
class TTextureImageInfo : public TImageInfo {
public:
    TTextureImageInfo(const std::shared_ptr<TTexture>& source, const TRect& sourceRect, const str& name,
                      bool noRotate);

    // Clamps the source rectangle into the source texture, with a line when it was outside.
    void Validate();

    std::shared_ptr<TTexture> mSource;
    TRect mSourceRect; // in the source's pixels; all zero means the whole source
    str mName;         // the proxy's name, before the options "slow" and "proxyload" go
};

class TTextureAtlasData {
public:
    // Builds every backing texture and proxy; false when the build was stopped or could not
    // finish (the members not packed keep their own textures).
    bool Process();
    // Turns the member pictures into images to place.
    void BuildTextures();
    // One image per frame of a loaded animated texture; frames over the same rectangle as an
    // earlier one become duplicates.
    void AddAnimationFrames(TAnimatedTexture& animation);
    // Packs, fills and saves one backing texture from the images, which then leave the list;
    // false when the build must end.
    bool FillBackingTexture();
    // Chooses the backing texture's size for the images and packs them into it, growing it
    // until all fit or it reaches the largest texture; returns how many were placed (the
    // images are then ordered placed first).
    unsigned PackImages(std::vector<TImageInfo*>* images, unsigned* width, unsigned* height) const;
    // Copies the source rectangle to `to` in the target, turned a quarter counter-clockwise.
    static void CopyPixelsRotated(const TPoint& to, const std::shared_ptr<TTexture>& target, const TRect& source,
                                  const std::shared_ptr<TTexture>& sourceTexture);
    // True when the build must stop because the thread that runs it is asked to exit.
    bool Abort() const;

    // Pictures added, not yet collected.
    std::deque<std::shared_ptr<TTexture>> mMemberTextures;
    // Animated textures added, not yet given their frames' proxies.
    std::deque<std::shared_ptr<TAnimatedTexture>> mMemberAnimations;
    // The animated textures whose frames the atlas holds; kept as long as it lives.
    std::vector<std::shared_ptr<TAnimatedTexture>> mKeptAnimations;
    std::vector<std::shared_ptr<TTexture>> mProxies;
    // Pictures still to be placed.
    std::vector<std::unique_ptr<TTextureImageInfo>> mImages;
    // Animation frames over an earlier frame's source rectangle: each gets a proxy over the
    // placement of that frame's image (the second of the pair).
    std::vector<std::pair<std::unique_ptr<TTextureImageInfo>, const TTextureImageInfo*>> mDuplicates;
    std::vector<std::shared_ptr<TTexture>> mBackingTextures;
    // A copy of each backing texture's pixels (rows of its width), same index.
    std::vector<std::vector<TColor32>> mSavedPixels;
    // Held by the build and the destructor, so an atlas is not torn down mid-build.
    TMutex mLock;
    // Progress units expected and done.
    int mTotal = 0;
    int mLoaded = 0;
    bool mBuilt = false;
};

class TTextureAtlas : public TAsset {
public:
    TTextureAtlas();
    ~TTextureAtlas() override;

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TTextureAtlas"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TAsset::IsKindOf(id); }

    // A new atlas registered under the name (without aliases); an empty name becomes
    // "atlas:" and a hexadecimal number unique to the atlas.
    static std::shared_ptr<TTextureAtlas> Create(const str& name);

    // Adds the animated texture or else the picture of that name as a member; a name of
    // neither adds nothing. Not after BuildAtlas.
    void Add(const str& name);
    // Builds the atlas once; with loadNow the members are loaded first.
    void BuildAtlas(bool loadNow);
    // From 0 to 1; 0 before BuildAtlas.
    virtual float AmountLoaded() const;

    bool Process() override { return mData->Process(); }
    void Release() override;
    // Restores each backing texture and refills it from the saved pixels.
    void Restore() override;

    const TTextureAtlasData& GetData() const { return *mData; }

private:
    std::unique_ptr<TTextureAtlasData> mData;
    // The name an unnamed atlas is registered under.
    str mDefaultName;
};

} // namespace CV50
