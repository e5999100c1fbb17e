// TLRGrannyBase: reading the shared keys, the ticket queue and its pictures, the walk.
#include "restaurant/granny_base.h"

#include "core/debug.h"
#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/day_clock.h"
#include "restaurant/source.h"
#include "shell/user_data.h"

#include <algorithm>
#include <cmath>

namespace {

// Inactive order buttons stand this far off, out of sight and reach.
constexpr float kAway = 10000.0f;
// Her tickets, each a sprite: at least one.
constexpr buildRead::sMeaning kTicketCount{contentNumber::kTickets, true};

// For offsets a file may leave out: the default vector stands in for a missing key.
CV50::TVec2 OffsetPair(const TiXmlElement* root, const char* name)
{
    return buildRead::Pair(root, name, buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
}

} // namespace

TLRGrannyBase::TLRGrannyBase()
{
    mTable = CV50::TSprite::Create(1, nullptr);
    mGranny = CV50::TAnimatedSprite::Create(0);
    mGranny->SetClock(kitchenArt::GameClock());
    mGranny->Play(CV50::str("idle"));
    mPrepared = CV50::TAnimatedSprite::Create(0);
    mPrepared->SetClock(kitchenArt::GameClock());
    mPrepared->SetVisible(false);
    mCarried = CV50::TSprite::Create(0, nullptr);
    // As her children these two move with her when she walks. They are not registered on their
    // own, so the destructor removes only the table, her and the tickets.
    mGranny->AddChild(mPrepared);
    mGranny->AddChild(mCarried);
    fx::AddSprite(mTable);
    fx::AddSprite(mGranny);
}

TLRGrannyBase::~TLRGrannyBase()
{
    fx::RemoveSprite(mTable);
    fx::RemoveSprite(mGranny);
    for (const auto& ticket : mTicketSprites)
        fx::RemoveSprite(ticket);
}

int TLRGrannyBase::Darla()
{
    const TUserData* user = TUserData::GetInstance();
    // Without user data the upgrade counts as level 0, so her work runs at the normal speed's
    // timeline.
    return user ? user->mCurrentRecord.mUpgVovar : 0;
}

// Meant to run once for each granny: a second call would append another set of buttons and ticket
// sprites to the first.
void TLRGrannyBase::ReadGranny(const TiXmlElement* root)
{
    // She is ordered through her buttons, each a click area at its place beside her.
    for (const TiXmlElement* element = buildRead::Child(root, "order_button"); element;
         element = buildRead::Next(element, "order_button")) {
        auto trigger = std::make_unique<TLRTrigger>(TLRSource::eNeeds::kPictureAndProduct);
        trigger->Init(element, element);
        trigger->SetActive(true);
        trigger->mEvent.Subscribe(MakeDelegate(this, &TLRGrannyBase::OnOrderTrigger));
        // Each trigger is held by pointer, so its address stays valid while the vector grows;
        // AppendOrderButtons hands these addresses out.
        mTriggers.push_back({std::move(trigger), buildRead::Pair(element, "offset", buildRead::kOffset, buildRead::kOffset)});
    }
    mFirstTicket = OffsetPair(root, "offset_first_ticket");
    mNextTicket = OffsetPair(root, "offset_next_ticket");
    // The meaning demands at least one, which matters for the cast: a negative count would turn
    // into a huge unsigned one.
    mCapacity = unsigned(buildRead::Int(root, "max_order_count", kTicketCount));
    for (unsigned i = 0; i < mCapacity; ++i) {
        mTicketSprites.push_back(CV50::TSprite::Create(2, nullptr));
        mTicketSprites.back()->SetVisible(false);
        fx::AddSprite(mTicketSprites.back());
    }
    // Each product's pictures and sounds, where she has them.
    for (int value = 0; value <= kProductDirtyGlass; ++value) {
        const auto product = eProduct(value);
        // The tag completes each key, so a product tagged coffee is looked up as ticket_coffee,
        // cooked_coffee, moved_coffee, sound_cooking_coffee and sound_ready_coffee. A missing key
        // leaves no map entry, and the code that uses the maps checks for that.
        const std::string tag = Tags<eProduct>::ms_tag_table.getTag(product).get_utf8();
        if (const std::string key = "ticket_" + tag; buildRead::Has(root, key.c_str()))
            mTicketTextures[product] = kitchenArt::Picture(root, key.c_str(), true);
        if (const std::string key = "cooked_" + tag; buildRead::Has(root, key.c_str()))
            mPreparedTextures[product] = kitchenArt::Animation(root, key.c_str(), true);
        if (const std::string key = "moved_" + tag; buildRead::Has(root, key.c_str()))
            mCarriedTextures[product] = kitchenArt::Picture(root, key.c_str(), true);
        if (const CV50::str name = buildRead::Text(root, ("sound_cooking_" + tag).c_str(), buildRead::Or{""}); name.bytes())
            mPreparingSounds[product] = name;
        if (const CV50::str name = buildRead::Text(root, ("sound_ready_" + tag).c_str(), buildRead::Or{""}); name.bytes())
            mReadySounds[product] = name;
    }
    // Her table and her looks at each turn of her work.
    mTable->SetTexture(kitchenArt::NeededPicture(root, "texture_table", true));
    mStand = kitchenArt::NeededAnimation(root, "texture_granny_stand", true);
    mWork = kitchenArt::NeededAnimation(root, "texture_granny_work", true);
    mBring = kitchenArt::NeededAnimation(root, "texture_granny_bring", true);
    mReturn = kitchenArt::NeededAnimation(root, "texture_granny_return", true);
    mGranny->SetTexture(mStand);
    mGrannyOffset = OffsetPair(root, "offset_granny");
    mPrepared->SetLayer(buildRead::Int(root, "cooked_layer", buildRead::kLayer, buildRead::Or{0}));
    kitchenArt::Place(*mPrepared, OffsetPair(root, "cooked_offset"));
    mCarried->SetLayer(buildRead::Int(root, "moved_layer", buildRead::kLayer, buildRead::Or{0}));
    kitchenArt::Place(*mCarried, OffsetPair(root, "moved_offset"));
    mSpeed = buildRead::Float(root, "move_speed", buildRead::kSpeed);
    TUtils::SetSpriteScale(mGranny.get(), buildRead::Float(root, "granny_scale", buildRead::kScale, buildRead::Or{1.0f}));
}

void TLRGrannyBase::PlaceGranny(const CV50::TVec2& p)
{
    kitchenArt::Place(*mTable, p);
    // This is her home spot beside the table; MoveGranny changes mGrannyPos from here on, while
    // mGrannyOffset keeps the way back.
    mGrannyPos = Plus(p, mGrannyOffset);
    kitchenArt::Place(*mGranny, mGrannyPos);
    for (const sTrigger& button : mTriggers)
        button.trigger->SetPosition(button.trigger->Active() ? Plus(p, button.offset) : Plus(p, CV50::TVec2(kAway, kAway)));
    // The tickets form an evenly spaced row. With p at (100, 200), a first offset of (10, -20) and
    // a next offset of (30, 0), they stand at (110, 180), (140, 180) and (170, 180).
    for (size_t i = 0; i < mTicketSprites.size(); ++i)
        kitchenArt::Place(*mTicketSprites[i], CV50::TVec2(p.x + mFirstTicket.x + float(i) * mNextTicket.x,
                                                          p.y + mFirstTicket.y + float(i) * mNextTicket.y));
}

void TLRGrannyBase::LayerGranny(int layer, int buttonLayer, int ticketLayer)
{
    mTable->SetLayer(layer);
    mGranny->SetLayer(layer + 1);
    for (const sTrigger& button : mTriggers)
        button.trigger->SetLayer(buttonLayer);
    for (const auto& ticket : mTicketSprites)
        ticket->SetLayer(ticketLayer);
}

void TLRGrannyBase::AppendOrderButtons(std::vector<TLRObject*>& children) const
{
    for (const sTrigger& button : mTriggers)
        children.push_back(button.trigger.get());
}

void TLRGrannyBase::ActivateProductTrigger(eProduct product, bool active)
{
    for (const sTrigger& button : mTriggers)
        if (button.trigger->GetProductType() == product)
            button.trigger->SetActive(active);
    // A button's place depends on whether it is active, and only placing applies that, so
    // everything is placed again to bring the button in or send it away.
    SetPosition(mPos);
}

void TLRGrannyBase::Serves(std::set<eProduct>& ready) const
{
    // An inactive button adds nothing. Ready is virtual, so the derived granny decides what a
    // ticket for the product ends up as.
    for (const sTrigger& button : mTriggers)
        if (button.trigger->Active())
            Ready(button.trigger->GetProductType(), ready);
}

void TLRGrannyBase::OnOrderTrigger(eProduct product)
{
    // A press on a full queue is dropped. The limit also ensures that each ticket has a sprite:
    // with a capacity of 3, a fourth press does nothing until a ticket has left.
    if (mTickets.size() >= mCapacity)
        return;
    mTickets.push_back(product);
    UpdateWorkTickets();
}

bool TLRGrannyBase::HasTicket(eProduct product) const
{
    return std::find(mTickets.begin(), mTickets.end(), product) != mTickets.end();
}

void TLRGrannyBase::UpdateWorkTickets()
{
    // Sprites belong to places in the queue, not to tickets. When the front ticket goes, the
    // second takes over sprite 0 and the last used sprite is hidden.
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

bool TLRGrannyBase::MoveGranny(float dt)
{
    // At a speed of 100 and a dt of 0.1 the step is 10. From (0, 0) towards (30, 40) the distance
    // is 50, so she moves by (30 / 50 * 10, 40 / 50 * 10), which is (6, 8).
    const float step = dt * mSpeed;
    const float dx = mTarget.x - mGrannyPos.x;
    const float dy = mTarget.y - mGrannyPos.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Snapping to the target keeps her from overshooting it. A distance of 0 also counts as
    // arrived, so the division below does not meet a zero.
    const bool arrived = step >= distance;
    if (arrived)
        mGrannyPos = mTarget;
    else
        mGrannyPos = CV50::TVec2(mGrannyPos.x + dx / distance * step, mGrannyPos.y + dy / distance * step);
    kitchenArt::Place(*mGranny, mGrannyPos);
    return arrived;
}

// Advances only the interval or walk of the given state and returns the state to be in next. It
// enters nothing itself: the caller must do that, and must set mTarget on entering kCarryTo and
// kCarryBack, since both walks head for it. One call moves on by one state at most.
int TLRGrannyBase::NextCarryState(int state, float dt, sTimeInterval& preparing, sTimeInterval& settingDown, bool standFree)
{
    switch (state) {
    case kCarryIdle: return mTickets.empty() ? state : kCarryPreparing;
    case kCarryPreparing: return WorkDone(preparing, dt) ? kCarryReady : state;
    // She stands with the dish in hand for as many frames as it takes until the caller reports a
    // free stand.
    case kCarryReady: return standFree ? kCarryTo : state;
    case kCarryTo: return MoveGranny(dt) ? kCarrySettingDown : state;
    case kCarrySettingDown:
        // Setting a dish down goes on while the day is held, as her walks do.
        settingDown.Advance(dt);
        return settingDown.Elapsed() ? kCarryBack : state;
    case kCarryBack: return MoveGranny(dt) ? kCarryIdle : state;
    default: return state;
    }
}

bool TLRGrannyBase::WorkDone(sTimeInterval& time, float dt)
{
    // Only the day clock's share of dt counts, so this work stands still while the day is held.
    time.Advance(TDayClock::Share(dt));
    return time.Elapsed();
}

void TLRGrannyBase::ShowGranny(const std::shared_ptr<CV50::TAnimatedTexture>& animation, const char* timeline)
{
    mGranny->SetTexture(animation);
    mGranny->Play(CV50::str(timeline));
}

void TLRGrannyBase::CarryPicture(eProduct product)
{
    const auto carried = mCarriedTextures.find(product);
    // Without a picture for the product the texture is cleared, so she does not carry the look of
    // the previous dish.
    mCarried->SetTexture(carried != mCarriedTextures.end() ? carried->second : nullptr);
}

void TLRGrannyBase::PlayProductSound(const std::map<eProduct, CV50::str>& sounds, eProduct product)
{
    // A product without an entry makes no sound.
    if (const auto sound = sounds.find(product); sound != sounds.end())
        fx::PlaySound(sound->second);
}
