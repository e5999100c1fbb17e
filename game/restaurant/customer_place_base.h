// TCustomerPlaceBase: what every seat of a two-seat table is in both restaurants, the pirate
// ship's (TPSCustomerPlace) and worlds 2 to 6's (TLRCustomerPlace): its number and mirroring
// (seats 2k-1 and 2k share a table, the even one mirrored), its layout from the "set6" place of
// "config/{world}/c_customer_tables.xml", the chair that slides away from the table while the
// seat is free and back when it is taken, the number of the colour chain beside it and the
// "reserved" tablets. It is written over the family's object base; the family makes the seat's
// sprites (each its own way), reads the file with its own readers, seats its own guests and
// answers hit tests in its own object's terms. Main thread only.
#pragma once
#include "framework/build_read.h"
#include "framework/content_number.h"
#include "framework/resource_manager.h"
#include "framework/sprite_text.h"
#include "render/animated_sprite.h"
#include "render/sprite.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

class TiXmlElement;
namespace CV50 {
class TTexture;
}

template <class TObjectBase>
class TCustomerPlaceBase : public TObjectBase {
public:
    static constexpr int kColors = 7;
    static constexpr int kMaxColorChain = 4;
    // Chair states: the chair stands at the table (the seat is taken or about to be), or pulled
    // away (the seat is free).
    static constexpr int kChairTaken = 0;
    static constexpr int kChairFree = 1;

    // Before the layout is read: odd numbers face right, even ones are mirrored.
    void SetNumber(int number)
    {
        mNumber = number;
        mMirrored = number % 2 == 0;
        for (CV50::TSprite* sprite : {mChair.get(), mTray.get()}) {
            if (mMirrored)
                sprite->GetDrawSpec().mFlags |= CV50::kDrawMirrorX;
            else
                sprite->GetDrawSpec().mFlags &= ~CV50::kDrawMirrorX;
        }
    }
    int GetNumber() const { return mNumber; }
    bool IsMirrored() const { return mMirrored; }
    void SetChairState(int state)
    {
        mChairState = state;
        if (state == kChairFree)
            UpdateNumsFrame(true);
        else if (HasCustomer())
            UpdateNumsFrame(false);
        SetVisibleTablet(mTabletVisible);
    }
    int GetChairState() const { return mChairState; }
    // The chain's number shows from a chain of 2 on.
    void UpdateNumsFrame(bool show)
    {
        if (!show || mColorChain < 2) {
            mNums->SetVisible(false);
            if (show)
                mNums->SetCurrentFrame(0);
            return;
        }
        mNums->SetCurrentFrame(mColorChain - 2);
        mNums->SetVisible(true);
    }
    // The small tablet shows over a seated guest, the big one over a free seat.
    void SetVisibleTablet(bool visible)
    {
        mTabletVisible = visible;
        mTablet->SetVisible(visible && HasCustomer());
        mTabletText->SetVisible(visible && HasCustomer());
        mTabletBig->SetVisible(visible && !HasCustomer());
        mTabletBigText->SetVisible(visible && !HasCustomer());
    }
    void SetActiveTablet(bool active)
    {
        if (TResourceManager* resources = TResourceManager::GetInstance()) {
            mTablet->SetTexture(resources->GetTexture(CV50::str(active ? "restaurants/common/tablet_a" : "restaurants/common/tablet")));
            mTabletBig->SetTexture(
                resources->GetTexture(CV50::str(active ? "restaurants/common/tablet_big_a" : "restaurants/common/tablet_big")));
        }
    }
    // The chair slides towards its place: pulled away while the seat is free, at the table
    // otherwise.
    void UpdateChairPos(float dt)
    {
        float& x = mChairOffset.x;
        const float rest = mChairEmptyOffset.x;
        const float step = dt * mChairSpeed;
        if (mChairState == kChairFree) {
            if (x == rest)
                return;
            x = mMirrored ? std::min(x + step, rest) : std::max(x - step, rest);
        } else {
            x = mMirrored ? std::max(x - step, 0.0f) : std::min(x + step, 0.0f);
        }
        PlaceChair();
    }
    // Both place the sprites from the layout; the argument is not used.
    void SetPosition(const CV50::TVec2&) override
    {
        TObjectBase::SetPosition(mTrayPos);
        PlaceChair();
        Place(*mTray, mTrayPos);
        Place(*mTablet, mTrayPos + CV50::TVec2(0, 24));
        Place(*mTabletBig, mTrayPos);
        const float x = mTrayPos.x, y = mTrayPos.y;
        PlaceLabel(*mTabletText, x - 150, y + 20 - 100, x + 90, y + 20 + 90);
        PlaceLabel(*mTabletBigText, x - 150, y - 100, x + 90, y + 90);
    }
    void SetLayer(int) override
    {
        mChair->SetLayer(mChairLayer, mLayersWait);
        mTray->SetLayer(mTrayLayer, mLayersWait);
        mNums->SetLayer(mTrayLayer + 1, mLayersWait);
        mTablet->SetLayer(mTrayLayer + 2, mLayersWait);
        mTabletBig->SetLayer(mTrayLayer + 2, mLayersWait);
        mTabletText->SetLayer(mTrayLayer + 3, mLayersWait);
        mTabletBigText->SetLayer(mTrayLayer + 3, mLayersWait);
        TObjectBase::SetLayer(mCustomerLayer + 30);
    }

