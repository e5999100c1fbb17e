// TLRCustomerGroup: the line, the drag, the drop test and the hints.
#include "restaurant/customer_group.h"

#include "core/platform.h"
#include "fs/string_table.h"
#include "fs/xml.h"
#include "framework/fx_support.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "framework/sprite_text.h"
#include "restaurant/customer.h"
#include "restaurant/customer_place.h"
#include "restaurant/kitchen_xml.h"
#include "restaurant/place_holder.h"
#include "text/text_graphic.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

constexpr const char* kGroupSpacingFile = "config/{world}/c_customers_queue.xml";
constexpr const char* kHintKeys[TLRCustomerGroup::kHints] = {"need_1_seat", "need_2_seats", "clear_dishes_sit",
                                                             "need_number_sit"};

std::shared_ptr<TSpriteText> NewGroupHint(const char* key)
{
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    const CV50::str text = platform && platform->IsStringTableLoaded()
                               ? platform->GetStringTable()->GetString(CV50::str(key))
                               : CV50::str(key);
    auto hint = TSpriteText::Create(1000);
    hint->mText = CV50::TTextGraphic::Create(text, 300, 200, 5, CV50::str("fonts/vagrounded.mvec"), 20,
                                             CV50::TColor(0, 0, 0, 1));
    hint->SetVisible(false);
    return hint;
}

bool LeftTheTable(const TLRCustomer* customer)
{
    return customer->GetState() >= TLRCustomer::kLeaveHappy && customer->GetState() <= TLRCustomer::kGone;
}

} // namespace

TLRCustomerGroup::TLRCustomerGroup()
{
    Init();
    for (int hint = 0; hint < kHints; ++hint) {
        mHints[hint] = NewGroupHint(kHintKeys[hint]);
        fx::AddSprite(mHints[hint]);
    }
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->MarkDirty();
}

TLRCustomerGroup::~TLRCustomerGroup()
{
    for (TLRCustomer* customer : mLineOrder)
        delete customer;
    for (const auto& hint : mHints)
        fx::RemoveSprite(hint);
}

void TLRCustomerGroup::Init()
{
    CV50::str file(kGroupSpacingFile);
    TResourceManager::ReplaceWorldName(file);
    TResourceManager* resources = TResourceManager::GetInstance();
    const CV50::TXmlDocument* document = resources ? resources->GetXml(file) : nullptr;
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    mLineStep = CV50::TVec2(kitchenXml::Float(root, "off_between_customers_x"), 0);
    mDragStep = CV50::TVec2(0, kitchenXml::Float(root, "off_between_customers_y"));
}

void TLRCustomerGroup::AddCustomer(TLRCustomer* customer)
{
    if (!customer)
        return;
    mCustomers.push_back(customer);
    mLineOrder.push_back(customer);
    mGrabOrder.push_back(customer);
    for (TLRCustomer* member : mCustomers)
        member->mGroupSize = int(mCustomers.size());
}

void TLRCustomerGroup::AddPlace(TLRCustomerPlace* seat)
{
    if (seat)
        mPlaces.push_back(seat);
}

void TLRCustomerGroup::Update(float dt)
{
    for (TLRCustomer* customer : mCustomers)
        customer->Update(dt);
    if (CustomersLeave())
        SetStateForCurrPlates(TLRCustomerPlace::kChairAway, true);
}

bool TLRCustomerGroup::HitTest(const CV50::TPoint& point)
{
    if (mLocked)
        return false;
    mOver = -1;
    for (int i = int(mCustomers.size()) - 1; i >= 0; --i) {
        if (mOver < 0) {
            if (mCustomers[i]->HitTest(point))
                mOver = i;
        } else {
            mCustomers[i]->SetOver(false);
        }
    }
    return mOver >= 0;
}

void TLRCustomerGroup::ResetOverCustomer()
{
    mOver = -1;
    for (auto customer = mCustomers.rbegin(); customer != mCustomers.rend(); ++customer)
        (*customer)->SetOver(false);
}

void TLRCustomerGroup::MoveMember(int from, int to)
{
    while (from > to) {
        std::swap(mCustomers[from], mCustomers[from - 1]);
        --from;
    }
    while (from < to) {
        std::swap(mCustomers[from], mCustomers[from + 1]);
        ++from;
    }
}

void TLRCustomerGroup::OnMouseDown()
{
    if (mOver < 0 || mOver >= int(mCustomers.size()))
        return;
    MoveMember(mOver, 0);
    mGrabOrder = mCustomers;
    mOver = -1;
    mGrabbed = 0;
    SetPositionAndLayer();
}

void TLRCustomerGroup::HideHints()
{
    for (const auto& hint : mHints)
        hint->SetVisible(false);
}

int TLRCustomerGroup::GetShownHint() const
{
    for (int hint = 0; hint < kHints; ++hint)
        if (mHints[hint]->IsVisible())
            return hint;
    return -1;
}

