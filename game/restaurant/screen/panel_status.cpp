// TLRPanelStatus: the slide, the per-frame texts, sign and dial, and the progress bars. A goal
// of 0 counts as reached and an expert score at or below the goal as reached with it, so
// neither divides by zero or by a negative span.
#include "restaurant/screen/panel_status.h"

#include "core/platform.h"
#include "framework/content_number.h"
#include "fs/string_table.h"
#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "restaurant/screen/child_window.h"
#include "shell/user_data.h"
#include "ui/widgets/image.h"
#include "ui/widgets/text.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

#include <algorithm>
#include <cctype>

using CV50::str;

namespace {

// The three bars share one position. The expert bar has the higher layer, so it covers the score
// bar as it grows, and the background lies below both.
constexpr int kDialLayer = 700, kLampsLayer = 700, kScoreBarLayer = 700, kExpertBarLayer = 710, kBackLayer = 600;
// The lamps stand on this frame from Init until UpdateProgress first plays an animation.
constexpr int kLampsRestFrame = 7;

// Until a string table is loaded the key itself is shown, and the argument is dropped.
str StatusText(const char* key, const str& argument = str())
{
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    return platform && platform->IsStringTableLoaded() ? platform->GetStringTable()->GetString(str(key), argument)
                                                       : str(key);
}

void SetStatusText(CV50::TText* text, const str& value)
{
    if (text)
        text->SetText(value);
}

std::shared_ptr<CV50::TSprite> StatusBar(const char* texture, int layer, CV50::TVec2 at)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    auto sprite = CV50::TSprite::Create(layer, resources ? resources->GetTexture(str(texture), true) : nullptr);
    CV50::TDrawSpec& spec = sprite->GetDrawSpec();
    spec.mMatrix.m[2][0] = at.x;
    spec.mMatrix.m[2][1] = at.y;
    spec.mBlendMode = CV50::kBlendNormal;
    // With the source rectangle in force only that part of the texture is drawn, which is how a
    // bar is cut to its length without being scaled.
    spec.mFlags = CV50::kDrawOwnOrigin | CV50::kDrawSourceRect;
    return sprite;
}

std::shared_ptr<CV50::TAnimatedSprite> StatusAnimation(const char* texture, int layer, CV50::TVec2 at)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    auto sprite = CV50::TAnimatedSprite::Create(layer);
    sprite->SetTexture(resources ? resources->GetAnimTexture(str(texture), true) : nullptr);
    CV50::TDrawSpec& spec = sprite->GetDrawSpec();
    spec.mMatrix.m[2][0] = at.x;
    spec.mMatrix.m[2][1] = at.y;
    spec.mBlendMode = CV50::kBlendNormal;
    return sprite;
}

// The rectangle starts at the left edge, so a growing width uncovers the bar from left to right.
void SetSourceWidth(CV50::TSprite& bar, int width, uint32_t height)
{
    bar.GetDrawSpec().mSourceRect = CV50::TRect(0, 0, width, int(height));
}

} // namespace

CV50::TWindow* TLRPanelStatusDynamicCreate()
{
    return new TLRPanelStatus;
}

CV50::TClassId TLRPanelStatus::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TLRPanelStatusDynamicCreate);
}

TLRPanelStatus::TLRPanelStatus(const char* family) : mChildPrefix(family)
{
    // The prefix is lowered once, with the underscore added after: "PS" becomes "ps_", and
    // PostChildrenInit looks for "ps_pause", "ps_score" and so on.
    for (char& c : mChildPrefix)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    mChildPrefix += '_';
}
TLRPanelStatus::~TLRPanelStatus() = default;

