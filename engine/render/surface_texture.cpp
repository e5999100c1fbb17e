// TSurfaceTexture: lookups and creation, loading through the texture data, drawing as a
// sprite quad, and pixel access under the renderer lock.
#include "render/surface_texture.h"

#include "assets/asset_manager.h"
#include "core/debug.h"
#include "core/mutex.h"
#include "core/platform.h"
#include "core/thread_id.h"
#include "fs/file.h"
#include "fs/picture_codec.h"
#include "fs/picture_size.h"
#include "render/draw_spec.h"
#include "render/effect.h"
#include "render/gl/gl_lock.h"
#include "render/loader.h"
#include "render/renderer.h"

#include <algorithm>

namespace CV50 {

namespace {

// Finds picture files by name, shares registered textures, and loads, draws and copies them.
// Loading has two steps: Prepare decodes the file into mPrepared, and Process uploads that into
// mData and works out the UV scale. Methods that need pixels generally call LoadNow first and then
// test HasPixels, since a failed load leaves mData in place without usable storage. Lock keeps the
// renderer lock in mHeldLock until Unlock, so the two must be paired.
bool SurfaceEndsWith(const std::string& text, const char* suffix)
{
    const size_t n = std::char_traits<char>::length(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

} // namespace

TSurfaceTexture::TSurfaceTexture() : mData(NewTextureData()) {}

// A texture destroyed while locked still gives back the renderer lock. Nameless textures are
// registered under a handle made from their address, so that entry is removed here before the
// address can be used again.
TSurfaceTexture::~TSurfaceTexture()
{
    Unlock();
    if (GetName().bytes() == 0) {
        if (TAssetManager* manager = TAssetManager::GetInstance())
            manager->RemoveAsset(TTextureData::RawTextureHandle(this));
    }
}

TClassId TSurfaceTexture::ClassId()
{
    return reinterpret_cast<TClassId>(&TSurfaceTexture::ClassId);
}

// Splits the name at the first '?', so that only the part before it is looked up on disk. For
// "ship?noqueue" the base "ship" is tried with each extension in turn, and if "ship.png" is the
// first file found the result is "ship.png?noqueue".
str TSurfaceTexture::Find(const str& name)
{
    const std::string text = name.get_utf8();
    const size_t question = text.find('?');
    const std::string base = text.substr(0, question);
    const std::string options = question == std::string::npos ? std::string() : text.substr(question);
    // A base that exists as it stands must already have a picture extension; otherwise the answer
    // is empty and no further extension is tried.
    if (TFile::Exists(str(base.c_str()))) {
        for (const char* extension : kPictureFindOrder)
            if (SurfaceEndsWith(base, extension))
                return name;
        return str();
    }
    for (const char* extension : kPictureFindOrder) {
        const std::string file = base + extension;
        if (TFile::Exists(str(file.c_str())))
            return str((file + options).c_str());
    }
    return str();
}

// Find serves only as a test that a file exists: the name as given, not the file found, is what
// gets looked up and registered. A texture that is already registered is returned as it is,
// whatever its load state and even with loadNow.
std::shared_ptr<TSurfaceTexture> TSurfaceTexture::Get(const str& name, bool loadNow)
{
    if (Find(name).bytes() == 0) {
        qnReportAssetFault(name, "picture", TAssetManager::MissingFault(BaseName(name)));
        return {};
    }
    if (std::shared_ptr<TTexture> registered = InternalGet(name))
        return FromTexture(registered);
    const int question = name.find('?');
    // The option counts only in a name with a '?', so a file called "noqueue.png" is queued as
    // usual. It also makes the texture private, which keeps it from being registered, and loadNow
    // then has no effect.
    const bool noQueue = question >= 0 && name.find(str("noqueue"), 0, question) >= 0;
    std::shared_ptr<TSurfaceTexture> texture = InternalNew(name, noQueue);
    if (!texture->mData)
        return {};
    texture->mData->mName = name;
    texture->mData->SetFlag(TTextureData::kFlagAlphaFromFile, true);
    // A noqueue texture stays unloaded until something first needs it.
    if (!noQueue) {
        if (loadNow)
            texture->LoadNow();
        else if (TAssetManager::GetInstance())
            texture->QueueToLoad(false);
    }
    // Only a load made here can be reported as failed. A queued texture is returned before its
    // outcome is known, and a later failure shows in its load state.
    if (loadNow && texture->GetLoadState() == kFailed)
        return {};
    return texture;
}

std::shared_ptr<TSurfaceTexture> TSurfaceTexture::GetMerged(const str& name, const str& mask, bool loadNow)
{
    if (Find(name).bytes() == 0) {
        qnReportAssetFault(name, "picture", TAssetManager::MissingFault(BaseName(name)));
        return {};
    }
    if (Find(mask).bytes() == 0) {
        // The fault is filed under the colour picture's name, with the mask named in the text.
        qnReportAssetFault(name, "picture",
                           str::getFormatted("its mask \"%s\": %s", mask, TAssetManager::MissingFault(BaseName(mask))));
        return {};
    }
    // Colour "a.png" and mask "b.png" give the key "a.png?mask=b.png", so one picture can be
    // registered with several masks. The data keeps the two names apart, because Prepare decodes
    // from both.
    const str key = name + str("?mask=") + mask;
    if (std::shared_ptr<TTexture> registered = InternalGet(key))
        return FromTexture(registered);
    std::shared_ptr<TSurfaceTexture> texture = InternalNew(key, false);
    if (!texture->mData)
        return {};
    texture->mData->SetFlag(TTextureData::kFlagAlpha, true);
    texture->mData->mName = name;
    texture->mData->mMask = mask;
    // Unlike Get, this queues nothing without loadNow; the texture then loads when a method that
    // needs it calls LoadNow.
    if (loadNow) {
        texture->LoadNow();
        if (texture->GetLoadState() == kFailed)
            return {};
    }
    return texture;
}

std::shared_ptr<TSurfaceTexture> TSurfaceTexture::Create(unsigned width, unsigned height, bool alpha,
                                                         ETextureTypes type, bool isPrivate, bool clear)
{
    // The empty name makes InternalNew register the texture under its raw handle, unless it is
    // private.
    std::shared_ptr<TSurfaceTexture> texture = InternalNew(str(), isPrivate);
    TTextureData* data = texture->mData.get();
    if (!data)
        return {};
    data->SetFlag(TTextureData::kFlagAlpha, alpha);
    data->SetFlag(TTextureData::kFlagCreatedEmpty, true);
    switch (type) {
    case kTypeRenderTarget: data->SetFlag(TTextureData::kFlagRenderTarget, true); break;
    case kTypePlainFlagged: data->SetFlag(TTextureData::kFlagRecorded, true); break;
    case kTypeSlow: data->SetFlag(TTextureData::kFlagSlow, true); break;
    case kTypeKeep: data->SetFlag(TTextureData::kFlagKeep, true); break;
    case kTypeKeepFlagged: data->SetFlag(TTextureData::kFlagKeep | TTextureData::kFlagRecorded, true); break;
    case kTypePlain: break;
    }
    if (!data->CreateTexture(width, height, clear))
        return {};
    texture->FixUV();
    texture->MarkMemoryUsed();
    // There is no file to load, so the state is set directly once the storage exists.
    texture->SetLoadState(kLoaded);
    return texture;
}

std::shared_ptr<TSurfaceTexture> TSurfaceTexture::InternalNew(const str& name, bool isPrivate)
{
    auto texture = std::make_shared<TSurfaceTexture>();
    if (!isPrivate) {
        if (TAssetManager* manager = TAssetManager::GetInstance())
            manager->AddAsset(name.bytes() ? name : TTextureData::RawTextureHandle(texture.get()), texture, false);
    }
    return texture;
}

std::shared_ptr<TSurfaceTexture> TSurfaceTexture::FromTexture(const std::shared_ptr<TTexture>& texture)
{
    return texture ? texture->GetCast<TSurfaceTexture>() : nullptr;
}

// Pixels have to go back to the codec family that allocated them, so the same file name must be
// passed as for decoding. When no extension matches, the JPEG 2000 codec frees them.
void TSurfaceTexture::FreeImage(unsigned char* pixels, const str& file)
{
    const TPictureCodec* codec = qnPictureCodecIn(file.get_utf8(), kPictureFreeOrder);
    (codec ? codec : qnPictureCodec(".jp2"))->free(pixels);
}

void TSurfaceTexture::InstallFactory(TAssetManager& manager)
{
    manager.SetFactory(TAssetManager::EKind::kTexture,
                       [](const str& name) -> std::shared_ptr<TAsset> { return Get(name, false); });
}

void TSurfaceTexture::LoadNow()
{
    // Never processed on two threads at once.
    TLoader::LoadNow(*this);
}

// True means that a result is stored, not that decoding worked: a failure travels in mPrepared for
// Process to report. A result that is already there is kept, so a second call does not decode
// again.
bool TSurfaceTexture::Prepare()
{
    if (!mData)
        return false;
    if (!mPrepared) {
        const str name = mData->mName, mask = mData->mMask;
        TPrepared prepared;
        prepared.decoded = mData->DecodeFile(name.get_utf8(), mask.get_utf8(), prepared.image, prepared.fault);
        mPrepared = std::move(prepared);
    }
    return true;
}

size_t TSurfaceTexture::GetPreparedBytes() const
{
    // Negative sizes are raised to 0 first, as -1 would become a huge number when converted to
    // unsigned.
    return mPrepared ? qnPictureBytes(uint64_t(std::max(mPrepared->image.width, 0)), uint64_t(std::max(mPrepared->image.height, 0))) : 0;
}

void TSurfaceTexture::DropPrepared()
{
    mPrepared.reset();
}

bool TSurfaceTexture::Process()
{
    if (!mData)
        return false;
    // Without an earlier Prepare, or after DropPrepared, the decoding happens here.
    if (!mPrepared)
        Prepare();
    // Taking the result out empties mPrepared on every path below, so a later reload decodes the
    // file afresh.
    const TPrepared prepared = std::exchange(mPrepared, std::nullopt).value();
    if (prepared.fault.bytes()) {
        qnReportAssetFault(mData->mName, "picture", prepared.fault);
        mUnread = true;
    }
    if (!prepared.decoded || !mData->UploadPicture(prepared.image))
        return false;
    // Comes after the upload, which settles the picture and allocated sizes that the scale is
    // computed from.
    FixUV();
    MarkMemoryUsed();
    return true;
}

void TSurfaceTexture::Release()
{
    if (mData)
        mData->Release();
}

void TSurfaceTexture::Restore()
{
    if (!mData)
        return;
    mData->Restore();
    // A texture made in code has no file name, so there is nothing to read again; one with the
    // keep flag is not queued either.
    if (!mData->HasFlag(TTextureData::kFlagKeep) && mData->mName.bytes() != 0)
        QueueToLoad(false);
}

void TSurfaceTexture::DrawSprite(const TDrawSpec& spec)
{
    LoadNow();
    TRenderer* renderer = TRenderer::PeekInstance();
    if (!HasPixels()) {
        // Shown, a picture whose file could not be read is named if nobody has asked for it yet.
        TAssetManager* manager = TAssetManager::GetInstance();
        // The exchange lets only the first such draw ask for the fault. The manager is tested
        // before it, so the mark is not used up while there is nobody to ask.
        if (manager && mData && mUnread.exchange(false))
            manager->GetFaults().Ask(mData->mName, str());
        return;
    }
    if (!renderer || !renderer->In2d() || IsSlow())
        return;
    TVec2 corners[4], uv[2];
    GetRenderVerts(spec, corners, uv);
    TTransformedLitVert vertices[4];
    CreateVertsFromRect(vertices, corners, uv, spec.mAlpha, spec.mColor);

    // Read once, at the first draw that gets this far; later changes to the setting have no
    // effect.
    static const bool useSoftwareTextureCulling = TPlatform::IsEnabled(str(TPlatform::kSoftwareTextureCulling));
    if (useSoftwareTextureCulling) {
        const TURect clip = renderer->GetClippingRectangle();
        // A clipping rectangle without width sets no limit here, and the quad is drawn.
        if (clip.left < clip.right) {
            const TRect viewport = renderer->GetViewport();
            // The corners are relative to the viewport, so the clip edges are moved to match: a
            // clip edge at 100 with the viewport starting at 40 becomes 60.
            const float left = float(int(clip.left) - viewport.left), right = float(int(clip.right) - viewport.left);
            const float top = float(int(clip.top) - viewport.top), bottom = float(int(clip.bottom) - viewport.top);
            TVec2 low, high;
            BoundsOf(corners, 4, low, high);
            if (low.x > right || high.x < left || low.y > bottom || high.y < top)
                return;
        }
    }

    T2dEffect& effect = *renderer->GetDefault2dEffect();
    if (effect.GetTextureRef().get() != this)
        effect.SetTexture(GetRef());
    // The default effect is shared with other drawing, so a blend mode set for this sprite is put
    // back after the quad is drawn.
    const EBlendMode saved = effect.GetBlendMode();
    if (spec.mBlendMode != kBlendInherit)
        effect.SetBlendMode(EBlendMode(spec.mBlendMode));
    renderer->DrawVertices(kDrawTriangleFan, TVertexSet(vertices, 4));
    if (spec.mBlendMode != kBlendInherit)
        effect.SetBlendMode(saved);
}

void TSurfaceTexture::CopyPixels(int x, int y, const TRect* source, const std::shared_ptr<TTexture>& target)
{
    LoadNow();
    if (!HasPixels())
        return;
    THoldMutex hold(qnGLLock());
    const std::shared_ptr<TSurfaceTexture> to = FromTexture(target);
    if (!to)
        return;
    TRenderer* renderer = TRenderer::PeekInstance();
    // Thread 0 gives up while the renderer is in the middle of a draw.
    if (renderer && renderer->InDraw() && qnThreadId() == 0)
        return;
    const int width = int(GetWidth()), height = int(GetHeight());
    TRect rect(0, 0, width, height);
    if (source)
        rect = TRect(std::max(source->left, 0), std::max(source->top, 0), std::min(source->right, width),
                     std::min(source->bottom, height));
    // A negative target position skips that much of the source instead. With x = -5 and a source
    // from 0 to 20, the source becomes 5 to 20 and x becomes 0.
    if (x < 0) {
        rect.left -= x;
        x = 0;
    }
    if (y < 0) {
        rect.top -= y;
        y = 0;
    }
    const int targetWidth = int(to->GetWidth()), targetHeight = int(to->GetHeight());
    // Cuts what would pass the target's far edge: 15 columns placed at x = 60 on a target 64 wide
    // shrink to 4.
    if (rect.right - rect.left > targetWidth - x)
        rect.right = rect.left + targetWidth - x;
    if (rect.bottom - rect.top > targetHeight - y)
        rect.bottom = rect.top + targetHeight - y;
    // Nothing of the source lands on the target.
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    mData->CopyPixels(x, y, &rect, target);
}

// Locks do not nest: a second call fails until Unlock. Other threads than 0 do not trigger a load
// here, and render targets can be locked for reading only.
bool TSurfaceTexture::Lock(TColor32** pixels, unsigned* pitch, ELockModes mode)
{
    if (IsLocked())
        return false;
    if (qnThreadId() == 0)
        LoadNow();
    if (!HasPixels())
        return false;
    if (IsRenderTarget() && mode != kLockRead)
        return false;
    mHeldLock = qnGLLock();
    if (mHeldLock)
        mHeldLock->Lock(-1);
    const bool locked = mData->Lock(pixels, pitch, mode);
    mData->SetFlag(TTextureData::kFlagLocked, locked);
    // A failed lock must not leave the renderer lock held, since Unlock does nothing when the
    // locked flag is clear.
    if (!locked && mHeldLock) {
        mHeldLock->Unlock();
        mHeldLock = nullptr;
    }
    return locked;
}

void TSurfaceTexture::Unlock()
{
    if (!IsLocked())
        return;
    mData->SetFlag(TTextureData::kFlagLocked, false);
    // The pixels are handed back while the renderer lock is still held. The lock is released last.
    mData->Unlock();
    if (mHeldLock)
        mHeldLock->Unlock();
    mHeldLock = nullptr;
}

bool TSurfaceTexture::IsSlow()
{
    LoadNow();
    return Flag(TTextureData::kFlagSlow);
}

bool TSurfaceTexture::HasAlpha()
{
    LoadNow();
    return Flag(TTextureData::kFlagAlpha);
}

unsigned TSurfaceTexture::GetWidth()
{
    // Loads only while the width is unknown, so asking for a size already recorded costs nothing.
    // After a failed load the answer can still be 0.
    if (mData && mData->mWidth == 0)
        LoadNow();
    return mData ? mData->mWidth : 0;
}

unsigned TSurfaceTexture::GetHeight()
{
    if (mData && mData->mHeight == 0)
        LoadNow();
    return mData ? mData->mHeight : 0;
}

void TSurfaceTexture::Clear()
{
    LoadNow();
    if (!HasPixels())
        return;
    // A render target is cleared by drawing transparent black over its whole allocated size, not
    // just the picture's part.
    if (IsRenderTarget()) {
        if (TRenderer* renderer = TRenderer::PeekInstance())
            renderer->FillRect(TURect(0, 0, mData->mInternalWidth, mData->mInternalHeight), TColor(0, 0, 0, 0),
                               GetRef());
        return;
    }
    mData->Clear();
}

bool TSurfaceTexture::Save(const str& file, float quality)
{
    // Lock below takes this same mutex again on the same thread, so it has to allow repeated
    // locking.
    THoldMutex hold(qnGLLock());
    LoadNow();
    const TPictureCodec* codec = qnPictureCodecIn(file.get_utf8(), kPictureSaveOrder);
    // A codec may be able to read a format without offering a save function.
    if (!codec || !codec->save) {
        qnWriteDbg(str("TSurfaceTexture::Save only supports .jpg and .png files"));
        return false;
    }
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!Lock(&pixels, &pitch, kLockRead))
        return false;
    const auto bytes = reinterpret_cast<const unsigned char*>(pixels);
    // The pitch is in pixels of 4 bytes, so a pitch of 256 gives rows of 1024 bytes.
    const int width = int(GetWidth()), height = int(GetHeight()), rowBytes = int(pitch * 4);
    const bool saved = codec->save(file, quality, width, height, rowBytes, bytes);
    Unlock();
    return saved;
}

// On false neither output is written, and the picture fills its whole storage. On true uv receives
// four floats: the two offsets, then the two scales.
bool TSurfaceTexture::GetUV(float* uv, bool* rotated)
{
    if (!Flag(TTextureData::kFlagUVFix))
        return false;
    *rotated = false;
    uv[0] = mData->mUOffset;
    uv[1] = mData->mVOffset;
    uv[2] = mData->mUScale;
    uv[3] = mData->mVScale;
    return true;
}

std::pair<unsigned, unsigned> TSurfaceTexture::GetInternalSize()
{
    LoadNow();
    return mData ? mData->InternalSize() : std::pair<unsigned, unsigned>(0, 0);
}

// Storage can be larger than the picture, and the scales say which part of it is used. A picture
// of 100 x 60 in storage of 128 x 64 gets 0.78125 and 0.9375.
void TSurfaceTexture::FixUV()
{
    if (!mData)
        return;
    TTextureData& d = *mData;
    if (d.mWidth == d.mInternalWidth && d.mHeight == d.mInternalHeight) {
        d.SetFlag(TTextureData::kFlagUVFix, false);
        return;
    }
    d.SetFlag(TTextureData::kFlagUVFix, true);
    // A back end that allocated nothing leaves nothing to scale into.
    d.mUScale = d.mInternalWidth ? float(d.mWidth) / float(d.mInternalWidth) : 1.0f;
    d.mVScale = d.mInternalHeight ? float(d.mHeight) / float(d.mInternalHeight) : 1.0f;
}

std::shared_ptr<TSurfaceTexture> TSurfaceTexture::NoLoad()
{
    SetLoadState(kLoaded);
    return GetRef();
}

// Empty when no shared pointer holds the texture, as during its construction and destruction.
std::shared_ptr<TSurfaceTexture> TSurfaceTexture::GetRef()
{
    return std::static_pointer_cast<TSurfaceTexture>(weak_from_this().lock());
}

} // namespace CV50
