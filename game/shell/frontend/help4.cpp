// THelp4: the bodies run on the utilities' game clock; the masks add their colour on top
// (additive blending) and take their bodies' frames each frame.
#include "shell/frontend/help4.h"

#include "core/str.h"
#include "framework/content_number.h"
#include "framework/resource_manager.h"
#include "framework/synchro_animated_sprite.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

using CV50::str;

namespace {
// Shows nine animated customers, each a body sprite with a tinted mask above it. PostChildrenInit
// creates and places the pairs, OnTaskAnimate advances the game timers and copies each body's
// frame to its mask, and PostDraw paints them. The two arrays share one index, kind minus one, and
// stay null until PostChildrenInit has run.
constexpr int kBodyLayer = 100;
constexpr int kMaskLayer = 102;
} // namespace

// Colours repeat between kinds: 1 and 6 are red, 2 and 8 green, 3 and 9 blue, 5 and 7 purple,
// while 4 alone is yellow.
const std::array<CV50::TColor, THelp4::kCustomers> THelp4::mColors = {{
    {1, 0, 0, 1},
    {0, 0.8f, 0, 1},
    {0, 0, 1, 1},
    {1, 1, 0, 1},
    {0.8f, 0, 0.8f, 1},
    {1, 0, 0, 1},
    {0.8f, 0, 0.8f, 1},
    {0, 0.8f, 0, 1},
    {0, 0, 1, 1},
}};

CV50::TWindow* THelp4DynamicCreate()
{
    return new THelp4;
}

CV50::TClassId THelp4::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&THelp4DynamicCreate);
}

THelp4::THelp4() = default;
THelp4::~THelp4() = default;

CV50::TAnimatedSprite* THelp4::GetBody(int kind) const
{
    // Kinds count from 1 and the array from 0; a kind outside 1 to 9 gives null instead of reading
    // past the array.
    return kind >= 1 && kind <= kCustomers ? mBodies[size_t(kind - 1)].get() : nullptr;
}

TSynchroAnimatedSprite* THelp4::GetMask(int kind) const
{
    return kind >= 1 && kind <= kCustomers ? mMasks[size_t(kind - 1)].get() : nullptr;
}

void THelp4::Init(CV50::TWindowStyle& style)
{
    CV50::TWindow::Init(style);
    // The task may run before the sprites exist, which is why OnTaskAnimate tests the pointers.
    StartWindowAnimation(0, CV50::TAnimTask::kRepeatFromNow);
}

void THelp4::PostChildrenInit(CV50::TWindowStyle& style)
{
    CV50::TWindow::PostChildrenInit(style);
    TResourceManager* resources = TResourceManager::GetInstance();
    TUtils* utils = TUtils::GetInstance();
    for (int k = 1; k <= kCustomers; ++k) {
        // For kind 3 the keys are "customer3x" and "customer3y"; a missing key gives 0.
        const float x = float(style.GetInt(str::getFormatted(str("customer%dx"), k), contentNumber::kCoordinate, 0));
        const float y = float(style.GetInt(str::getFormatted(str("customer%dy"), k), contentNumber::kCoordinate, 0));
        // Shared by body and mask so that both get the same position and cannot drift apart. The
        // name is a format whose number is the kind.
        auto place = [&](CV50::TAnimatedSprite& sprite, const char* name, int blend) {
            if (resources)
                sprite.SetTexture(resources->GetAnimTexture(str::getFormatted(str(name), k), true));
            CV50::TDrawSpec& spec = sprite.GetDrawSpec();
            // Row 2 of the matrix holds the translation, so the position stays with the sprite and
            // PostDraw can draw the whole set at the origin.
            spec.mMatrix.m[2][0] = x;
            spec.mMatrix.m[2][1] = y;
            spec.mBlendMode = blend;
            sprite.SetVisible(true);
        };
        std::shared_ptr<CV50::TAnimatedSprite> body = CV50::TAnimatedSprite::Create(kBodyLayer);
        place(*body, "customers/0%d/stand_happy", CV50::kBlendNormal);
        // The clock is set before Play so that the timeline starts on the game timer, which
        // OnTaskAnimate keeps moving.
        if (utils)
            body->SetClock(utils->GetTimer(TUtils::kGameTimer).GetClock());
        body->Play(str("main"));

        std::shared_ptr<TSynchroAnimatedSprite> mask = TSynchroAnimatedSprite::Create(kMaskLayer);
        place(*mask, "customers/0%d/stand_happy_mask", CV50::kBlendAdditiveAlpha);
        mask->GetDrawSpec().mColor = mColors[size_t(k - 1)];
        // Must come before the body is moved into the array below, after which the local pointer
        // is empty. The mask is not started with Play; its frame is copied from the body.
        mask->mMaster = body;

        mBodies[size_t(k - 1)] = std::move(body);
        mMasks[size_t(k - 1)] = std::move(mask);
    }
}

bool THelp4::OnTaskAnimate()
{
    // The timers go first, so that the frames copied below belong to the new time.
    if (TUtils* utils = TUtils::GetInstance())
        utils->UpdateTimers();
    for (int k = 0; k < kCustomers; ++k)
        if (mBodies[size_t(k)] && mMasks[size_t(k)])
            mMasks[size_t(k)]->SetCurrentFrame(mBodies[size_t(k)]->GetCurrentFrame());
    if (CV50::TWindowManager* windows = CV50::TWindowManager::GetInstance())
        windows->InvalidateScreen();
    return true;
}

void THelp4::PostDraw()
{
    CV50::TBegin2d scope;
    const CV50::TDrawSpec at(CV50::TVec2(0, 0), 1, 1, 0);
    for (int k = 0; k < kCustomers; ++k) {
        // The body is painted before its mask, because additive blending needs the body's pixels
        // beneath it. A pair is finished before the next begins, so higher kinds cover lower ones
        // where they overlap.
        if (mBodies[size_t(k)])
            mBodies[size_t(k)]->Draw(at, -1);
        if (mMasks[size_t(k)])
            mMasks[size_t(k)]->Draw(at, -1);
    }
}
