// The cutscene scenes. Numbers in a scene INI that are missing or not numbers read 0, so a
// picture without "alpha" or "scale" is invisible. A picture whose "parent" names no picture
// (or itself) stays out of the hierarchy and keeps the default draw specification.
#include "framework/cutscene.h"

#include "core/debug.h"
#include "core/platform.h"
#include "framework/audio_manager.h"
#include "framework/bezier_function_union.h"
#include "framework/content_number.h"
#include "framework/fx_support.h"
#include "framework/ini.h"
#include "framework/resource_manager.h"
#include "fs/string_table.h"
#include "render/sprite.h"
#include "text/text_sprite.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

using CV50::str;

namespace {

// Turns a scene INI into pictures, texts and sounds and plays them on one timeline. The TCutscene
// constructor reads the common values, builds the numbered sections and then links the pictures
// into a tree under mRoot. Update hands the same dt to the objects, which keep their own progress,
// and reports when the scene's length is reached. Draw first works out the picture transforms from
// the root down, then draws pictures and texts from one list sorted by depth. That list and the
// tree hold plain pointers; the unique_ptr vectors own the objects.
constexpr float kDefaultTextSpeed = 5.0f;
constexpr int kScreenWidth = 1024;
constexpr unsigned kTextHeight = 768;
constexpr unsigned kTextSize = 10;
constexpr unsigned kCaptionFlags = 5; // centred on the position both ways

// Times, speeds, depths and angles, each within the range of what it means: beyond it an
// "ERROR: " line and the nearer end; missing, 0.
float Number(const TIni& ini, const str& section, const char* key, const contentNumber::sRange& range)
{
    return contentNumber::Float(ini, section.get_utf8(), key, range, 0.0f, contentNumber::eOutOfRange::kClamp);
}

// Two numbers, each held as Number holds it; missing, 0 0.
CV50::TVec2 Pair(const TIni& ini, const str& section, const char* key, const contentNumber::sRange& range)
{
    return contentNumber::Vec2(ini, section.get_utf8(), key, range);
}

str Section(const char* kind, int number)
{
    // Section("TEXT", 2) gives "TEXT_2".
    return str::getFormatted("%s_%d", str(kind), number);
}

} // namespace

TCPicture::TCPicture() = default;

TCPicture::TCPicture(const TIni& ini, const str& section)
    : mDeep(Number(ini, section, "deep", contentNumber::kLayer)),
      mPosition(Pair(ini, section, "position", contentNumber::kCoordinate)),
      mScale(Pair(ini, section, "scale", contentNumber::kScale)), mAngle(Number(ini, section, "angle", contentNumber::kAngle)),
      mAlpha(Number(ini, section, "alpha", contentNumber::kRatio))
{
    TResourceManager* resources = TResourceManager::GetInstance();
    // The sprite is made even without a resource manager, then with a null texture.
    mSprite = CV50::TSprite::Create(0, resources ? resources->GetTexture(ini.Get(section, str("texture")), true) : nullptr);
    const str curve = ini.Get(section, str("curve"));
    // Curves are optional: without them UpdateTransform uses the INI values as they stand. The
    // picture owns the union it gets here.
    if (curve.bytes() && resources) {
        mCurves.reset(resources->GetBezierUnion(curve));
        mCurves->Start(false);
    }
    // The folder prefixes the curve names, so pictures can share a curve file: "hero" becomes
    // "hero." and the x curve is looked up as "hero.pos_x".
    mFolder = ini.Get(section, str("folder"));
    if (mFolder.bytes())
        mFolder += str(".");
}

// Defined here because the header only forward-declares TBezierFunctionUnion, and unique_ptr needs
// the complete type to delete it.
TCPicture::~TCPicture() = default;

void TCPicture::Draw()
{
    // The root picture has no sprite and draws nothing.
    if (mSprite)
        mSprite->Draw(mSpec, CV50::TSprite::kWholeTree);
}

void TCPicture::Update(float dt)
{
    if (mCurves)
        mCurves->Advance(dt);
}

void TCPicture::Stop()
{
    if (mCurves)
        mCurves->Start(false);
}

void TCPicture::AddChild(TCPicture* child)
{
    // The child is not owned and is not taken out of an earlier parent's list, so a picture may be
    // added to one parent only and must live as long as that parent is updated.
    mChildren.push_back(child);
    child->mParent = this;
}