void TLRCustomerGroup::HangAtMouse()
{
    SetStateForCurrPlates(TLRCustomerPlace::kChairAway, true);
    FillCustomersFromGrabPattern();
    if (!CustomersLeave())
        SetCustomersState(TLRCustomer::kWait);
}

void TLRCustomerGroup::OnMouseMove(const CV50::TPoint& point, TLRCustomerPlace* seat)
{
    mDragPoint = CV50::TVec2(float(point.x), float(point.y));
    for (const auto& hint : mHints) {
        hint->mLeft = int(mDragPoint.x - 150);
        hint->mTop = int(mDragPoint.y - 170);
        hint->mRight = int(mDragPoint.x + 150);
        hint->mBottom = int(mDragPoint.y + 30);
    }
    HideHints();
    if (mGrabbed < 0)
        return;
    if (!seat || seat->GetObjectID() != kObjectCustomerPlace || CustomersLeave()) {
        HangAtMouse();
    } else if (CustomersSeating(seat)) {
        SetCustomersState(TLRCustomer::kPreview);
    } else {
        FillCustomersFromGrabPattern();
        SetCustomersState(TLRCustomer::kWait);
        eHint hint = kHintTwoSeats;
        if (mWrongSeat)
            hint = kHintNumber;
        else if (mCustomers.size() == 1)
            hint = mDirtyTable ? kHintClearDishes : kHintOneSeat;
        mHints[hint]->SetVisible(true);
    }
    SetPositionAndLayer();
}

void TLRCustomerGroup::OnMouseUp()
{
    if (mGrabbed < 0 || mPreview.empty() || CustomersLeave()) {
        mOver = mGrabbed = -1;
        SetStateForCurrPlates(TLRCustomerPlace::kChairAway, true);
        FillCustomersFromPattern();
        HideHints();
        SetPositionAndLayer();
        return;
    }
    for (size_t i = 0; i < mCustomers.size() && i < mPreview.size(); ++i) {
        mPreview[i]->SetCustomer(mCustomers[i]);
        if (!TLRPlaceHolder::GetInstance())
            TLRPlaceHolder::Create();
        TLRPlaceHolder::GetInstance()->UpdateCustomerLinks();
    }
    mOver = mGrabbed = -1;
    // The seats own the members now.
    mLineOrder.clear();
    HideHints();
    SetStateForCurrPlates(TLRCustomerPlace::kChairAtTable, true);
}

void TLRCustomerGroup::SetQueuePosition(const CV50::TVec2& position)
{
    mLinePos = position;
    SetPositionAndLayer();
}

void TLRCustomerGroup::SetQueueScale(float scale)
{
    mLineScale = scale;
    SetPositionAndLayer();
}

void TLRCustomerGroup::SetScale(float scale)
{
    for (TLRCustomer* customer : mCustomers)
        customer->SetScale(scale);
}

bool TLRCustomerGroup::NeedDelete() const
{
    return mLineOrder.empty() || std::any_of(mCustomers.begin(), mCustomers.end(), [](const TLRCustomer* customer) {
               return customer->GetState() == TLRCustomer::kGone;
           });
}

bool TLRCustomerGroup::CustomersLeave() const
{
    return std::any_of(mCustomers.begin(), mCustomers.end(),
                       [](const TLRCustomer* customer) { return customer->GetState() == TLRCustomer::kLeaveLine; });
}

void TLRCustomerGroup::SetCustomersState(int state)
{
    for (TLRCustomer* customer : mCustomers)
        if (customer->GetState() != state)
            customer->SetState(state);
}

void TLRCustomerGroup::SetStateForCurrPlates(int chair, bool clear)
{
    for (TLRCustomerPlace* seat : mPreview)
        seat->SetChairState(chair);
    if (clear)
        mPreview.clear();
}

void TLRCustomerGroup::FillCustomersFromPattern()
{
    mCustomers = mLineOrder;
}

void TLRCustomerGroup::FillCustomersFromGrabPattern()
{
    mCustomers = mGrabOrder;
    mGrabbed = 0;
}

TLRCustomerPlace* TLRCustomerGroup::GetNextPlace(TLRCustomerPlace* seat) const
{
    const auto found = std::find(mPlaces.begin(), mPlaces.end(), seat);
    if (!seat || found == mPlaces.end())
        return nullptr;
    if (seat->GetNumber() % 2 != 0)
        return found + 1 != mPlaces.end() ? *(found + 1) : nullptr;
    return found != mPlaces.begin() ? *(found - 1) : nullptr;
}

TLRCustomerPlace* TLRCustomerGroup::GetPrevPlace(TLRCustomerPlace* seat) const
{
    return GetNextPlace(seat);
}

