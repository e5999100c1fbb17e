// TLRLevel: construction, the frame, the end test, locks and the dish-of-the-day reservations.
#include "restaurant/level.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/string_table.h"
#include "framework/audio_manager.h"
#include "framework/fly_effects.h"
#include "framework/fly_text.h"
#include "framework/fx_particles.h"
#include "framework/moution.h"
#include "framework/quality.h"
#include "framework/storage.h"
#include "restaurant/cooking_manager.h"
#include "restaurant/level_start.h"
#include "restaurant/room.h"
#include "restaurant/tutorial_manager.h"
#include "shell/statistics.h"
#include "shell/user_data.h"

#include <algorithm>

namespace {

// The effect registries in the order the frame updates them and the level destroys them.
template <class... T>
struct TEffects {
    static void Update() { (UpdateOne<T>(), ...); }
    static void DestroyAll() { (TStorage<T>::DestroyAll(), ...); }
    static bool AnyAlive() { return (!TStorage<T>::Live().empty() || ...); }

private:
    template <class E>
    static void UpdateOne()
    {
        TStorage<E>::ForEach(&E::Update);
        TStorage<E>::Remove();
    }
};

using TFrameEffects = TEffects<TFHFlyText, TFHFXNote, TFHFXHippieHeart, TFHFXNoise, TFHFXSnowflake,
                               TFHFXColoredParticle, TFHFXParticle, cFxMoution, cFxFlyImage, cFxFlyPlate, cFxQuality>;
// Movement effects, flying images and quality marks do not hold the end back.
using TEndEffects = TEffects<TFHFlyText, TFHFXHippieHeart, TFHFXNote, TFHFXNoise, TFHFXSnowflake,
                             TFHFXColoredParticle, TFHFXParticle, cFxFlyPlate>;

TUserData* User()
{
    return TUserData::GetInstance();
}

} // namespace

TLRLevel::TLRLevel()
{
    TUserData* user = User();
    if (!user) {
        CV50::qnWriteDbg("ERROR: a restaurant level needs the player data");
        return;
    }
    user->Save();
    new TLRTutorialManager;
    TLevelData& record = user->mCurrentRecord;
    record.mLevelScore = 0;
    if (TStatistics* statistics = TStatistics::GetInstance()) {
        statistics->ClearData();
        statistics->SetLevelNumber(int(user->GetCurrLevelNum()));
        statistics->SetDishDayFromStart(int(record.mDishDay1Count));
    }
    if (!user->mLevelElement)
        CV50::qnWriteDbg(CV50::str::getFormatted(
            "ERROR: %s has no element level%d",
            CV50::str::getFormatted(user->mModeIndex == 0 ? "config/levels/pack%d.xml" : "config/levels/pack_expert%d.xml",
                                    user->mWorld),
            user->mLevelInWorld));
    levelStart::InitLevelData(record, user->mLevelElement);

    auto* cooking = new TLRCookingManager;
    cooking->Init(TLRCookingManager::RecipesRoot());
    cooking->GetOrdersChanged().Subscribe(MakeDelegate(this, &TLRLevel::OrdersChanged));
    Append(std::make_unique<TLRRoom01>());

    switch (user->mWorld) {
    case 2: CreateObjectsLR(); break;
    case 3: CreateObjectsHH(); break;
    case 4: CreateObjectsSub(); break;
    case 5: CreateObjectsTT(); break;
    case 6: CreateObjectsGM(); break;
    default: break;
    }
    UpdateCursor();
}

TLRLevel::~TLRLevel()
{
    // The list holds views into objects owned here or by their parents: forget them first.
    mObjects.clear();
    mPointed = nullptr;
    mJukeBox = nullptr;
    mDishOfTheDay = nullptr;
    mOwned.clear();
    delete TLRCookingManager::GetInstance();
    delete TLRTutorialManager::GetInstance();
    TFrameEffects::DestroyAll();
}

TLRObject* TLRLevel::Append(std::unique_ptr<TLRObject> object)
{
    if (!object)
        return nullptr;
    mObjects.push_back(object.get());
    mOwned.push_back(std::move(object));
    return mOwned.back().get();
}