// Runs from the root down. A parent's mSpec must be final before its children combine theirs with
// it, hence the recursion comes last. A picture that cannot be reached from mRoot is not visited.
void TCPicture::UpdateTransform()
{
    CV50::TVec2 position = mPosition;
    float scaleX = mScale.x;
    float scaleY = mScale.y;
    float angle = mAngle;
    float alpha = mAlpha;
    if (mCurves) {
        auto curve = [this](const char* name, float fallback) { return mCurves->getValue(mFolder + str(name), fallback); };
        position.x += curve("pos_x", 0.0f);
        position.y += curve("pos_y", 0.0f);
        // Scale curves are percentages and multiply the INI scale: with mScale.x 0.5, "scale" 200
        // and "scale_x" 50 the result is 0.5 * 2 * 0.5 = 0.5. The fallback of 100 leaves the scale
        // unchanged.
        const float scale = curve("scale", 100.0f) * 0.01f;
        scaleX *= scale * curve("scale_x", 100.0f) * 0.01f;
        scaleY *= scale * curve("scale_y", 100.0f) * 0.01f;
        angle += curve("angle", 0.0f);
        // Alpha curves run on a scale where 256 is a factor of 1, so 128 halves the INI alpha. An
        // INI alpha of 0 stays 0 whatever the curve says.
        alpha *= curve("alpha", 256.0f) * (1.0f / 256.0f);
    }
    CV50::TDrawSpec spec;
    spec.mAlpha = alpha;
    spec.mMatrix = fx::Transform(scaleX, scaleY, angle * std::numbers::pi_v<float> / 180.0f, position);
    // Position, scale, angle and alpha so far are in the parent's space; only the root, or a
    // picture never added to a parent, uses them directly.
    mSpec = mParent ? spec.GetRelative(mParent->mSpec) : spec;
    for (TCPicture* child : mChildren)
        child->UpdateTransform();
}

// mEnd is computed from mStart, so mStart must stay declared before it in the class. With
// start_time 2 and visible_time 3 the fade-out is due at 5; the fade-in takes its time out of
// those 3 seconds.
TCText::TCText(const TIni& ini, const str& section, float showSpeed, float hideSpeed)
    : mStart(Number(ini, section, "start_time", contentNumber::kSeconds)),
      mEnd(mStart + Number(ini, section, "visible_time", contentNumber::kSeconds)), mShowSpeed(showSpeed),
      mHideSpeed(hideSpeed), mDeep(Number(ini, section, "deep", contentNumber::kLayer))
{
    // Presence is tested first because a missing key would read 0, and a fade at speed 0 never
    // moves; the scene's speed stays instead.
    if (ini.Get(section, str("show_speed")).bytes())
        mShowSpeed = Number(ini, section, "show_speed", contentNumber::kSpeed);
    if (ini.Get(section, str("hide_speed")).bytes())
        mHideSpeed = Number(ini, section, "hide_speed", contentNumber::kSpeed);
    // The width sizes the text's picture: held to a picture's size.
    const int width = contentNumber::Int(ini, section.get_utf8(), "width", contentNumber::kSize, kScreenWidth);
    mSprite = CV50::TTextSprite::Create(unsigned(width), kTextHeight, 0, str(), kTextSize, CV50::TColor(0, 0, 0, 1), 0);
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    const str label = ini.Get(section, str("string"));
    // The INI string is a key into the string table; with no table loaded the key itself is shown.
    mSprite->SetText(platform && platform->IsStringTableLoaded() ? platform->GetStringTable()->GetString(label) : label);
    // Starts invisible, so the first drawn frame of the fade-in does not flash at full alpha.
    mSprite->GetDrawSpec().mAlpha = 0.0f;
    const CV50::TVec2 position = Pair(ini, section, "position", contentNumber::kCoordinate);
    // Row 2 of the matrix holds the translation. Position and alpha live in the sprite's own
    // specification, which is why Draw can pass a default one.
    mSprite->GetDrawSpec().mMatrix.m[2][0] = position.x;
    mSprite->GetDrawSpec().mMatrix.m[2][1] = position.y;
    mSprite->SetFlags(kCaptionFlags);
}

TCText::~TCText() = default;

float TCText::GetAlpha() const
{
    return mSprite->GetDrawSpec().mAlpha;
}

void TCText::Draw()
{
    if (mState != kWaiting)
        mSprite->Draw(CV50::TDrawSpec(), CV50::TSprite::kWholeTree);
}

// With start_time 0, speed 5 and dt 0.125, the first update only enters kFadingIn, the second
// brings alpha to 0.625, and the third reaches 1.25, which is held at 1 as the state becomes
// kShown.
void TCText::Update(float dt)
{
    mTime += dt;
    float& alpha = mSprite->GetDrawSpec().mAlpha;
    switch (mState) {
    case kWaiting:
        if (mTime >= mStart)
            mState = kFadingIn;
        break;
    case kFadingIn:
        alpha += dt * mShowSpeed;
        if (alpha >= 1.0f) {
            alpha = 1.0f;
            mState = kShown;
        }
        break;
    // The end time is looked at only here, so a text whose end passes during its fade-in still
    // reaches full alpha before it fades out.
    case kShown:
        if (mTime >= mEnd)
            mState = kFadingOut;
        break;
    case kFadingOut:
        alpha -= dt * mHideSpeed;
        if (alpha <= 0.0f) {
            alpha = 0.0f;
            mState = kDone;
        }
        break;
    case kDone: break;
    }
}

void TCText::Stop()
{
    mTime = 0.0f;
    mState = kWaiting;
    mSprite->GetDrawSpec().mAlpha = 0.0f;
}

