// TLRGranny: reading her file and her burners', the ticket queue, the walk, the work cycle
// and the quality errand that interrupts it.
#include "restaurant/granny.h"

#include "core/debug.h"
#include "fs/xml.h"
#include "framework/fx_support.h"
#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "restaurant/button.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/kitchen_tutorial.h"
#include "restaurant/kitchen_xml.h"
#include "restaurant/primus.h"
#include "restaurant/source.h"
#include "shell/user_data.h"

#include <algorithm>
#include <cmath>
#include <tinyxml.h>

namespace {

// Inactive order buttons stand this far off, out of sight and reach.
constexpr float kAway = 10000.0f;

CV50::TVec2 Plus(const CV50::TVec2& a, const CV50::TVec2& b)
{
    return CV50::TVec2(a.x + b.x, a.y + b.y);
}

// The root of the burner's file, or null with an "ERROR: " line naming it.
const TiXmlElement* BurnerRoot(const CV50::str& file)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    CV50::str name = file;
    TResourceManager::ReplaceWorldName(name);
    CV50::TXmlDocument* document = resources ? resources->GetXml(name) : nullptr;
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    if (!root)
        CV50::qnWriteDbg("ERROR: the burner file \"" + file + "\" is missing or broken; that burner is not built");
    return root;
}

int Darla()
{
    const TUserData* user = TUserData::GetInstance();
    return user ? user->mCurrentRecord.mUpgVovar : 0;
}

} // namespace

TLRGranny::TLRGranny(int burnerLevel) : mBurnerLevel(burnerLevel)
{
    mTable = CV50::TSprite::Create(1, nullptr);
    mGranny = CV50::TAnimatedSprite::Create(0);
    mGranny->SetClock(kitchenArt::GameClock());
    mGranny->Play(CV50::str("idle"));
    mPrepared = CV50::TAnimatedSprite::Create(0);
    mPrepared->SetClock(kitchenArt::GameClock());
    mPrepared->SetVisible(false);
    mCarried = CV50::TSprite::Create(0, nullptr);
    mGranny->AddChild(mPrepared);
    mGranny->AddChild(mCarried);
    fx::AddSprite(mTable);
    fx::AddSprite(mGranny);
}

TLRGranny::~TLRGranny()
{
    fx::RemoveSprite(mTable);
    fx::RemoveSprite(mGranny);
    for (const auto& ticket : mTicketSprites)
        fx::RemoveSprite(ticket);
}

