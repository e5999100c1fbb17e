// TSHShopLoop: the fades run on the interface timer; the screen without a scene (first frame,
// or the frame in which a fade-out ended) builds one or leaves, by the exit mode.
#include "shop/shop_loop.h"

#include "core/platform.h"
#include "framework/audio_manager.h"
#include "framework/fly_text.h"
#include "framework/resource_manager.h"
#include "framework/script_state.h"
#include "framework/sprite_holder.h"
#include "framework/tutorial_frames.h"
#include "framework/storage.h"
#include "framework/utils.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/sprite.h"
#include "restaurant/level_sources.h"
#include "shell/metrics.h"
#include "shell/user_data.h"
#include "shop/panel_tutorial.h"
#include "shop/shop_file.h"
#include "shop/shop_level.h"
#include "shop/shop_sprites.h"
#include "shop/upgrades.h"
#include "shop/upgrades_list.h"
#include "ui/modal_window.h"
#include "ui/widgets/button.h"
#include "ui/widgets/text.h"
#include "ui/window_manager.h"

#include <lua.hpp>

using CV50::str;

namespace {

// Runs the shop as a small state machine stepped by OnTaskAnimate. A frame that finds no scene
// calls LevelStart, which builds the scene and list and starts the fade-in; the list then takes
// input and updates until ToGame, ToMenu or the reload key starts a fade-out. When that ends,
// DeleteScene drops both objects, and later in the same frame the exit mode picks the mini-game,
// the main menu or a rebuild. The mode must therefore be set before the fade-out ends. Script
// calls and mouse events can arrive while no list exists, so their handlers test for it.
constexpr const char* kShopLoopGlobals[] = {"ToGame", "ToMenu", "RollLeft", "RollRight", "Upgrade", "EnableContinue"};
constexpr int kReloadKey = 0x52;

void ShowMessage(const char* label)
{
    shopsprites::ShowMessage(shopfile::String(str(label)));
}

// Accepts null, so a layout that lacks one of the optional children needs no test at the call
// sites.
void Enable(CV50::TWindow* window, bool enabled)
{
    if (!window)
        return;
    if (enabled)
        window->AddFlags(CV50::TWindow::kWindowEnabled);
    else
        window->RemoveFlags(CV50::TWindow::kWindowEnabled);
}

// The name of the shop tutorial, from "tutorials"/"levels" of the tutorial file.
str ShopTutorialName()
{
    return shopfile::Text(TTutorial::Lessons(str("the shop opens without its lesson")), "shop");
}

} // namespace

CV50::TWindow* TSHShopLoopDynamicCreate()
{
    return new TSHShopLoop;
}

CV50::TClassId TSHShopLoop::ClassId()
{
    // The factory's address serves as the class id: it is unique in the program, so IsKindOf needs
    // only a pointer comparison.
    return reinterpret_cast<CV50::TClassId>(&TSHShopLoopDynamicCreate);
}

TSHShopLoop::TSHShopLoop()
{
    // Sprites still held from before would otherwise be drawn along with the shop, since Draw
    // shows the whole holder.
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->RemoveChildren();
    PublishLua();
    TSHUpgrades::Init();
}

TSHShopLoop::~TSHShopLoop()
{
    // Both pointers are null if a fade-out has already run DeleteScene, and deleting null does
    // nothing.
    delete mLevel;
    delete mList;
    TStorage<TFHFlyText>::DestroyAll();
    UnpublishLua();
}

str TSHShopLoop::Context(int world)
{
    static const char* const kWords[] = {"", "log_ride", "haunted_house", "submarine", "tree_tops", "gold_mine"};
    // Worlds count from 1 and the table from 0: world 3 reads kWords[2] and gives
    // "haunted_house_shop". The range test keeps any other number from indexing outside the table.
    const char* word = world >= 1 && world <= 6 ? kWords[world - 1] : "";
    return str(word) + str("_shop");
}

