// TLRLevel: while the cursor rests on a guest who waits for food, the sources, stations, dish of
// the day and minced-meat stock its order needs blink, so the player sees where to go.
#include "restaurant/level.h"

#include "restaurant/car.h"
#include "restaurant/car_place.h"
#include "restaurant/customer.h"
#include "restaurant/customer_place.h"
#include "restaurant/level_start.h"

namespace {

constexpr int kHighestProduct = 63;

} // namespace

bool TLRLevel::HighLightSource(eProduct product)
{
    for (TLRObject* object : mObjects) {
        const auto* source = dynamic_cast<iLRSource*>(object);
        if (object->IsObjectID(kObjectSource) && source && source->GetProductType() == product) {
            object->HighLight(true);
            return true;
        }
    }
    return false;
}

void TLRLevel::ResetHighLight()
{
    for (TLRObject* object : mObjects)
        if (object->IsObjectID(kObjectSource) || object->IsObjectID(kObjectStation) ||
            object->IsObjectID(kObjectDishOfTheDay) || object->IsObjectID(kObjectMincedMeat))
            object->HighLight(false);
}

void TLRLevel::HighLightOrder(const TLROrder& order)
{
    // What no source offers is looked for raw, then at the stations that make it.
    TLROrder missing;
    for (int p = 1; p <= kHighestProduct; ++p)
        if (order.FindProduct(eProduct(p)) && !HighLightSource(eProduct(p)))
            missing.AddToOrder(eProduct(p));
    TLROrder raw;
    levelStart::ConvertToRaw(raw, missing);
    missing = TLROrder();
    for (int p = 1; p <= kHighestProduct; ++p)
        if (raw.FindProduct(eProduct(p)) && !HighLightSource(eProduct(p)))
            missing.AddToOrder(eProduct(p));

    for (TLRObject* object : mObjects) {
        if (object->IsObjectID(kObjectStation) && !object->IsObjectID(kObjectStove) &&
            !object->IsObjectID(kObjectGrannyPrimus)) {
            const auto* station = dynamic_cast<iLRStation*>(object);
            for (int p = 1; station && p <= kHighestProduct; ++p)
                if (missing.FindProduct(eProduct(p)) && station->IsProductType(eProduct(p))) {
                    object->HighLight(true);
                    break;
                }
        } else if (object->IsObjectID(kObjectDishOfTheDay)) {
            const auto* dish = dynamic_cast<iLRDishOfTheDay*>(object);
            if (dish && !dish->IsEmpty() && order.Contain(dish->GetOrder()))
                object->HighLight(true);
        } else if (object->IsObjectID(kObjectMincedMeat)) {
            const auto* stock = dynamic_cast<iLRSource*>(object);
            if (stock && missing.FindProduct(stock->GetProductType()))
                object->HighLight(true);
        }
    }
}

void TLRLevel::UpdateHighLightOrders()
{
    if (mHighlighted == mHovered)
        return;
    ResetHighLight();
    if (!mHovered) {
        mHighlighted = nullptr;
        return;
    }
    if (mHovered == mCarPlace) {
        // Every order of the car at the window adds its lights.
        if (const TLRCar* car = mCarPlace->GetCar(); car && car->GetState() == TLRCar::kAtWindow) {
            for (const TLROrder& order : car->GetOrders())
                HighLightOrder(order);
            mHighlighted = mHovered;
        }
        return;
    }
    // A guest still reading lights nothing yet; the test repeats next frame.
    const auto* seat = dynamic_cast<TLRCustomerPlace*>(mHovered);
    const TLRCustomer* customer = seat ? seat->GetCustomer() : nullptr;
    if (customer && (customer->GetState() == TLRCustomer::kWaitDish || customer->GetState() == TLRCustomer::kWaitDessert)) {
        HighLightOrder(customer->GetOrder());
        mHighlighted = mHovered;
    }
}
