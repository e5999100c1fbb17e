// TPSTansyApprentice: set-up, the plan, the walk and the poses.
#include "pirate/apprentice.h"

#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "pirate/config.h"
#include "pirate/kitchen_processor.h"
#include "pirate/main_st.h"
#include "pirate/sprites.h"
#include "pirate/tansy.h"
#include "pirate/record.h"
#include "render/animated_sprite.h"
#include "restaurant/kitchen_art.h"

#include <algorithm>

// Sets up the apprentice from Tansy's config, plans his work and places his sprites; without that
// config Create returns null. PrepareQueue collects the wanted orders, passes them through the
// kitchen's objects and queues in mTasks what one order needs, then the stations with a pending
// request. If nothing was added, he goes home. Update walks his route and, while the working
// record has him active, steps his day. SetPosition, PlaceHands and SetLayer keep body and hands
// together as he moves.
std::unique_ptr<TPSTansyApprentice> TPSTansyApprentice::Create()
{
    const TiXmlElement* config = TPSTansy::Config();
    return config ? std::make_unique<TPSTansyApprentice>(config) : nullptr;
}

TPSTansyApprentice::TPSTansyApprentice(const TiXmlElement* config)
{
    LoadGrid();
    for (auto& hand : mHands)
        hand = std::make_unique<TPSItem>();

    mSpeed = buildRead::Float(config, "speed", buildRead::kSpeed);
    // How long he helps once he comes, and with his upgrade.
    mTimeLeft = mWorkTime = buildRead::Float(config, "apprentice_time", buildRead::kDuration);
    mUpgradedDuration = buildRead::Float(config, "upg_apprentice_time", buildRead::kDuration);
    if (TResourceManager* resources = TResourceManager::GetInstance())
        LoadPoses([resources](const CV50::str& name) { return resources->GetAnimTexture(name, true); });
    TPSTansy::ReadOffsets(config, PSConfig::Float, mHandOffsets, mBodyOffset);
    mLayers.Load(buildRead::OptionalChild(config, "layers"));
    mSprite = PSSprites::Animated(0, CV50::str(), false);
    SetLayer(buildRead::Int(config, "layer", buildRead::kLayer, buildRead::Or{0}));

    // Comes after the hands, offsets, depth layers and sprite, because SetPosition uses all of
    // them. A matching depth layer replaces the layer just read from the config.
    SetPosition(CalcNetToScreen(kInactiveCell));
    SetState(TPSTansy::kStand);
    fx::AddSprite(mSprite);
}

TPSTansyApprentice::~TPSTansyApprentice()
{
    fx::RemoveSprite(mSprite);
}

void TPSTansyApprentice::AddCustomerPlace(TPSGameObject* place)
{
    if (place)
        mOrderHolders.push_back(place);
}

bool TPSTansyApprentice::IsActive()
{
    const TLevelData* record = PSRecord::Working();
    return record && record->mApprenticeActive;
}

// ---- the plan ----

void TPSTansyApprentice::AddObject(TPSGameObject* object)
{
    // While he is locked on a target, the plan takes no additions.
    if (mLocked && mTarget)
        return;
    if (object)
        mTasks.push_back(object);
}

bool TPSTansyApprentice::CanBeQueued(TPSGameObject* object) const
{
    // Refuses null, the present target and anything already queued, so callers can pass kitchen
    // places that may be empty.
    return object && object != mTarget && std::find(mTasks.begin(), mTasks.end(), object) == mTasks.end() &&
           object->IsAIReady();
}

