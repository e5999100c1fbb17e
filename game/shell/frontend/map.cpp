// TMap: the worlds open and the level buttons come from the player data; the buttons are made
// by running window descriptions through the window script with the map as their parent, so
// they take the script's graphics tables and its label maker.
#include "shell/frontend/map.h"

#include "core/platform.h"
#include "core/str.h"
#include "framework/content_number.h"
#include "fs/string_table.h"
#include "framework/audio_manager.h"
#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/sprite.h"
#include "shell/frontend/anim_image.h"
#include "shell/user_data.h"
#include "ui/widgets/button.h"
#include "ui/modal_window.h"
#include "ui/widgets/text.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

#include <algorithm>

using namespace CV50;

namespace {

// Makes a button for each level of the story once, then shows those of one world at a time.
// PostChildrenInit creates them, open or locked by the player's highest level, and
// ChooseRestaurant switches the visible world and the current level with it. The player data is
// the shared state: a level button writes the current level through Lua, and OnTaskAnimate reads
// it back each frame for the texts and the fire. Init must run first, because it reads the
// positions that the buttons and the fire use.
constexpr const char* kUnlockSound = "audio/sfx/menu/location_unlock.ogg";
// The order matters: UpdateTexts writes the best score to entries 0 and 2 and the lost customers
// to 1 and 3, so each shadow matches its text.
constexpr const char* kScoreTextNames[] = {"bestscore", "customerslost", "bestscore_shadow", "customerslost_shadow"};
constexpr const char* kNameTextNames[] = {"cafe_name_st", "cafe_name_st_shadow"};

// Falls back to the key itself while no string table is loaded, so a text is never left without a
// value.
str Translated(str const& key)
{
    TPlatform* platform = TPlatform::GetInstance();
    return platform && platform->IsStringTableLoaded() ? platform->GetStringTable()->GetString(key) : key;
}

// UpdateTexts comes here every frame, so the comparison spares the text a needless reset. A null
// text is passed over, which lets callers hand on what FindText returned without a check.
void SetTextIfChanged(TText* text, str const& value)
{
    if (text && text->GetText() != value)
        text->SetText(value);
}

void ShowWindow(TWindow* window, bool shown)
{
    if (window)
        window->SetFlag(TWindow::kWindowVisible, shown);
}

// The mode block whose worlds-shown flags the map keeps: the expert block in any mode but the
// casual story.
sModeInfo& ShownBlock(TUserData& player)
{
    return player.mModes[player.mGameMode == 0 ? 0 : 1];
}

} // namespace

TWindow* TMapDynamicCreate()
{
    return new TMap;
}

TClassId TMap::ClassId()
{
    return reinterpret_cast<TClassId>(&TMapDynamicCreate);
}

TMap::TMap()
{
    PublishLua();
}

TMap::~TMap()
{
    UnpublishLua();
}

// Level 0 is taken as 1 so that the unsigned subtraction cannot wrap. With ten levels to a world,
// a highest level of 10 gives 9 / 10 + 1 = 1 and 11 gives 10 / 10 + 1 = 2. The clamp holds the
// result at kWorlds for levels past the last world.
int TMap::OpenWorlds(unsigned highLevel)
{
    return std::clamp(int((std::max(highLevel, 1u) - 1) / kLevelsPerWorld) + 1, 1, kWorlds);
}

void TMap::Init(TWindowStyle& style)
{
    TWindow::Init(style);
    // World 1 is open from the start, as OpenWorlds never returns less than 1, so its flag is set
    // up front and it brings no unlock sound.
    if (TUserData* player = TUserData::GetInstance())
        *ShownBlock(*player).WorldShown(1) = 1;
    if (TResourceManager* resources = TResourceManager::GetInstance()) {
        mBackground = TSprite::Create(10, resources->GetTexture(str("map/background")));
        mBackground->GetDrawSpec() = TDrawSpec(TVec2(512, 384), 1, 1, 0);
    }
    // One set of positions serves all worlds: bx1 and by1 place the first level of each world, and
    // so on. The worlds' buttons therefore lie on top of one another, and ShowLevelButtons has to
    // leave just one world's visible.
    for (int k = 1; k <= kLevelsPerWorld; ++k)
        mButtonPositions[size_t(k - 1)] =
            TVec2(float(style.GetInt(str::getFormatted("bx%d", k), contentNumber::kCoordinate, 0)),
                  float(style.GetInt(str::getFormatted("by%d", k), contentNumber::kCoordinate, 0)));
    mFireOffset = TVec2(float(style.GetInt(str("fire_off_x"), contentNumber::kCoordinate, 0)),
                        float(style.GetInt(str("fire_off_y"), contentNumber::kCoordinate, 0)));
    StartWindowAnimation(0, TAnimTask::kRepeatFromNow);
}

