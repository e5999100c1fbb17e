// TFHMgLevel: a level without data has no time: its run counts down, ends at once and hands
// off no sets.
#include "minigames/level_cycle.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/string_table.h"
#include "fs/xml.h"
#include "framework/data_container.h"
#include "framework/effect_registries.h"
#include "framework/fly_effects.h"
#include "framework/fly_text.h"
#include "framework/fx_support.h"
#include "framework/moution.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "framework/utils.h"
#include "minigames/fx_stars.h"
#include "minigames/mg_data.h"
#include "minigames/tutorial.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "shell/user_data.h"

using CV50::str;

namespace {
// Drives a timed run by a state number: Update takes it from the countdown to play, time up and
// finished, then moves the objects, the time bar and the effects, in that order. Fly texts pace
// it, since the countdown and the time-up state move on only when none is alive. The blackboard
// carries the result count, the timer's place and the bonus still in flight. A game has to read
// its common data and build the time bar before the first Update, as UpdateTime works on both bar
// sprites.
constexpr int kFlyTextLayer = 5000;
constexpr const char* kBeginCurves = "config/curves/fx_mg_begin_text.xml";
constexpr const char* kEndCurves = "config/curves/fx_mg_end_text.xml";
// The registries every game shares, in the order the frame updates them.
using TMgSharedEffects = TEffectRegistries<TFHFlyText, cFxFlyImage, cFxMoution, TFHMgFxStars>;
} // namespace

TFHMgLevel::TFHMgLevel(const sMgGameInfo& info) : mInfo(info)
{
    // HandOff reads this key at the end, so a count left by an earlier run must not survive into
    // this one.
    if (cDataContainer* blackboard = cDataContainer::GetInstance())
        blackboard->SetInt(str(mInfo.mResultKey), 0);
    mTimerWarning = std::make_unique<TFHMgTimerWarning>(str(mInfo.mWarningSound));
}

TFHMgLevel::~TFHMgLevel()
{
    // A virtual call from here would no longer reach the derived game, so only the shared
    // registries are emptied; the game's own destructor has already run.
    TMgSharedEffects::DestroyAll();
    // Only the back was added to the holder; the bar hangs under it as a child.
    fx::RemoveSprite(mTimerBackSprite);
}

void TFHMgLevel::DestroyEffects()
{
    TMgSharedEffects::DestroyAll();
    DestroyGameEffects();
}

const TiXmlElement* TFHMgLevel::LoadLevelElement(const char* element, str* fileName)
{
    return FindLevelElement(mInfo, element, fileName);
}

const TiXmlElement* TFHMgLevel::FindLevelElement(const sMgGameInfo& info, const char* element, str* fileName)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    TUserData* player = TUserData::GetInstance();
    const int world = player ? player->mWorld : 1;
    const int level = player ? player->mLevelInWorld : 1;
    const str folder(info.mLevelFiles);
    // The file number counts levels from 0: world 2, level 3 reads "level202.xml". Without player
    // data it is "level100.xml".
    str name = folder + str::getFormatted("level%d%02d.xml", world, level - 1);
    CV50::TXmlDocument* document = resources ? resources->GetXml(name) : nullptr;
    // The default file stands in only for a file that does not load. One that loads but lacks the
    // element gives null and the error line, and the caller gets the name of the last file tried.
    if (!document) {
        name = folder + str("level_default.xml");
        document = resources ? resources->GetXml(name) : nullptr;
    }
    *fileName = name;
    const TiXmlElement* found =
        !document ? nullptr : element ? document->FirstChildElement(element) : document->FirstChildElement();
    if (!found)
        CV50::qnWriteDbg(str::getFormatted("ERROR: The mini-game level %s has no element \"%s\".", name,
                                           str(element ? element : "level")));
    return found;
}

void TFHMgLevel::ReadCommonData(const TiXmlElement* element, const char* timeAttribute)
{
    mTimeLeft = mTimeTotal = mg::FloatAttribute(element, timeAttribute, contentNumber::kSeconds);
    const int dish = mg::IntAttribute(element, "need_object_type_game", contentNumber::kItemCode);
    if (TUserData* player = TUserData::GetInstance())
        player->mCurrentRecord.mDishDay1Type = dish;
    // Each key is written even when the attribute is absent, so that no text of an earlier run
    // stays on the blackboard.
    if (cDataContainer* blackboard = cDataContainer::GetInstance())
        for (auto [attribute, key] : {std::pair{"msg_start", mInfo.mMsgStart}, {"msg_end", mInfo.mMsgEnd},
                                      {"msg_end_fail", mInfo.mMsgEndFail}}) {
            const char* value = element ? element->Attribute(attribute) : nullptr;
            blackboard->SetStr(str(key), str(value ? value : ""));
        }
}

