// TAnimatedTexture: finding and creating animations by name, reading the description, loading
// the source picture, the frame textures, and drawing the current frame.
#include "render/animated_texture.h"

#include "assets/asset_manager.h"
#include "core/debug.h"
#include "core/platform.h"
#include "fs/file.h"
#include "render/animation.h"
#include "render/draw_spec.h"
#include "render/loader.h"
#include "render/proxy_texture.h"
#include "render/surface_texture.h"

#include <atomic>
#include <string>

namespace CV50 {

namespace {

// -1 not read yet, else the value of "animreadoldscript".
std::atomic<int> gReadOldScript{-1};

bool AnimReadOldScript()
{
    // The setting is cached because each parse asks for it. Two threads that both find -1 each
    // read the setting and store their result, so no lock is taken.
    int value = gReadOldScript.load();
    if (value < 0) {
        value = TPlatform::IsEnabled(str("animreadoldscript")) ? 1 : 0;
        gReadOldScript.store(value);
    }
    return value == 1;
}

std::string AnimText(const str& text)
{
    return std::string(text.get_utf8(), size_t(text.bytes()));
}

// The value of an option "key=" in the options after the name's "?": up to the next of the
// stop characters; empty when the option is absent.
str AnimOption(const str& name, const char* key, const char* stops)
{
    // In "walk?image=a.png,keepsurface" with key "image=" and stops "?,", the "?" is at 4, the key
    // at 5 and the value starts at 11; the comma at 16 gives a length of 5, so "a.png". With no
    // stop character after the value, the count is huge and substr cuts it at the end of the text.
    const std::string text = AnimText(name);
    const size_t question = text.find('?');
    if (question == std::string::npos)
        return str();
    const size_t at = text.find(key, question);
    if (at == std::string::npos)
        return str();
    const size_t from = at + std::char_traits<char>::length(key);
    return str(text.substr(from, text.find_first_of(stops, from) - from).c_str());
}

// A plain substring search after the "?", so a new option word must not occur inside another
// option or inside an option's value. The same word in the file name before the "?" does not
// count.
bool AnimHasOption(const str& name, const char* word)
{
    const std::string text = AnimText(name);
    const size_t question = text.find('?');
    return question != std::string::npos && text.find(word, question) != std::string::npos;
}

// Only the name is lower-cased, on a copy, so part must be given in lower case to match.
bool AnimContainsNoCase(const str& name, const char* part)
{
    str lower = name;
    lower.downcase();
    return AnimText(lower).find(part) != std::string::npos;
}

} // namespace

// mData is made here and never replaced, which is why the methods use it without a null check.
TAnimatedTexture::TAnimatedTexture() : mData(std::make_unique<TAnimatedTextureData>()) {}

TAnimatedTexture::~TAnimatedTexture() = default;

TClassId TAnimatedTexture::ClassId()
{
    // The function's own address is the class id: distinct for each class without a table to
    // maintain. It holds for one run only, so it must not be saved.
    return reinterpret_cast<TClassId>(&TAnimatedTexture::ClassId);
}

// Only later parses see the new value; animations already parsed keep their description.
void TAnimatedTexture::RefreshReadOldScript()
{
    gReadOldScript.store(-1);
}

str TAnimatedTexture::Find(const str& name)
{
    std::string text = AnimText(name);
    const size_t question = text.find('?');
    // Without a "?", question is npos and the whole name is the base. "UI/Walk?norotate" is looked
    // up as "ui/walk.xml" and returned as "ui/walk.xml?norotate".
    std::string base = text.substr(0, question);
    const std::string options = question == std::string::npos ? std::string() : text.substr(question);
    // Resource names are case-insensitive; a literal "::" path keeps the case of the disk.
    if (!base.starts_with("::")) {
        str lower(base.c_str());
        lower.downcase();
        base = AnimText(lower);
    }
    if (!base.ends_with(".xml"))
        base += ".xml";
    if (!TFile::Exists(str(base.c_str())))
        return str();
    return str((base + options).c_str());
}

std::shared_ptr<TAnimatedTexture> TAnimatedTexture::InternalGet(const str& name)
{
    TAssetManager* manager = TAssetManager::GetInstance();
    const std::shared_ptr<TAsset> asset = manager ? manager->GetAsset(name) : nullptr;
    // An asset of another kind under this name gives an empty pointer, just like no asset.
    return asset ? asset->GetCast<TAnimatedTexture>() : nullptr;
}

std::shared_ptr<TAnimatedTexture> TAnimatedTexture::Get(const str& name, bool loadNow)
{
    // Found as "name.xml", created under the name itself: "x.anm" with an "x.anm.xml" beside
    // it reads the binary form.
    if (Find(name).bytes() == 0)
        return {};
    // A registered animation is returned as it stands; loadNow affects only one that is created
    // below.
    if (std::shared_ptr<TAnimatedTexture> registered = InternalGet(name))
        return registered;
    if (AnimHasOption(name, "mask=") && TSurfaceTexture::Find(AnimOption(name, "mask=", ",?")).bytes() == 0)
        return {};
    std::shared_ptr<TAnimatedTexture> texture = InternalNew(name, loadNow);
    // The result of the load is not looked at: the caller gets the object even when its
    // description or sheet could not be read, and finds it without frame textures.
    if (loadNow)
        texture->LoadNow();
    return texture;
}

std::shared_ptr<TAnimatedTexture> TAnimatedTexture::InternalNew(const str& name, bool loadNow)
{
    auto texture = std::make_shared<TAnimatedTexture>();
    TAnimatedTextureData& data = *texture->mData;
    data.mAssetName = name;
    if (TAssetManager* manager = TAssetManager::GetInstance()) {
        // Registered under the full name and under its base name, so a lookup with either finds
        // this one object instead of creating a second.
        manager->AddAsset(name, texture, false);
        manager->AddAsset(BaseName(name), texture, false);
    }
    data.mKeepSurface = AnimHasOption(name, "keepsurface");
    data.mNoRotate = AnimHasOption(name, "norotate");
    // Kept in the description until Process hands it to the parser as the override for the file's
    // own image name.
    data.mDescription.mImageName = AnimOption(name, "image=", "?,");
    // Comes last because loading reads the name and the image override set above. With "proxyload"
    // nothing is queued and Process makes no frame textures; RegisterTextures can supply them
    // instead.
    if (!AnimHasOption(name, "proxyload"))
        texture->QueueToLoad(loadNow);
    return texture;
}

void TAnimatedTexture::InstallFactory(TAssetManager& manager)
{
    // The factory passes loadNow as false, so an asset created through the manager is at most
    // queued.
    manager.SetFactory(TAssetManager::EKind::kAnimatedTexture,
                       [](const str& name) -> std::shared_ptr<TAsset> { return Get(name, false); });
}

std::shared_ptr<TAnimatedTexture> TAnimatedTexture::GetRef()
{
    // Gives an empty pointer while no shared_ptr owns the object, for example during construction.
    return std::static_pointer_cast<TAnimatedTexture>(std::static_pointer_cast<TAsset>(weak_from_this().lock()));
}

// ---- loading ----

void TAnimatedTexture::LoadNow()
{
    TLoader::LoadNow(*this);
}

bool TAnimatedTexture::Process()
{
    // Copies: the parse overwrites the names it is given as overrides.
    const str image = mData->mDescription.mImageName, mask = mData->mDescription.mMaskName;
    // The order is fixed: parsing sets the image name, the folder and the frames, LoadTextures
    // needs the first two, and the proxies need the frames together with the loaded sheet.
    if (!ParseAnimation(image, mask) || !LoadTextures())
        return false;
    if (!AnimHasOption(mData->mAssetName, "proxyload"))
        CreateProxyTextures();
    return true;
}

bool TAnimatedTexture::ParseAnimation(const str& imageOverride, const str& maskOverride)
{
    const str& assetName = mData->mAssetName;
    const std::string full = AnimText(assetName);
    const size_t question = full.find('?');
    const std::string options = question == std::string::npos ? std::string() : full.substr(question);
    str file(full.substr(0, question).c_str());
    // The name as given wins, then the name with ".xml", then the one with ".anm" if the old form
    // is enabled. If none exists, the parse fails without a report.
    if (!TFile::Exists(file)) {
        if (TFile::Exists(file + str(".xml")))
            file += str(".xml");
        else if (AnimReadOldScript() && TFile::Exists(file + str(".anm")))
            file += str(".anm");
        else
            return false;
    }

    TAnimationDescription& description = mData->mDescription;
    bool read = false;
    str fault;
    // The reader is chosen by the file's name, not its content, and ".xml" is tested first, so
    // "x.anm.xml" goes to the XML reader. When neither reader applies, fault stays empty and
    // nothing is reported below.
    if (AnimContainsNoCase(file, ".xml"))
        read = qnParseAnimationXml(file, AnimReadOldScript(), description, fault);
    else if (AnimReadOldScript() && AnimContainsNoCase(file, ".anm"))
        read = qnParseAnimationAnm(file, description, fault);
    if (!read) {
        // The animation is its description: it is named as the picture the callers ask for.
        if (fault.bytes())
            qnReportAssetFault(assetName, "picture", str::getFormatted("its description \"%s\": %s", file, fault));
        return false;
    }

    // The timelines belong to this texture's description and hold the texture only weakly; a
    // strong pointer would form a cycle and neither would be freed.
    for (auto& [name, timeline] : description.mTimelines)
        timeline->SetTexture(std::static_pointer_cast<TAnimatedTexture>(std::static_pointer_cast<TAsset>(
            weak_from_this().lock())));
    // Cuts back to the last separator: "ui/anims/walk?norotate" gives "ui/anims/", and a name
    // without a separator gives an empty folder.
    std::string folder = full.substr(0, question);
    while (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder.pop_back();
    mData->mFolder = str(folder.c_str());
    // Overrides go in after the parse, since the reader has just written the file's own names into
    // these fields.
    if (imageOverride.bytes())
        description.mImageName = imageOverride;
    if (maskOverride.bytes())
        description.mMaskName = maskOverride;
    // The animation's options travel on to its picture: "hero.png" in a file opened with
    // "?norotate" becomes "hero.png?norotate".
    description.mImageName += str(options.c_str());
    return true;
}

bool TAnimatedTexture::LoadTextures()
{
    // When the first frame is already registered, the sheet is not fetched, and mSurface and
    // mHasAlpha stay as they are.
    if (TAssetManager* manager = TAssetManager::GetInstance())
        if (manager->GetAsset(GetName() + str("[0]")))
            return true;

    const std::string image = AnimText(mData->mDescription.mImageName);
    const size_t question = image.find('?');
    const str picture(image.substr(0, question).c_str());
    // The "?" turns into a comma because the flags below bring their own "?": "hero.png?norotate"
    // ends up as "hero.png" with "?noqueue,norotate".
    const str options(question == std::string::npos ? "" : ("," + image.substr(question + 1)).c_str());
    const str& folder = mData->mFolder;
    const str& mask = mData->mDescription.mMaskName;

    std::shared_ptr<TSurfaceTexture> surface;
    const str flags = str(mask.bytes() ? "?alpha,noqueue" : "?noqueue") + options;
    // The animation's own folder is tried before the bare picture name, so a sheet beside the
    // description wins over one of the same name elsewhere. The mask is then taken from the same
    // place as the sheet.
    const bool inFolder = TSurfaceTexture::Find(folder + picture + flags).bytes() != 0;
    if (!inFolder && TSurfaceTexture::Find(picture + flags).bytes() == 0) {
        // The animation is its sheet: it is named as the picture the callers ask for.
        qnReportAssetFault(mData->mAssetName, "picture",
                           str::getFormatted("its sheet \"%s\": %s", folder + picture,
                                             TAssetManager::MissingFault(folder + picture)));
        return false;
    }
    const str sheet = (inFolder ? folder : str()) + picture + flags;
    if (mask.bytes() == 0)
        surface = TSurfaceTexture::Get(sheet, false);
    else
        surface = TSurfaceTexture::GetMerged(sheet, (inFolder ? folder : str()) + mask, false);
    if (!surface)
        return false;
    // A sheet that is already loaded is used directly. Otherwise it is processed here, within this
    // load, because HasAlpha below and the frame proxies need the finished picture.
    if (surface->GetLoadState() != kLoaded) {
        if (!surface->Process())
            return false;
        surface->NoLoad();
    }
    // Copied so that HasAlpha can still answer after DropSurface has let go of the sheet.
    mData->mHasAlpha = surface->HasAlpha();
    mData->mSurface = surface;
    return true;
}

str TAnimatedTexture::FrameBaseName() const
{
    // CreateProxyTextures and RegisterTextures both build their names from this, so frames made by
    // one are found by the other. Changing the removed flags changes the registered names.
    return RemoveFlags(BaseName(mData->mAssetName), str("slow,proxyload"));
}

void TAnimatedTexture::CreateProxyTextures()
{
    const str base = FrameBaseName();
    mData->mFrameTextures.clear();
    int i = 0;
    for (const TAnimationFrame& frame : mData->mDescription.mFrames) {
        // The right and bottom edges are exclusive: x 64 and width 32 give 64 to 96, from which
        // GetFrameSize gets 32 back.
        const TRect rect(frame.mX, frame.mY, frame.mX + frame.mW, frame.mY + frame.mH);
        mData->mFrameTextures.push_back(
            TProxyTexture::Create(str::getFormatted("%s[%d]", base, i++), rect, mData->mSurface, false));
    }
}

void TAnimatedTexture::RegisterTextures()
{
    const str base = FrameBaseName();
    mData->mFrameTextures.clear();
    // Each lookup result is stored, even an empty one, so that an index means the same frame here
    // and in mFrames. CurrentFrameTexture then returns null for such a frame.
    for (size_t i = 0; i < mData->mDescription.mFrames.size(); ++i)
        mData->mFrameTextures.push_back(TProxyTexture::Get(str::getFormatted("%s[%d]", base, int(i))));
}

// ---- frames ----

int TAnimatedTexture::GetNumFrames()
{
    LoadNow();
    // The description survives a sheet that fails to load, so a count above 0 does not prove that
    // the frames have textures.
    return int(mData->mDescription.mFrames.size());
}

void TAnimatedTexture::SetCurrentFrame(int frame)
{
    LoadNow();
    // With 8 frames, -1 to 7 are accepted and anything else leaves the current frame unchanged.
    // The size is cast to int because -1 compared with an unsigned size would become a huge
    // number.
    if (frame >= -1 && frame < int(mData->mDescription.mFrames.size()))
        mData->mCurrentFrame = frame;
}

const TAnimationFrame* TAnimatedTexture::GetFrame(int frame) const
{
    // Points into mFrames, so it must not be kept across another parse, which replaces the
    // vector's contents.
    return IsFrame(frame) ? &mData->mDescription.mFrames[size_t(frame)] : nullptr;
}

TTexture* TAnimatedTexture::CurrentFrameTexture() const
{
    const int frame = mData->mCurrentFrame;
    // Checked against the textures rather than the frames, since a description can be present
    // while its textures are not. The returned pointer is owned by mFrameTextures, and nothing is
    // loaded here.
    if (frame < 0 || size_t(frame) >= mData->mFrameTextures.size())
        return nullptr;
    return mData->mFrameTextures[size_t(frame)].get();
}

std::shared_ptr<TTexture> TAnimatedTexture::GetCurrentFrameTexture()
{
    LoadNow();
    const int frame = mData->mCurrentFrame;
    if (frame < 0 || size_t(frame) >= mData->mFrameTextures.size())
        return {};
    return mData->mFrameTextures[size_t(frame)];
}

TRect TAnimatedTexture::GetFrameRect(int frame)
{
    LoadNow();
    const TAnimationFrame* f = GetFrame(frame);
    return f ? TRect(f->mX, f->mY, f->mX + f->mW, f->mY + f->mH) : TRect(0, 0, 0, 0);
}

TPoint TAnimatedTexture::GetRegistrationPoint(int frame)
{
    LoadNow();
    const TAnimationFrame* f = GetFrame(frame);
    return f ? TPoint(f->mRegX, f->mRegY) : TPoint(0, 0);
}

bool TAnimatedTexture::GetAnchorPoint(int frame, const str& name, int* x, int* y)
{
    LoadNow();
    const TAnimationFrame* f = GetFrame(frame);
    if (!f)
        return false;
    // When no anchor matches, x and y are left untouched, so callers must test the result. Passing
    // null for both merely asks whether the anchor exists.
    for (const TAnchorPoint& anchor : f->mAnchors) {
        if (anchor.mName != name)
            continue;
        if (x)
            *x = anchor.mX;
        if (y)
            *y = anchor.mY;
        return true;
    }
    return false;
}

std::shared_ptr<T2dAnimation> TAnimatedTexture::Get2dAnimation(const str& name)
{
    LoadNow();
    const TTimelineMap& timelines = mData->mDescription.mTimelines;
    const auto found = timelines.find(name);
    // The timeline refers back to this texture weakly; holding the timeline alone does not keep
    // the texture alive.
    return found == timelines.end() ? nullptr : found->second;
}

TVec2 TAnimatedTexture::GetFrameRegistration(int frame)
{
    const TPoint point = GetRegistrationPoint(frame);
    return TVec2(float(point.x), float(point.y));
}

TVec2 TAnimatedTexture::GetFrameSize(int frame)
{
    const TRect rect = GetFrameRect(frame);
    return TVec2(float(rect.right - rect.left), float(rect.bottom - rect.top));
}

void TAnimatedTexture::SetParticleFrame(int frame)
{
    LoadNow();
    // Unlike SetCurrentFrame, a number outside the frames is not ignored: it clears the current
    // frame, so a particle never shows the frame of the one drawn before it.
    mData->mCurrentFrame = IsFrame(frame) ? frame : -1;
}

// ---- texture operations ----

void TAnimatedTexture::DrawSprite(float x, float y, float alpha, float scale, float rotation, unsigned flags)
{
    TDrawSpec spec(TVec2(x, y), alpha, scale, flags);
    spec.mMatrix.Rotate(rotation);
    DrawSprite(spec);
}

void TAnimatedTexture::DrawSprite(const TDrawSpec& spec)
{
    // Drawing does not start a first load: until frame textures exist, the call returns here.
    if (!CurrentFrameTexture())
        return;
    LoadNow();
    // Fetched again because a load can rebuild mFrameTextures, which would leave the earlier
    // pointer dangling.
    TTexture* texture = CurrentFrameTexture();
    const TAnimationFrame* frame = GetFrame(mData->mCurrentFrame);
    if (!texture || !frame)
        return;
    TDrawSpec drawn = spec;
    // An origin set by the caller wins; otherwise the frame's registration point becomes the
    // origin, and the flag marks it as set.
    if (!(drawn.mFlags & kDrawOwnOrigin)) {
        drawn.mFlags |= kDrawOwnOrigin;
        drawn.mOrigin = TVec2(float(frame->mRegX), float(frame->mRegY));
    }
    if (frame->HasTransform()) {
        const float* m = frame->mXform;
        // The six values fill a 3x3 matrix whose remaining entries are 0, 0 and 1; m[4] and m[5]
        // are the offset. The frame's matrix must stay on the left, as swapping the factors gives
        // another placement.
        drawn.mMatrix = TMat3(m[0], m[1], 0, m[2], m[3], 0, m[4], m[5], 1) * drawn.mMatrix;
    }
    // Opacities multiply: a half-opaque frame drawn at 0.5 comes out at 0.25.
    drawn.mAlpha *= frame->mAlpha;
    texture->DrawSprite(drawn);
}

void TAnimatedTexture::CopyPixels(int x, int y, const TRect* source, const std::shared_ptr<TTexture>& target)
{
    LoadNow();
    if (TTexture* texture = CurrentFrameTexture())
        texture->CopyPixels(x, y, source, target);
}

bool TAnimatedTexture::Lock(TColor32** pixels, unsigned* pitch, ELockModes mode)
{
    // While the sheet is held, pixels and pitch describe the whole sheet, not the current frame;
    // GetFrameRect tells where a frame lies in it.
    if (mData->mSurface)
        return mData->mSurface->Lock(pixels, pitch, mode);
    TTexture* texture = CurrentFrameTexture();
    return texture && texture->Lock(pixels, pitch, mode);
}

void TAnimatedTexture::Unlock()
{
    if (mData->mSurface)
        mData->mSurface->Unlock();
}

unsigned TAnimatedTexture::GetWidth()
{
    LoadNow();
    const TAnimationFrame* frame = GetFrame(mData->mCurrentFrame);
    // The size is that of the current frame, not of the sheet, and 0 when no frame is current. The
    // readers keep widths within 0 to 65536, so the cast cannot wrap.
    return frame ? unsigned(frame->mW) : 0;
}

unsigned TAnimatedTexture::GetHeight()
{
    LoadNow();
    const TAnimationFrame* frame = GetFrame(mData->mCurrentFrame);
    return frame ? unsigned(frame->mH) : 0;
}

bool TAnimatedTexture::IsSlow()
{
    return mData->mSurface && mData->mSurface->IsSlow();
}

bool TAnimatedTexture::IsRenderTarget()
{
    return mData->mSurface && mData->mSurface->IsRenderTarget();
}

bool TAnimatedTexture::HasAlpha()
{
    return mData->mSurface ? mData->mSurface->HasAlpha() : mData->mHasAlpha;
}

void TAnimatedTexture::Clear()
{
    // With the sheet held this wipes the pixels of all frames at once; without it, only the
    // current frame's texture is cleared.
    if (mData->mSurface)
        mData->mSurface->Clear();
    else if (TTexture* texture = CurrentFrameTexture())
        texture->Clear();
}

bool TAnimatedTexture::Save(const str& file, float quality)
{
    // Writes the complete sheet while it is held, and just the current frame afterwards.
    if (mData->mSurface)
        return mData->mSurface->Save(file, quality);
    TTexture* texture = CurrentFrameTexture();
    return texture && texture->Save(file, quality);
}

bool TAnimatedTexture::IsRotated()
{
    // Asked of the frame's texture and not of the sheet, so the answer can change with the current
    // frame.
    TTexture* texture = CurrentFrameTexture();
    return texture && texture->IsRotated();
}

} // namespace CV50
