// TPSCar: the ship's configuration, its item codes at the window and its bubble.
#include "pirate/car.h"

#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/random.h"
#include "framework/utils.h"
#include "pirate/cloud.h"
#include "pirate/config.h"
#include "pirate/customer.h"
#include "pirate/kitchen_processor.h"
#include "pirate/score_sys.h"
#include "render/sprite.h"
#include "restaurant/level_sources.h"

#include <algorithm>
#include <climits>

namespace {

// Runs the ship's side of the drive-through guest on top of the shared TCarGuest rules. Init reads
// the guest kind and window layout, MakeOrder shows the ordered codes in the bubble and registers
// them with the kitchen processor, and SetItem takes them off again one by one as they are served
// and paid for. The bubble, the kitchen and mOrders must stay in step, so a served code is removed
// from all three. The type has to be set before Init and the orders added before the first
// MakeOrder.
constexpr const char* kCarCustomersFile = levelSources::kShipGuests.mFile;
constexpr const char* kCarWindowFile = levelSources::kShipWindow.mFile;

} // namespace

TPSCar::TPSCar()
{
    // The shared generator is used once, for the seed; later heart draws come from mRandom and do
    // not shift the shared sequence.
    mRandom.Seed(uint32_t(cRandom::RandRange(0, INT_MAX)));
    mCloud = std::make_unique<TPSCarCloud>(false);
    AttachSprites();
    mCurve = fx::StartCurves(CV50::str(levelSources::kShipCarCurves.mFile));
}

TPSCar::~TPSCar()
{
    mCloud.reset();
}

namespace {

// The driver's patience and the gong's period.
void ReadIntervals(const TiXmlElement* kind, sTimeInterval& sitWait, sTimeInterval& gong)
{
    // Both intervals are reset before loading, so nothing from an earlier read remains in them.
    sitWait = sTimeInterval();
    sitWait.load(buildRead::Child(kind, "time_sit_wait"));
    gong = sTimeInterval();
    gong.load(buildRead::Child(kind, "time_gong"));
}

const TiXmlElement* KindElement(int kind)
{
    return buildRead::Child(buildRead::Root(kCarCustomersFile, levelSources::kShipGuests.mRoot),
                            TPSCustomer::ElementName(kind));
}

const TiXmlElement* WindowRoot()
{
    return buildRead::Root(kCarWindowFile, levelSources::kShipWindow.mRoot);
}

} // namespace

void TPSCar::JudgeKind(int kind)
{
    // The values are thrown away: only the reading matters here. It goes through the same helpers
    // as Init, so both look at the same elements.
    sTimeInterval sitWait;
    sTimeInterval gong;
    ReadIntervals(KindElement(kind), sitWait, gong);
    CarPlace(WindowRoot());
}

void TPSCar::Init()
{
    const TiXmlElement* customers = buildRead::Root(kCarCustomersFile, levelSources::kShipGuests.mRoot);
    // Depends on mType, so SetCustomerType must come before Init.
    const TiXmlElement* kind = KindElement(mType);
    ReadIntervals(kind, mSitWait, mGong);
    StartTimers();
    ReadKind(kind, customers, PSConfig::Int, PSConfig::Float);

    mCar->SetTexture(fx::Texture(CV50::str("restaurants/pirate_ship/car"), false));
    LoadPictures(true);
    const TiXmlElement* window = WindowRoot();
    ReadWindow(window, PSConfig::Float);
    // A zero offset puts the car exactly at mCarPos.
    SetPosition(CV50::TVec2());
    SetLayer(buildRead::Int(window, "layer", buildRead::kLayer, buildRead::Or{0}));
}

void TPSCar::SetPosition(const CV50::TVec2& offset)
{
    // Callers pass an offset, but GetPosition returns the sum. With mCarPos (400, 300) and offset
    // (-50, 0) the car stands at (350, 300).
    TPSGameObject::SetPosition(mCarPos + offset);
    PlaceCar(GetPosition());
}

void TPSCar::SetLayer(int layer)
{
    LayCar(layer);
    TPSGameObject::SetLayer(layer);
}

void TPSCar::SetColor(int colour)
{
    // The colour is stored first, because TintColour reads it back through GetColor when the
    // picture is chosen.
    TPSGameObject::SetColor(colour);
    ChangeTexture();
}

