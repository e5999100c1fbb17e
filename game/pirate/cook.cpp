// TPSCook: set-up, the order queue and its icons, and the walk between stove and counter.
#include "pirate/cook.h"

#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/resource_manager.h"
#include "pirate/item_place.h"
#include "pirate/sprites.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "pirate/record.h"
#include "restaurant/day_clock.h"
#include "restaurant/level_sources.h"
#include "shell/user_data.h"

namespace {

// The order tickets she keeps, each a sprite: at least one, or no order is ever taken.
constexpr buildRead::sMeaning kOrderTickets{contentNumber::kTickets, true};

} // namespace

namespace {

// Indexed by eWorkState from kIdle to kBack, so the order must match the enum. The last four
// states share one texture, and SetState picks "bring_dish" or "move_back" from it.
constexpr const char* kStateTextures[6] = {"chef/stand", "chef/cut", "chef/move", "chef/move", "chef/move", "chef/move"};

// ReplaceWorldName edits the string in place, so the world's name is in the path before a texture
// is asked for with it.
CV50::str WorldPicture(const char* name)
{
    CV50::str picture = CV50::str("restaurants/{world}/objects/main_center/") + name;
    TResourceManager::ReplaceWorldName(picture);
    return picture;
}

} // namespace

std::unique_ptr<TPSCook> TPSCook::Create()
{
    const TiXmlElement* cook =
        buildRead::Child(buildRead::Root(levelSources::kShipCentre.mFile, levelSources::kShipCentre.mRoot), "cook");
    return cook ? std::make_unique<TPSCook>(cook) : nullptr;
}

// The queue and carried sprites must exist before Init, which sets their layers and places. The
// body and the two salad sprites exist only after it, so they are registered and linked last.
// mState starts as kNew, so SetState(kIdle) is not taken for a repeat and really sets up the idle
// look.
TPSCook::TPSCook(const TiXmlElement* cook)
{
    mOrderQueue = CV50::TSprite::Create(0, nullptr);
    mCarried = CV50::TSprite::Create(0, nullptr);
    Init(cook);
    fx::AddSprite(mBody);
    fx::AddSprite(mOrderQueue);
    for (const auto& preparing : mPreparing)
        mBody->AddChild(preparing);
    mBody->AddChild(mCarried);
    SetState(kIdle);
}

// Only the body and the order queue were registered. The salads and the carried dish hang on the
// body as children, so they need no removal of their own.
TPSCook::~TPSCook()
{
    fx::RemoveSprite(mBody);
    fx::RemoveSprite(mOrderQueue);
}