void TLRPanelStatus::Init(CV50::TWindowStyle& style)
{
    TWindow::Init(style);
    auto position = [&style](const char* key) { return style.GetFloat(str(key), contentNumber::kCoordinate, 0); };
    auto point = [&style](const char* x, const char* y) {
        return CV50::TVec2(float(style.GetInt(str(x), contentNumber::kCoordinate, 0)),
                           float(style.GetInt(str(y), contentNumber::kCoordinate, 0)));
    };
    // The panel slides between these two points. Showing moves it towards smaller y and Hiding
    // towards larger y, so "start_pos_y" has to be greater than "end_pos_y"; otherwise either
    // slide is complete on its first step.
    mStart = CV50::TVec2(position("start_pos_x"), position("start_pos_y"));
    mEnd = CV50::TVec2(position("end_pos_x"), position("end_pos_y"));
    mMoveSpeed = style.GetFloat(str("move_speed"), contentNumber::kSpeed, 0);
    mCurrent = mStart;
    SetWindowPos(int(mCurrent.x), int(mCurrent.y));

    mDial = StatusAnimation("restaurants/timer", kDialLayer, point("timer_pos_x", "timer_pos_y"));
    mLamps = StatusAnimation("ui/surfaces/status_lamps", kLampsLayer, point("lamps_pos_x", "lamps_pos_y"));
    mLamps->SetCurrentFrame(kLampsRestFrame);
    // The lamps run on the level's timer, as the slide does. The dial gets no clock, because
    // UpdateTexts sets its frame by hand.
    if (TUtils* utils = TUtils::GetInstance())
        mLamps->SetClock(utils->GetTimer(TUtils::kLevelTimer).GetClock());
    const CV50::TVec2 bars = point("progress_pos_x", "progress_pos_y");
    mScoreBar = StatusBar("ui/surfaces/progress_score", kScoreBarLayer, bars);
    mExpertBar = StatusBar("ui/surfaces/progress_score_expert", kExpertBarLayer, bars);
    mBarBack = StatusBar("ui/surfaces/progress_score_back", kBackLayer, bars);
    // The score bar's texture gives the size used for all three bars, so the other two textures
    // have to match it.
    if (const auto& texture = mScoreBar->GetTexture()) {
        mBarWidth = texture->GetWidth();
        mBarHeight = texture->GetHeight();
    }
    // Nothing of either bar until the first progress update.
    const CV50::TRect none{int(mBarWidth), int(mBarHeight), int(mBarWidth), int(mBarHeight)};
    mScoreBar->GetDrawSpec().mSourceRect = none;
    mExpertBar->GetDrawSpec().mSourceRect = none;
    SetSourceWidth(*mBarBack, int(mBarWidth), mBarHeight);
}

void TLRPanelStatus::PostChildrenInit(CV50::TWindowStyle& style)
{
    TWindow::PostChildrenInit(style);
    mPause = FindScriptChild(*this, (mChildPrefix + "pause").c_str());
    mPauseShade = FindScriptChild<CV50::TImage>(*this, (mChildPrefix + "underpause").c_str());
    mLevel = FindScriptChild<CV50::TText>(*this, (mChildPrefix + "level").c_str());
    mLevelShade = FindScriptChild<CV50::TText>(*this, (mChildPrefix + "level_shade").c_str());
    mScore = FindScriptChild<CV50::TText>(*this, (mChildPrefix + "score").c_str());
    mGoalExpert = FindScriptChild<CV50::TText>(*this, (mChildPrefix + "goal_expert").c_str());
    mOpen = FindScriptChild(*this, (mChildPrefix + "open").c_str());
    mClosed = FindScriptChild(*this, (mChildPrefix + "closed").c_str());
    // The bars are set from the user data now, so they are right before the first animation step.
    UpdateProgress();
    StartWindowAnimation(0, CV50::TAnimTask::kRepeatFromNow);
}

// ---- the slide ----

void TLRPanelStatus::Show()
{
    // The two flags exclude each other: Show and Hide each set one and clear the other, so a new
    // request overrides a slide still under way.
    mShowing = true;
    mHiding = false;
    SetChildVisible(mPause, false);
    if (mPauseShade)
        mPauseShade->SetAlpha(1.0f);
    // Showing begins again at the start point, even when the panel was halfway through a slide.
    mCurrent = mStart;
    SetCaption();
}

