// TLRCustomerItem: what a guest holds in its hands while it eats a dessert or a donut or drinks:
// one sprite whose picture is chosen by product from the current world's item pictures.
// Every guest owns one. Main thread only.
#pragma once
#include "core/vec.h"
#include "framework/game_tags.h"

#include <map>
#include <memory>

namespace CV50 {
class TSprite;
class TTexture;
} // namespace CV50

class TLRCustomerItem {
public:
    TLRCustomerItem();
    virtual ~TLRCustomerItem();
    TLRCustomerItem(const TLRCustomerItem&) = delete;
    TLRCustomerItem& operator=(const TLRCustomerItem&) = delete;

    // Loads the pictures of the products an item can show and makes the hidden sprite.
    virtual void Init();
    // Shows the product's picture; a product the item has no picture entry for hides it.
    void SetProduct(eProduct product);
    void SetVisible(bool visible);
    void SetLayer(int layer);
    void SetPosition(const CV50::TVec2& position);
    void SetScale(float scale);

    const std::shared_ptr<CV50::TSprite>& GetSprite() const { return mSprite; }

private:
    std::shared_ptr<CV50::TSprite> mSprite;
    std::map<int, std::shared_ptr<CV50::TTexture>> mTextures;
};