void TSHShopLoop::Init(CV50::TWindowStyle& style)
{
    CV50::TWindow::Init(style);
    TMetrics::SwitchToUpgradeScreen();
    TResourceManager* resources = TResourceManager::GetInstance();
    mOverlay = CV50::TSprite::Create(0, resources ? resources->GetMenuSceneTexture(str("ui/surfaces/black")) : nullptr);
    CV50::TDrawSpec& spec = mOverlay->GetDrawSpec();
    spec.mMatrix.Scale(512, 384);
    shopsprites::Place(*mOverlay, CV50::TVec2(512, 384));
    // The overlay starts opaque, matching the initial mFadeAlpha of 1, so nothing shows before the
    // first scene is built.
    spec.mAlpha = 1;
    StartWindowAnimation(0, CV50::TAnimTask::kRepeatFromNow);
    if (CV50::TModalWindow* modal = FindParentModal())
        modal->SetDefaultFocus(this);
    if (CV50::TWindowManager* windows = CV50::TWindowManager::GetInstance())
        windows->SetFocus(this);
    TUserData* player = TUserData::GetInstance();
    // The music enum counts from 0, so world 1 becomes value 0 and world 6 value 5; a world
    // outside that range starts no music instead of casting to a bad value.
    if (TAudioManager* audio = TAudioManager::GetInstance(); audio && player && player->mWorld >= 1 && player->mWorld <= 6)
        audio->PlayGameMusic(eWorld(player->mWorld - 1));
    TMetrics::SwitchToUpgradeScreen();
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    if (platform && resources)
        platform->SetCursor(resources->GetCursor(str("cursor/arrow")), CV50::TPoint(1, 1));
}

void TSHShopLoop::PostChildrenInit(CV50::TWindowStyle& style)
{
    // The children are looked up here and not in Init because they must exist first. A missing
    // name or a child of another type leaves its pointer null, which the later uses allow for.
    CV50::TWindow::PostChildrenInit(style);
    auto child = [this](const char* name) { return GetChildWindow(str(name), -1); };
    mTutorialPanel = CV50::TWindow::GetCast<TSHPanelTutorial>(child("fhpaneltutorialsh"));
    mLeftArrow = CV50::TWindow::GetCast<CV50::TButton>(child("left_arrow"));
    mRightArrow = CV50::TWindow::GetCast<CV50::TButton>(child("right_arrow"));
    mLeftArrowPanel = child("left_arrow_panel");
    mRightArrowPanel = child("right_arrow_panel");
    mMenuButton = CV50::TWindow::GetCast<CV50::TButton>(child("tomainmenu"));
    mContinueButton = CV50::TWindow::GetCast<CV50::TButton>(child("continue"));
    mDescription = CV50::TWindow::GetCast<CV50::TText>(child("description"));
    mCash = CV50::TWindow::GetCast<CV50::TText>(child("cash"));
}

bool TSHShopLoop::OnTaskAnimate()
{
    TUtils* utils = TUtils::GetInstance();
    // The timers must advance before the tick is read, or the fades would run on the previous
    // frame's time.
    if (utils)
        utils->UpdateTimers();
    const float dt = utils ? utils->GetTimer(TUtils::kInterfaceTimer).GetTickTime() : 0.0f;
    TStorage<TFHFlyText>::ForEach(&TFHFlyText::Update);
    TStorage<TFHFlyText>::Remove();
    // The two fade flags and the steady state exclude each other, so the scene and the list are
    // not updated during a fade. At speed 2 a tick of 0.1 s moves the alpha by 0.2, and five such
    // ticks complete a fade.
    if (mShowing) {
        mFadeAlpha -= dt * mFadeSpeed;
        if (mFadeAlpha <= 0) {
            mFadeAlpha = 0;
            mShowing = false;
            TMetrics::SwitchToUpgradeScreen();
            // The messages wait for the end of the fade-in, so they open over a visible shop. The
            // tests are independent: one fade can raise both.
            if (mList && mList->HasNew())
                ShowMessage("story_new_upgrades");
            if (mList && mList->GetGroups().empty())
                ShowMessage("all_upgrades_purchased");
        }
    } else if (mHiding) {
        mFadeAlpha += dt * mFadeSpeed;
        if (mFadeAlpha >= 1) {
            mFadeAlpha = 1;
            mHiding = false;
            // The metrics come from the list, so they are written before DeleteScene frees it. A
            // reload keeps kStay and writes none.
            if ((mExitMode == kToGame || mExitMode == kToMenu) && mList)
                mList->DumpMetrics();
            DeleteScene();
        }
    } else if (mLevel && mList) {
        mLevel->Update(dt);
        mList->Update(dt);
        if (mDescription)
            mDescription->SetText(mList->GetUpgradeDescription());
        if (mCash)
            mCash->SetText(str::getFormatted("%s %d", shopfile::String(str("cash")), mList->GetCash()));
        UpdateArrows();
        // Runs every steady frame, so leaving is possible again as soon as the lesson's panel is
        // hidden, even if the script never calls EnableContinue.
        if (!mTutorialPanel || !mTutorialPanel->IsShown())
            SetLeaveButtons(true);
    }
    // The scene's animations move on here; drawing only shows them.
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->Animate();
    if (mOverlay)
        mOverlay->GetDrawSpec().mAlpha = mFadeAlpha;
    // True on the first frame and on the frame whose fade-out has just deleted the scene; the
    // black overlay is opaque in both cases, which hides the switch.
    if (!mLevel) {
        if (mExitMode == kToGame) {
            levelSources::ToMiniGameBeforeLevel();
        } else if (mExitMode == kToMenu) {
            if (utils)
                utils->SetLoadPart(TUtils::kLoadMainMenu);
            RunScreenLua(str("SwapToModal('scripts/loader.lua')"));
        } else {
            LevelStart();
        }
    }
    if (CV50::TWindowManager* windows = CV50::TWindowManager::GetInstance())
        windows->InvalidateScreen();
    return true;
}

