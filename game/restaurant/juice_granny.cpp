// TLRJuiceGranny: her blenders read from her level element, the work cycle from the ticket to
// the juice left in a blender, and the order filter.
#include "restaurant/juice_granny.h"

#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "restaurant/blender.h"
#include "restaurant/kitchen_tutorial.h"
#include "restaurant/kitchen_xml.h"

#include <tinyxml.h>

TLRJuiceGranny::TLRJuiceGranny(int timeIndex) : mTimeIndex(timeIndex) {}

TLRJuiceGranny::~TLRJuiceGranny() = default;

void TLRJuiceGranny::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    TLRObject::Init(level, root);
    for (const TiXmlElement* element = level ? level->FirstChildElement("place") : nullptr; element;
         element = element->NextSiblingElement("place")) {
        auto blender = std::make_unique<TLRBlender>();
        blender->Init(element, element);
        mBlenders.push_back({std::move(blender), kitchenXml::Vec2(element, "offset")});
    }
    ReadGranny(root);
    const CV50::str cookingTime = CV50::str::getFormatted("cooking_time%d", mTimeIndex);
    mWorking.SetLength(kitchenXml::Float(root, cookingTime.get_utf8()));
    SetWorkState(kIdle);
}

void TLRJuiceGranny::SetPosition(const CV50::TVec2& p)
{
    PlaceGranny(p);
    for (const sPlace& place : mBlenders)
        place.blender->SetPosition(Plus(p, place.offset));
    TLRObject::SetPosition(p);
}

void TLRJuiceGranny::SetLayer(int layer)
{
    // Her order buttons lie under her tickets, unlike the other grannies'.
    LayerGranny(layer, layer + 2, layer + 3);
    for (const sPlace& place : mBlenders)
        place.blender->SetLayer(layer + 10);
    TLRObject::SetLayer(layer);
}

void TLRJuiceGranny::GetChildObjects(std::vector<TLRObject*>& children)
{
    for (const sPlace& place : mBlenders)
        children.push_back(place.blender.get());
    AppendOrderButtons(children);
}

TLRBlender* TLRJuiceGranny::GetFreePlace() const
{
    for (const sPlace& place : mBlenders)
        if (place.blender->GetProductType() == kProductNone)
            return place.blender.get();
    return nullptr;
}

void TLRJuiceGranny::SetWorkState(eWorkState state)
{
    switch (state) {
    case kIdle:
        mWorking.Reset();
        mCurProduct = kProductNone;
        ShowGranny(mStand, "main");
        mCarried->SetVisible(false);
        break;
    case kToBlender:
        ShowGranny(mBring, "bring_dish");
        CarryPicture(mTickets.front());
        mCarried->SetVisible(true);
        mTargetBlender = GetFreePlace();
        mTarget = CV50::TVec2(mTargetBlender->GetPosition().x, mPos.y + mGrannyOffset.y);
        break;
    case kWorking:
        mCurProduct = mTickets.front();
        mGranny->SetTexture(mWork);
        mCarried->SetVisible(false);
        mTargetBlender->Run(mCurProduct);
        mGranny->Play(CV50::str(Darla() >= 2 ? "work_fast" : "work"));
        PlayProductSound(mPreparingSounds, mCurProduct);
        break;
    case kBack:
        PlayProductSound(mReadySounds, mCurProduct);
        mTargetBlender->Stop(mCurProduct);
        mTarget = Plus(mPos, mGrannyOffset);
        mTickets.erase(mTickets.begin());
        UpdateWorkTickets();
        ShowGranny(mReturn, "move_back");
        mCarried->SetVisible(false);
        mTargetBlender = nullptr;
        break;
    case kNew: break;
    }
    mWorkState = state;
}

void TLRJuiceGranny::Update(float dt)
{
    UpdateWork(dt);
}

void TLRJuiceGranny::UpdateWork(float dt)
{
    switch (mWorkState) {
    case kIdle:
        if (!mTickets.empty() && GetFreePlace())
            SetWorkState(kToBlender);
        break;
    case kToBlender:
        if (MoveGranny(dt))
            SetWorkState(kWorking);
        break;
    case kWorking:
        if (!kitchenTutorial::CookingFrozen())
            mWorking.Advance(dt);
        if (mWorking.Elapsed())
            SetWorkState(kBack);
        break;
    case kBack:
        if (MoveGranny(dt))
            SetWorkState(kIdle);
        break;
    case kNew: break;
    }
}

void TLRJuiceGranny::FilterProducts(TLROrder& order) const
{
    std::vector<eProduct> held;
    for (const sPlace& place : mBlenders)
        held.push_back(place.blender->GetProductType());
    KeepOrderable(order, held);
}