void TPSCook::Init(const TiXmlElement* cook)
{
    using buildRead::Or;
    InitPointers(cook);
    mIdlePos = buildRead::BoardPlace(cook, "idle_pos_x", "idle_pos_y");
    mWorkPos = buildRead::BoardPlace(cook, "work_pos_x", "work_pos_y");
    mSetupPos = buildRead::BoardPlace(cook, "setup_pos_x", "setup_pos_y");
    mSpeed = buildRead::Float(cook, "speed", buildRead::kSpeed);
    // A pause where she puts an item down: none without it.
    mSetupTime = buildRead::Float(cook, "setup_time", buildRead::kSeconds, Or{0.0f});
    mOrderQueuePos = buildRead::Offset(cook, "order_queue_pos_x", "order_queue_pos_y");
    mOrderOffset = buildRead::Offset(cook, "order_off_x", "order_off_y");
    // Each order is a ticket sprite: at least one, or she takes none.
    mMaxOrders = buildRead::Int(cook, "max_num_orders", kOrderTickets);
    mCookTimes[PSCode::kCentre1] = buildRead::Float(cook, "cook_time_item01", buildRead::kDuration);
    mCookTimes[PSCode::kCentre2] = buildRead::Float(cook, "cook_time_item02", buildRead::kDuration);
    // The upgrade's saving: none without it.
    mTimeDecrease = buildRead::Float(cook, "upg_time_decrease", buildRead::kSeconds, Or{0.0f});
    mApprenticeModifier = buildRead::Float(cook, "apprentice_modifier", buildRead::kPace);
    // Must come after both cook times and the saving are read, since Upgrade combines them.
    // Without a working record the times stay as read.
    if (const TLevelData* record = PSRecord::Working(); record && record->mUpgVovar > 1)
        Upgrade();

    if (TResourceManager* resources = TResourceManager::GetInstance())
        for (size_t state = 0; state < mStateTextures.size(); ++state)
            mStateTextures[state] = resources->GetAnimTexture(CV50::str(kStateTextures[state]), true);
    mIcons[0] = fx::Texture(CV50::str("chef/pirate_ship/item01"), true);
    mIcons[1] = fx::Texture(CV50::str("chef/pirate_ship/item02"), true);
    mBody = PSSprites::Animated(0, CV50::str(), false);
    mBody->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
    mBody->GetDrawSpec().mMatrix = CV50::TMat3().Scale(buildRead::Float(cook, "granny_scale", buildRead::kScale, Or{1.0f}));

    const CV50::TVec2 cookedOffset = buildRead::Pair(cook, "cooked_prod_off", buildRead::kOffset, buildRead::kOffset, Or{CV50::TVec2()});
    const int cookedLayer = buildRead::Int(cook, "cooked_prod_layer", buildRead::kLayer, Or{0});
    const char* salads[2] = {"salad1_anim", "salad2_anim"};
    // Both salads lie at the same offset and start hidden; SetState shows the one being made.
    for (size_t i = 0; i < mPreparing.size(); ++i) {
        mPreparing[i] = PSSprites::Animated(cookedLayer, WorldPicture(salads[i]), true);
        PSSprites::Place(*mPreparing[i], cookedOffset);
        mPreparing[i]->SetVisible(false);
    }
    mCarried->SetLayer(buildRead::Int(cook, "moved_prod_layer", buildRead::kLayer, Or{0}), false);
    // Placed once and not moved again: as a child of the body, the carried dish goes where she
    // goes.
    PSSprites::Place(*mCarried, buildRead::Pair(cook, "moved_prod_off", buildRead::kOffset, buildRead::kOffset, Or{CV50::TVec2()}));
    mCarried->SetVisible(false);

    SetControlPoint(buildRead::Cell(cook, "control_pnt_x", "control_pnt_y"));
    // The position and the layer are passed on to the body, so these calls wait until it has been
    // built.
    SetPosition(mIdlePos);
    SetLayer(buildRead::Int(cook, "layer", buildRead::kLayer, Or{0}));
}

// An unknown code takes 0 seconds. find adds no entry, where operator[] would, and Upgrade would
// then shorten that entry too.
float TPSCook::GetCookTime(int code) const
{
    const auto found = mCookTimes.find(code);
    return found == mCookTimes.end() ? 0.0f : found->second;
}

// Changes the stored times themselves, so each call takes the saving off again: 8 and 10 with a
// saving of 2 become 6 and 8, and a second call makes them 4 and 6.
void TPSCook::Upgrade()
{
    for (auto& [code, time] : mCookTimes)
        time -= mTimeDecrease;
}

bool TPSCook::SetItem(sPSItemInfo item)
{
    // The dish being cooked or carried still counts here, since its order leaves the list only
    // once it lies on a place. The clamp keeps a negative limit from turning into a huge size_t.
    if (mOrders.size() >= size_t(std::max(mMaxOrders, 0)))
        return false;
    mOrders.push_back(item.code);
    UpdateOrderQueue();
    return true;
}