// Unlike Show, this leaves mCurrent alone, so the panel slides away from wherever it stands.
void TLRPanelStatus::Hide()
{
    mShowing = false;
    mHiding = true;
    SetChildVisible(mPause, false);
    if (mPauseShade)
        mPauseShade->SetAlpha(1.0f);
}

bool TLRPanelStatus::Showing(float dt)
{
    // A step is the tick times the speed: at speed 300 a tick of 0.1 moves 30 pixels. From y = 20
    // towards an end of 0 that gives -10, which is past the end, so the position snaps to the end
    // point and true is returned.
    mCurrent.y -= dt * mMoveSpeed;
    const bool arrived = mEnd.y >= mCurrent.y;
    if (arrived)
        mCurrent = mEnd;
    SetWindowPos(int(mCurrent.x), int(mCurrent.y));
    return arrived;
}

bool TLRPanelStatus::Hiding(float dt)
{
    mCurrent.y += dt * mMoveSpeed;
    // The mirror of Showing: y grows until it reaches the start point, and any overshoot is
    // dropped by the snap.
    const bool arrived = mCurrent.y >= mStart.y;
    if (arrived)
        mCurrent = mStart;
    SetWindowPos(int(mCurrent.x), int(mCurrent.y));
    return arrived;
}

void TLRPanelStatus::SetCaption()
{
    const TUserData* user = TUserData::GetInstance();
    // The caption shows the level's number within its world, or 0 without user data. It is written
    // only by Show, so a change of level reaches the screen with the next Show.
    const str caption = StatusText("level", str::getFormatted("%d", user ? int(user->mLevelInWorld) : 0));
    SetStatusText(mLevel, caption);
    SetStatusText(mLevelShade, caption);
}

// ---- per frame ----

bool TLRPanelStatus::OnTaskAnimate()
{
    TUtils* utils = TUtils::GetInstance();
    // The tick is read without updating the timers here, unlike in TLRFlyPanel. With a tick of 0
    // the slide stands still while texts and bars are still refreshed.
    const float dt = utils ? utils->GetTimer(TUtils::kLevelTimer).GetTickTime() : 0.0f;
    if (mShowing) {
        if (Showing(dt))
            mShowing = false;
    } else if (mHiding) {
        if (Hiding(dt))
            mHiding = false;
    }
    UpdateTexts();
    UpdateProgress();
    if (CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance())
        manager->InvalidateScreen();
    return true;
}

void TLRPanelStatus::UpdateTexts()
{
    const TUserData* user = TUserData::GetInstance();
    if (!user)
        return;
    const float levelTime = user->mLevelTimeConfig;
    const float left = user->GetLevelTime();
    // The time left becomes the share already used: of 120 seconds with 30 left, 1 - 0.25 = 0.75,
    // which on a dial of 41 frames is frame 30. A configured time of 0 would divide by zero, so it
    // counts as nothing elapsed and shows frame 0.
    const float elapsed = levelTime == 0.0f ? 0.0f : 1.0f - left / levelTime;
    const int frame = int(elapsed * float(mDial->GetNumFrames() - 1));
    // More time left than the level was given makes the share negative: 150 of 120 on the same
    // dial gives -10 and hides it. The conversion cuts towards zero, so an excess worth less than
    // one frame still shows frame 0.
    if (frame < 0) {
        mDial->SetVisible(false);
    } else {
        mDial->SetVisible(true);
        mDial->SetCurrentFrame(frame);
    }

    SetStatusText(mScore, StatusText("black_outline", str::getFormatted("%d", int(user->GetLevelScore()))));
    const bool goal = user->GoalCollect();
    // The target shown is the goal until it is collected, then the expert score. The finished text
    // is passed on as the argument of "goal_outline", so two table entries are combined.
    const str toReach = StatusText(goal ? "expert" : "goal",
                             str::getFormatted("%d", int(goal ? user->GetLevelExpert() : user->GetLevelGoal())));
    SetStatusText(mGoalExpert, StatusText("goal_outline", toReach));

    // One of the two signs is shown and the other hidden. The comparison is exact, so "closed"
    // appears only when the time left is 0 itself, not merely close to it.
    SetChildVisible(mOpen, left != 0.0f);
    SetChildVisible(mClosed, left == 0.0f);
}