void TLRLevel::Update(float dt)
{
    if (dt == 0.0f)
        return;
    if (TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance())
        tutorial->Update(dt);
    for (TLRObject* object : mObjects)
        object->Update(dt);
    TFrameEffects::Update();
    UpdateCursor();

    TUserData* user = User();
    if (!user)
        return;
    if (!mAllLocked)
        user->mLevelTime = std::max(0.0f, user->mLevelTime - dt);

    const unsigned score = user->GetLevelScore();
    if (!mExpertReached && score >= user->GetLevelExpert()) {
        // Reaching both in one frame announces only the expert goal.
        mExpertReached = true;
        mGoalReached = true;
        ShowGoalText("expert_achieved", "audio/sfx/game_interface/expert.ogg");
    }
    if (!mGoalReached && score >= user->GetLevelGoal()) {
        mGoalReached = true;
        ShowGoalText("goal_achieved", "audio/sfx/game_interface/goal.ogg");
    }

    if (mJukeBox) {
        if (mJukeBox->GetState() == iLRJukeBox::kTuneOver) {
            JukeBoxIncMood();
            mJukeBox->SetState(iLRJukeBox::kWorking);
        }
        // Only the heroine playing it keeps a tune going.
        if (mJukeBox->GetState() == iLRJukeBox::kPlaying)
            mJukeBox->SetState(iLRJukeBox::kReady);
    }
}

void TLRLevel::JukeBoxIncMood()
{
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlaySoundW(CV50::str("audio/sfx/game/person_mood_up.ogg"));
}

void TLRLevel::ShowGoalText(const char* key, const char* sound)
{
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    const CV50::str text = platform && platform->IsStringTableLoaded()
                               ? platform->GetStringTable()->GetString(CV50::str(key))
                               : CV50::str(key);
    new TFHFlyText(kFlyTextLayer, text, CV50::TVec2(512, 334), CV50::str("config/curves/fx_message.xml"),
                   CV50::TVec2(300, 200));
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlaySoundW(CV50::str(sound));
}

bool TLRLevel::Finished() const
{
    const TUserData* user = User();
    return (!user || user->GetLevelTime() <= 0.0f) && !TEndEffects::AnyAlive();
}

// ---- locks ----

void TLRLevel::LockAll()
{
    for (TLRObject* object : mObjects)
        object->mLocked = true;
    mAllLocked = true;
}

void TLRLevel::UnlockAll()
{
    for (TLRObject* object : mObjects)
        object->mLocked = false;
    mAllLocked = false;
}

void TLRLevel::UnlockSource(eProduct product)
{
    for (TLRObject* object : mObjects) {
        auto* source = dynamic_cast<iLRSource*>(object);
        if (object->IsObjectID(kObjectSource) && source && source->GetProductType() == product)
            object->mLocked = false;
    }
}

void TLRLevel::UnlockStation(eProduct product)
{
    for (TLRObject* object : mObjects) {
        auto* station = dynamic_cast<iLRStation*>(object);
        if (object->IsObjectID(kObjectStation) && station && station->IsProductType(product))
            object->mLocked = false;
    }
}

void TLRLevel::UnlockObjectID(eObjectID kind, unsigned number)
{
    unsigned count = 0;
    for (TLRObject* object : mObjects) {
        if (!object->IsObjectID(kind))
            continue;
        ++count;
        if (number == 0 || count == number)
            object->mLocked = false;
    }
}

// ---- dish of the day and orders ----

bool TLRLevel::ReserveDishOfTheDay()
{
    if (!CanChangeOrder())
        return false;
    ++mReserved;
    return true;
}

bool TLRLevel::CanChangeOrder() const
{
    return mDishOfTheDay && mReserved < int(mDishOfTheDay->GetPortions());
}

void TLRLevel::OrdersChanged()
{
    const TLRCookingManager* cooking = TLRCookingManager::GetInstance();
    bool asked = false;
    for (TLRObject* object : mObjects) {
        auto* dish = dynamic_cast<iLRDishOfTheDay*>(object);
        if (object->IsObjectID(kObjectDishOfTheDay) && dish && !dish->IsEmpty() && cooking &&
            cooking->ContainOrder(dish->GetOrder())) {
            asked = true;
            break;
        }
    }
    for (TLRObject* object : mObjects)
        if (object->IsObjectID(kObjectRoom)) {
            object->HighLight(asked);
            break;
        }
}