TWindow* TMap::FindWindow(const char* name)
{
    // The script may place the map's windows inside the map or beside it on its screen.
    TWindow* root = FindParentModal();
    TWindow* window = GetChildWindow(str(name), -1);
    if (!window && root)
        window = root->GetChildWindow(str(name), -1);
    if (!window)
        qnWriteDbg(str::getFormatted("ERROR: The map has no window \"%s\".", name));
    return window;
}

TText* TMap::FindText(const char* name)
{
    TText* text = TWindow::GetCast<TText>(FindWindow(name));
    if (!text)
        qnWriteDbg(str::getFormatted("ERROR: The map's window \"%s\" is not a text.", name));
    return text;
}

void TMap::PostChildrenInit(TWindowStyle& style)
{
    TWindow::PostChildrenInit(style);
    TResourceManager* resources = TResourceManager::GetInstance();
    mFire = TWindow::GetCast<TAnimImage>(FindWindow("fire"));
    if (mFire) {
        if (resources)
            mFire->SetTexture(resources->GetAnimTexture(str("map/pan_fire")));
        ShowWindow(mFire, false);
    }
    if (TAnimImage* smoke = TWindow::GetCast<TAnimImage>(FindWindow("smoke")); smoke && resources)
        smoke->SetTexture(resources->GetAnimTexture(str("map/smoke")));
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlayMapMusic();

    for (size_t i = 0; i < mScoreTexts.size(); ++i)
        mScoreTexts[i] = FindText(kScoreTextNames[i]);
    for (size_t i = 0; i < mNameTexts.size(); ++i)
        mNameTexts[i] = FindText(kNameTextNames[i]);
    TUserData* player = TUserData::GetInstance();
    // Without player data no level buttons are made and the texts keep what the script gave them.
    if (!player)
        return;
    if (player->mGameMode == 0 || player->mGameMode == 1) {
        const bool casual = player->mGameMode == 0;
        SetTextIfChanged(FindText("mode_name"), Translated(str(casual ? "mode_story_easy" : "mode_story_expert")));
        SetTextIfChanged(FindText("mode_name_shadow"),
                         Translated(str(casual ? "mode_story_easy_sh" : "mode_story_expert_sh")));
    }

    // The loop below needs a limited current level to decide which button starts switched on. The
    // real one is kept here and put back after the loop.
    const unsigned remembered = player->GetCurrLevelNum();
    for (TText* text : mScoreTexts)
        ShowWindow(text, true);
    for (TText* text : mNameTexts)
        ShowWindow(text, true);
    // Worlds open before the map showed need no fanfare.
    MarkOpenWorldsShown();

    // Limits the level to the last one of the player's world. With ten levels to a world, world 2
    // and current level 25, min(25, 20) asks for 20, so level20 is the button made switched on.
    player->SetCurrLevelNum(std::min(player->GetCurrLevelNum(), unsigned(player->mWorld * kLevelsPerWorld)));
    const unsigned high = player->GetHighLevelNum();
    // The level records are chosen by mModeIndex, while ShownBlock picks the worlds-shown flags by
    // mGameMode; the two are not interchangeable.
    const sModeInfo& block = player->mModes[player->mModeIndex];
    for (int world = 1; world <= kWorlds; ++world) {
        for (int k = 1; k <= kLevelsPerWorld; ++k) {
            const int level = (world - 1) * kLevelsPerWorld + k;
            // The highest level itself is open: with 12, level 12 gets a working button and 13 a
            // locked one. Taking at least 1 keeps level 1 playable for a player whose highest
            // level is still 0.
            if (unsigned(level) > std::max(high, 1u)) {
                AddLockedButton(level, str::getFormatted("MapLockedButtonGraphics%d", world));
            } else {
                // The records are indexed by the story's level number, counted from 1. Level 12,
                // in world 2, takes MapExpertButtonGraphics2 if its expert mark is collected,
                // otherwise MapGoalButtonGraphics2.
                const char* kind = block.mLevels[level].mExpertCollected == 1 ? "Expert" : "Goal";
                AddButton(level, str::getFormatted("Map%sButtonGraphics%d", kind, world),
                          unsigned(level) == player->GetCurrLevelNum());
            }
        }
    }
    player->SetCurrLevelNum(remembered);

    // SelectCafe runs once the buttons exist and the remembered level is back, so whatever it
    // looks up or changes is in its final state.
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->DoLuaString(this, str::getFormatted("SelectCafe(%d);", int(player->mWorld)));

    const unsigned last = unsigned(player->mWorld * kLevelsPerWorld);
    player->SetCurrLevelNum(std::min(player->GetCurrLevelNum(), last));
    const unsigned current = player->GetCurrLevelNum();
    // Written as a sum because last - 9 would wrap in unsigned arithmetic for a small last. With
    // last at 20 the fire shows for current levels 11 to 20.
    ShowWindow(mFire, current + 9 >= last && current <= last);
    ShowLevelButtons(int(last) - 9, int(last), current);
}

