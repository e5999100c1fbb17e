// What the level itself asks of the kitchen objects once the factory has made them: sources
// and stations (the tutorial's unlocks), the dish of the day (portions and reservations), the
// jukebox (the tune's end lifts the moods), the stove (its quality trigger joins the object
// list), the cooks (order triggers and child objects), the meat chopper and the minced-meat
// tray (each chopping refills the tray). The kitchen classes implement these beside TLRObject.
// Main thread only.
#pragma once
#include "framework/event.h"
#include "restaurant/dish.h"

#include <set>
#include <vector>

class TLRObject;

// Sources (and the places, blenders and triggers that are sources too) give one product.
class iLRSource {
public:
    virtual ~iLRSource() = default;
    virtual eProduct GetProductType() const = 0;
};

// Stations (and stoves, the drink dispenser, the meat chopper, the burners) make products.
class iLRStation {
public:
    virtual ~iLRStation() = default;
    virtual bool IsProductType(eProduct product) const = 0;
};

class iLRDishOfTheDay {
public:
    virtual ~iLRDishOfTheDay() = default;
    // Sets the dish and how many portions are left.
    virtual void AddDishes(const TLRDish& dish, unsigned portions) = 0;
    virtual unsigned GetPortions() const = 0;
    virtual bool IsEmpty() const = 0;
    virtual const TLROrder& GetOrder() const = 0;
};

class iLRJukeBox {
public:
    // 0 ready, 1 its tune plays, 2 the tune is over, 3 working until it is ready again.
    enum { kReady = 0, kPlaying = 1, kTuneOver = 2, kWorking = 3 };
    virtual ~iLRJukeBox() = default;
    virtual int GetState() const = 0;
    virtual void SetState(int state) = 0;
};

class iLRStove {
public:
    virtual ~iLRStove() = default;
    // The trigger that answers the stove's quality requests; the stove owns it.
    virtual TLRObject* GetQualityTrigger() = 0;
};

class iLRCook {
public:
    virtual ~iLRCook() = default;
    virtual void ActivateProductTrigger(eProduct product, bool active) = 0;
    // Appends the burners and triggers the cook owns.
    virtual void GetChildObjects(std::vector<TLRObject*>& children) = 0;
    // Adds what the heroine finds ready of the tickets the cook's active order buttons take (at
    // her burners what they cook of it, on her stands the product itself).
    virtual void Serves(std::set<eProduct>& ready) const = 0;
};

class iLRMeatChopper {
public:
    virtual ~iLRMeatChopper() = default;
    // Fired when a chopping completes.
    virtual Event0<void>& GetChopped() = 0;
};

class iLRMincedMeat {
public:
    virtual ~iLRMincedMeat() = default;
    virtual void FillMeat() = 0;
};
