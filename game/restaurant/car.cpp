// TLRCar: the restaurants' configuration, the car's back and hit polygon, and the dishes at the
// window.
#include "restaurant/car.h"

#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/math.h"
#include "framework/random.h"
#include "framework/resource_manager.h"
#include "render/sprite.h"
#include "restaurant/car_cloud.h"
#include "restaurant/car_place.h"
#include "restaurant/cooking_manager.h"
#include "restaurant/customer_file.h"
#include "restaurant/dish.h"
#include "restaurant/score_sys.h"
#include "shell/user_data.h"

#include <algorithm>

namespace {

// An order with the one product in its first place and nothing in the other four, to compare with
// a dish that consists of that product alone.
TLROrder OnlyProduct(eProduct product)
{
    return TLROrder(product, kProductNone, kProductNone, kProductNone, kProductNone);
}

// What a car can do without reads as 0 when its file leaves it out: offsets, the mood rules.
float ReadFloat(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)
{
    return buildRead::Float(element, name, buildRead::sMeaning{range}, buildRead::Or{0.0f});
}

int ReadInt(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)
{
    return buildRead::Int(element, name, buildRead::sMeaning{range}, buildRead::Or{0});
}

// The car's patience and its bell's interval, from its kind's element.
void ReadIntervals(const TiXmlElement* kind, sTimeInterval& sitWait, sTimeInterval& gong)
{
    customerFile::LoadInterval(sitWait, kind, "time_sit_wait");
    customerFile::LoadInterval(gong, kind, "time_gong");
}

} // namespace

TLRCar::TLRCar()
{
    // The bubble has to exist before anything places or layers the car, because PlaceCar and
    // LayCar reach it through Bubble(), which dereferences mCloud.
    mCloud = std::make_unique<TLRCarCloud>();
    mBack = CV50::TSprite::Create(-4, nullptr);
    mBack->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
    mBack->SetVisible(false);
    // As a child of the car's sprite the back moves with it, and mBackOffset is relative to the
    // car.
    mCar->AddChild(mBack);
    AttachSprites();
}

TLRCar::~TLRCar()
{
    // The bubble takes its sprites out of the holder before the base removes the car's.
    mCloud.reset();
}

void TLRCar::ShowSprites(bool show)
{
    TCarGuest::ShowSprites(show);
    mBack->SetVisible(show);
}

// ---- set up by the queue ----

void TLRCar::SetCustomerType(int kind)
{
    mType = kind;
    // Does nothing until the car is in a state that has pictures, so the queue may set kind and
    // colour before Init has loaded them.
    ChangeTexture();
}

void TLRCar::SetColor(eCustomerColor colour)
{
    mColor = colour;
    ChangeTexture();
}

void TLRCar::SetOrder(const TLROrder& order)
{
    if (!order.empty())
        mOrders.push_back(order);
}

void TLRCar::JudgeKind(int kind)
{
    // Both intervals are thrown away; reading them is the point, as it brings up a faulty kind
    // while the level is built.
    sTimeInterval sitWait;
    sTimeInterval gong;
    ReadIntervals(customerFile::Kind(kind), sitWait, gong);
    CarPlace(TLRCarPlace::WindowRoot());
}