void TMap::AddButton(int level, str const& graphics, bool on)
{
    // The button keeps the story's level number; the player reads the level within its world.
    const str name = str::getFormatted("level%d", level);
    // Level 23 is named level23 and sets level 23 when clicked, but shows (23 - 1) % 10 + 1 = 3
    // and takes the third position, index 2.
    const str shown = str::getFormatted("%d", (level - 1) % kLevelsPerWorld + 1);
    const str text = str::getFormatted("%d", level);
    const TVec2& position = mButtonPositions[size_t((level - 1) % kLevelsPerWorld)];
    const str script = str::getFormatted(
        "MakeDialog{  \n"
        "    Button{  \n"
        "          sound = 'audio/sfx/menu/click_level_button.ogg',          name='%s',x=%d,y=%d,type=kRadio,"
        "graphics=%s,          CreateMapRadioButtonText('%s'),          command= function() SetCurrLevelNum(%s); "
        "end          }; \n"
        "} \n",
        name, int(position.x), int(position.y), graphics, shown, text);
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->DoLuaString(this, script);
    // DoLuaString's result is not used, so looking the button up by name is how a failed script is
    // noticed.
    TButton* button = TWindow::GetCast<TButton>(GetChildWindow(name, 1));
    if (!button) {
        qnWriteDbg(str::getFormatted("ERROR: The map could not make its button \"%s\".", name));
        return;
    }
    button->SetOn(on);
    if (mFirstButtonPending) {
        // All level buttons form one radio group, whichever world they belong to.
        button->AddFlags(kWindowBeginGroup);
        // Cleared only after a button was really made: if the first one fails, the next begins the
        // group instead.
        mFirstButtonPending = false;
    }
}

// A locked level is a push button without a command, so it stays out of the radio group and a
// click cannot choose the level. It shares the open buttons' naming, which lets ShowLevelButtons
// treat both kinds alike.
void TMap::AddLockedButton(int level, str const& graphics)
{
    const TVec2& position = mButtonPositions[size_t((level - 1) % kLevelsPerWorld)];
    const str script = str::getFormatted("MakeDialog{  \n"
                                         "   Button{ name='%s',x=%d,y=%d,type=kPush,graphics=%s,};} \n",
                                         str::getFormatted("level%d", level), int(position.x), int(position.y),
                                         graphics);
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->DoLuaString(this, script);
}

void TMap::ChooseRestaurant(int world)
{
    // Stored even for an unknown world, because UpdateFire works from it every frame. World 0
    // gives the range -9 to 0, which holds no level of the story.
    mSelectedWorld = world;
    const bool known = world >= 1 && world <= kWorlds;
    const str name = known ? Translated(str::getFormatted("cafe_%d_name", world)) : str();
    for (TText* text : mNameTexts)
        SetTextIfChanged(text, name);
    TUserData* player = TUserData::GetInstance();
    if (!known || !player) {
        // No world: nothing of any world shows, and the current level stays as it is.
        ShowWindow(mFire, false);
        // The range from 1 to 0 is empty, so every button is hidden, and a current level of 0
        // matches none to switch on.
        ShowLevelButtons(1, 0, 0);
        return;
    }
    const unsigned hi = unsigned(world * kLevelsPerWorld), lo = hi - 9;
    // A world not yet reached leaves the current level outside it. With highest level 12 and world
    // 3, min(30, 12) gives 12, so the fire is hidden, levels 21 to 30 show locked and the hidden
    // level12 is the one switched on.
    player->SetCurrLevelNum(std::min(hi, player->GetHighLevelNum()));
    const unsigned current = player->GetCurrLevelNum();
    ShowWindow(mFire, lo <= current && current <= hi);
    ShowLevelButtons(int(lo), int(hi), current);
}

