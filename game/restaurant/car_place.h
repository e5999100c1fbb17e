// TLRCarPlace: the drive-through window of a restaurant of worlds 2 to 6, where the heroine
// serves the car the customer queue holds. Its bell swings whenever the car rings, and it keeps
// the car's hearts from falling while the heroine is on her way with a dish the car wants. It
// holds no car of its own: GetCar asks the queue. The window file
// "config/{world}/c_car_window.xml" places the window, the car and the car's bubble; the window
// reads it when the level is built and reports what is missing there, once. Main thread only.
#pragma once
#include "restaurant/level_sources.h"
#include "restaurant/object.h"

#include <memory>

class TiXmlElement;
class TLRCar;
class TLRCustomerQueue;
namespace CV50 {
class TAnimatedSprite;
}

class TLRCarPlace : public TLRObject {
public:
    static constexpr const char* kWindowFile = levelSources::kWindow.mFile;

    explicit TLRCarPlace(TLRCustomerQueue* queue);
    ~TLRCarPlace() override;

    eObjectID GetObjectID() const override { return kObjectCarPlace; }
    bool IsObjectID(eObjectID id) const override { return id == GetObjectID(); }
    // Rings the bell for the car's gongs and keeps the car's mood guard.
    void Update(float dt) override;

    // Reads the window file: its place on the board, the heroine's cell, its click area and the
    // cars' drive curve are faults of the build when missing; without its file the window has no
    // hit polygon, so it never takes a click.
    void Init();
    // The queue's car, or null.
    TLRCar* GetCar() const;
    // The window file's root "c_car_window" in the current world, or null (a fault).
    static const TiXmlElement* WindowRoot();
    // The window's "layer" (0 when left out): the bell, the cars and their clouds are drawn at
    // layers counted up from it.
    static int WindowLayer(const TiXmlElement* root);

    const std::shared_ptr<CV50::TAnimatedSprite>& GetBell() const { return mBell; }

private:
    TLRCustomerQueue* mQueue;
    std::shared_ptr<CV50::TAnimatedSprite> mBell;
};
