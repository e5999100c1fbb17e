// TLRSource: a dispenser of one product without limit (a basket of potatoes, a bread bin, the
// ice counter); the heroine takes its product as often as she likes. It blinks while the
// level highlights it (a customer's order needs it). TLRTrigger: a source that gives nothing
// but, once active, fires its event with its product when the heroine reaches it: the
// grannies' order tickets and the stoves' quality requests. While its owner still draws what
// it answered after it went inactive (a request fading out), a click on it is the trigger's
// and asks nothing of her, rather than falling to whatever is drawn beneath. Main thread only.
#pragma once
#include "core/str.h"
#include "framework/event.h"
#include "restaurant/kitchen_roles.h"
#include "restaurant/object.h"

#include <memory>

class TBezierFunctionUnion;
namespace CV50 {
class TSprite;
}

class TLRSource : public TLRObject, public iLRSource {
public:
    // What its file must give it beside the base's keys: a plain source, or a granny's order
    // button, its picture and product; a granny's place or blender its picture (she leaves the
    // products there); a stove's answer trigger neither (the stove draws what it answers).
    enum class eNeeds { kPictureAndProduct, kPicture, kNothing };

    explicit TLRSource(eNeeds needs = eNeeds::kPictureAndProduct);
    ~TLRSource() override;

    eObjectID GetObjectID() const override { return kObjectSource; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectSource; }
    // The base's keys, then "texture" and "product" (as it needs them) and "name" (a label it can
    // do without).
    void Init(const TiXmlElement* level, const TiXmlElement* root) override;
    void Update(float dt) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    void SetTint(const CV50::TColor& colour) override;

    eProduct GetProductType() const override { return mProduct; }
    // The product; the source stays as it is.
    virtual eProduct Take() { return mProduct; }

    const CV50::str& GetName() const { return mName; }
    const std::shared_ptr<CV50::TSprite>& GetSprite() const { return mSprite; }
    const std::shared_ptr<CV50::TSprite>& GetHighlightSprite() const { return mHighlightSprite; }

protected:
    eNeeds mNeeds;
    CV50::str mName;
    eProduct mProduct = kProductNone;
    std::shared_ptr<CV50::TSprite> mSprite;
    std::shared_ptr<CV50::TSprite> mHighlightSprite;
    std::unique_ptr<TBezierFunctionUnion> mBlink;
};

class TLRTrigger : public TLRSource {
public:
    explicit TLRTrigger(eNeeds needs = eNeeds::kNothing) : TLRSource(needs) {}

    eObjectID GetObjectID() const override { return kObjectTrigger; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectTrigger || id == kObjectSource; }
    // An active trigger is hit, and so is one whose owner still draws what it answered.
    bool HitTest(const CV50::TPoint& point) override { return (mActive || mShown) && TLRSource::HitTest(point); }
    eProduct Take() override { return kProductNone; }

    virtual void SetActive(bool active) { mActive = active; }
    void SetShown(bool shown) { mShown = shown; }
    virtual bool Active() const { return mActive; }
    // The heroine (or the apprentice) reached it: an active trigger fires with its product.
    virtual void Interact();

    Event1<void, eProduct> mEvent;

protected:
    bool mActive = false;
    bool mShown = false;
};
