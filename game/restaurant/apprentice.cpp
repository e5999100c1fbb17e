// TLRApprentice: her keys and pictures, her day (called, working, locked, leaving), the errands
// she plans from the open orders and what she does at each kind of object.
#include "restaurant/apprentice.h"

#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "restaurant/cooking_manager.h"
#include "restaurant/dish_of_the_day.h"
#include "restaurant/dish_visual.h"
#include "restaurant/granny.h"
#include "restaurant/juice_granny.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/level.h"
#include "restaurant/level_sources.h"
#include "restaurant/level_start.h"
#include "restaurant/meat_chopper.h"
#include "restaurant/primus.h"
#include "restaurant/simple_granny.h"
#include "restaurant/source.h"
#include "restaurant/stove.h"
#include "restaurant/tansy.h"
#include "shell/user_data.h"

namespace {

// Inclusive end of the product loops below; a product numbered above it would be neither looked up
// in the orders nor planned for a station.
constexpr int kLastProduct = kProductDirtyGlass;
// Indexed by pose number, so the order must match the rows of the pose pictures: standing, up,
// down, left, right.
constexpr const char* kPoseNames[] = {"stand", "up", "down", "left", "right"};

TLevelData* Record()
{
    TUserData* user = TUserData::GetInstance();
    return user ? &user->mCurrentRecord : nullptr;
}

// Null while there is no level; the planning methods then queue nothing and filter nothing.
const std::list<TLRObject*>* Objects()
{
    const TLRLevel* level = TLRLevel::GetInstance();
    return level ? &level->GetObjects() : nullptr;
}

// Every product code some open order holds.
TLROrder ProductsInOrders()
{
    // Each code is tried once, so a product wanted by three orders is still added a single time.
    TLROrder needed;
    if (const TLRCookingManager* cooking = TLRCookingManager::GetInstance())
        for (int code = 1; code <= kLastProduct; ++code)
            if (cooking->FindInOrders(eProduct(code)))
                needed.AddToOrder(eProduct(code));
    return needed;
}

// Puts the product on the dish, her one dish standing for both hands.
bool TakeOnDish(TLRDish& dish, eProduct product)
{
    TLRCookingManager* cooking = TLRCookingManager::GetInstance();
    return cooking && cooking->PerformAction(dish, dish, product, false);
}

} // namespace

TLRApprentice::TLRApprentice() : mDishVisual(std::make_unique<TLRDishVisual>())
{
    LoadGrid();
    Init();
    // Init has to run before these lines: it reads the work time copied here and creates the
    // sprite that SetPosition and SetState write to.
    mTimeLeft = mWorkTime;
    SetPosition(CalcNetToScreen(kInactiveCell));
    SetState(0);
    fx::AddSprite(mSprite);
}

TLRApprentice::~TLRApprentice()
{
    fx::RemoveSprite(mSprite);
}

void TLRApprentice::Init()
{
    // She reads the heroine's file: her walk, her working time and her start layer are needed;
    // where her dish sits and her body is drawn can be done without.
    const TiXmlElement* root = buildRead::AnyRoot(CV50::str(levelSources::kHeroine.mFile));
    mSpeed = buildRead::Float(root, "speed", buildRead::kSpeed);
    mWorkTime = buildRead::Float(root, "apprentice_time", buildRead::kDuration);
    mStartLayer = buildRead::Int(root, "layer", buildRead::kLayer);
    const auto offset = [](const TiXmlElement* element, const char* name) {
        return buildRead::Float(element, name, buildRead::kOffset, buildRead::Or{0.0f});
    };
    // The two halves are used differently below: x multiplies each pose's own hand offset, y is
    // itself the vertical offset shared by the poses. With x = 2 and a pose offset of 10, the hand
    // sits 20 to the side.
    mHandScale = CV50::TVec2(offset(root, "hand_pos_off_x"), offset(root, "hand_pos_off_y"));
    mBodyOffset = CV50::TVec2(0.0f, offset(root, "center_pos_off_y"));
    for (int pose = 0; pose < kPoses; ++pose) {
        const TiXmlElement* element = buildRead::OptionalChild(root, kPoseNames[pose]);
        mHandOffsets[size_t(pose)] = CV50::TVec2(offset(element, "right_hand_pos_off_x") * mHandScale.x, mHandScale.y);
    }

    LoadPoses([](const CV50::str& name) { return kitchenArt::Animation(name, false); });
    mSprite = CV50::TAnimatedSprite::Create(0);
    mSprite->SetClock(kitchenArt::GameClock());

    // Her depth layers by the row she stands on.
    mLayers.Load(buildRead::Child(root, "helper_layers"));
    // SetLayer writes to the sprite, so it has to follow the sprite's creation. This layer holds
    // until SetPosition finds one for her row.
    SetLayer(mStartLayer);
}

