// TLRCustomerItem: the item pictures of the current world and the sprite that shows one.
#include "restaurant/customer_item.h"

#include "core/mat.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "render/sprite.h"
#include "shell/user_data.h"

namespace {
// Loads a picture per product for the current world, keeps them in a map keyed by product, and
// shows at most one at a time through a single sprite. The constructor builds that sprite through
// Init before anything else touches it and hands it to the sprite holder; the destructor takes it
// out again. Position and scale share the sprite's draw matrix, so the two setters have to respect
// each other.
constexpr int kSubmarineWorld = 4;
}

TLRCustomerItem::TLRCustomerItem()
{
    // Has to run first, because the setters use mSprite without a null check. kProductNone then
    // finds no entry in the map, so the item starts hidden.
    Init();
    SetProduct(kProductNone);
    SetScale(0.5f);
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->AddChild(mSprite);
}

TLRCustomerItem::~TLRCustomerItem()
{
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->RemoveChild(mSprite);
}

void TLRCustomerItem::Init()
{
    const TUserData* user = TUserData::GetInstance();
    const bool submarine = user && user->mWorld == kSubmarineWorld;
    // The empty name stands for a product the world serves without a picture in hand.
    const struct {
        eProduct product;
        const char* name;
    } kPictures[] = {
        {kProductCola, "restaurants/{world}/items/cola01"},
        {kProductIce, "restaurants/{world}/items/cola_ice01"},
        {kProductDessert, "restaurants/{world}/items/dessert01"},
        {kProductSnack, submarine ? "" : "restaurants/{world}/items/snack_bottom01"},
        {kProductOrangeJuice, submarine ? "restaurants/submarine/items/orange_juice" : ""},
        {kProductGreenJuice, submarine ? "restaurants/submarine/items/green_juice" : ""},
    };
    TResourceManager* resources = TResourceManager::GetInstance();
    for (const auto& picture : kPictures)
        mTextures[picture.product] = resources ? resources->GetTexture(CV50::str(picture.name), false) : nullptr;
    mSprite = CV50::TSprite::Create(0, nullptr);
    mSprite->SetVisible(false);
}

void TLRCustomerItem::SetProduct(eProduct product)
{
    const auto texture = mTextures.find(product);
    if (texture == mTextures.end()) {
        mSprite->SetVisible(false);
        return;
    }
    mSprite->SetTexture(texture->second);
    mSprite->SetVisible(true);
}

void TLRCustomerItem::SetVisible(bool visible)
{
    mSprite->SetVisible(visible);
}

void TLRCustomerItem::SetLayer(int layer)
{
    mSprite->SetLayer(layer, false);
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->MarkDirty();
}

void TLRCustomerItem::SetPosition(const CV50::TVec2& position)
{
    auto& matrix = mSprite->GetDrawSpec().mMatrix;
    matrix.m[2][0] = position.x;
    matrix.m[2][1] = position.y;
}

// The new matrix replaces the old one, so scales do not multiply up: 0.5 set twice is still 0.5.
// The replacement would also lose the translation, so the position is read first and written back
// afterwards.
void TLRCustomerItem::SetScale(float scale)
{
    const CV50::TVec2 position(mSprite->GetDrawSpec().mMatrix.m[2][0], mSprite->GetDrawSpec().mMatrix.m[2][1]);
    mSprite->GetDrawSpec().mMatrix = CV50::TMat3().Scale(scale);
    SetPosition(position);
}
