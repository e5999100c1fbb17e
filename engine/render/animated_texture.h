// TAnimatedTexture: a texture made of frames - rectangles of one source picture, each with a
// registration point, an optional transform, an opacity and named anchor points - and the
// named timelines that play them. It draws its current frame through that frame's proxy
// texture (a rectangle of the source picture, or of an atlas's backing texture when the
// animation is an atlas member). The description comes from an XML file or, with
// "animreadoldscript", from the binary ".anm" form (render/animation_file). Particle systems
// draw its frames through TParticleFrames.
#pragma once
#include "core/rect.h"
#include "core/str.h"
#include "render/animation_file.h"
#include "render/particle_frames.h"
#include "render/texture.h"

#include <memory>
#include <vector>

namespace CV50 {

class TAssetManager;
class T2dAnimation;
class TSurfaceTexture;

struct TAnimatedTextureData {
    TAnimationDescription mDescription;
    str mAssetName;            // as created, options included
    str mFolder;               // of the asset name, up to its last "/" or "\"
    int32_t mCurrentFrame = 0; // -1 draws nothing
    std::vector<std::shared_ptr<TTexture>> mFrameTextures;
    bool mHasAlpha = false;
    bool mNoRotate = false;
    bool mKeepSurface = false;
    std::shared_ptr<TSurfaceTexture> mSurface;
};

class TAnimatedTexture : public TTexture, public TParticleFrames {
public:
    TAnimatedTexture();
    ~TAnimatedTexture() override;

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TAnimatedTexture"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TTexture::IsKindOf(id); }

    // The animation of that name, created and queued for loading when it is new; empty when
    // its file does not exist or a "mask=" option names no picture.
    static std::shared_ptr<TAnimatedTexture> Get(const str& name, bool loadNow);
    // The lower-cased name with ".xml" (and its options) when that file exists; "" otherwise.
    static str Find(const str& name);
    static std::shared_ptr<TAnimatedTexture> InternalGet(const str& name);
    static std::shared_ptr<TAnimatedTexture> InternalNew(const str& name, bool loadNow);
    // Makes the manager create animation files through Get.
    static void InstallFactory(TAssetManager& manager);
    // "animreadoldscript" is read once, at the first parse; this reads it again.
    static void RefreshReadOldScript();

    // The frame the texture draws; the accessors that need the description load it first
    // when nothing has loaded it yet.
    int GetNumFrames();
    void SetCurrentFrame(int frame);
    int GetCurrentFrame() const { return mData->mCurrentFrame; }
    std::shared_ptr<TTexture> GetCurrentFrameTexture();
    // The frame's rectangle in the source picture; empty outside the frames.
    TRect GetFrameRect(int frame);
    // (0, 0) outside the frames.
    TPoint GetRegistrationPoint(int frame);
    // The first anchor of that name on the frame; writes where the pointers are not null.
    bool GetAnchorPoint(int frame, const str& name, int* x, int* y);
    // The frame's record; null outside the frames (or before loading).
    const TAnimationFrame* GetFrame(int frame) const;
    std::shared_ptr<T2dAnimation> Get2dAnimation(const str& name);
    const TAnimationDescription& GetDescription() const { return mData->mDescription; }
    std::shared_ptr<TSurfaceTexture> GetSurface() const { return mData->mSurface; }
    bool IsKeepSurface() const { return mData->mKeepSurface; }
    // The atlas hands the surface on once it copied the frames.
    void DropSurface() { mData->mSurface.reset(); }
    void LoadNow();
    std::shared_ptr<TAnimatedTexture> GetRef();
    // Picks up the frame textures an atlas made and registered.
    void RegisterTextures();

    bool Process() override;
    using TTexture::DrawSprite;
    // Unlike the base, draws in any mode.
    void DrawSprite(float x, float y, float alpha, float scale, float rotation, unsigned flags) override;
    void DrawSprite(const TDrawSpec& spec) override;
    void CopyPixels(int x, int y, const TRect* source, const std::shared_ptr<TTexture>& target) override;
    bool Lock(TColor32** pixels, unsigned* pitch, ELockModes mode) override;
    void Unlock() override;
    unsigned GetWidth() override;
    unsigned GetHeight() override;
    str GetName() override { return mData->mAssetName; }
    bool IsSlow() override;
    bool IsRenderTarget() override;
    bool HasAlpha() override;
    void Clear() override;
    bool Save(const str& file, float quality) override;
    bool IsRotated() override;
    bool IsNoRotate() override { return mData->mNoRotate; }
    bool GetUV(float*, bool*) override { return false; }

    // A particle's frame: registration point and rectangle size ((0, 0) outside the frames);
    // a frame outside the frames leaves none current, so nothing is drawn.
    TVec2 GetFrameRegistration(int frame) override;
    TVec2 GetFrameSize(int frame) override;
    void SetParticleFrame(int frame) override;
    std::shared_ptr<TTexture> GetParticleFrameTexture() override { return GetCurrentFrameTexture(); }

private:
    // Reads the description; non-empty overrides replace the file's image and mask names.
    bool ParseAnimation(const str& imageOverride, const str& maskOverride);
    bool LoadTextures();
    void CreateProxyTextures();
    // The name the frame textures are registered under, before "[i]".
    str FrameBaseName() const;
    bool IsFrame(int frame) const { return frame >= 0 && size_t(frame) < mData->mDescription.mFrames.size(); }
    // The current frame's texture, or null.
    TTexture* CurrentFrameTexture() const;

    std::unique_ptr<TAnimatedTextureData> mData;
};

} // namespace CV50