// Writes the pointer of the matching type and leaves the other two as they were; null matches none
// of them.
void TLRApprentice::SetCook(TLRObject* cook)
{
    if (auto* granny = dynamic_cast<TLRGranny*>(cook))
        mGranny = granny;
    else if (auto* simple = dynamic_cast<TLRSimpleGranny*>(cook))
        mSimpleGranny = simple;
    else if (auto* juice = dynamic_cast<TLRJuiceGranny*>(cook))
        mJuiceGranny = juice;
}

void TLRApprentice::SetDishOfTheDay(int index, TLRObject* counter)
{
    // An index other than 0 or 1 is ignored; an object that is no dish-of-the-day counter is
    // stored as null, which FilterProducts skips.
    if (index == 0 || index == 1)
        mDishesOfTheDay[size_t(index)] = dynamic_cast<TLRDishOfTheDay*>(counter);
}

// ---- her day ----

void TLRApprentice::Update(float dt)
{
    // Walking comes before the test of the record because StepDay clears mApprenticeActive as soon
    // as her way out is planned; after the test, she would stop before leaving the screen.
    if (!mRoute.Empty())
        Move(dt);
    TLevelData* record = Record();
    if (!record || !record->mApprenticeActive)
        return;
    // A walk under way is finished first. This branch can run again while the lock lasts, so the
    // target is cleared once it is back at the front of the list; otherwise it would be queued
    // again each time.
    if (mLocked && mRoute.Empty()) {
        // Sent home by a lock, she walks to her target again once it ends.
        if (mTarget)
            mTasks.push_front(mTarget);
        mTarget = nullptr;
        MoveToHome();
    }
    // Comes after the lock is handled: an errand put back in the list still counts as unfinished
    // work, so StepDay does not end her day even when her time has run out.
    StepDay(dt, *record, mLocked);
}

// ---- planning ----

void TLRApprentice::AddObject(TLRObject* object)
{
    // Errands offered during a lock are dropped, not kept for later, which is why Update puts her
    // target back into the list directly. Duplicates are not filtered out.
    if (object && !mLocked)
        mTasks.push_back(object);
}

// StepDay calls this when she stands still with no target and no errands. Each call plans one
// small job, taken from the first object in the level's order that offers one, so the next plan
// starts from fresh orders and stations.
void TLRApprentice::PrepareQueue()
{
    const std::list<TLRObject*>* objects = Objects();
    if (mTimeLeft <= 0.0f || !objects)
        return;

    // An open quality request comes before everything else.
    for (TLRObject* object : *objects) {
        if (object->IsObjectID(kObjectStove)) {
            auto* stove = dynamic_cast<TLRStove*>(object);
            if (stove && stove->GetRequestState() == TLRHotStation::kRequesting) {
                // A stove is answered through its trigger, while a burner is queued itself;
                // ProcessObject has a separate branch for each.
                AddObject(stove->GetQualityTrigger());
                return;
            }
        } else if (object->IsObjectID(kObjectGrannyPrimus)) {
            auto* burner = dynamic_cast<TLRPrimus*>(object);
            if (burner && burner->GetRequestState() == TLRHotStation::kRequesting) {
                AddObject(object);
                return;
            }
        }
    }

    // Filtered twice: first the finished products, so that nothing is converted for a need already
    // met, then the raw ones, which may themselves be at hand already.
    TLROrder needed = ProductsInOrders();
    FilterProducts(needed);
    TLROrder raw = needed;
    levelStart::ConvertToRaw(raw, needed);
    FilterProducts(raw);

    // Comparing the list's size also catches errands added inside QueueSource and
    // QueueMeatChopper, with no flag to pass around.
    const size_t before = mTasks.size();
    const auto queued = [&] { return mTasks.size() != before; };
    for (TLRObject* object : *objects) {
        if (object->IsObjectID(kObjectTrigger)) {
            const auto* trigger = dynamic_cast<TLRTrigger*>(object);
            const eProduct product = trigger ? trigger->GetProductType() : kProductNone;
            // The trigger only names the wanted product; the errand queued is a source of it, not
            // the trigger.
            if (product != kProductNone && raw.FindProduct(product)) {
                QueueSource(product);
                break;
            }
        } else if (object->IsObjectID(kObjectMincedMeat)) {
            const auto* tray = dynamic_cast<TLRMincedMeat*>(object);
            // An empty tray sends her to the chopper. A tray with portions needs no errand here,
            // since QueueSource picks it when its product is wanted.
            if (tray && raw.FindProduct(tray->GetProduct()) && tray->GetCount() == 0 && QueueMeatChopper())
                break;
        } else if (object->IsObjectID(kObjectStation) && !object->IsObjectID(kObjectGrannyPrimus)) {
            auto* station = dynamic_cast<TLRStation*>(object);
            for (int code = 1; station && code <= kLastProduct && !queued(); ++code) {
                const eProduct product = eProduct(code);
                if (!raw.FindProduct(product) || !station->IsProductType(product) || !station->IsEmpty() ||
                    station->IsWork())
                    continue;
                // Source first, station second, so she arrives with what it needs: an empty list
                // grows to two errands and queued() ends both loops. A station that needs nothing
                // is queued alone. When no source gives the raw product, the next code is tried.
                const eProduct rawProduct = station->WhatNeed(product);
                if (rawProduct == kProductNone || QueueSource(rawProduct))
                    AddObject(station);
            }
            if (queued())
                break;
        }
    }
    if (!queued())
        MoveToHome();
}