void TSHShopLoop::LevelStart()
{
    // Clears the mode left by an earlier exit, so that a later fade-out without a new choice
    // rebuilds the shop.
    mExitMode = kStay;
    shopfile::ResetReports();
    TUserData* player = TUserData::GetInstance();
    const int world = player ? player->mWorld : 1;
    CV50::TPlatform::SetConfig(str("qn_context"), Context(world));
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->RemoveChildren();
    // The raw pointer takes ownership from the unique_ptr; DeleteScene or the destructor frees it.
    mLevel = MakeShopLevel(world).release();
    mList = new TSHUpgradesList;
    UpdateArrows();
    if (player) {
        sModeInfo& mode = player->mModes[player->mModeIndex];
        // -1 stands unless a lesson starts below, which sets 0.
        mode.mTutorialSkip = -1;
        // The lesson of the casual story's first shop; the file is read for it alone.
        const bool teaches = player->GetCurrGameMode() == 0 && player->GetCurrLevelNum() == 4 && mTutorialPanel;
        // The name is empty when no lesson is due or the file gives none, and the shop then opens
        // with its leave buttons untouched. The list must already exist, as the lesson is set up
        // with it.
        if (const str tutorial = teaches ? ShopTutorialName() : str(); tutorial.bytes()) {
            mode.mTutorialSkip = 0;
            mTutorialPanel->SetupShopTutorial(tutorial, mList);
            mTutorialPanel->SetSpriteHolder();
            SetLeaveButtons(false);
        }
    }
    mFadeAlpha = 1;
    mShowing = true;
    mHiding = false;
}

void TSHShopLoop::DeleteScene()
{
    // The objects go first, while the holder still has their sprites to release; RemoveChildren
    // then clears whatever is left. The null mLevel is what makes OnTaskAnimate choose the next
    // step.
    delete mLevel;
    mLevel = nullptr;
    delete mList;
    mList = nullptr;
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->RemoveChildren();
}

void TSHShopLoop::UpdateArrows()
{
    // Rolling needs more groups than buttons: with 5 buttons, 6 groups enable the arrows and 5 do
    // not. The panels get the opposite state, and without a list the arrows are off.
    const bool roll = mList && int(mList->GetGroups().size()) > mList->GetMaxButtons();
    Enable(mLeftArrow, roll);
    Enable(mRightArrow, roll);
    Enable(mLeftArrowPanel, !roll);
    Enable(mRightArrowPanel, !roll);
}

void TSHShopLoop::SetLeaveButtons(bool enabled)
{
    Enable(mMenuButton, enabled);
    Enable(mContinueButton, enabled);
}

void TSHShopLoop::Draw()
{
    CV50::TBegin2d scope;
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->Draw();
}