void TFHMgLevel::BuildTimeBar()
{
    cDataContainer* blackboard = cDataContainer::GetInstance();
    const CV50::TVec2 position(blackboard ? blackboard->GetFloat(str(mInfo.mTimerPosX), 0.0f, contentNumber::kCoordinate) : 0.0f,
                               blackboard ? blackboard->GetFloat(str(mInfo.mTimerPosY), 0.0f, contentNumber::kCoordinate) : 0.0f);
    mTimerBackSprite = CV50::TSprite::Create(mInfo.mTimerLayer, fx::Texture(str(mInfo.mTimerBack), false));
    CV50::TDrawSpec& back = mTimerBackSprite->GetDrawSpec();
    back.mBlendMode = CV50::kBlendNormal;
    back.mFlags |= CV50::kDrawOwnOrigin;
    back.mMatrix.m[2][0] = position.x;
    back.mMatrix.m[2][1] = position.y;
    mTimerSprite = CV50::TSprite::Create(mInfo.mTimerLayer, fx::Texture(str(mInfo.mTimer), false));
    CV50::TDrawSpec& bar = mTimerSprite->GetDrawSpec();
    bar.mBlendMode = CV50::kBlendNormal;
    bar.mFlags |= CV50::kDrawOwnOrigin | CV50::kDrawSourceRect;
    // As a child the bar takes its place from the back's matrix, so it gets no position of its
    // own.
    mTimerBackSprite->AddChild(mTimerSprite);
    fx::AddSprite(mTimerBackSprite);
    // Sets the bar's source rectangle before the first draw. ReadCommonData must have run by now:
    // with a total of 0 the bar has no width.
    UpdateTime();
}

void TFHMgLevel::UpdateTime()
{
    cDataContainer* blackboard = cDataContainer::GetInstance();
    const float inFlight = blackboard ? blackboard->GetFloat(str(mInfo.mTimeBonusKey), 0.0f, contentNumber::kTimeChange) : 0.0f;
    // Bonus time is already in mTimeLeft while its effect still flies, so the bar holds it back:
    // 30 s left with 5 s in flight shows 25.
    const float shown = std::max(mTimeLeft - inFlight, 0.0f);
    const std::shared_ptr<CV50::TTexture>& texture = mTimerSprite->GetTexture();
    const float width = texture ? float(texture->GetWidth()) : 0.0f;
    const float height = texture ? float(texture->GetHeight()) : 0.0f;
    // The share of the texture that stays visible: 200 pixels wide, 45 s of 60 shown, gives 150.
    // The test keeps a level without time from dividing by zero.
    const int right = mTimeTotal > 0.0f ? int(width * shown / mTimeTotal) : 0;
    CV50::TDrawSpec& bar = mTimerSprite->GetDrawSpec();
    bar.mSourceRect = CV50::TRect(0, 0, right, int(height));
    const CV50::TDrawSpec& back = mTimerBackSprite->GetDrawSpec();
    // Written when it moves: the blackboard is a database.
    const CV50::TVec2 end(float(right) + back.mMatrix.m[2][0], height * 0.5f + back.mMatrix.m[2][1]);
    // The flag forces the first write, when the end might happen to equal the initial mBonusEnd.
    if (blackboard && (end != mBonusEnd || !mBonusEndWritten)) {
        blackboard->SetFloat(str(mInfo.mBonusEndX), end.x);
        blackboard->SetFloat(str(mInfo.mBonusEndY), end.y);
        mBonusEnd = end;
        mBonusEndWritten = true;
    }
    if (shown > kBlinkTime)
        return;
    TUtils* utils = TUtils::GetInstance();
    const float dt = utils ? utils->GetTimer(TUtils::kInterfaceTimer).GetTickTime() : 0.0f;
    // Blinks on the interface timer, not on the run's dt. At 2.7 a second the way between 0.3 and
    // 1 takes about a quarter of a second. The alpha is set onto the limit before the speed turns,
    // or a shorter next step could leave it outside and turn it again.
    bar.mAlpha += dt * mBlinkSpeed;
    if (bar.mAlpha <= 0.3f) {
        bar.mAlpha = 0.3f;
        mBlinkSpeed = -mBlinkSpeed;
    } else if (bar.mAlpha >= 1.0f) {
        bar.mAlpha = 1.0f;
        mBlinkSpeed = -mBlinkSpeed;
    }
}