    const CV50::TVec2& GetCustomerPos() const { return mCustomerPos; }
    int GetCustomerLayer() const { return mCustomerLayer; }
    int GetColorChain() const { return mColorChain; }
    const CV50::TVec2& GetChairOffset() const { return mChairOffset; }
    const CV50::TVec2& GetChairEmptyOffset() const { return mChairEmptyOffset; }
    CV50::TSprite& GetChairSprite() const { return *mChair; }
    CV50::TSprite& GetTraySprite() const { return *mTray; }
    CV50::TAnimatedSprite& GetNumsSprite() const { return *mNums; }

protected:
    // layersWait: the sprites wait for the object base's sort instead of each sorting at once.
    explicit TCustomerPlaceBase(bool layersWait) : mLayersWait(layersWait) {}

    using TReadFloat = std::function<float(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)>;
    using TReadLayer = std::function<int(const TiXmlElement* element, const char* name)>;
    // The seat's positions and layers from its place element and the common "customer_places"
    // element; the chair starts pulled away. The chair's place on the board and its speed are
    // the seat's own needs (a fault of the build without them); the offsets and layers are
    // read with the family's readers.
    void ReadLayout(const TiXmlElement* common, const TiXmlElement* place, const TReadFloat& number, const TReadLayer& layer)
    {
        const float side = mMirrored ? -1.0f : 1.0f;
        const auto pair = [&](const TiXmlElement* element, const char* x, const char* y) {
            return CV50::TVec2(number(element, x, contentNumber::kCoordinate), number(element, y, contentNumber::kCoordinate));
        };
        mChairPos = buildRead::BoardPlace(place, "chair_pos_x", "chair_pos_y");
        mChairLayer = layer(place, "chair_layer");
        mChairEmptyOffset = pair(common, "off_chair_empty_x", "off_chair_empty_y");
        mChairEmptyOffset.x *= side;
        mChairSpeed = buildRead::Float(common, "chair_move_speed", buildRead::kSpeed);
        mChairOffset = mChairEmptyOffset;
        const auto offset = [&](const char* x, const char* y) {
            const CV50::TVec2 off = pair(common, x, y);
            return CV50::TVec2(mChairPos.x + side * off.x, mChairPos.y + off.y);
        };
        mTrayPos = offset("tray_off_x", "tray_off_y");
        mCounterPos = offset("counter_off_x", "counter_off_y");
        mCustomerPos = offset("customer_off_x", "customer_off_y");
        mTrayLayer = layer(place, "tray_layer");
        mCustomerLayer = layer(place, "customer_layer");
    }
    void SetColorSprites(int colour)
    {
        mChair->SetTexture(mChairTextures[size_t(colour)]);
        mTray->SetTexture(mTrayTextures[size_t(colour)]);
    }
    void TintSprites(const CV50::TColor& colour)
    {
        mChair->GetDrawSpec().mColor = colour;
        mTray->GetDrawSpec().mColor = colour;
    }
    virtual bool HasCustomer() const = 0;

    // Made by the family's constructor.
    std::shared_ptr<CV50::TSprite> mChair, mTray;
    std::shared_ptr<CV50::TAnimatedSprite> mNums;
    std::shared_ptr<CV50::TSprite> mTablet, mTabletBig;
    std::shared_ptr<TSpriteText> mTabletText, mTabletBigText;
    std::array<std::shared_ptr<CV50::TTexture>, kColors> mChairTextures;
    std::array<std::shared_ptr<CV50::TTexture>, kColors> mTrayTextures;

    int mChairState = kChairFree;
    int mNumber = 0;
    CV50::TVec2 mChairPos, mChairEmptyOffset, mChairOffset;
    float mChairSpeed = 0;
    CV50::TVec2 mTrayPos, mCounterPos;
    int mChairLayer = 0, mTrayLayer = 0;
    CV50::TVec2 mCustomerPos;
    int mCustomerLayer = 0;
    int mColorChain = 1;
    bool mTabletVisible = false;
    bool mMirrored = false;

private:
    static void Place(CV50::TSprite& sprite, const CV50::TVec2& position)
    {
        sprite.GetDrawSpec().mMatrix.m[2][0] = position.x;
        sprite.GetDrawSpec().mMatrix.m[2][1] = position.y;
    }
    static void PlaceLabel(TSpriteText& label, float left, float top, float right, float bottom)
    {
        label.mLeft = int(left);
        label.mTop = int(top);
        label.mRight = int(right);
        label.mBottom = int(bottom);
    }
    void PlaceChair()
    {
        Place(*mChair, mChairPos + mChairOffset);
        Place(*mNums, mCounterPos + mChairOffset);
    }

    const bool mLayersWait;
};