// Rebuilds the whole row from mOrders, so it must run after each change to that list. With the row
// at x 10 and a step of 30, the third icon stands at 10 + 2 * 30 = 70, two layers below the
// body's.
void TPSCook::UpdateOrderQueue()
{
    mOrderQueue->RemoveChildren();
    int index = 0;
    for (int code : mOrders) {
        auto icon = CV50::TSprite::Create(mBody->GetLayer() - index, code == PSCode::kCentre1 ? mIcons[0] : mIcons[1]);
        PSSprites::Place(*icon, CV50::TVec2(mOrderQueuePos.x + float(index) * mOrderOffset.x, mOrderQueuePos.y));
        icon->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
        mOrderQueue->AddChild(icon);
        ++index;
    }
}

// A dish in the making is found in mOrders and a finished one on its place, never in both, so it
// is taken off the wanted list once.
void TPSCook::FilterApprenticeList(std::list<int>& wanted)
{
    for (int code : mOrders)
        ExcludeItemFromList(code, wanted);
    for (TPSGameObject* place : mLinkedObjects)
        ExcludeItemFromList(place->GetItem().code, wanted);
}

void TPSCook::SetDenyGrandmaHearts(bool deny)
{
    for (TPSGameObject* place : mLinkedObjects)
        if (place->GetObjectID() == kPSItemPlace)
            static_cast<TPSItemPlace*>(place)->SetDenyHeart(deny);
}

// A place counts as empty when its item code is 0. Without last the loop stops at the first hit;
// with it the loop runs on and overwrites found, which leaves the final one.
TPSGameObject* TPSCook::EmptyPlace(bool last)
{
    TPSGameObject* found = nullptr;
    for (TPSGameObject* place : mLinkedObjects)
        if (place->GetItem().code == 0) {
            found = place;
            if (!last)
                break;
        }
    return found;
}

bool TPSCook::PlaceForItemExists()
{
    return EmptyPlace(false) != nullptr;
}

// Relies on the front order being the dish in her hands, so it must run before Update pops that
// order.
void TPSCook::ShowCarried()
{
    for (const auto& preparing : mPreparing)
        preparing->SetVisible(false);
    const bool first = !mOrders.empty() && mOrders.front() == PSCode::kCentre1;
    mCarried->SetTexture(fx::Texture(WorldPicture(first ? "station01" : "station02"), true));
    mCarried->SetVisible(true);
}

// Does all the work of entering a state: picture, animation, place, timer and visible dishes.
// Update then decides when to leave it. Asking for the current state again does nothing, so a
// running timer or animation is not restarted.
void TPSCook::SetState(int state)
{
    if (state == mState)
        return;
    mState = state;
    mBody->Stop();
    // Only kIdle to kBack have a texture; kNew would index past the array.
    if (state >= kIdle && state <= kBack)
        mBody->SetTexture(mStateTextures[size_t(state)]);
    switch (state) {
    case kIdle:
        SetPosition(mIdlePos);
        mTimer = 0;
        mItem = sPSItemInfo();
        mBody->Play(CV50::str("main"));
        for (const auto& preparing : mPreparing)
            preparing->SetVisible(false);
        mCarried->SetVisible(false);
        break;
    case kPreparing: {
        SetPosition(mWorkPos);
        const int code = mOrders.empty() ? 0 : mOrders.front();
        // Taken from the front order once, here, and kept through the walk until Update hands it
        // to a place.
        mItem = sPSItemInfo(code);
        mItem.quality = 5;
        mTimer = GetCookTime(code);
        fx::PlaySound(CV50::str("audio/sfx/game/cook_salad.ogg"));
        mPreparing[0]->SetVisible(code == PSCode::kCentre1);
        mPreparing[1]->SetVisible(code != PSCode::kCentre1);
        const TLevelData* record = PSRecord::Working();
        const bool fast = record && record->mUpgVovar > 1;
        mBody->Play(CV50::str(fast ? "work_fast" : "work"));
        for (const auto& preparing : mPreparing)
            preparing->Play(CV50::str(fast ? "work1" : "work"));
        mCarried->SetVisible(false);
        break;
    }
    case kReady:
    case kToPlace:
        SetPosition(mWorkPos);
        mBody->Play(CV50::str("bring_dish"));
        ShowCarried();
        break;
    case kSettingDown:
        // She puts it down in front of the place she fills.
        if (TPSGameObject* place = EmptyPlace(false))
            mSetupPos = CV50::TVec2(place->GetPosition().x, mWorkPos.y);
        // When no place is empty, mSetupPos still holds the spot she walked to.
        SetPosition(mSetupPos);
        mTimer = mSetupTime;
        mBody->Play(CV50::str("bring_dish"));
        ShowCarried();
        break;
    case kBack:
        SetPosition(mSetupPos);
        mBody->Play(CV50::str("move_back"));
        for (const auto& preparing : mPreparing)
            preparing->SetVisible(false);
        mCarried->SetVisible(false);
        break;
    default:
        break;
    }
}

