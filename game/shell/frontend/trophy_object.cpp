// TTrophyObject: a trophy reads its XML element at Init; a missing document, element or picture
// is an error and leaves the trophy without pictures (drawn as nothing, never a crash).
#include "shell/frontend/trophy_object.h"

#include "core/debug.h"
#include "core/platform.h"
#include "framework/bezier_function_union.h"
#include "framework/content_number.h"
#include "framework/math.h"
#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "fs/string_table.h"
#include "fs/xml.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "shell/user_data.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

using CV50::str;

namespace {
// Init and SetState test mMedal against kMedals before they index the player data with mMedal - 1,
// so the numbers accepted from the XML must end at the same value.
static_assert(contentNumber::kMedal.mMax == TUserData::kMedals, "the medal numbers' range is the player data's");
constexpr const char* kFadeCurves = "config/curves/fx_medal_showing.xml";
constexpr int kAwardedLayer = 2;
constexpr int kDisabledLayer = 1;

// The sprite's offset inside the window.
void PlaceSprite(CV50::TSprite& sprite, int x, int y)
{
    // Row 2 of the matrix holds the translation; the other rows stay as they are.
    sprite.GetDrawSpec().mMatrix.m[2][0] = float(x);
    sprite.GetDrawSpec().mMatrix.m[2][1] = float(y);
}

str Attribute(const TiXmlElement& element, const char* name)
{
    // TinyXML answers null for an absent attribute, which becomes an empty text here.
    const char* value = element.Attribute(name);
    return str(value ? value : "");
}
} // namespace

CV50::TWindow* TTrophyObjectDynamicCreate()
{
    return new TTrophyObject;
}

CV50::TClassId TTrophyObject::ClassId()
{
    // The address of the factory function serves as the id: it is unique to the type and needs no
    // registry.
    return reinterpret_cast<CV50::TClassId>(&TTrophyObjectDynamicCreate);
}

TTrophyObject::TTrophyObject()
{
    TResourceManager* resources = TResourceManager::GetInstance();
    // SetState and OnTaskAnimate use mFade without a null check, so a union built from nothing
    // stands in when there is no resource manager.
    mFade.reset(resources ? resources->GetBezierUnion(str(kFadeCurves)) : new TBezierFunctionUnion(nullptr));
}

// Defined here, where TBezierFunctionUnion is complete; the header only declares it, and
// unique_ptr needs the full type to delete it.
TTrophyObject::~TTrophyObject() = default;

void TTrophyObject::Init(CV50::TWindowStyle& style)
{
    TWindow::Init(style);
    const str config = style.GetString(str("config"), str());
    const str section = style.GetString(str("section"), str());
    mRolloverName = style.GetString(str("rollover"), str());

    TResourceManager* resources = TResourceManager::GetInstance();
    CV50::TXmlDocument* document = resources ? resources->GetXml(config) : nullptr;
    const TiXmlElement* holder = document ? document->FirstChildElement("trophy_holder") : nullptr;
    const TiXmlElement* trophy = holder ? holder->FirstChildElement(section.get_utf8()) : nullptr;
    // Leaving here keeps both sprites null, the medal at -1 and the half sizes at 0, which is why
    // the other methods test the sprites before using them.
    if (!trophy) {
        CV50::qnWriteDbg(str::getFormatted("ERROR: No trophy %s in %s.", section, config));
        return;
    }

    const std::shared_ptr<CV50::TTexture> awarded = CV50::TTexture::Get(Attribute(*trophy, "tex_awarded"));
    mPosition = contentNumber::Point(trophy, "position", contentNumber::kCoordinate);
    // The awarded picture alone gives the size, halved in whole pixels: a width of 101 gives 50,
    // and PostChildrenInit then makes the window 100 wide.
    mHalfWidth = awarded ? int(awarded->GetWidth()) / 2 : 0;
    mHalfHeight = awarded ? int(awarded->GetHeight()) / 2 : 0;
    mRolloverPosition = contentNumber::Point(trophy, "rollover_position", contentNumber::kCoordinate);

    mAwarded = CV50::TSprite::Create(kAwardedLayer, awarded);
    mDisabled = CV50::TSprite::Create(kDisabledLayer, CV50::TTexture::Get(Attribute(*trophy, "tex_disabled")));

    mMedal = contentNumber::Int(trophy, "index", contentNumber::kMedal, -1);
    const TUserData* data = TUserData::GetInstance();
    eState state = kNotEarned;
    // Medal numbers start at 1, so medal 3 reads entry 2. Only a stored 1 counts as earned; an
    // earned medal whose shown mark is not 1 starts with the fade.
    if (data && mMedal >= 1 && mMedal <= TUserData::kMedals && data->mMedals[mMedal - 1] == 1)
        state = data->mMedalsShown[mMedal - 1] == 1 ? kEarned : kShowing;
    // This needs the sprites and mMedal in place: it sets the sprites' visibility and, for
    // kEarned, writes the medal's shown mark.
    SetState(state);

    // The offset cancels the half size that PostChildrenInit subtracts: at position 300 with a
    // half width of 50 the window starts at 250 and the sprite lands on 300 again.
    PlaceSprite(*mAwarded, mHalfWidth, mHalfHeight);
    PlaceSprite(*mDisabled, mHalfWidth, mHalfHeight);

    mOutline.Load(trophy->FirstChildElement("bbox"));
    // The outline is moved to the trophy's position once, so ProcessMouseMove can compare points
    // with it directly.
    mOutline.Translate(CV50::TVec2(float(mPosition.x), float(mPosition.y)));

    const str key = Attribute(*trophy, "rollover_text");
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    if (key.bytes() && platform && platform->IsStringTableLoaded())
        mRolloverText = platform->GetStringTable()->GetString(key);
}

