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
    mBlenders.Read(level, "place");
    ReadGranny(root);
    const CV50::str cookingTime = CV50::str::getFormatted("cooking_time%d", mTimeIndex);
    mWorking.SetLength(kitchenXml::Float(root, cookingTime.get_utf8()));
    SetWorkState(kIdle);
}

void TLRJuiceGranny::SetPosition(const CV50::TVec2& p)
{
    PlaceGranny(p);
    mBlenders.SetPosition(p);
    TLRObject::SetPosition(p);
}

void TLRJuiceGranny::SetLayer(int layer)
{
    // Her order buttons lie under her tickets, unlike the other grannies'.
    LayerGranny(layer, layer + 2, layer + 3);
    mBlenders.SetLayer(layer + 10);
    TLRObject::SetLayer(layer);
}

void TLRJuiceGranny::GetChildObjects(std::vector<TLRObject*>& children)
{
    mBlenders.AppendTo(children);
    AppendOrderButtons(children);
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
        mTargetBlender = mBlenders.FirstEmpty()->object.get();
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
        if (!mTickets.empty() && mBlenders.FirstEmpty())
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
    KeepOrderable(order, mBlenders.Held());
}
