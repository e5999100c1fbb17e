// TSurfaceTexture: the texture that owns pixels - a picture loaded from a PNG, JPEG or JPEG 2000
// file (optionally with its alpha from a second file), an empty texture made in code, or a render
// target. Its pixels live in the platform's TTextureData. Pixel access (Lock, Save, CopyPixels)
// takes the renderer lock so that no frame is half drawn meanwhile.
#pragma once
#include "render/texture.h"
#include "render/texture_data.h"

#include <atomic>
#include <memory>
#include <optional>
#include <utility>

namespace CV50 {

class TAssetManager;
class TMutex;

class TSurfaceTexture : public TTexture {
public:
    TSurfaceTexture();
    ~TSurfaceTexture() override;

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TSurfaceTexture"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TTexture::IsKindOf(id); }

    // The file a texture name stands for, with the name's options appended; "" when none.
    static str Find(const str& name);
    // The registered texture of that name, or a new one queued for loading (loaded before
    // returning with loadNow); empty when no file exists or a load asked for now failed.
    static std::shared_ptr<TSurfaceTexture> Get(const str& name, bool loadNow);
    // Colour from name, alpha from the red channel of mask; registered as name?mask=mask.
    static std::shared_ptr<TSurfaceTexture> GetMerged(const str& name, const str& mask, bool loadNow);
    // A new empty texture (registered unless isPrivate); empty when the back end cannot make it.
    static std::shared_ptr<TSurfaceTexture> Create(unsigned width, unsigned height, bool alpha, ETextureTypes type,
                                                   bool isPrivate, bool clear);
    // Makes a texture and, unless isPrivate, registers it under the name (or its raw handle).
    static std::shared_ptr<TSurfaceTexture> InternalNew(const str& name, bool isPrivate);
    static std::shared_ptr<TSurfaceTexture> FromTexture(const std::shared_ptr<TTexture>& texture);
    // Frees decoded pixels with the codec that the file's name picks.
    static void FreeImage(unsigned char* pixels, const str& file);
    // Makes the manager create picture files as surface textures queued for loading.
    static void InstallFactory(TAssetManager& manager);

    bool Process() override;
    // Decodes the picture for Process (loader thread).
    bool Prepare() override;
    size_t GetPreparedBytes() const override;
    void DropPrepared() override;
    void Release() override;
    void Restore() override;
    using TTexture::DrawSprite;
    void DrawSprite(const TDrawSpec& spec) override;
    void CopyPixels(int x, int y, const TRect* source, const std::shared_ptr<TTexture>& target) override;
    bool Lock(TColor32** pixels, unsigned* pitch, ELockModes mode) override;
    void Unlock() override;
    bool IsLocked() override { return Flag(TTextureData::kFlagLocked); }
    bool IsRenderTarget() override { return Flag(TTextureData::kFlagRenderTarget); }
    bool IsNoRotate() override { return Flag(TTextureData::kFlagNoRotate); }
    bool IsSlow() override;
    bool HasAlpha() override;
    unsigned GetWidth() override;
    unsigned GetHeight() override;
    str GetName() override { return mData ? mData->mName : str(); }
    void Clear() override;
    bool Save(const str& file, float quality) override;
    bool IsRotated() override { return false; }
    bool GetUV(float* uv, bool* rotated) override;

    // The allocated size (0, 0 without data); what the texture tracker counts.
    virtual std::pair<unsigned, unsigned> GetInternalSize();
    virtual void MarkMemoryUsed() {}

    // Sets or clears the UV fix from the image and allocated sizes.
    void FixUV();
    // Marks the texture loaded without loading it.
    std::shared_ptr<TSurfaceTexture> NoLoad();
    std::shared_ptr<TSurfaceTexture> GetRef();
    // Loads on the calling thread when nothing has loaded the texture yet.
    void LoadNow();
    // Deletes the pixels.
    void Free() { mData.reset(); }

    // For the back end, which reaches the pixels of a target texture.
    TTextureData* GetData() const { return mData.get(); }

private:
    bool Flag(uint32_t flag) const { return mData && mData->HasFlag(flag); }
    // A texture whose load failed has data but no storage: it is treated as having none.
    bool HasPixels() const { return mData && GetLoadState() != kFailed; }

    std::unique_ptr<TTextureData> mData;
    // The renderer lock a successful Lock holds until Unlock.
    TMutex* mHeldLock = nullptr;
    // What Prepare decoded, until Process uploads it (loader thread alone).
    struct TPrepared {
        bool decoded = false;
        TPicture image;
        // Why the file could not be read; empty when it was, or measured only.
        str fault;
    };
    std::optional<TPrepared> mPrepared;
    // Its file could not be read: the first draw asks for its fault (loader thread, then main).
    std::atomic<bool> mUnread{false};
};

} // namespace CV50