void TLRGranny::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    TLRObject::Init(level, root);
    const CV50::str levelName = CV50::str::getFormatted("level%d", mBurnerLevel);
    for (const TiXmlElement* element = level ? level->FirstChildElement("primus") : nullptr; element;
         element = element->NextSiblingElement("primus")) {
        const TiXmlElement* burnerRoot = BurnerRoot(kitchenXml::Text(element, "file"));
        if (!burnerRoot)
            continue;
        auto primus = std::make_unique<TLRPrimus>();
        primus->Init(burnerRoot->FirstChildElement(levelName.get_utf8()), burnerRoot);
        primus->GetQualityButton().mEvent.Subscribe(MakeDelegate(this, &TLRGranny::OnPrimusButton));
        mBurners.push_back({std::move(primus), kitchenXml::Vec2(element, "offset")});
    }
    for (const TiXmlElement* element = root ? root->FirstChildElement("order_button") : nullptr; element;
         element = element->NextSiblingElement("order_button")) {
        auto trigger = std::make_unique<TLRTrigger>();
        trigger->Init(element, element);
        trigger->SetActive(true);
        trigger->mEvent.Subscribe(MakeDelegate(this, &TLRGranny::OnOrderTrigger));
        mTriggers.push_back({std::move(trigger), kitchenXml::Vec2(element, "offset")});
    }
    mFirstTicket = kitchenXml::Vec2(root, "offset_first_ticket");
    mNextTicket = kitchenXml::Vec2(root, "offset_next_ticket");
    mCapacity = unsigned(std::max(kitchenXml::Int(root, "max_order_count"), 0));
    for (unsigned i = 0; i < mCapacity; ++i) {
        mTicketSprites.push_back(CV50::TSprite::Create(2, nullptr));
        mTicketSprites.back()->SetVisible(false);
        fx::AddSprite(mTicketSprites.back());
    }
    for (int value = 0; value <= kProductDirtyGlass; ++value) {
        const auto product = eProduct(value);
        const std::string tag = Tags<eProduct>::ms_tag_table.getTag(product).get_utf8();
        if (const CV50::str name = kitchenXml::Text(root, ("ticket_" + tag).c_str()); name.bytes())
            mTicketTextures[product] = fx::Texture(name, true);
        if (const CV50::str name = kitchenXml::Text(root, ("cooked_" + tag).c_str()); name.bytes())
            mPreparedTextures[product] = kitchenArt::Animation(name, true);
        if (const CV50::str name = kitchenXml::Text(root, ("moved_" + tag).c_str()); name.bytes())
            mCarriedTextures[product] = fx::Texture(name, true);
        if (const CV50::str name = kitchenXml::Text(root, ("sound_cooking_" + tag).c_str()); name.bytes())
            mPreparingSounds[product] = name;
    }
    mTable->SetTexture(fx::Texture(kitchenXml::Text(root, "texture_table"), true));
    mStand = kitchenArt::Animation(kitchenXml::Text(root, "texture_granny_stand"), true);
    mWork = kitchenArt::Animation(kitchenXml::Text(root, "texture_granny_work"), true);
    mBring = kitchenArt::Animation(kitchenXml::Text(root, "texture_granny_bring"), true);
    mReturn = kitchenArt::Animation(kitchenXml::Text(root, "texture_granny_return"), true);
    mGranny->SetTexture(mStand);
    mGrannyOffset = kitchenXml::Vec2(root, "offset_granny");
    mPrepared->SetLayer(kitchenXml::Int(root, "cooked_layer"));
    kitchenArt::Place(*mPrepared, kitchenXml::Vec2(root, "cooked_offset"));
    mCarried->SetLayer(kitchenXml::Int(root, "moved_layer"));
    kitchenArt::Place(*mCarried, kitchenXml::Vec2(root, "moved_offset"));
    mPreparing.SetLength(kitchenXml::Float(root, "cooking_time"));
    mInstalling.SetLength(kitchenXml::Float(root, "install_time"));
    mQualityTime.SetLength(kitchenXml::Float(root, "quality_time"));
    mSpeed = kitchenXml::Float(root, "move_speed");
    TUtils::SetSpriteScale(mGranny.get(), kitchenXml::Float(root, "granny_scale", 1.0f));
    SetWorkState(kIdle, false);
    SetQualityState(kNoErrand);
}

void TLRGranny::SetPosition(const CV50::TVec2& p)
{
    kitchenArt::Place(*mTable, p);
    mGrannyPos = Plus(p, mGrannyOffset);
    kitchenArt::Place(*mGranny, mGrannyPos);
    for (const sPrimus& burner : mBurners)
        burner.primus->SetPosition(Plus(p, burner.offset));
    for (const sTrigger& button : mTriggers)
        button.trigger->SetPosition(button.trigger->Active() ? Plus(p, button.offset) : Plus(p, CV50::TVec2(kAway, kAway)));
    for (size_t i = 0; i < mTicketSprites.size(); ++i)
        kitchenArt::Place(*mTicketSprites[i], CV50::TVec2(p.x + mFirstTicket.x + float(i) * mNextTicket.x,
                                                          p.y + mFirstTicket.y + float(i) * mNextTicket.y));
    TLRObject::SetPosition(p);
}

void TLRGranny::SetLayer(int layer)
{
    mTable->SetLayer(layer);
    mGranny->SetLayer(layer + 1);
    for (const sPrimus& burner : mBurners)
        burner.primus->SetLayer(layer + 10);
    for (const sTrigger& button : mTriggers)
        button.trigger->SetLayer(layer + 3);
    for (const auto& ticket : mTicketSprites)
        ticket->SetLayer(layer + 2);
    TLRObject::SetLayer(layer);
}