bool TLRApprentice::QueueSource(eProduct product)
{
    const std::list<TLRObject*>* objects = Objects();
    if (!objects)
        return false;
    // Takes the first match in the level's order, not the nearest one.
    for (TLRObject* object : *objects) {
        const auto* source = dynamic_cast<const iLRSource*>(object);
        const auto* tray = dynamic_cast<const TLRMincedMeat*>(object);
        const bool gives = object->IsObjectID(kObjectSource)       ? source && source->GetProductType() == product
                           : object->IsObjectID(kObjectMincedMeat) ? tray && tray->GetProduct() == product &&
                                                                         tray->GetCount() >= 1
                                                                   : false;
        if (gives) {
            AddObject(object);
            return true;
        }
    }
    return false;
}

bool TLRApprentice::QueueMeatChopper()
{
    const std::list<TLRObject*>* objects = Objects();
    if (!objects)
        return false;
    for (TLRObject* object : *objects) {
        const auto* chopper = dynamic_cast<const TLRMeatChopper*>(object);
        if (object->IsObjectID(kObjectMeatChopper) && chopper && !chopper->IsWork()) {
            // Errands are taken from the front, so the meat must be queued before the chopper.
            QueueSource(kProductMeatRaw);
            AddObject(object);
            return true;
        }
    }
    return false;
}

// The steps edit the same order one after another, so each sees what the previous ones left.
// Helpers that were not set are skipped.
void TLRApprentice::FilterProducts(TLROrder& order) const
{
    if (mHeroine)
        mHeroine->FilterProducts(order);
    if (mGranny)
        mGranny->FilterProducts(order);
    if (mSimpleGranny)
        mSimpleGranny->FilterProducts(order);
    if (mJuiceGranny)
        mJuiceGranny->FilterProducts(order);
    FilterStationProducts(order);
    for (const TLRDishOfTheDay* counter : mDishesOfTheDay)
        if (counter)
            counter->FilterProducts(order);
}

void TLRApprentice::FilterStationProducts(TLROrder& order) const
{
    const std::list<TLRObject*>* objects = Objects();
    if (!objects)
        return;
    // Matches are gathered apart and the order replaced at the end, because changing it here would
    // disturb the loop running over it. Say the order holds codes 3, 4 and 5 and a station holds
    // 3, which cooks into 4: handled gets 3, related gets 4, and 5 is left.
    TLROrder handled;
    TLROrder related;
    for (eProduct product : order) {
        for (const TLRObject* object : *objects) {
            const auto* station = dynamic_cast<const TLRStation*>(object);
            if (!object->IsObjectID(kObjectStation) || !station || station->IsEmpty() ||
                station->GetProductType() != product)
                continue;
            handled.AddToOrder(product);
            if (station->IsProductType(product))
                related.AddToOrder(station->WhatNeed(product));
            if (station->IsRawType(product))
                related.AddToOrder(station->WhatCook(product));
        }
    }
    TLROrder left;
    for (eProduct product : order)
        if (!handled.FindProduct(product) && !related.FindProduct(product))
            left.AddToOrder(product);
    order = left;
}

// ---- acting ----

void TLRApprentice::Action()
{
    // StepDay calls this once her route to the target is empty. The dish picture is set up after
    // the act, since both success and failure may change the dish.
    if (!ProcessObject(mTarget))
        FalseCheckpoint();
    mDishVisual->Setup(mDish);
    // With the target cleared, StepDay takes the next errand or plans new ones on a later frame.
    mTarget = nullptr;
    // Same place, but this also puts the freshly set up dish picture at her hand.
    SetPosition(GetPosition());
}