void TFHMgLevel::StartFlyText(const char* label, const str& argument, const CV50::TVec2& position,
                              const CV50::TVec2& box, const char* curves)
{
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    // Without a loaded string table the label itself is shown.
    const str text = platform && platform->IsStringTableLoaded()
                         ? platform->GetStringTable()->GetString(str(label), argument)
                         : str(label);
    // Not kept here: the text lives in the shared registries, which update it and delete it when
    // it is finished.
    new TFHFlyText(kFlyTextLayer, text, position, str(curves), box);
}

void TFHMgLevel::Update(float dt)
{
    if (dt == 0.0f)
        return;
    switch (mState) {
    case kPlay:
        PlayBeforeClock(dt);
        // The clock moves between the two hooks, so time a game adds in PlayBeforeClock still
        // counts on this frame. PlayAfterClock runs even on the frame the time runs out, with the
        // state already kTimeUp and the time at 0.
        mTimeLeft -= dt;
        mTimerWarning->Update(mTimeLeft, dt);
        if (mTimeLeft < 0.0f) {
            StartFlyText(mInfo.mLabelTimeUp, str(), mInfo.mGoPos, mInfo.mGoBox, kEndCurves);
            mState = kTimeUp;
            mTimeLeft = 0.0f;
            mTimerWarning->mStopped = true;
        }
        PlayAfterClock(dt);
        break;
    case kTimeUp:
        // Waits for every live fly text, not just the time-up one. The state changes with the
        // call, so HandOff runs once.
        if (TStorage<TFHFlyText>::Live().empty() && (!mInfo.mTimeUpWaitsForGameEffects || GameEffectsIdle())) {
            mState = kFinished;
            HandOff();
        }
        break;
    case kCountdown: {
        const TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
        if (!TStorage<TFHFlyText>::Live().empty() || (mInfo.mCountdownWaitsForTutorial && tutorial && tutorial->Active()) ||
            (mInfo.mCountdownWaitsForFirstStep && tutorial && tutorial->GetCurrentStep() == 0))
            break;
        // One step each time the last text is gone: 3, 2 and 1 show the number, 0 shows the go
        // text, and -1 starts play once that text has gone too.
        if (mCountdown > 0)
            StartFlyText(mInfo.mLabelCount, str::getFormatted("%d", mCountdown), mInfo.mCountPos, mInfo.mCountBox,
                         kBeginCurves);
        else if (mCountdown == 0)
            StartFlyText(mInfo.mLabelGo, str(), mInfo.mGoPos, mInfo.mGoBox, kBeginCurves);
        else {
            mState = kPlay;
            PlayStarted();
        }
        --mCountdown;
        break;
    }
    default: break;
    }
    // This part runs in every state, kFinished included, so that effects still alive can play out
    // and let Finished come true.
    UpdateObjects(dt);
    UpdateTime();
    PumpSharedEffects();
    PumpGameEffects();
}

void TFHMgLevel::HandOff()
{
    TUserData* player = TUserData::GetInstance();
    if (!player)
        return;
    cDataContainer* blackboard = cDataContainer::GetInstance();
    int count = blackboard ? blackboard->GetInt(str(mInfo.mResultKey), 0, contentNumber::kTally) : 0;
    // On the tutorial's story level in mode 0 a run without a set can count as one, if the game's
    // row asks for it.
    if (mInfo.mZeroResultOnTutorialRunIsOne && count == 0 && player->GetCurrLevelNum() == mInfo.TutorialStoryLevel() &&
        player->GetCurrGameMode() == 0)
        count = 1;
    // The record is filled first, since UpdateDishDay is given no count.
    player->mCurrentRecord.mDishDay1Count = count;
    player->UpdateDishDay();
}

void TFHMgLevel::PumpSharedEffects()
{
    TMgSharedEffects::Update();
}

bool TFHMgLevel::SharedEffectsIdle()
{
    return !TMgSharedEffects::AnyAlive();
}

bool TFHMgLevel::Finished() const
{
    // The state alone is not enough: the result may be handed off while effects are still playing.
    return mState == kFinished && SharedEffectsIdle() && GameEffectsIdle() &&
           (!mInfo.mFinishedNeedsTimeUp || mTimeLeft <= 0.0f);
}
