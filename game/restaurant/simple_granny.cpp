// TLRSimpleGranny: her places read from her level element, the work cycle from the ticket to
// the dish set down on a place, and the order filter.
#include "restaurant/simple_granny.h"

#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "restaurant/kitchen_tutorial.h"
#include "restaurant/kitchen_xml.h"
#include "restaurant/place.h"

#include <tinyxml.h>

TLRSimpleGranny::TLRSimpleGranny(int timeIndex) : mTimeIndex(timeIndex) {}

TLRSimpleGranny::~TLRSimpleGranny() = default;

void TLRSimpleGranny::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    TLRObject::Init(level, root);
    mPlaces.Read(level, "place");
    ReadGranny(root);
    mWorkOffset = kitchenXml::Vec2(root, "offset_granny_work");
    const CV50::str cookingTime = CV50::str::getFormatted("cooking_time%d", mTimeIndex);
    mPreparing.SetLength(kitchenXml::Float(root, cookingTime.get_utf8()));
    mSettingDown.SetLength(kitchenXml::Float(root, "install_time"));
    SetWorkState(kIdle);
}

void TLRSimpleGranny::SetPosition(const CV50::TVec2& p)
{
    PlaceGranny(p);
    mPlaces.SetPosition(p);
    TLRObject::SetPosition(p);
}

void TLRSimpleGranny::SetLayer(int layer)
{
    LayerGranny(layer, layer + 3, layer + 2);
    mPlaces.SetLayer(layer + 10);
    TLRObject::SetLayer(layer);
}

void TLRSimpleGranny::GetChildObjects(std::vector<TLRObject*>& children)
{
    mPlaces.AppendTo(children);
    AppendOrderButtons(children);
}

void TLRSimpleGranny::SetWorkState(eWorkState state)
{
    switch (state) {
    case kIdle:
        mPreparing.Reset();
        mSettingDown.Reset();
        mCurProduct = kProductNone;
        mTargetPlace = nullptr;
        ShowGranny(mStand, "main");
        mCarried->SetVisible(false);
        mPrepared->SetVisible(false);
        break;
    case kPreparing: {
        mCurProduct = mTickets.front();
        mGranny->SetTexture(mWork);
        mCarried->SetVisible(false);
        mPrepared->SetVisible(true);
        const auto prepared = mPreparedTextures.find(mCurProduct);
        mPrepared->SetTexture(prepared != mPreparedTextures.end() ? prepared->second : nullptr);
        CarryPicture(mCurProduct);
        const bool fast = Darla() >= 2;
        mPrepared->Play(CV50::str(fast ? "work1" : "work"));
        mGranny->Play(CV50::str(fast ? "work_fast" : "work"));
        PlayProductSound(mPreparingSounds, mCurProduct);
        break;
    }
    case kReady:
        ShowGranny(mBring, "bring_dish");
        mPrepared->SetVisible(false);
        mCarried->SetVisible(true);
        mTickets.erase(mTickets.begin());
        UpdateWorkTickets();
        break;
    case kToPlace:
        mTargetPlace = mPlaces.FirstEmpty();
        ShowGranny(mBring, "bring_dish");
        mPrepared->SetVisible(false);
        mCarried->SetVisible(true);
        PlayProductSound(mReadySounds, mCurProduct);
        mTarget = CV50::TVec2(mPos.x + mTargetPlace->offset.x, mPos.y + mWorkOffset.y);
        break;
    case kSettingDown:
        ShowGranny(mBring, "bring_dish");
        mCarried->SetVisible(true);
        break;
    case kBack:
        mTargetPlace->object->SetProduct(mCurProduct);
        // From now on she rests at the working offset, along the row of places.
        mTarget = Plus(mPos, mWorkOffset);
        ShowGranny(mReturn, "move_back");
        mCarried->SetVisible(false);
        mPrepared->SetVisible(false);
        break;
    case kNew: break;
    }
    mWorkState = state;
}

void TLRSimpleGranny::Update(float dt)
{
    UpdateWork(dt);
}

void TLRSimpleGranny::UpdateWork(float dt)
{
    switch (mWorkState) {
    case kIdle:
        if (!mTickets.empty())
            SetWorkState(kPreparing);
        break;
    case kPreparing:
        if (!kitchenTutorial::CookingFrozen())
            mPreparing.Advance(dt);
        if (mPreparing.Elapsed())
            SetWorkState(kReady);
        break;
    case kReady:
        if (mPlaces.FirstEmpty())
            SetWorkState(kToPlace);
        break;
    case kToPlace:
        if (MoveGranny(dt))
            SetWorkState(kSettingDown);
        break;
    case kSettingDown:
        mSettingDown.Advance(dt);
        if (mSettingDown.Elapsed())
            SetWorkState(kBack);
        break;
    case kBack:
        if (MoveGranny(dt))
            SetWorkState(kIdle);
        break;
    case kNew: break;
    }
}

void TLRSimpleGranny::FilterProducts(TLROrder& order) const
{
    KeepOrderable(order, mPlaces.Held());
}