// Later errands may rely on the failed one, such as a station waiting for a product she did not
// get, so the whole list goes. The dish goes too: with a product left on it, sources and trays
// would keep refusing her.
void TLRApprentice::FalseCheckpoint()
{
    mTasks.clear();
    mDish = TLRDish();
}

bool TLRApprentice::ProcessObject(TLRObject* object)
{
    if (!object)
        return false;
    const bool emptyHanded = mDish.GetOrder().empty();
    // Takes what the object gives when her dish may hold it.
    const auto take = [this](eProduct product, const auto& give) {
        // Tried on a copy first: give() runs only when the dish accepts the product, so the object
        // is not emptied for nothing, and her own dish changes only if the expected product came
        // out.
        TLRDish copy = mDish;
        if (!TakeOnDish(copy, product) || give() != product)
            return false;
        mDish = copy;
        return true;
    };

    if (object->IsObjectID(kObjectTrigger)) {
        if (auto* trigger = dynamic_cast<TLRTrigger*>(object))
            trigger->Interact();
        return true;
    }
    // Tested before the station branch, so a burner never gets the station treatment. An inactive
    // button still counts as success, so a request that ended while she walked does not cost her
    // the other errands.
    if (object->IsObjectID(kObjectGrannyPrimus)) {
        if (auto* burner = dynamic_cast<TLRPrimus*>(object))
            if (burner->GetQualityButton().Active())
                burner->GetQualityButton().Click();
        return true;
    }
    if (object->IsObjectID(kObjectStation)) {
        auto* station = dynamic_cast<TLRStation*>(object);
        if (!station)
            return false;
        bool result = false;
        // One visit can both start the station and collect from it. She hands over her product
        // when it is the single one on her dish and raw for this station; otherwise the station
        // starts empty if it needs nothing.
        if (station->IsEmpty() && !station->IsWork()) {
            const std::vector<eProduct>& carried = mDish.GetProducts();
            if (carried.size() == 1 && station->IsRawType(carried.front())) {
                station->Run(carried.front());
                mDish = TLRDish();
                result = true;
            } else if (station->IsRawType(kProductNone)) {
                station->Run(kProductNone);
                result = true;
            }
        }
        // An update with no time passing, so the tests below read the station's state after it. If
        // a product is ready by then and her dish is empty, she takes it on this same visit.
        station->Update(0.0f);
        if (station->IsWork() || station->IsEmpty() || !mDish.GetOrder().empty())
            return result;
        const eProduct product = station->GetProductType();
        // take() stands on the left so that it is tried even after a start; a failed take then
        // does not undo that success.
        return take(product, [station] { return station->Take(); }) || result;
    }
    if (object->IsObjectID(kObjectSource)) {
        auto* source = dynamic_cast<TLRSource*>(object);
        const eProduct product = source ? source->GetProductType() : kProductNone;
        return emptyHanded && product != kProductNone && take(product, [source] { return source->Take(); });
    }
    if (object->IsObjectID(kObjectMincedMeat)) {
        auto* tray = dynamic_cast<TLRMincedMeat*>(object);
        // The portions are counted again on arrival, since the tray may have been emptied after
        // the errand was planned.
        return tray && tray->GetCount() > 0 && emptyHanded &&
               take(tray->GetProduct(), [tray] { return tray->Take(); });
    }
    return false;
}

// ---- walking and looks ----

void TLRApprentice::SetPosition(const CV50::TVec2& position)
{
    // The depth layer follows the shifted body point, while the scale below follows the unshifted
    // position.
    const CV50::TVec2 body(position.x + mBodyOffset.x, position.y + mBodyOffset.y);
    kitchenArt::Place(*mSprite, body);
    const CV50::TVec2& hand = mHandOffsets[size_t(mPose)];
    mDishVisual->SetPosition(CV50::TVec2(position.x + hand.x, position.y + hand.y));
    // Her own layer stands for her sprites', which sit at fixed offsets from it.
    if (const TDepthLayers::sLayer* depth = mLayers.Find(body.y))
        if (depth->layer != mLayer)
            SetLayer(depth->layer);
    kitchenArt::Scale(*mSprite, TDepthLayers::Scale(position.y));
    TLRObject::SetPosition(position);
}

// For layer 20 the body gets 14 and the dish 15, one above it. The base class receives the
// unshifted 20, the numbering of the layer table that SetPosition compares against.
void TLRApprentice::SetLayer(int layer)
{
    mSprite->SetLayer(layer - 6);
    mDishVisual->SetLayer(layer - 5);
    TLRObject::SetLayer(layer);
}