void TSHShopLoop::PostDraw()
{
    // A fully faded overlay would add nothing to the picture, so the steady shop skips the draw.
    if (!mOverlay || mFadeAlpha <= 0)
        return;
    CV50::TBegin2d scope;
    mOverlay->Draw(CV50::TDrawSpec(), -1);
}

bool TSHShopLoop::OnMouseDown(CV50::TPoint const& point)
{
    // Between DeleteScene and the next LevelStart there is no list; the event still counts as
    // handled.
    if (mList)
        mList->OnMouseDown(point);
    return true;
}

bool TSHShopLoop::OnMouseUp(CV50::TPoint const& point)
{
    if (mList)
        mList->OnMouseUp(point);
    return true;
}

bool TSHShopLoop::OnMouseMove(CV50::TPoint const& point)
{
    if (mList)
        mList->OnMouseMove(point);
    return true;
}

bool TSHShopLoop::OnMouseLeave()
{
    if (mList)
        mList->OnMouseLeave();
    return true;
}

bool TSHShopLoop::OnKeyDown(int key, uint32_t /*modifiers*/)
{
    // Without cheat mode the key is swallowed like any other.
    if (!IsCheatMode() || key != kReloadKey)
        return true;
    if (TResourceManager* resources = TResourceManager::GetInstance())
        resources->ReloadConfig();
    if (mLevel) {
        if (TUserData* player = TUserData::GetInstance())
            player->SetCurrLevelNum(player->GetCurrLevelNum());
        // kStay makes the end of this fade-out build a fresh scene and list from the reloaded
        // files instead of leaving.
        mExitMode = kStay;
        mFadeAlpha = 0;
        mShowing = false;
        mHiding = true;
        if (TAudioManager* audio = TAudioManager::GetInstance())
            audio->PlaySoundW(str("audio/sfx/game_interface/cheat.ogg"));
    }
    return true;
}

void TSHShopLoop::ToGame()
{
    mExitMode = kToGame;
    // The purchases are committed now, while the list is sure to exist; the fade-out ends by
    // deleting it.
    if (mList)
        mList->SaveChanges();
    // The fade-out starts from clear even if the fade-in was still running, and clearing mShowing
    // matters because OnTaskAnimate tests it before mHiding.
    mFadeAlpha = 0;
    mShowing = false;
    mHiding = true;
    Enable(mContinueButton, false);
}

void TSHShopLoop::ToMenu()
{
    mExitMode = kToMenu;
    mFadeAlpha = 0;
    mShowing = false;
    mHiding = true;
    // Saves the player without calling the list's SaveChanges, so purchases made in this visit are
    // not committed.
    if (TUserData* player = TUserData::GetInstance())
        player->Save();
}

void TSHShopLoop::RollLeft()
{
    if (mList)
        mList->RollLeft();
}

void TSHShopLoop::RollRight()
{
    if (mList)
        mList->RollRight();
}

void TSHShopLoop::Upgrade()
{
    if (mList)
        mList->Upgrade();
}

void TSHShopLoop::EnableContinue()
{
    SetLeaveButtons(true);
}

void TSHShopLoop::PublishLua()
{
    lua_State* L = GameScriptState();
    // Without a script state the shop still runs, but the script cannot call it.
    if (!L)
        return;
    PublishMethod(L, this, "ToGame", &TSHShopLoop::ToGame);
    PublishMethod(L, this, "ToMenu", &TSHShopLoop::ToMenu);
    PublishMethod(L, this, "RollLeft", &TSHShopLoop::RollLeft);
    PublishMethod(L, this, "RollRight", &TSHShopLoop::RollRight);
    PublishMethod(L, this, "Upgrade", &TSHShopLoop::Upgrade);
    PublishMethod(L, this, "EnableContinue", &TSHShopLoop::EnableContinue);
}

void TSHShopLoop::UnpublishLua()
{
    lua_State* L = GameScriptState();
    if (!L)
        return;
    // The names must match those in PublishLua: one left out here would stay in Lua, bound to a
    // deleted screen.
    for (const char* name : kShopLoopGlobals) {
        CV50::lua_unsetglobalof(L, name, *this);
    }
}
