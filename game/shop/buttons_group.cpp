// TSHButtonsGroup: once one button of the group is hit, the later ones are tested far off
// screen, so only one button of a group is ever hovered.
#include "shop/buttons_group.h"

#include "render/draw_spec.h"
#include "shop/shop_button.h"
#include "shop/shop_file.h"
#include "shop/shop_sprites.h"


// Runs one main button and a row of extra buttons that stay hidden until the group is hit. HitTest
// records the hovered button, shows the extras and restarts the reveal timer; Update counts that
// timer down and hides the extras again. The spacing of the row comes from the shop file and is
// used by SetPosition.
TSHButtonsGroup::TSHButtonsGroup()
{
    const TiXmlElement* shop = shopfile::Root();
    mSpacing = CV50::TVec2(shopfile::Float(shop, "buttons_off_x", contentNumber::kCoordinate), shopfile::Float(shop, "buttons_off_y", contentNumber::kCoordinate));
}

// The group owns its buttons, so pointers from GetButtonByUpgradeId end with it.
TSHButtonsGroup::~TSHButtonsGroup()
{
    for (TSHShopButton* button : mExtras)
        delete button;
    delete mMain;
}

// Takes ownership of the button. A new main button replaces and deletes the old one, while extras
// are appended and start hidden; null is ignored.
void TSHButtonsGroup::AddButton(TSHShopButton* button, bool main)
{
    if (!button)
        return;
    if (main) {
        delete mMain;
        mMain = button;
        return;
    }
    button->Hide();
    button->HideTexts();
    mExtras.push_back(button);
}

void TSHButtonsGroup::SetState(unsigned state)
{
    if (mMain)
        mMain->SetState(int(state));
    for (TSHShopButton* button : mExtras)
        button->SetState(int(state));
}

void TSHButtonsGroup::SetPosition(CV50::TVec2 const& position)
{
    if (mMain)
        mMain->SetPosition(position);
    // Centres the row under the position: three extras give centre 1 and offsets of -1, 0 and 1
    // spacings, two give -0.5 and 0.5. Extras added later are not placed until the next call.
    const float centre = (float(mExtras.size()) - 1) / 2;
    float k = 0;
    for (TSHShopButton* button : mExtras) {
        button->SetPosition(CV50::TVec2(position.x + (k - centre) * mSpacing.x, position.y + mSpacing.y));
        ++k;
    }
}

void TSHButtonsGroup::Show()
{
    // The extras are left out, as only a hit reveals them.
    if (mMain)
        mMain->Show();
}

void TSHButtonsGroup::Hide()
{
    if (mMain)
        mMain->Hide();
    for (TSHShopButton* button : mExtras)
        button->Hide();
}

bool TSHButtonsGroup::HitTest(CV50::TPoint const& point, CV50::TDrawSpec const& spec)
{
    mHovered = nullptr;
    // The main button is tested first, so it wins where an extra overlaps it.
    if (mMain && mMain->HitTest(point, spec))
        mHovered = mMain;
    for (TSHShopButton* button : mExtras) {
        if (mHovered)
            button->HitTest(shopsprites::kFarAway, spec);
        else if (button->HitTest(point, spec))
            mHovered = button;
    }
    if (!mHovered)
        return false;
    for (TSHShopButton* button : mExtras)
        button->Show();
    mRevealTimer = kRevealSeconds;
    return true;
}

bool TSHButtonsGroup::MouseDown()
{
    if (mMain && mMain->MouseDown())
        return true;
    for (TSHShopButton* button : mExtras)
        if (button->MouseDown())
            return true;
    return false;
}

bool TSHButtonsGroup::MouseUp()
{
    bool clicked = mMain && mMain->MouseUp();
    // With extras present, a click on the main button does not count. Its MouseUp has still been
    // called above, so it gets the release.
    if (!mExtras.empty())
        clicked = false;
    for (TSHShopButton* button : mExtras)
        if (!clicked && button->MouseUp())
            clicked = true;
    return clicked;
}

TSHShopButton* TSHButtonsGroup::GetButtonByUpgradeId(int id) const
{
    if (mMain && mMain->GetId() == id)
        return mMain;
    for (TSHShopButton* button : mExtras)
        if (button->GetId() == id)
            return button;
    return nullptr;
}

void TSHButtonsGroup::Update(float dt)
{
    mRevealTimer -= dt;
    if (mMain)
        mMain->Update(dt);
    for (TSHShopButton* button : mExtras) {
        button->Update(dt);
        // An expired timer alone is not enough: the extras stay while the last HitTest found a
        // hovered button, even with the timer below zero.
        if (mRevealTimer <= 0 && !mHovered)
            button->Hide();
    }
}