void TLRCar::Init()
{
    const TiXmlElement* root = customerFile::Root();
    const TiXmlElement* kind = customerFile::Kind(mType);
    ReadIntervals(kind, mSitWait, mGong);
    // Needs the intervals just read: it cuts the patience into slices in place, so it must run
    // once for each reading.
    StartTimers();
    ReadKind(kind, root, ReadInt, ReadFloat);
    mJukeboxPoints = ReadInt(root, "jukebox_inc_mood_points", contentNumber::kMood);
    mPoweredJukeboxPoints = ReadInt(root, "powered_jukebox_inc_mood_points", contentNumber::kMood);

    // The window's file (judged as the level is built, by the window) places the car; without
    // it the car stands at (0, 0).
    const TiXmlElement* window = TLRCarPlace::WindowRoot();
    // Emptied first, or a second Init would append the same corners to the old polygon.
    mHitBox.Clear();
    for (const CV50::TVec2& point : buildRead::ClickArea(window, "bbox"))
        mHitBox.AddPoint(point);
    if (TResourceManager* resources = TResourceManager::GetInstance()) {
        mCar->SetTexture(resources->GetTexture(CV50::str("restaurants/{world}/car"), false));
        mBack->SetTexture(resources->GetTexture(CV50::str("restaurants/{world}/car_back"), false));
    }
    // The plain guest is never tinted: its kind has no masks.
    LoadPictures(mType != kCustomerPlain);
    mBackOffset = buildRead::Pair(window, "back_off", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    // Row 2 of the matrix is the translation.
    mBack->GetDrawSpec().mMatrix.m[2][0] = mBackOffset.x;
    mBack->GetDrawSpec().mMatrix.m[2][1] = mBackOffset.y;
    // Sets mCarPos and mCloudOffset, which the SetPosition below uses to place the car and its
    // bubble.
    ReadWindow(window, ReadFloat);
    mCurve = fx::StartCurves(buildRead::Text(window, "curve"));
    // A zero offset is the window stop itself. A car without a curve stays there, since nothing
    // moves it afterwards.
    SetPosition(CV50::TVec2());
    SetLayer(TLRCarPlace::WindowLayer(window));
}

// ---- placing ----

void TLRCar::SetPosition(const CV50::TVec2& offset)
{
    // The curve gives offsets, not board places: with the stop at (600, 200), an offset of (100,
    // 0) puts the car at (700, 200).
    TLRObject::SetPosition(mCarPos + offset);
    PlaceCar(mPos);
}

void TLRCar::SetLayer(int layer)
{
    LayCar(layer);
    TLRObject::SetLayer(layer);
}

bool TLRCar::HitTest(const CV50::TPoint& point)
{
    // Tests the real state, not GuardState, so the car can't be clicked during a happy reaction
    // either.
    if (mLocked || mState != kAtWindow)
        return false;
    // The polygon is relative to the car, so the point is brought to the car first: a click at
    // (640, 210) on a car at (600, 200) is tested as (40, 10).
    return Math::PointInPolygon(CV50::TVec2(float(point.x), float(point.y)) - mPos, mHitBox);
}

// ---- the family's hooks ----

ICarBubble& TLRCar::Bubble() const
{
    return *mCloud;
}

TLRScoreSys* TLRCar::Scores()
{
    return TLRScoreSys::GetInstance();
}

float TLRCar::HeartDraw()
{
    return cRandom::RandFloat();
}

// Whatever interrupted the wait: orders left with the cooking manager would be cooked for a car
// that is gone.
void TLRCar::DropOrders()
{
    // Orders that were never registered, or were already withdrawn, are not removed a second time.
    if (!mOrderRegistered)
        return;
    // Only the open orders are left in mOrders; PutCustomerOrder has withdrawn the served ones
    // itself.
    if (TLRCookingManager* cooking = TLRCookingManager::GetInstance())
        for (const TLROrder& order : mOrders)
            cooking->RemoveOrder(order);
    mOrderRegistered = false;
}

void TLRCar::SetOrderBlink(bool on)
{
    mCloud->SetOrderBlink(on);
}

// ---- orders and mood ----

void TLRCar::MakeOrder()
{
    // A repeated call refreshes the bubble, but the flag below keeps the orders from being cooked
    // twice.
    mCloud->SetOrders(mOrders);
    if (mOrderRegistered)
        return;
    if (TLRCookingManager* cooking = TLRCookingManager::GetInstance())
        for (const TLROrder& order : mOrders)
            cooking->AddOrder(order);
    mOrderRegistered = true;
}

bool TLRCar::PutCustomerOrder(const TLRDish& dish)
{
    const TLROrder& order = dish.GetOrder();
    // Coffee is a treat and not an order: it is neither looked up in mOrders nor paid for, and it
    // only lifts the mood.
    if (order.Compare(OnlyProduct(kProductCoffee))) {
        TakeCoffee();
        return true;
    }
    // GuardState looks through a happy reaction, so a second dish can be handed over while the
    // guest is still glad about the first.
    if (GuardState() != kAtWindow)
        return false;
    const auto found =
        std::find_if(mOrders.begin(), mOrders.end(), [&order](const TLROrder& open) { return open.Compare(order); });
    // A dish nobody here ordered is refused before anything changes.
    if (found == mOrders.end())
        return false;
    mCloud->SetOrderBlink(false);
    mCloud->EraseOrder(order);
    // Comes before the payment, so hearts won by fast service already count in the tip of the last
    // order.
    FastServiceBonus();
    // Cola counts as cola with or without ice. Whatever is neither a snack nor cola is priced as a
    // dish.
    const bool cola = order.Compare(OnlyProduct(kProductCola)) ||
                      order.Compare(TLROrder(kProductCola, kProductIce, kProductNone, kProductNone, kProductNone));
    const int price = order.Compare(OnlyProduct(kProductSnack)) ? TLRScoreSys::kDonut
                      : cola                                      ? TLRScoreSys::kCola
                                                                  : TLRScoreSys::kDish;
    const TLRScoreSys* scores = TLRScoreSys::GetInstance();
    const int cost = scores ? scores->GetCost(price) : 0;
    // Must come before the erase below, which invalidates found.
    if (TLRCookingManager* cooking = TLRCookingManager::GetInstance())
        cooking->RemoveOrder(*found);
    mOrders.erase(found);
    // A dish of any quality gives one heart.
    PayAtWindow(cost, dish.mQuality, 1, mOrders.empty());
    return true;
}

void TLRCar::JukeBoxIncMood()
{
    // Mutes the happy reaction this may start; EnterState(kGlad) turns the sound on again for the
    // next one.
    mHappySound = false;
    const TUserData* user = TUserData::GetInstance();
    // An upgrade value of 1 gives the plain points, any other value the powered ones.
    IncreaseMood(user && user->mCurrentRecord.mUpgJukebox == 1 ? mJukeboxPoints : mPoweredJukeboxPoints, false);
}
