// TLRDishVisual: a dish as the player sees it wherever it is (hands, order bubbles, tables,
// holders, the dish-of-the-day counter, the grannies' places): a plate, each product's picture
// or one combined picture for a known combination, the chili and the quality marks; and the
// customer eating it bite by bite. Which picture stands for which product is the world's
// "config/{world}/items.xml". Every sprite is made (hidden) when the visual is built, so that
// showing another dish only hides, shows and moves them. Main thread only.
#pragma once
#include "core/vec.h"
#include "restaurant/dish.h"
#include "restaurant/order.h"

#include <map>
#include <memory>
#include <vector>

class TiXmlElement;
class cFxQuality;
namespace CV50 {
class TSprite;
}

class TLRDishVisual {
public:
    struct visual {
        std::shared_ptr<CV50::TSprite> sprite; // animated when its texture is
        CV50::TVec2 pos;                       // from the dish position, before scaling
        int layer = 0;                         // from the dish layer
        bool plate = false;                    // drawn on the plate
    };

    // From the world's items.xml (reported when missing: nothing is drawn then).
    TLRDishVisual();
    // From the root of an items file; a null root gives a visual that draws nothing.
    explicit TLRDishVisual(const TiXmlElement* root);
    ~TLRDishVisual();
    TLRDishVisual(const TLRDishVisual&) = delete;
    TLRDishVisual& operator=(const TLRDishVisual&) = delete;

    void Init(const TiXmlElement* root);
    // Shows the order: the greatest combinations that fit first, then each product left.
    void Setup(const TLROrder& order);
    // The dish's products, its quality mark (quality 1 or more) and its chili.
    void Setup(const TLRDish& dish);
    void ForceEmptyPlate();
    void SetPosition(const CV50::TVec2& position);
    void SetScale(float scale);
    void SetLayer(int layer);
    // The plate, chili and products; the quality mark keeps its own alpha.
    void SetAlpha(float alpha);
    void SetVisible(bool visible);
    void UpdateTransform();

    // Eating: at 0.75 of the size, without marks; each bite shows the next frame of an
    // animated picture or removes one at its last frame.
    void StartEat();
    void SetEatTime(float seconds);
    void StopEat() { mEating = false; }
    void Update(float dt);

    const TLROrder& GetOrder() const { return mOrder; }
    const std::vector<visual>& GetShown() const { return mShown; }
    const visual& GetPlate() const { return mPlate; }
    const visual& GetChili() const { return mChili; }
    cFxQuality* GetQualityMark() const { return mQualityMark; }
    bool IsEating() const { return mEating; }
    float GetEatStep() const { return mEatStep; }
    int GetEatSteps() const { return mEatSteps; }
    // Every sprite the visual made (items, combinations, chili, plate).
    size_t GetSpriteCount() const { return mItems.size() + mOverrides.size() + 2; }

private:
    // The greatest combination first.
    struct GreatestFirst {
        bool operator()(const TLROrder& a, const TLROrder& b) const { return b < a; }
    };

    // The element's picture, asked for as what ("item \"coffee\"", "chili") of the items file.
    visual ReadVisual(const TiXmlElement& element, const CV50::str& what);
    void ReadMark(const TiXmlElement* root, const char* name, visual& mark);
    void Show(const visual& picture);
    void Place(const visual& picture) const;
    // One bite of a visible animated picture, picked at random.
    void Bite();

    TLROrder mOrder;
    bool mEating = false;
    float mEatTimer = 0.0f;
    float mEatStep = 0.0f;
    int mEatSteps = 0;
    std::map<eProduct, visual> mItems;
    std::vector<visual> mShown;
    std::map<TLROrder, visual, GreatestFirst> mOverrides;
    visual mChili;
    visual mPlate;
    int mQualityLayer = 0;
    CV50::TVec2 mQualityOffset;
    cFxQuality* mQualityMark = nullptr; // the live-effect registry owns it
    CV50::TVec2 mPos;
    int mLayer = 0;
    float mAlpha = 1.0f;
    float mScale = 1.0f;
};
