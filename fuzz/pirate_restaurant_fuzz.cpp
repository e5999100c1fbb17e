// Fuzz target: arrival schedules through the pirate ship's waiting line. Each top element is both
// the line's layout ("num_places_in_queue", "pos_x1" ...) and a level element ("line1" to
// "line7" with their "customer%d" entries); the queue then runs 20 seconds of frames with forced
// arrivals, presses, drags and releases over the line and mood, lock and deny switches, over
// four seats, and every group and car it brings is updated until it leaves.
#include "framework/fx_particles.h"
#include "framework/quality.h"
#include "framework/storage.h"
#include "fs/xml.h"
#include "pirate/car.h"
#include "pirate/customer_group.h"
#include "pirate/customer_place.h"
#include "pirate/customer_queue.h"
#include "pirate/place_holder.h"
#include "render/draw_spec.h"
#include "fuzz_xml_input.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

void Exercise(const TiXmlElement* element)
{
    TPSPlaceHolder::Create();
    std::vector<std::unique_ptr<TPSCustomerPlace>> seats;
    for (int i = 1; i <= 4; ++i) {
        auto seat = std::make_unique<TPSCustomerPlace>();
        seat->SetColor(i % 3);
        seat->SetNumber(i);
        seat->Init(4, i);
        TPSPlaceHolder::GetInstance()->AddPlace(seat.get());
        seats.push_back(std::move(seat));
    }
    {
        TPSCustomerQueue queue;
        queue.InitLine(element);
        queue.InitCustomersList(element);
        for (const auto& seat : seats)
            queue.AddCustomerPlace(seat.get());
        const CV50::TDrawSpec spec;
        constexpr float kDt = 1.0f / 60.0f;
        for (int frame = 0; frame < 1200; ++frame) {
            for (auto seat = seats.rbegin(); seat != seats.rend(); ++seat)
                (*seat)->Update(kDt);
            queue.UpdateCustomers(kDt);
            queue.UpdateCars(kDt);
            queue.AddCustomer(kDt);
            queue.AddCar(kDt);
            if (frame % 97 == 0)
                queue.ForceCustomer(2);
            if (frame % 31 == 0) {
                const CV50::TPoint at(frame % 1024, 600 + frame % 168);
                queue.HitTest(at, spec);
                queue.OnMouseDown();
                queue.OnMouseMove(CV50::TPoint(at.x / 2, at.y / 2));
                queue.OnMouseUp();
            }
            if (frame % 211 == 0) {
                queue.ChangeCustomersMood(frame % 2 ? -3 : 2);
                queue.SetLockCustomers(frame % 422 == 0, 2);
                queue.SetCustomersDenyDecreaseMood(frame % 3 == 0);
                queue.SetCustomersDenyOrder(frame % 5 == 0);
            }
            if (TPSCar* car = queue.GetCar())
                car->SetItem(sPSItemInfo(frame % 7));
        }
    }
    seats.clear();
    TPSPlaceHolder::Delete();
    TStorage<TFHFXHippieHeart>::DestroyAll();
    TStorage<TFHFXNoise>::DestroyAll();
    TStorage<cFxQuality>::DestroyAll();
}

} // namespace

FRYHAVEN_XML_MUTATOR(0)

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    CV50::TXmlDocument document;
    const bool loaded = LoadFuzzXml("fuzz/schedule.xml", data, size, document);
    if (!loaded)
        return 0;
    for (const TiXmlElement* element = document.FirstChildElement(); element; element = element->NextSiblingElement())
        Exercise(element);
    return 0;
}