void TLRGranny::GetChildObjects(std::vector<TLRObject*>& children)
{
    for (const sPrimus& burner : mBurners) {
        children.push_back(burner.primus.get());
        burner.primus->GetChildObjects(children);
    }
    for (const sTrigger& button : mTriggers)
        children.push_back(button.trigger.get());
}

void TLRGranny::ActivateProductTrigger(eProduct product, bool active)
{
    for (const sTrigger& button : mTriggers)
        if (button.trigger->GetProductType() == product)
            button.trigger->SetActive(active);
    SetPosition(mPos);
}

void TLRGranny::OnOrderTrigger(eProduct product)
{
    if (mTickets.size() >= mCapacity)
        return;
    mTickets.push_back(product);
    UpdateWorkTickets();
}

void TLRGranny::UpdateWorkTickets()
{
    for (size_t i = 0; i < mTicketSprites.size(); ++i) {
        if (i >= mTickets.size()) {
            mTicketSprites[i]->SetVisible(false);
            continue;
        }
        if (const auto texture = mTicketTextures.find(mTickets[i]); texture != mTicketTextures.end()) {
            mTicketSprites[i]->SetTexture(texture->second);
            mTicketSprites[i]->SetVisible(true);
        }
    }
}

void TLRGranny::OnPrimusButton(TLRButton* button)
{
    for (const sPrimus& burner : mBurners)
        if (&burner.primus->GetQualityButton() == button) {
            mQualityPrimus = burner.primus.get();
            SetQualityState(kToQuality);
        }
}

bool TLRGranny::MoveGranny(float dt)
{
    const float step = dt * mSpeed;
    const float dx = mTarget.x - mGrannyPos.x;
    const float dy = mTarget.y - mGrannyPos.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const bool arrived = step >= distance;
    if (arrived)
        mGrannyPos = mTarget;
    else
        mGrannyPos = CV50::TVec2(mGrannyPos.x + dx / distance * step, mGrannyPos.y + dy / distance * step);
    kitchenArt::Place(*mGranny, mGrannyPos);
    return arrived;
}

TLRPrimus* TLRGranny::GetFreePrimus() const
{
    for (const sPrimus& burner : mBurners)
        if (burner.primus->IsEmpty() && !burner.primus->IsWork())
            return burner.primus.get();
    return nullptr;
}

void TLRGranny::ShowGranny(const std::shared_ptr<CV50::TAnimatedTexture>& animation, const char* timeline)
{
    mGranny->SetTexture(animation);
    mGranny->Play(CV50::str(timeline));
}

void TLRGranny::SetWorkState(eWorkState state, bool appearanceOnly)
{
    switch (state) {
    case kIdle:
        if (!appearanceOnly) {
            mPreparing.Reset();
            mInstalling.Reset();
            mCurProduct = kProductNone;
            mInstallPrimus = nullptr;
        }
        ShowGranny(mStand, "main");
        mCarried->SetVisible(false);
        mPrepared->SetVisible(false);
        break;
    case kPreparing: {
        if (!appearanceOnly)
            mCurProduct = mTickets.front();
        mGranny->SetTexture(mWork);
        mPrepared->SetVisible(true);
        mCarried->SetVisible(false);
        const auto prepared = mPreparedTextures.find(mCurProduct);
        mPrepared->SetTexture(prepared != mPreparedTextures.end() ? prepared->second : nullptr);
        mPrepared->Play(CV50::str("main"));
        const auto carried = mCarriedTextures.find(mCurProduct);
        mCarried->SetTexture(carried != mCarriedTextures.end() ? carried->second : nullptr);
        mGranny->Play(CV50::str(Darla() >= 2 ? "work_fast" : "work"));
        if (const auto sound = mPreparingSounds.find(mCurProduct); sound != mPreparingSounds.end())
            fx::PlaySound(sound->second);
        break;
    }
    case kReady:
        if (!appearanceOnly) {
            mTickets.erase(mTickets.begin());
            UpdateWorkTickets();
        }
        ShowGranny(mBring, "bring_dish");
        mPrepared->SetVisible(false);
        mCarried->SetVisible(true);
        break;
    case kToBurner:
        if (!appearanceOnly) {
            mInstallPrimus = GetFreePrimus();
            mTarget = CV50::TVec2(mInstallPrimus->GetPosition().x, mGrannyPos.y);
        }
        ShowGranny(mBring, "bring_dish");
        mPrepared->SetVisible(false);
        mCarried->SetVisible(true);
        break;
    case kInstalling:
        ShowGranny(mBring, "bring_dish");
        mCarried->SetVisible(true);
        break;
    case kBack:
        if (!appearanceOnly) {
            mInstallPrimus->Run(mCurProduct);
            mTarget = Plus(mPos, mGrannyOffset);
        }
        ShowGranny(mReturn, "move_back");
        mCarried->SetVisible(false);
        mPrepared->SetVisible(false);
        break;
    case kNew: break;
    }
    mWorkState = state;
}

