// TPSGameObject: the base of every object of the pirate ship's restaurant (world 1): kitchen
// stations, supplies, displays, people, seats. It holds a kind number, a place on screen, the
// control point the heroine walks to, a draw layer, a held item, the tutorial lock and a polygon
// hit area, and declares the operations through which the level, the heroine and the apprentice
// talk to any object. Objects run headless: they take an explicit frame time, keep their
// pictures as sprites in the sprite holder and play sounds through the audio manager.
// Main thread only.
#pragma once
#include "core/color.h"
#include "core/rect.h"
#include "core/vec.h"
#include "pirate/item_info.h"
#include "restaurant/pointer_visual.h"

#include <list>
#include <vector>

class TiXmlElement;
namespace CV50 {
class TDrawSpec;
}

// The kind numbers of world 1's objects (their own numbering, not the other worlds').
enum ePSKind : int {
    kPSBase = 0,
    kPSCustomerQueue = 1,
    kPSCustomerGroup = 2,
    kPSCustomerPlace = 3,
    kPSCarPlace = 4,
    kPSCloud = 5,
    kPSCarCloud = 6,
    kPSRoom = 7,
    kPSItem = 8,
    kPSCustomerItem = 9,
    kPSPlate = 10,
    kPSTansy = 11,
    kPSApprentice = 12,
    kPSCook = 13,
    kPSCustomer = 14, // customers and cars
    kPSCoffee = 16,
    kPSCola = 17,
    kPSTrash = 18,
    kPSMainStation = 20,
    kPSItemPlace = 21,
    kPSHolder = 27,
    kPSSupply = 28,
    kPSDishDay = 29,
};

class TPSGameObject {
public:
    // A hit polygon: vertices relative to the object's origin and their bounding rectangle.
    struct sBounds {
        std::vector<CV50::TVec2> mPoints;
        float mTop = 0;
        float mLeft = 0;
        float mRight = 0;
        float mBottom = 0;
    };

    TPSGameObject() = default;
    virtual ~TPSGameObject() = default;
    TPSGameObject(const TPSGameObject&) = delete;
    TPSGameObject& operator=(const TPSGameObject&) = delete;

    virtual int GetObjectID() const { return kPSBase; }
    virtual void Init() {}
    // Once per frame, with the frame time in seconds.
    virtual void Update(float dt) {}
    virtual bool HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent) { return false; }
    // Subclasses place their sprites, then call the base, which asks the sprite holder to sort.
    virtual void SetLayer(int layer);
    virtual int GetLayer() const { return mLayer; }
    virtual bool SetItem(sPSItemInfo item);
    virtual sPSItemInfo GetItem() { return mItem; }
    virtual void SetControlPoint(const CV50::TPoint& point) { mControlPoint = point; }
    virtual const CV50::TPoint& GetControlPoint() const { return mControlPoint; }
    // Moves the click-queue marker along.
    virtual void SetPosition(const CV50::TVec2& position);
    virtual const CV50::TVec2& GetPosition() { return mPosition; }
    virtual void SetScale(float scale) { mScale = scale; }
    virtual float GetScale() { return mScale; }
    virtual void SetColor(int color) { mColor = color; }
    virtual int GetColor() { return mColor; }
    // The heroine (or the apprentice) arrives with both hands: an object that takes from them
    // changes them in place and answers true; with checkOnly it only says whether it would.
    virtual bool AquireTansyItem(sPSItemInfo& first, sPSItemInfo& second, bool checkOnly) { return false; }
    virtual void SetTint(CV50::TColor color) {}
    virtual void UpgradeCenterSt() {}
    virtual void UpgradeHeater() {}
    // Whether the apprentice may use the object now, and what he would get there.
    virtual bool IsAIReady() { return false; }
    virtual int GetAIItem() { return 0; }
    // Removes from the apprentice's wanted codes what this object already supplies or works on.
    virtual void FilterApprenticeList(std::list<int>& wanted) {}
    virtual void HighLight(bool on) {}

    // The click-queue marker from the element's "checkmarks" child (none: no marks).
    void InitPointers(const TiXmlElement* element);
    // The heroine's click queue: shown, the marker counts the object's place in it; hidden, it
    // goes.
    void SetPointer(bool shown, int number);
    bool IsPointerShown() const { return mPointerShown; }
    const cPointerVisual& GetPointer() const { return mPointer; }

    // Reads the element's polygon (x, y pairs; judged by buildRead::ClickArea) into the hit area:
    // appends its vertices and widens the rectangle.
    static void InitBBox(const TiXmlElement* element, sBounds& bounds);
    static void InitBBox(const std::vector<CV50::TVec2>& area, sBounds& bounds);
    // Even-odd test of the point against the polygon placed at the origin; fewer than three
    // vertices never hit.
    static bool HitBBox(const CV50::TPoint& point, const CV50::TVec2& origin, const sBounds& bounds);
    // Erases the first element equal to the code, if any.
    static void ExcludeItemFromList(int code, std::list<int>& codes);

    // Objects this one forwards to (not owned): a raw-centre supply passes its item to the cook.
    std::list<TPSGameObject*> mLinkedObjects;
    // The tutorial lock: a locked object answers no hit test and is refused by the click queues.
    bool mLocked = false;

protected:
    // For AquireTansyItem: the item of the first hand holding one the object accepts leaves that
    // hand and becomes the object's (SetItem); false when neither hand holds one. A check works
    // on copies of the hands: they show what the take would leave.
    template <class Accepts>
    bool TakeFromHands(sPSItemInfo& first, sPSItemInfo& second, bool checkOnly, Accepts accepts)
    {
        sPSItemInfo* hand = accepts(first.code) ? &first : accepts(second.code) ? &second : nullptr;
        if (!hand)
            return false;
        const sPSItemInfo taken = *hand;
        hand->Clear();
        if (!checkOnly)
            SetItem(taken);
        return true;
    }

    CV50::TPoint mControlPoint{-1, -1};
    CV50::TVec2 mPosition;
    float mScale = 1.0f;
    int mColor = 0;
    sPSItemInfo mItem;
    bool mPointerShown = false;
    int mLayer = 0;
    cPointerVisual mPointer;
};
