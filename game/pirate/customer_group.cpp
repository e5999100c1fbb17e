// TPSCustomerGroup: line layout, dragging, the seating test and the hints.
#include "pirate/customer_group.h"

#include "framework/fx_support.h"
#include "framework/sprite_holder.h"
#include "framework/sprite_text.h"
#include "pirate/config.h"
#include "pirate/customer.h"
#include "pirate/customer_place.h"
#include "pirate/place_holder.h"
#include "pirate/sprites.h"

#include <algorithm>
#include <iterator>
#include <tinyxml.h>

namespace {

constexpr const char* kGroupQueueFile = "config/{world}/c_customers_queue.xml";
constexpr const char* kGroupHintKeys[TPSCustomerGroup::kHints] = {"need_1_seat", "need_2_seats", "clear_dishes_sit",
                                                             "need_number_sit"};

} // namespace

TPSCustomerGroup::TPSCustomerGroup()
{
    Init();
    for (int hint = 0; hint < kHints; ++hint) {
        mHints[hint] = PSSprites::Label(1000, kGroupHintKeys[hint], 300, 200, "fonts/vagrounded.mvec");
        fx::AddSprite(mHints[hint]);
    }
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->MarkDirty();
}

TPSCustomerGroup::~TPSCustomerGroup()
{
    for (TPSCustomer* customer : mPattern)
        delete customer;
    for (const auto& hint : mHints)
        fx::RemoveSprite(hint);
}

void TPSCustomerGroup::Init()
{
    const TiXmlElement* queue = PSConfig::Root(kGroupQueueFile, "customers_queue");
    mQueueOffset = CV50::TVec2(PSConfig::Float(queue, "off_between_customers_x"), 0.0f);
    mDragOffset = CV50::TVec2(0.0f, PSConfig::Float(queue, "off_between_customers_y"));
}

void TPSCustomerGroup::AddCustomer(TPSCustomer* customer)
{
    if (!customer)
        return;
    mCustomers.push_back(customer);
    mPattern.push_back(customer);
    mGrabPattern.push_back(customer);
    for (TPSCustomer* member : mCustomers)
        member->mGroupSize = int(mCustomers.size());
}

void TPSCustomerGroup::AddPlace(TPSCustomerPlace* place)
{
    if (place)
        mPlaces.push_back(place);
}

void TPSCustomerGroup::SetQueuePosition(const CV50::TVec2& position)
{
    mQueuePosition = position;
    SetPositionAndLayer();
}

void TPSCustomerGroup::SetQueueScale(float scale)
{
    mQueueScale = scale;
    SetPositionAndLayer();
}

void TPSCustomerGroup::SetScale(float scale)
{
    TPSGameObject::SetScale(scale);
    for (TPSCustomer* customer : mCustomers)
        customer->SetScale(scale);
}

void TPSCustomerGroup::Update(float dt)
{
    for (TPSCustomer* customer : mCustomers)
        customer->Update(dt);
    if (CustomersLeave())
        SetStateForCurrPlates(TPSCustomerPlace::kChairFree, true);
}

bool TPSCustomerGroup::HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent)
{
    if (mLocked)
        return false;
    mOverCustomer = -1;
    // The later member in the order wins where members overlap.
    for (int i = int(mCustomers.size()) - 1; i >= 0; --i) {
        if (mOverCustomer < 0) {
            if (mCustomers[i]->HitTest(point, parent))
                mOverCustomer = i;
        } else {
            mCustomers[i]->SetOver(false);
        }
    }
    return mOverCustomer >= 0;
}

void TPSCustomerGroup::ResetOverCustomer()
{
    mOverCustomer = -1;
    for (int i = int(mCustomers.size()) - 1; i >= 0; --i)
        mCustomers[i]->SetOver(false);
}

void TPSCustomerGroup::OnMouseDown()
{
    if (mOverCustomer < 0 || mOverCustomer >= int(mCustomers.size()))
        return;
    // The member picked up leads; the others keep their order.
    for (int i = mOverCustomer; i > 0; --i)
        std::swap(mCustomers[i], mCustomers[i - 1]);
    mGrabPattern = mCustomers;
    mOverCustomer = -1;
    mGrabCustomer = 0;
    SetPositionAndLayer();
}

void TPSCustomerGroup::HideHints()
{
    for (const auto& hint : mHints)
        hint->SetVisible(false);
}

bool TPSCustomerGroup::IsHintShown(eHint hint) const
{
    return mHints[hint]->IsVisible();
}