void TLRGranny::SetQualityState(eQualityState state)
{
    switch (state) {
    case kNoErrand:
        mQualityTime.Reset();
        mQualityPrimus = nullptr;
        SetWorkState(mWorkState, true);
        break;
    case kToQuality:
        mTarget = CV50::TVec2(mQualityPrimus->GetPosition().x, mGrannyPos.y);
        [[fallthrough]];
    case kAtQuality:
        ShowGranny(mReturn, "main");
        mPrepared->SetVisible(false);
        mCarried->SetVisible(false);
        break;
    case kFromQuality:
        mQualityPrimus->SetQuality(true);
        mTarget = Plus(mPos, mGrannyOffset);
        ShowGranny(mReturn, "main");
        mPrepared->SetVisible(false);
        mCarried->SetVisible(false);
        break;
    }
    mQualityState = state;
}

void TLRGranny::Update(float dt)
{
    if (mQualityState != kNoErrand)
        UpdateQuality(dt);
    else
        UpdateWork(dt);
}

void TLRGranny::UpdateWork(float dt)
{
    switch (mWorkState) {
    case kIdle:
        if (!mTickets.empty())
            SetWorkState(kPreparing, false);
        break;
    case kPreparing:
        if (!kitchenTutorial::CookingFrozen())
            mPreparing.Advance(dt);
        if (mPreparing.Elapsed())
            SetWorkState(kReady, false);
        break;
    case kReady:
        if (GetFreePrimus())
            SetWorkState(kToBurner, false);
        break;
    case kToBurner:
        if (MoveGranny(dt))
            SetWorkState(kInstalling, false);
        break;
    case kInstalling:
        mInstalling.Advance(dt);
        if (mInstalling.Elapsed())
            SetWorkState(kBack, false);
        break;
    case kBack:
        if (MoveGranny(dt))
            SetWorkState(kIdle, false);
        break;
    case kNew: break;
    }
}

void TLRGranny::UpdateQuality(float dt)
{
    switch (mQualityState) {
    case kToQuality:
        if (MoveGranny(dt))
            SetQualityState(kAtQuality);
        break;
    case kAtQuality:
        if (!kitchenTutorial::CookingFrozen())
            mQualityTime.Advance(dt);
        if (mQualityTime.Elapsed())
            SetQualityState(kFromQuality);
        break;
    case kFromQuality:
        if (MoveGranny(dt))
            SetQualityState(kNoErrand);
        break;
    case kNoErrand: break;
    }
}

void TLRGranny::FilterProducts(TLROrder& order) const
{
    TLROrder kept;
    const bool free = GetFreePrimus() && mWorkState == kIdle;
    for (int value = 1; value <= kProductDirtyGlass; ++value) {
        const auto product = eProduct(value);
        if (!order.FindProduct(product) || std::find(mTickets.begin(), mTickets.end(), product) != mTickets.end())
            continue;
        bool offered = false;
        for (const sTrigger& button : mTriggers)
            offered = offered || button.trigger->GetProductType() == product;
        if (!offered || free)
            kept.AddToOrder(product);
    }
    order = kept;
}
