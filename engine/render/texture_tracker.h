// TTextureTracker: models a least-recently-used texture cache of "virtualvram" bytes and counts,
// per frame, the bytes of the textures drawn that were not resident in that model (the frame's
// "thrash"). It evicts nothing real; the renderer shows the count in its statistics. Main thread
// only.
#pragma once
#include "render/texture.h"

#include <list>
#include <map>
#include <memory>
#include <set>

class TTextureTracker {
public:
    struct TexSizePair {
        std::weak_ptr<CV50::TTexture> texture;
        int size = 0;
    };

    // The tracker, made on first use; it lives to the end of the process.
    static TTextureTracker* GetInstance();

    virtual ~TTextureTracker() = default;

    // Re-reads "virtualvram" (a change empties the model) and zeroes the frame's count.
    virtual void StartFrame();
    // Counts the texture's backing texture when the model does not hold it, else marks it used.
    virtual void StartDrawing(const std::shared_ptr<CV50::TTexture>& texture);
    virtual int GetFrameThrash() const { return mFrameThrash; }
    // Forgets every resident texture.
    virtual void Release();

    // The texture that owns the pixels; empty when there is none.
    static std::shared_ptr<CV50::TTexture> GetBackingTexture(const std::shared_ptr<CV50::TTexture>& texture);
    // Internal width x internal height x 4 for a surface texture, 0 for other kinds.
    static int GetTextureSize(const std::shared_ptr<CV50::TTexture>& texture);

private:
    using TResidentList = std::list<TexSizePair>;

    // Least recently used first.
    TResidentList mResident;
    // By identity, so keys stay ordered after their texture is gone.
    std::map<std::weak_ptr<CV50::TTexture>, TResidentList::iterator, std::owner_less<std::weak_ptr<CV50::TTexture>>>
        mIndex;
    // "virtualvram" once named for a value that is no number.
    std::set<CV50::str> mNamedSettings;
    int mUsed = 0;
    int mCapacity = 0;
    int mFrameThrash = 0;
};