ICarBubble& TPSCar::Bubble() const
{
    return *mCloud;
}

TLRScoreSys* TPSCar::Scores()
{
    return TPSScoreSys::GetInstance();
}

float TPSCar::HeartDraw()
{
    // Divides by 2 to the power 32 to scale the draw to a fraction: 2147483648 gives 0.5.
    return float(double(mRandom.Rand32()) / 4294967296.0);
}

// The kitchen keeps the codes only while the car waits for them.
void TPSCar::DropOrders()
{
    // Must be called while the state is still kAtWindow; after a change of state nothing is
    // withdrawn. Served codes have already left mOrders, so only the open ones are removed here.
    if (mState != kAtWindow)
        return;
    if (TPSKitchenProcessor* kitchen = TPSKitchenProcessor::GetInstance())
        for (int code : mOrders)
            kitchen->RemoveOrder(code);
}

sPSItemInfo TPSCar::GetItem()
{
    // Reports nothing during the happy reaction either, although SetItem still accepts items then.
    return sPSItemInfo(mState == kAtWindow && !mOrders.empty() ? mOrders.front() : 0);
}

sPSItemInfo TPSCar::GetItem2()
{
    // The size is checked before stepping, so the iterator cannot run past the end of the list.
    return sPSItemInfo(mState == kAtWindow && mOrders.size() >= 2 ? *std::next(mOrders.begin()) : 0);
}

sPSItemInfo TPSCar::GetItem3()
{
    return sPSItemInfo(mState == kAtWindow && mOrders.size() >= 3 ? *std::next(mOrders.begin(), 2) : 0);
}

bool TPSCar::FindItem(int code) const
{
    // Looks at the list alone, not the state: a car still driving in also answers true, so callers
    // check the state themselves.
    return std::find(mOrders.begin(), mOrders.end(), code) != mOrders.end();
}

void TPSCar::MakeOrder()
{
    mCloud->SetOrders(mOrders);
    // The bubble is refreshed on each call, but the codes go to the kitchen once. Registering them
    // again would leave it with orders that no delivery removes.
    if (mOrderRegistered)
        return;
    if (TPSKitchenProcessor* kitchen = TPSKitchenProcessor::GetInstance())
        for (int code : mOrders)
            kitchen->AddOrder(code);
    mOrderRegistered = true;
}

void TPSCar::SetOrderBlink(bool on)
{
    if (mState != kDriveIn && mState != kGone)
        mCloud->SetOrderBlink(on);
}

bool TPSCar::SetItem(sPSItemInfo item)
{
    // An empty hand ends the happy reaction at once.
    if (mState == kGlad && item.code == 0) {
        mState = mOldState;
        ChangeTexture();
    }
    // Coffee is taken before the state and order checks, so it needs no matching order.
    if (item.code == PSCode::kCoffee) {
        TakeCoffee();
        return true;
    }
    // During the happy reaction the state underneath counts, so a second item can be handed over
    // straight after the first.
    const int s = mState == kGlad ? mOldState : mState;
    if (s != kAtWindow || !FindItem(item.code))
        return false;
    mCloud->SetOrderBlink(false);
    mCloud->EraseOrder(item.code);
    FastServiceBonus();
    const int price = item.code == PSCode::kSnack                                  ? TLRScoreSys::kDonut
                      : item.code == PSCode::kCola || item.code == PSCode::kColaIce ? TLRScoreSys::kCola
                                                                                    : TLRScoreSys::kDish;
    const TPSScoreSys* scores = TPSScoreSys::GetInstance();
    // Without a score system the item is still accepted, at a cost of 0.
    const int cost = scores ? scores->GetCost(price) : 0;
    if (TPSKitchenProcessor* kitchen = TPSKitchenProcessor::GetInstance())
        kitchen->RemoveOrder(item.code);
    // Erases a single copy, and does so before paying, because the empty list marks the last item.
    // With two colas ordered, the first leaves one and passes false, the second passes true.
    mOrders.erase(std::find(mOrders.begin(), mOrders.end(), item.code));
    PayAtWindow(cost, item.quality, item.quality, mOrders.empty());
    return true;
}
