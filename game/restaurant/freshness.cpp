// TLRFreshness: the countdown and its quality mark.
#include "restaurant/freshness.h"

#include "framework/build_read.h"
#include "framework/quality.h"
#include "framework/storage.h"
#include "restaurant/day_clock.h"
#include "shell/user_data.h"

namespace {
// The fresh box keeps a dish fresh for the rest of the level.
constexpr float kFreshBoxSeconds = 99999.0f;
constexpr float kPulseSeconds = 5.0f;
} // namespace

TLRFreshness::TLRFreshness()
{
    mMark = new cFxQuality;
}

TLRFreshness::~TLRFreshness()
{
    // The registry deletes the mark at its next clean-up.
    TStorage<cFxQuality>::RequestRemove(mMark);
}

void TLRFreshness::Read(const TiXmlElement* element)
{
    mOffset = buildRead::Pair(element, "quality_pos", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    // The current value is the fallback, so without the key the mark keeps its offset of 1.
    mLayerOffset = buildRead::Int(element, "quality_layer", buildRead::kLayer, buildRead::Or{mLayerOffset});
    mTime = buildRead::Float(element, "quality_time", buildRead::kDuration);
    const TUserData* user = TUserData::GetInstance();
    // Comes after the file's time is read, so the upgrade overrides it. Start copies mTime, so a
    // countdown already running is not changed.
    if (user && user->mCurrentRecord.mUpgMcFreshBox != 0)
        mTime = kFreshBoxSeconds;
}

void TLRFreshness::Start()
{
    mFresh = true;
    mMark->SetVisible(true);
    mLeft = mTime;
}

void TLRFreshness::Clear()
{
    // mLeft stays as it was, so after a dish is taken early GetLeft still gives the unused time;
    // IsFresh is the test to use.
    mFresh = false;
    mMark->SetVisible(false);
}

void TLRFreshness::Update(float dt)
{
    if (!mFresh || mLeft < 0.0f)
        return;
    mLeft -= TDayClock::Share(dt);
    // The test for 0 starts the pulse once. A quality_time of 4 is already within the 5 seconds,
    // so the pulse starts at the first counted update.
    if (mLeft <= kPulseSeconds && mMark->mPulse == 0.0f)
        mMark->mPulse = 1.0f;
    if (mLeft <= 0.0f) {
        mLeft = 0.0f;
        Clear();
    }
}

void TLRFreshness::SetLayer(int layer)
{
    mMark->SetLayer(layer + mLayerOffset);
}

void TLRFreshness::SetPosition(const CV50::TVec2& position)
{
    mMark->SetPosition(CV50::TVec2(position.x + mOffset.x, position.y + mOffset.y));
}