void TPSCustomerGroup::OnMouseMove(const CV50::TPoint& point, TPSCustomerPlace* place)
{
    mDragPosition = CV50::TVec2(float(point.x), float(point.y));
    // The hint box is 300 by 200, centred 70 pixels above the cursor.
    const float top = mDragPosition.y - 70.0f;
    for (const auto& hint : mHints)
        PSSprites::SetLabelBox(*hint, mDragPosition.x - 150.0f, top - 100.0f, mDragPosition.x + 150.0f, top + 100.0f);
    if (mGrabCustomer < 0) {
        HideHints();
        return;
    }
    if (!place || place->GetObjectID() != kPSCustomerPlace || CustomersLeave()) {
        HideHints();
        SetStateForCurrPlates(TPSCustomerPlace::kChairFree, true);
        FillCustomersFromGrabPattern();
        if (!CustomersLeave())
            SetCustomersState(TPSCustomer::kWait);
    } else if (CustomersSeating(place)) {
        SetCustomersState(TPSCustomer::kPreview);
        HideHints();
    } else {
        FillCustomersFromGrabPattern();
        SetCustomersState(TPSCustomer::kWait);
        HideHints();
        eHint hint = kNeed2Seats;
        if (mNeedNumber)
            hint = kNeedNumber;
        else if (mCustomers.size() == 1)
            hint = mClearDishes ? kClearDishes : kNeed1Seat;
        mHints[hint]->SetVisible(true);
    }
    SetPositionAndLayer();
}

void TPSCustomerGroup::OnMouseUp()
{
    if (mGrabCustomer < 0 || mCurrPlates.empty() || CustomersLeave()) {
        mGrabCustomer = -1;
        mOverCustomer = -1;
        SetStateForCurrPlates(TPSCustomerPlace::kChairFree, true);
        FillCustomersFromPattern();
        SetPositionAndLayer();
        return;
    }
    auto seat = mCurrPlates.begin();
    for (TPSCustomer* customer : mCustomers) {
        if (seat == mCurrPlates.end())
            break;
        (*seat++)->SetCustomer(customer);
        if (!TPSPlaceHolder::GetInstance())
            TPSPlaceHolder::Create();
        TPSPlaceHolder::GetInstance()->UpdateCustomerLinks();
    }
    mGrabCustomer = -1;
    mOverCustomer = -1;
    mPattern.clear();
    SetStateForCurrPlates(TPSCustomerPlace::kChairTaken, true);
}

bool TPSCustomerGroup::CustomersLeave() const
{
    return std::any_of(mCustomers.begin(), mCustomers.end(),
                       [](const TPSCustomer* c) { return c->GetState() == TPSCustomer::kLeaveLine; });
}

bool TPSCustomerGroup::NeedDelete() const
{
    return mPattern.empty() || std::any_of(mPattern.begin(), mPattern.end(),
                                           [](const TPSCustomer* c) { return c->GetState() == TPSCustomer::kGone; });
}

void TPSCustomerGroup::SetCustomersState(int state)
{
    for (TPSCustomer* customer : mCustomers)
        if (customer->GetState() != state)
            customer->SetState(state);
}

void TPSCustomerGroup::ChangeCustomersMood(int points)
{
    for (TPSCustomer* customer : mCustomers) {
        const int state = customer->GetState();
        if (state >= TPSCustomer::kLeaveHappy && state <= TPSCustomer::kGone)
            continue;
        if (points > 0)
            customer->IncreaseMood(points, false);
        else
            customer->DecreaseMood(-points);
    }
}

void TPSCustomerGroup::SetDenyDecreaseMood(bool deny)
{
    for (TPSCustomer* customer : mCustomers)
        customer->mDenyDecreaseMood = deny;
}

void TPSCustomerGroup::SetDenyOrder(bool deny)
{
    for (TPSCustomer* customer : mCustomers)
        customer->mDenyOrder = deny;
}

bool TPSCustomerGroup::DirectorNoiseStarted() const
{
    return std::any_of(mCustomers.begin(), mCustomers.end(), [](const TPSCustomer* c) { return c->DirectorNoiseStarted(); });
}

void TPSCustomerGroup::DirectorNoiseProcessed()
{
    for (TPSCustomer* customer : mCustomers)
        customer->DirectorNoiseProcessed();
}

void TPSCustomerGroup::DirectorDecreaseMood()
{
    for (TPSCustomer* customer : mCustomers)
        customer->DirectorDecreaseMood();
}

TPSCustomerPlace* TPSCustomerGroup::GetPrevPlace(TPSCustomerPlace* place) const
{
    const auto found = std::find(mPlaces.begin(), mPlaces.end(), place);
    if (found == mPlaces.end() || found == mPlaces.begin())
        return nullptr;
    return GetNextPlace(place);
}