void TPSTansyApprentice::PrepareQueue()
{
    // With no time left he gets no new plan.
    if (mTimeLeft <= 0.0f)
        return;
    std::list<int> wanted;
    if (TPSKitchenProcessor* processor = TPSKitchenProcessor::GetInstance())
        processor->DumpOrders(wanted);
    std::vector<TPSGameObject*> filters;
    for (TPSMainSt* station : mKitchen.left)
        filters.push_back(station);
    for (TPSMainSt* station : mKitchen.right)
        filters.push_back(station);
    filters.push_back(mKitchen.leftCola);
    filters.push_back(mKitchen.rightCola);
    for (TPSGameObject* holder : mKitchen.holders)
        filters.push_back(holder);
    filters.push_back(mKitchen.cook);
    filters.push_back(mKitchen.tansy);
    // Every object present gets the list before a task is picked from it; places the kitchen lacks
    // are skipped.
    for (TPSGameObject* filter : filters)
        if (filter)
            filter->FilterApprenticeList(wanted);

    // Remembered so that the end of the method can tell whether anything was queued.
    const size_t before = mTasks.size();
    const auto firstFree = [this](auto& stations) -> TPSMainSt* {
        for (TPSMainSt* station : stations)
            if (CanBeQueued(station))
                return station;
        return nullptr;
    };
    // Codes are tried in list order, and the first that can be served ends the search. If the
    // first code is a left product but no left station is free, the next code gets its turn.
    for (int code : wanted) {
        TPSMainSt* station = nullptr;
        if (code == PSCode::kLeftProduct && (station = firstFree(mKitchen.left))) {
            // Tasks are queued in the order of the work: the raw product first, then the station
            // that takes it.
            AddObject(mKitchen.rawLeft);
            AddObject(station);
        } else if (code == PSCode::kRightProduct && (station = firstFree(mKitchen.right))) {
            AddObject(mKitchen.rawRight);
            AddObject(station);
        } else if (code == PSCode::kBatteredProduct && (station = firstFree(mKitchen.left))) {
            // The battered product starts from the right raw product, passes the batter and ends
            // at a left station.
            AddObject(mKitchen.rawRight);
            AddObject(mKitchen.batter);
            AddObject(station);
        } else if ((code == PSCode::kCola || code == PSCode::kColaIce) &&
                   (CanBeQueued(mKitchen.leftCola) || CanBeQueued(mKitchen.rightCola))) {
            AddObject(CanBeQueued(mKitchen.leftCola) ? mKitchen.leftCola : mKitchen.rightCola);
        } else {
            continue;
        }
        break;
    }
    // Pending requests are added whether or not an order was planned, and come after that order's
    // tasks.
    for (auto* stations : {&mKitchen.left[0], &mKitchen.left[1], &mKitchen.right[0], &mKitchen.right[1],
                           &mKitchen.right[2]})
        if (*stations && (*stations)->IsRequestPending())
            AddObject(*stations);
    if (mTasks.size() == before)
        MoveToHome();
}

// ---- the frame ----

void TPSTansyApprentice::Update(float dt)
{
    // The walk does not depend on IsActive, so a route already begun is still finished when he is
    // no longer active.
    if (!mRoute.Empty())
        Move(dt);
    if (IsActive())
        StepDay(dt, *PSRecord::Working(), false);
}

// ---- poses, position and layer ----

bool TPSTansyApprentice::Holding() const
{
    // Code 0 means an empty hand.
    return mHands[0]->GetItem().code != 0 || mHands[1]->GetItem().code != 0;
}

void TPSTansyApprentice::PlaceHands()
{
    // The offsets depend on the pose as well as the position, so a change of either needs this
    // call.
    for (int hand = 0; hand < 2; ++hand)
        mHands[size_t(hand)]->SetPosition(mPosition + mHandOffsets[size_t(mPose)][size_t(hand)]);
}

void TPSTansyApprentice::SetPosition(const CV50::TVec2& position)
{
    TPSGameObject::SetPosition(position);
    const CV50::TVec2 body = position + mBodyOffset;
    PSSprites::Place(*mSprite, body);
    PlaceHands();
    // The layer follows the body's height on the screen; where no depth layer matches, the present
    // one stays.
    if (const TDepthLayers::sLayer* depth = mLayers.Find(body.y))
        SetLayer(depth->layer);
    // He grows as he comes down the screen: 1.1 at y 200 and 1.28 at y 500.
    kitchenArt::Scale(*mSprite, 1.1f + 0.0006f * (position.y - 200.0f));
}

void TPSTansyApprentice::SetLayer(int layer)
{
    // The hands lie one layer above the body: for layer 20 the body gets 14 and the hands 15,
    // while the object itself keeps 20.
    mSprite->SetLayer(layer - 6, false);
    for (auto& hand : mHands)
        hand->SetLayer(layer - 5);
    TPSGameObject::SetLayer(layer);
}