void TLRPanelStatus::UpdateProgress()
{
    const TUserData* user = TUserData::GetInstance();
    if (!user || !mScoreBar)
        return;
    const uint32_t score = user->GetLevelScore();
    const uint32_t goal = user->GetLevelGoal();
    const uint32_t expert = user->GetLevelExpert();
    // A fallen score lowers the remembered one without playing anything. Crossing the goal again
    // afterwards is then noticed as a new crossing.
    if (score < mLastScore)
        mLastScore = score;
    if (score > mLastScore) {
        // The expert mark is tested first, so one jump over both marks plays only "expert". With a
        // goal of 500 and an expert score of 800, going from 450 to 850 plays "expert", from 450
        // to 600 "goal", and from 600 to 620 "score". Landing exactly on a mark counts as reaching
        // it.
        if (score >= expert && mLastScore < expert)
            mLamps->Play(str("expert"));
        else if (score >= goal && mLastScore < goal)
            mLamps->Play(str("goal"));
        else
            mLamps->Play(str("score"));
        // Remembering the score here makes each rise start its animation once, although this
        // method runs every frame.
        mLastScore = score;
    }
    // The share is capped at 1: a score of 125 towards a goal of 500 gives 0.25, which is 50
    // pixels of a bar 200 wide.
    const float fraction = goal == 0 ? 1.0f : std::min(1.0f, float(score) / float(goal));
    SetSourceWidth(*mScoreBar, int(float(mBarWidth) * fraction), mBarHeight);
    // The exact comparison works because both the cap and the case of a zero goal yield 1.0f
    // itself.
    if (fraction == 1.0f) {
        // The second bar measures only the stretch from goal to expert: with 500 and 900, a score
        // of 600 gives 100 / 400 = 0.25. The values are unsigned, so they are widened to signed 64
        // bits before subtracting; a negative difference would otherwise wrap to a huge number.
        const float expertFraction =
            expert <= goal ? 1.0f
                           : std::min(1.0f, float(int64_t(score) - int64_t(goal)) / float(int64_t(expert) - int64_t(goal)));
        SetSourceWidth(*mExpertBar, int(float(mBarWidth) * expertFraction), mBarHeight);
    } else {
        // Below the goal the expert bar is emptied on each call, so it also disappears when the
        // score falls back.
        SetSourceWidth(*mExpertBar, 0, mBarHeight);
    }
}

int TLRPanelStatus::GetScoreBarWidth() const
{
    // The right edge equals the visible width because SetSourceWidth puts the left edge at 0.
    // Before Init there is no bar and the answer is 0.
    return mScoreBar ? mScoreBar->GetDrawSpec().mSourceRect.right : 0;
}

int TLRPanelStatus::GetExpertBarWidth() const
{
    return mExpertBar ? mExpertBar->GetDrawSpec().mSourceRect.right : 0;
}

// ---- drawing ----

void TLRPanelStatus::Draw()
{
    TWindow::Draw();
    // Init creates all three bars, so the check of the background stands for the other two as
    // well.
    if (!mBarBack || !CV50::TRenderer::GetInstance())
        return;
    CV50::TBegin2d begin;
    const CV50::TDrawSpec at(CV50::TVec2(0, 0), 1.0f, 1.0f, 0);
    // The background goes first and the expert bar last, in step with their layers.
    mBarBack->Draw(at, -1);
    mScoreBar->Draw(at, -1);
    mExpertBar->Draw(at, -1);
}

void TLRPanelStatus::PostDraw()
{
    TWindow::PostDraw();
    // The dial is created just before the lamps in Init, so its check covers both.
    if (!mDial || !CV50::TRenderer::GetInstance())
        return;
    CV50::TBegin2d begin;
    const CV50::TDrawSpec at(CV50::TVec2(0, 0), 1.0f, 1.0f, 0);
    mDial->Draw(at, -1);
    mLamps->Draw(at, -1);
}
