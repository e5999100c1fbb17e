// TPSCustomerItem: the snack, drink or dessert a pirate-ship guest holds in its hand. The
// customer picks the picture when it orders and shows it on its body's "donut" anchor while it
// eats; once a picture is chosen, later codes are stored without changing it.
#pragma once
#include "pirate/game_object.h"

#include <map>
#include <memory>

namespace CV50 {
class TSprite;
class TTexture;
} // namespace CV50

class TPSCustomerItem : public TPSGameObject {
public:
    TPSCustomerItem();
    ~TPSCustomerItem() override;

    int GetObjectID() const override { return kPSCustomerItem; }
    void Init() override;
    // True when the picture is shown and under the point.
    bool HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent) override;
    void SetLayer(int layer) override;
    // Moves the picture; the object's own position is not kept.
    void SetPosition(const CV50::TVec2& position) override;
    void SetScale(float scale) override;
    // Stores the code; the first code 4 to 9 with a picture chooses the picture.
    virtual bool SetItem(int code);
    void SetVisible(bool visible);

    const std::shared_ptr<CV50::TSprite>& GetSprite() const { return mSprite; }

private:
    using TPSGameObject::SetItem;

    std::shared_ptr<CV50::TSprite> mSprite;
    std::map<int, std::shared_ptr<CV50::TTexture>> mTextures;
};