void TTrophyObject::PostChildrenInit(CV50::TWindowStyle& style)
{
    TWindow::PostChildrenInit(style);
    SetWindowSize(unsigned(mHalfWidth * 2), unsigned(mHalfHeight * 2));
    SetWindowPos(mPosition.x - mHalfWidth, mPosition.y - mHalfHeight);
}

void TTrophyObject::Draw()
{
    CV50::TBegin2d begin;
    const CV50::TDrawSpec origin(CV50::TVec2(0, 0), 1, 1, 0);
    // The disabled picture goes first so that the awarded one fades in over it while both are
    // visible.
    for (const std::shared_ptr<CV50::TSprite>& sprite : {mDisabled, mAwarded})
        if (sprite)
            sprite->Draw(origin, -1);
}

bool TTrophyObject::OnTaskAnimate()
{
    if (mState != kShowing)
        return true;
    TUtils* utils = TUtils::GetInstance();
    // Without TUtils the tick is 0 and the fade stands still.
    mFade->Advance(utils ? utils->GetTimer(TUtils::kInterfaceTimer).GetTickTime() : 0.0f);
    if (mAwarded)
        mAwarded->GetDrawSpec().mAlpha = mFade->getValue(str("alpha"), 1.0f);
    // This comes after the alpha is written, because kEarned sets the alpha back to 1 and would
    // otherwise be overwritten by the curve's last value.
    if (mFade->IsComplete())
        SetState(kEarned);
    if (CV50::TWindowManager* windows = CV50::TWindowManager::GetInstance())
        windows->InvalidateScreen();
    return true;
}

void TTrophyObject::SetState(eState state)
{
    const bool awardedShown = state != kNotEarned;
    // In kShowing both flags are true; in the other two states just one picture is visible.
    const bool disabledShown = state != kEarned;
    if (mAwarded)
        mAwarded->SetVisible(awardedShown);
    if (mDisabled)
        mDisabled->SetVisible(disabledShown);
    switch (state) {
    case kNotEarned:
        StopWindowAnimation();
        break;
    case kShowing:
        if (mAwarded)
            mAwarded->GetDrawSpec().mBlendMode = CV50::kBlendAdditiveAlpha;
        // The animation task brings the calls to OnTaskAnimate. The old state is not compared, so
        // setting kShowing again starts the fade over.
        StartWindowAnimation(0, CV50::TAnimTask::kRepeatFromNow);
        mFade->Start(false);
        break;
    case kEarned:
        if (mAwarded) {
            mAwarded->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
            mAwarded->GetDrawSpec().mAlpha = 1.0f;
        }
        StopWindowAnimation();
        // The mark makes the next Init choose kEarned, so the fade is not repeated. The range test
        // is needed because mMedal is -1 for a trophy that was not loaded.
        if (TUserData* data = TUserData::GetInstance(); data && mMedal >= 1 && mMedal <= TUserData::kMedals)
            data->mMedalsShown[mMedal - 1] = 1;
        break;
    }
    mState = state;
}

bool TTrophyObject::ProcessMouseMove(const CV50::TPoint& point) const
{
    return Math::PointInPolygon(CV50::TVec2(float(point.x), float(point.y)), mOutline);
}

void TTrophyObject::ShowRollover()
{
    TWindow* parent = GetParent();
    // The panel is looked up by name among the parent's children at each call, so it need not
    // exist when the trophy is initialised.
    TWindow* rollover = parent ? parent->GetChildWindow(mRolloverName, -1) : nullptr;
    if (!rollover)
        return;
    rollover->SetWindowPos(mRolloverPosition.x - (rollover->GetWindowWidth() >> 1),
                           mRolloverPosition.y - (rollover->GetWindowHeight() >> 1));
    // The text is set before the panel becomes visible; a panel without this child is still shown.
    if (TWindow* info = rollover->GetChildWindow(str("medal_info"), -1))
        info->SetLabel(mRolloverText);
    rollover->AddFlags(kWindowVisible);
}