// Visits every level so that the previous world's buttons are hidden in the same pass. The current
// level's button is switched on even if it lies outside the visible range, and a button that was
// never made is skipped.
void TMap::ShowLevelButtons(int lo, int hi, unsigned current)
{
    for (int level = 1; level <= kLevels; ++level) {
        TWindow* window = GetChildWindow(str::getFormatted("level%d", level), 1);
        ShowWindow(window, lo <= level && level <= hi);
        if (unsigned(level) == current)
            if (TButton* button = TWindow::GetCast<TButton>(window))
                button->SetOn(true);
    }
}

// The difficulty is passed on as the game mode with no offset, unlike the main menu's modes. The
// level is read and set again after the mode change, so both calls act with the new mode in force.
void TMap::SetDifficulty(int difficulty)
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->DoLuaString(this, str::getFormatted("SetCurrentGameMode(%d);    \n"
                                                     "SetCurrLevelNum(GetCurrLevelNum());    \n"
                                                     "SetLoadPart(2);    \n"
                                                     "SwapToModal('scripts/loader.lua');    \n",
                                                     difficulty));
}

// Returns true only if some flag changed, so a world is announced once. When the highest level
// goes from 10 to 11, world 2 is marked and the call returns true; on the next frame it returns
// false. Two worlds opening together give a single true.
bool TMap::MarkOpenWorldsShown()
{
    TUserData* player = TUserData::GetInstance();
    if (!player)
        return false;
    bool marked = false;
    sModeInfo& block = ShownBlock(*player);
    for (int world = 1; world <= OpenWorlds(player->GetHighLevelNum()); ++world) {
        int32_t* shown = block.WorldShown(world);
        if (*shown != 1) {
            *shown = 1;
            marked = true;
        }
    }
    return marked;
}

bool TMap::OnTaskAnimate()
{
    if (TUtils* utils = TUtils::GetInstance())
        utils->UpdateTimers();
    if (MarkOpenWorldsShown())
        if (TAudioManager* audio = TAudioManager::GetInstance())
            audio->PlaySoundW(str(kUnlockSound));
    // The texts and the fire are polled, so a level button's command only has to set the current
    // level and the map follows on the next frame.
    UpdateTexts();
    UpdateFire();
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->InvalidateScreen();
    return true;
}

void TMap::UpdateTexts()
{
    TUserData* player = TUserData::GetInstance();
    if (!player)
        return;
    // Clamped because it is used as an index: a current level of 0 reads the record of level 1,
    // and one past the end reads the last.
    const unsigned level = std::clamp(player->GetCurrLevelNum(), 1u, unsigned(kLevels));
    const TLevelData& record = player->mModes[player->mModeIndex].mLevels[level];
    // Cars lost at the drive-through are not the restaurant's customers.
    const int lost = record.mCustomersLostOnTable + record.mCustomersLostOnQueue;
    const str best = str::getFormatted("%s %d", Translated(str("bestscoremap")), int(record.mLevelHighScore));
    const str lostText = str::getFormatted("%s %d", Translated(str("customerslostmap")), lost);
    SetTextIfChanged(mScoreTexts[0], best);
    SetTextIfChanged(mScoreTexts[2], best);
    SetTextIfChanged(mScoreTexts[1], lostText);
    SetTextIfChanged(mScoreTexts[3], lostText);
}

void TMap::UpdateFire()
{
    TUserData* player = TUserData::GetInstance();
    if (!mFire || !player)
        return;
    // The fire burns beside the button of the player's level within the world, at that button's
    // position plus the offset from the style. The clamp keeps the index inside the position
    // array.
    const int index = std::clamp(int(player->mLevelInWorld), 1, kLevelsPerWorld) - 1;
    const TVec2& position = mButtonPositions[size_t(index)];
    mFire->SetWindowPos(int(position.x + mFireOffset.x), int(position.y + mFireOffset.y));
    // Signed arithmetic lets hi - 9 go below zero when no world is selected. The selected world is
    // tested here, so the fire goes out when the player looks at a world without the current
    // level.
    const int hi = mSelectedWorld * kLevelsPerWorld;
    const int current = int(player->GetCurrLevelNum());
    ShowWindow(mFire, hi - 9 <= current && current <= hi);
}

void TMap::Draw()
{
    // The sprite exists only if a resource manager was there at Init; without it the map draws no
    // background.
    if (!mBackground)
        return;
    TBegin2d scope;
    mBackground->Draw(TDrawSpec(TVec2(0, 0), 1, 1, 0), -1);
}