bool TLRCustomerGroup::CustomersSeating(TLRCustomerPlace* seat)
{
    mDirtyTable = false;
    mWrongSeat = false;
    if (seat->GetCustomer()) {
        mDirtyTable = seat->HaveDirtyItem();
        SetStateForCurrPlates(TLRCustomerPlace::kChairAway, true);
        return false;
    }
    const auto found = std::find(mPreview.begin(), mPreview.end(), seat);
    if (found == mPreview.end())
        SetStateForCurrPlates(TLRCustomerPlace::kChairAway, true);
    if (!mPreview.empty()) {
        // The seat is in the preview: the grabbed member moves onto it.
        const int k = int(found - mPreview.begin());
        MoveMember(mGrabbed, k);
        mGrabbed = k;
        SetStateForCurrPlates(TLRCustomerPlace::kChairAtTable, false);
        return true;
    }

    // A seat is free for member i when nobody sits there, it is not already taken by another
    // member of this preview, and the member has no line number or that seat's.
    const auto fits = [this](TLRCustomerPlace* place, int i) {
        if (!place || place->GetCustomer() || std::find(mPreview.begin(), mPreview.end(), place) != mPreview.end())
            return false;
        const int line = mCustomers[i]->mLine;
        if (line != 0 && line != place->GetNumber()) {
            mWrongSeat = true;
            return false;
        }
        return true;
    };
    const auto fail = [this] {
        SetStateForCurrPlates(TLRCustomerPlace::kChairAway, true);
        return false;
    };
    TLRCustomerPlace* last = seat;
    for (int i = mGrabbed - 1; i >= 0; --i) {
        last = GetPrevPlace(last);
        if (!fits(last, i))
            return fail();
        mPreview.insert(mPreview.begin(), last);
    }
    if (!fits(seat, mGrabbed))
        return fail();
    mPreview.push_back(seat);
    last = seat;
    for (int i = mGrabbed + 1; i < int(mCustomers.size()); ++i) {
        last = GetNextPlace(last);
        if (!fits(last, i))
            return fail();
        mPreview.push_back(last);
    }
    SetStateForCurrPlates(TLRCustomerPlace::kChairAtTable, false);
    return true;
}

void TLRCustomerGroup::SetPositionAndLayer()
{
    for (size_t i = 0; i < mCustomers.size(); ++i) {
        TLRCustomer* customer = mCustomers[i];
        const float step = float(i);
        if (mGrabbed < 0) {
            customer->SetPosition(mLinePos + mLineStep * step);
            customer->SetLayer(int(mLinePos.y) + 3 * int(i));
            customer->ShowMood(i == 0);
        } else if (mPreview.empty() || i >= mPreview.size()) {
            customer->SetPosition(mDragPoint + mDragStep * step);
            customer->SetLayer(TSpriteHolder::kDragLayer + 3 * int(i));
            customer->ShowMood(true);
        } else {
            customer->SetLeftDir(mPreview[i]->IsMirrored());
            customer->SetPosition(mPreview[i]->GetCustomerPos());
            customer->SetLayer(mPreview[i]->GetCustomerLayer());
            customer->ShowMood(true);
        }
    }
    if (mGrabbed < 0) {
        SetScale(mLineScale);
        for (TLRCustomer* customer : mCustomers)
            customer->SetLeftDir(false);
    } else {
        SetScale(1);
    }
}

// ---- broadcasts ----

void TLRCustomerGroup::JukeBoxIncMood()
{
    for (TLRCustomer* customer : mCustomers)
        if (!LeftTheTable(customer))
            customer->JukeBoxIncMood();
}

void TLRCustomerGroup::ChangeCustomersMood(int hearts)
{
    for (TLRCustomer* customer : mCustomers) {
        if (LeftTheTable(customer))
            continue;
        if (hearts > 0)
            customer->IncreaseMood(hearts, false);
        else
            customer->DecreaseMood(-hearts);
    }
}

void TLRCustomerGroup::SetDenyDecreaseMood(bool deny)
{
    for (TLRCustomer* customer : mCustomers)
        customer->mDenyDecreaseMood = deny;
}

void TLRCustomerGroup::SetDenyOrder(bool deny)
{
    for (TLRCustomer* customer : mCustomers)
        customer->mDenyOrder = deny;
}

bool TLRCustomerGroup::DirectorNoiseStarted() const
{
    return std::any_of(mCustomers.begin(), mCustomers.end(),
                       [](const TLRCustomer* customer) { return customer->DirectorNoiseStarted(); });
}

void TLRCustomerGroup::DirectorNoiseProcessed()
{
    for (TLRCustomer* customer : mCustomers)
        customer->DirectorNoiseProcessed();
}

void TLRCustomerGroup::DirectorDecreaseMood()
{
    for (TLRCustomer* customer : mCustomers)
        customer->DirectorDecreaseMood();
}