// The last step snaps to the target instead of overshooting. At speed 200 and a frame of 0.05 the
// step is 10, so a distance of 25 takes two steps of 10 and then a snap over the last 5. A
// distance of 0 also ends in the snap, so Normalize gets no zero vector.
bool TPSCook::MoveTo(const CV50::TVec2& target, float dt)
{
    const float step = dt * mSpeed;
    CV50::TVec2 toGo = target - mPosition;
    const float distance = toGo.Length();
    if (step >= distance) {
        SetPosition(target);
        return true;
    }
    toGo.Normalize();
    SetPosition(mPosition + toGo * step);
    return false;
}

// Runs the cycle of idle, preparing, ready, walking, setting down and walking back. A call makes
// at most one state change, so each state lasts until at least the next call.
void TPSCook::Update(float dt)
{
    switch (mState) {
    case kIdle:
        if (!mOrders.empty())
            SetState(kPreparing);
        break;
    case kPreparing:
        // Her cooking runs on the day; her walks and setting a dish down on the frame.
        mTimer -= TDayClock::Share(PSRecord::ApprenticeOnDuty() ? dt * mApprenticeModifier : dt);
        if (mTimer <= 0.0f)
            SetState(kReady);
        break;
    case kReady:
        if (PlaceForItemExists()) {
            // Takes the x of the free place but the y of the work spot, so she walks level along
            // the counter.
            if (TPSGameObject* place = EmptyPlace(false))
                mSetupPos = CV50::TVec2(place->GetPosition().x, mWorkPos.y);
            SetState(kToPlace);
        }
        break;
    case kToPlace:
        if (MoveTo(mSetupPos, dt))
            SetState(kSettingDown);
        break;
    case kSettingDown:
        mTimer -= dt;
        // Once the time is up the timer stays at or below 0, so the search below is repeated on
        // each call until a place is free.
        if (mTimer > 0.0f)
            break;
        // A place filled while she walked: she keeps the item and waits there for one to empty.
        if (TPSGameObject* place = EmptyPlace(false)) {
            mOrders.pop_front();
            UpdateOrderQueue();
            place->SetItem(sPSItemInfo());
            place->SetItem(mItem);
            fx::PlaySound(CV50::str("audio/sfx/game/ready_salad.ogg"));
            SetState(kBack);
        }
        break;
    case kBack:
        // With orders left she starts the next dish straight from the work spot; kIdle would first
        // put her at the idle spot.
        if (MoveTo(mWorkPos, dt))
            SetState(mOrders.empty() ? kIdle : kPreparing);
        break;
    default:
        break;
    }
}

void TPSCook::SetLayer(int layer)
{
    mBody->SetLayer(layer, false);
    mOrderQueue->SetLayer(layer + 20, false);
    TPSGameObject::SetLayer(layer + 1);
}

void TPSCook::SetPosition(const CV50::TVec2& position)
{
    TPSGameObject::SetPosition(position);
    if (mBody)
        PSSprites::Place(*mBody, position);
    // The icons are tied to the idle spot, not to her position, so the row stays put while she
    // walks.
    PSSprites::Place(*mOrderQueue, mIdlePos);
}
