// TLRObject: the base of everything that stands in a restaurant level of worlds 2 to 6 and can
// be pointed at, clicked, walked to or updated: kitchen objects, seats, people, the queue, the
// room. It holds the shared state: position and layer, the hit polygon, the lock the tutorial
// sets, the highlight flag and the control point (the walk-grid cell the heroine acts from).
// Main thread only.
#pragma once
#include "core/rect.h"
#include "core/vec.h"
#include "framework/game_tags.h"
#include "framework/poly.h"
#include "restaurant/pointer_visual.h"

namespace CV50 {
struct TColor;
}

class TLRObject {
public:
    TLRObject() = default;
    virtual ~TLRObject() = default;
    TLRObject(const TLRObject&) = delete;
    TLRObject& operator=(const TLRObject&) = delete;

    virtual eObjectID GetObjectID() const = 0;
    // True for the object's own kind and the kinds of its bases.
    virtual bool IsObjectID(eObjectID id) const = 0;
    // Reads the click area ("bbox", points relative to the position), the click-queue markers
    // ("checkmarks", none without it) and the control point ("control_pnt", the walk-grid cell the
    // heroine acts from) from the level element; the root is for subclasses. The click area and
    // the control point are needed (buildRead): one missing is a fault of the build. A null level
    // element reads nothing.
    virtual void Init(const TiXmlElement* level, const TiXmlElement* root);
    virtual void Update(float dt) {}
    // False while locked; otherwise whether the point lies in the polygon around the position.
    virtual bool HitTest(const CV50::TPoint& point);
    virtual const CV50::TPoint& GetControlPoint() const { return mControlPoint; }
    // Whether the object holds a place in the heroine's click queue: on shows one more marker
    // (the number is shown by the first call after the markers were cleared); off clears them.
    virtual void SetPointer(bool on, int number);
    virtual bool IsPointed() const { return mPointed; }
    // Subclasses place their sprites, then call the base, which asks the sprite holder to sort.
    virtual void SetLayer(int layer);
    virtual int GetLayer() const { return mLayer; }
    // Subclasses place their sprites, then call the base, which moves the markers.
    virtual void SetPosition(const CV50::TVec2& position);
    virtual const CV50::TVec2& GetPosition() const { return mPos; }
    virtual void SetTint(const CV50::TColor& colour) {}
    virtual void HighLight(bool on) { mHighLighted = on; }
    virtual bool IsHighLighted() const { return mHighLighted; }
    virtual void SetControlPoint(const CV50::TPoint& point) { mControlPoint = point; }

    // Reads "pos" (a place on the board) and "layer", both needed, and applies them through
    // SetPosition and SetLayer, so a subclass places its sprites. A null element places the
    // object at (0, 0), layer 0.
    virtual void SetupPos(const TiXmlElement* level);
    // The markers from the element's child "checkmarks" (none without it).
    void InitPointers(const TiXmlElement* element);
    const cPointerVisual& GetPointer() const { return mPointer; }

    // Written by the level's locks; a locked object fails every hit test.
    bool mLocked = false;

protected:
    // The needed click area ("bbox") of the element.
    void ReadClickArea(const TiXmlElement* element);
    // The layer alone, for an object placed by the level rather than its file.
    void SetupLayer(const TiXmlElement* level);

    CV50::TVec2 mPos;
    int mLayer = 0;
    bool mHighLighted = false;
    CV50::TPoint mControlPoint{-1, -1};
    Poly mBBox;
    cPointerVisual mPointer;
    bool mPointed = false;
};