TPSCustomerPlace* TPSCustomerGroup::GetNextPlace(TPSCustomerPlace* place) const
{
    const auto found = std::find(mPlaces.begin(), mPlaces.end(), place);
    if (found == mPlaces.end())
        return nullptr;
    // Seats 2k-1 and 2k share a table.
    if (place->GetNumber() % 2 != 0) {
        const auto next = std::next(found);
        return next == mPlaces.end() ? nullptr : *next;
    }
    return found == mPlaces.begin() ? nullptr : *std::prev(found);
}

bool TPSCustomerGroup::CustomersSeating(TPSCustomerPlace* place)
{
    mClearDishes = false;
    mNeedNumber = false;
    const int g = mGrabCustomer;
    const int n = int(mCustomers.size());
    const auto fail = [this]() {
        SetStateForCurrPlates(TPSCustomerPlace::kChairFree, true);
        return false;
    };
    const auto wrongNumber = [this](int member, const TPSCustomerPlace* seat) {
        const int line = mCustomers[member]->mLine;
        if (line == 0 || line == seat->GetNumber())
            return false;
        mNeedNumber = true;
        return true;
    };
    if (place->GetCustomer()) {
        mClearDishes = place->DirtyPlate();
        return fail();
    }
    const auto found = std::find(mCurrPlates.begin(), mCurrPlates.end(), place);
    if (found == mCurrPlates.end()) {
        SetStateForCurrPlates(TPSCustomerPlace::kChairFree, true);
    } else {
        // On a seat of the current arrangement: the held member moves onto it.
        const int i = int(std::distance(mCurrPlates.begin(), found));
        if (g >= 0 && g < n && i < n) {
            for (int k = g; k < i; ++k)
                std::swap(mCustomers[k], mCustomers[k + 1]);
            for (int k = g; k > i; --k)
                std::swap(mCustomers[k], mCustomers[k - 1]);
        }
        mGrabCustomer = i;
        SetStateForCurrPlates(TPSCustomerPlace::kChairTaken, false);
        return true;
    }
    TPSCustomerPlace* seat = place;
    for (int k = g - 1; k >= 0; --k) {
        seat = GetPrevPlace(seat);
        if (!seat || seat->GetCustomer() || wrongNumber(k, seat))
            return fail();
        mCurrPlates.push_front(seat);
    }
    if (wrongNumber(g, place))
        return fail();
    mCurrPlates.push_back(place);
    seat = place;
    for (int k = g + 1; k < n; ++k) {
        seat = GetNextPlace(seat);
        if (!seat || seat->GetCustomer() || wrongNumber(k, seat))
            return fail();
        mCurrPlates.push_front(seat);
    }
    SetStateForCurrPlates(TPSCustomerPlace::kChairTaken, false);
    return true;
}

void TPSCustomerGroup::SetStateForCurrPlates(int chairState, bool clear)
{
    for (TPSCustomerPlace* seat : mCurrPlates)
        seat->SetChairState(chairState);
    if (clear)
        mCurrPlates.clear();
}

void TPSCustomerGroup::FillCustomersFromPattern()
{
    for (size_t k = 0; k < mCustomers.size() && k < mPattern.size(); ++k)
        mCustomers[k] = mPattern[k];
}

void TPSCustomerGroup::FillCustomersFromGrabPattern()
{
    for (size_t k = 0; k < mCustomers.size() && k < mGrabPattern.size(); ++k)
        mCustomers[k] = mGrabPattern[k];
    mGrabCustomer = 0;
}

void TPSCustomerGroup::SetPositionAndLayer()
{
    if (mGrabCustomer < 0) {
        for (size_t k = 0; k < mCustomers.size(); ++k) {
            mCustomers[k]->SetPosition(mQueuePosition + mQueueOffset * float(k), true);
            mCustomers[k]->SetLayer(int(mQueuePosition.y) + 3 * int(k));
            mCustomers[k]->ShowMood(k == 0);
        }
        SetScale(mQueueScale);
        for (TPSCustomer* customer : mCustomers)
            customer->SetLeftDir(false);
        return;
    }
    auto seat = mCurrPlates.begin();
    for (size_t k = 0; k < mCustomers.size(); ++k) {
        TPSCustomer* customer = mCustomers[k];
        if (!mCurrPlates.empty() && seat != mCurrPlates.end()) {
            customer->SetLeftDir((*seat)->IsMirrored());
            customer->SetPosition((*seat)->GetCustomerPosition(), true);
            customer->SetLayer((*seat)->GetCustomerLayer());
            ++seat;
        } else {
            customer->SetPosition(mDragPosition + mDragOffset * float(k), true);
            customer->SetLayer(TSpriteHolder::kDragLayer + 3 * int(k));
        }
        customer->ShowMood(true);
    }
    SetScale(1.0f);
}