TCSound::TCSound(const TIni& ini, const str& section)
    : mPlayTime(Number(ini, section, "time", contentNumber::kSeconds)), mName(ini.Get(section, str("name")))
{
}

TCSound::~TCSound()
{
    Stop();
}

void TCSound::Update(float dt)
{
    // Once the time is reached this returns early, which keeps the sound from playing again. With
    // time 1 and dt 0.4 it plays on the third update, at 1.2. A time of 0 returns on the first
    // call and never plays.
    if (mPlayTime <= mElapsed)
        return;
    mElapsed += dt;
    if (mElapsed >= mPlayTime)
        fx::PlaySound(mName);
}

void TCSound::Stop()
{
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->StopSound(mName);
    // Rewinding lets the sound play again on the next run of the scene.
    mElapsed = 0.0f;
}

TCutscene::TCutscene(const str& name)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    const TIni* ini = resources ? resources->GetIni(name) : nullptr;
    // mLength is still 0 after this return, so the first Update with a dt of 0 or more reports the
    // end.
    if (!ini) {
        CV50::qnWriteDbg(str::getFormatted("ERROR: The cutscene scene %s is not loaded; it is skipped.", name));
        return;
    }
    const str common("COMMON");
    mLength = Number(*ini, common, "time", contentNumber::kSeconds);
    const float showSpeed = ini->Get(common, str("text_show_speed")).bytes() ? Number(*ini, common, "text_show_speed", contentNumber::kSpeed)
                                                                             : kDefaultTextSpeed;
    const float hideSpeed = ini->Get(common, str("text_hide_speed")).bytes() ? Number(*ini, common, "text_hide_speed", contentNumber::kSpeed)
                                                                             : kDefaultTextSpeed;
    // Numbering starts at 1 and stops at the first gap: with SOUND_1, SOUND_2 and SOUND_4, the
    // last is not read. Texts and pictures follow the same rule.
    for (int i = 1; ini->SectionExist(Section("SOUND", i)); ++i)
        mSounds.push_back(std::make_unique<TCSound>(*ini, Section("SOUND", i)));
    for (int i = 1; ini->SectionExist(Section("TEXT", i)); ++i) {
        mTexts.push_back(std::make_unique<TCText>(*ini, Section("TEXT", i), showSpeed, hideSpeed));
        mDeepList.push_back(mTexts.back().get());
    }
    std::map<str, TCPicture*> bySection;
    // Runs parallel to mPictures: parents[i] is the parent name of mPictures[i].
    std::vector<str> parents;
    for (int i = 1; ini->SectionExist(Section("PICTURE", i)); ++i) {
        const str section = Section("PICTURE", i);
        mPictures.push_back(std::make_unique<TCPicture>(*ini, section));
        mDeepList.push_back(mPictures.back().get());
        bySection[section] = mPictures.back().get();
        parents.push_back(ini->Get(section, str("parent")));
    }
    // Linked once all exist, so a parent may come after its child.
    for (size_t i = 0; i < mPictures.size(); ++i) {
        if (!parents[i].bytes()) {
            mRoot.AddChild(mPictures[i].get());
            continue;
        }
        const auto parent = bySection.find(parents[i]);
        if (parent == bySection.end() || parent->second == mPictures[i].get())
            CV50::qnWriteDbg(str::getFormatted("ERROR: %s of %s names no other picture as its parent.",
                                               Section("PICTURE", int(i) + 1), name));
        else
            parent->second->AddChild(mPictures[i].get());
    }
    // Texts were listed before pictures, so at equal depth the stable sort leaves a text
    // underneath a picture.
    SortDeepList();
}

TCutscene::~TCutscene() = default;

void TCutscene::SortDeepList()
{
    // Ascending, so a greater depth is drawn later and lies on top.
    std::stable_sort(mDeepList.begin(), mDeepList.end(),
                     [](const TDeepObj* a, const TDeepObj* b) { return a->GetDeep() < b->GetDeep(); });
}

void TCutscene::AddRootPicture(std::unique_ptr<TCPicture> picture)
{
    // The plain pointers are taken before the move empties the parameter; the picture itself stays
    // at the same address.
    mRoot.AddChild(picture.get());
    mDeepList.push_back(picture.get());
    mPictures.push_back(std::move(picture));
    SortDeepList();
}

bool TCutscene::Update(float dt)
{
    mTime += dt;
    for (const auto& picture : mPictures)
        picture->Update(dt);
    for (const auto& text : mTexts)
        text->Update(dt);
    for (const auto& sound : mSounds)
        sound->Update(dt);
    return mTime >= mLength;
}

void TCutscene::Draw()
{
    // Must precede the drawing loop: depth order may draw a child before its parent, so
    // specifications cannot be worked out along the way.
    mRoot.UpdateTransform();
    for (TDeepObj* object : mDeepList)
        object->Draw();
}

void TCutscene::Stop()
{
    for (const auto& picture : mPictures)
        picture->Stop();
    for (const auto& text : mTexts)
        text->Stop();
    for (const auto& sound : mSounds)
        sound->Stop();
    mTime = 0.0f;
}
