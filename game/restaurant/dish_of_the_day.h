// TLRDishOfTheDay: the counter of ready-made portions of the dish of the day, earned before
// the level. The heroine takes a whole portion at once; the apprentice leaves out of her work
// what the dish of the day provides; while two or more portions remain a text shows how many.
// With none left it shows an empty plate and cannot be clicked. The level stands it on the room's
// dish-of-the-day board (SetPosition at the board's point), so the dish, the count and its back,
// placed by their offsets from the position, and the hit polygon around it all lie on the board.
// The level fills it (AddDishes). Main thread only.
#pragma once
#include "core/color.h"
#include "restaurant/dish.h"
#include "restaurant/dish_visual.h"
#include "restaurant/kitchen_roles.h"
#include "restaurant/object.h"

#include <memory>

class TSpriteText;
namespace CV50 {
class TSprite;
}

class TLRDishOfTheDay : public TLRObject, public iLRDishOfTheDay {
public:
    static constexpr int kTextBox = 100;

    TLRDishOfTheDay();
    ~TLRDishOfTheDay() override;

    // The dish and its number of portions, replacing what was there.
    void AddDishes(const TLRDish& dish, unsigned count) override;
    // One portion into out (counted in the statistics); nothing with none left.
    void GetItem(TLRDish& out);
    bool IsEmpty() const override { return mCount == 0; }
    unsigned GetPortions() const override { return mCount; }
    const TLROrder& GetOrder() const override { return mOrder; }
    const TLRDish* GetDish() const { return &mDish; }
    // Takes out of the order every product of the dish of the day while a portion is left.
    void FilterProducts(TLROrder& order) const;
    // The count text (from two portions), the dish or an empty plate.
    void UpdateDish();

    eObjectID GetObjectID() const override { return kObjectDishOfTheDay; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectDishOfTheDay; }
    void Init(const TiXmlElement* level, const TiXmlElement* root) override;
    // Its layer alone: the level stands it on the board, its file gives it no place.
    void SetupPos(const TiXmlElement* level) override;
    void Update(float dt) override;
    // Never with no portion left.
    bool HitTest(const CV50::TPoint& point) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;

    const TLRDishVisual& GetVisual() const { return mVisual; }
    const std::shared_ptr<TSpriteText>& GetText() const { return mText; }
    const std::shared_ptr<CV50::TSprite>& GetBack() const { return mBack; }

private:
    void SetText(const CV50::str& text);

    CV50::str mName;
    unsigned mCount = 0;
    TLROrder mOrder;
    TLRDish mDish;
    TLRDishVisual mVisual;
    std::shared_ptr<TSpriteText> mText;
    CV50::str mFont;
    CV50::TColor mTextColour;
    CV50::TVec2 mTextOffset;
    int mTextLayer = 0;
    std::shared_ptr<CV50::TSprite> mBack;
    CV50::TVec2 mBackOffset;
    int mBackLayer = 0;
};
