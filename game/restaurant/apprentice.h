// TLRApprentice: the assistant cook the player calls with the help caller. While her work time
// runs she plans her own errands from the open orders: she answers the stoves' quality
// requests first, fetches raw products from the sources and puts them into the stations that
// make what the orders still need, takes finished products off stations, and waits at her home
// cell when there is nothing to do. Her time stands still while the level locks her. When it is
// over she finishes what she started, walks off the screen, and the help caller fills again
// from nothing. She carries one dish (both "hands" for the cooking manager), walks the
// heroine's grid with the same route search and never serves guests. Her working day and walk
// are TApprenticeErrands (apprentice_errands.h). Main thread only.
#pragma once
#include "restaurant/apprentice_errands.h"
#include "restaurant/depth_layers.h"
#include "restaurant/dish.h"
#include "restaurant/object.h"

#include <array>
#include <list>
#include <memory>

class TLRDishOfTheDay;
class TLRDishVisual;
class TLRGranny;
class TLRJuiceGranny;
class TLRSimpleGranny;
class TLRTansy;

class TLRApprentice : public TLRObject, public TApprenticeErrands<TLRApprentice, TLRObject> {
public:
    // Her home in the kitchen and her place off the right edge of the screen.
    static constexpr CV50::TPoint kHomeCell{56, 22};
    static constexpr CV50::TPoint kInactiveCell{69, 27};

    // Reads "config/{world}/c_tansy.xml" and the world's path, and stands off the screen.
    TLRApprentice();
    ~TLRApprentice() override;

    eObjectID GetObjectID() const override { return kObjectApprentice; }
    bool IsObjectID(eObjectID id) const override { return id == GetObjectID(); }
    void Update(float dt) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;

    // ---- what the level gives her (none owned) ----
    void SetHeroine(TLRTansy* heroine) { mHeroine = heroine; }
    // The world's cook, whichever of the three grannies it is; anything else is ignored.
    void SetCook(TLRObject* cook);
    // The level's first (index 0) or second (1) dish-of-the-day counter; null for none.
    void SetDishOfTheDay(int index, TLRObject* counter);

    // ---- her errands ----
    // Appends a non-null object to her errands unless she is locked.
    void AddObject(TLRObject* object);
    // Plans her next errands while her time runs: an open quality request, else the raw
    // products the open orders need, else the walk home.
    void PrepareQueue();
    // Queues the first source (or a minced-meat tray with a portion) of the product; false
    // when there is none.
    bool QueueSource(eProduct product);
    // Queues raw meat and then the first meat chopper that is not working; false without one.
    bool QueueMeatChopper();
    // Takes out of the needed products what the heroine carries, the cooks will make, the
    // stations hold and the dish-of-the-day counters give.
    void FilterProducts(TLROrder& order) const;
    // Takes out the products a station holds, with their raw and cooked forms.
    void FilterStationProducts(TLROrder& order) const;
    // Acts on the object she has reached; false when she could not.
    bool ProcessObject(TLRObject* object);
    // Acts on her current target: a failure drops her errands and her dish.
    void Action();
    void FalseCheckpoint();

    // Her dish holds something.
    bool Holding() const { return !mDish.GetOrder().empty(); }

    const TLRDish& GetDish() const { return mDish; }
    const TDepthLayers& GetLayers() const { return mLayers; }
    const TLRDishVisual& GetDishVisual() const { return *mDishVisual; }

private:
    using TLRObject::Init;
    // Her keys of the heroine file, her pictures and her sprite.
    void Init();

    static constexpr int kPoses = TWalkRoute::kRight + 1;
    CV50::TVec2 mBodyOffset;
    CV50::TVec2 mHandScale;
    std::array<CV50::TVec2, kPoses> mHandOffsets;
    int mStartLayer = 0;
    TDepthLayers mLayers;
    TLRTansy* mHeroine = nullptr;
    TLRGranny* mGranny = nullptr;
    TLRSimpleGranny* mSimpleGranny = nullptr;
    TLRJuiceGranny* mJuiceGranny = nullptr;
    std::array<TLRDishOfTheDay*, 2> mDishesOfTheDay{};
    TLRDish mDish;
    std::unique_ptr<TLRDishVisual> mDishVisual;
};
