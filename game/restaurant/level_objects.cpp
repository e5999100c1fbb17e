// TLRLevel: the kitchen of each world, built through the object factory from the objects'
// files under "config/{world}/", each at the upgrade level the working record gives it. An
// object at level 0 is absent; a missing file or "level<n>" element is reported and leaves the
// object absent too, and the level goes on without it.
#include "restaurant/level.h"

#include "core/debug.h"
#include "fs/xml.h"
#include "framework/resource_manager.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "restaurant/apprentice.h"
#include "restaurant/level_start.h"
#include "restaurant/object_factory.h"
#include "restaurant/room.h"
#include "restaurant/tansy.h"
#include "restaurant/trashbin.h"
#include "shell/user_data.h"

namespace {

TLevelData& Record()
{
    return TUserData::GetInstance()->mCurrentRecord;
}

CV50::str LevelName(int level)
{
    return CV50::str::getFormatted("level%d", level);
}

// The root of "config/{world}/<name>.xml", or null with an "ERROR: " line naming the file.
const TiXmlElement* ConfigRoot(const CV50::str& name, CV50::str& file)
{
    file = "config/{world}/" + name + ".xml";
    TResourceManager::ReplaceWorldName(file);
    TResourceManager* resources = TResourceManager::GetInstance();
    CV50::TXmlDocument* document = resources ? resources->GetXml(file) : nullptr;
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    if (!root)
        CV50::qnWriteDbg("ERROR: " + file + " is missing or broken; its object is not built");
    return root;
}

// The named child, or null with an "ERROR: " line naming the file and the element's path.
const TiXmlElement* Child(const TiXmlElement* parent, const CV50::str& name, const CV50::str& file,
                          const CV50::str& path)
{
    const TiXmlElement* child = parent ? parent->FirstChildElement(name.get_utf8()) : nullptr;
    if (parent && !child)
        CV50::qnWriteDbg("ERROR: " + file + " has no element " + path + "; its object is not built");
    return child;
}

// The factory, or null with an "ERROR: " line: a level without one builds no kitchen.
TLRObjectFactory* Factory()
{
    TLRObjectFactory* factory = TLRObjectFactory::GetInstance();
    if (!factory)
        CV50::qnWriteDbg("ERROR: no object factory; the kitchen is not built");
    return factory;
}

} // namespace

TLRObject* TLRLevel::NewObject(const CV50::str& className, int level, const CV50::str& name)
{
    if (level < 1)
        return nullptr;
    TLRObjectFactory* factory = Factory();
    if (!factory || !factory->Knows(className))
        return nullptr;
    CV50::str file;
    const TiXmlElement* root = ConfigRoot(name, file);
    const TiXmlElement* element = Child(root, LevelName(level), file, LevelName(level));
    return element ? Append(factory->Make(className, *element, root)) : nullptr;
}

TLRObject* TLRLevel::NewStove(int level, const CV50::str& side)
{
    if (level < 1)
        return nullptr;
    TLRObjectFactory* factory = Factory();
    if (!factory || !factory->Knows(CV50::str("TLRStove")))
        return nullptr;
    CV50::str file;
    const TiXmlElement* root = ConfigRoot(CV50::str("o_stove"), file);
    const TiXmlElement* sideElement = Child(root, side, file, side);
    const TiXmlElement* element = Child(sideElement, LevelName(level), file, side + "/" + LevelName(level));
    TLRObject* stove = element ? Append(factory->Make(CV50::str("TLRStove"), *element, root)) : nullptr;
    if (auto* withTrigger = dynamic_cast<iLRStove*>(stove))
        if (TLRObject* trigger = withTrigger->GetQualityTrigger())
            mObjects.push_back(trigger); // owned by the stove
    return stove;
}

void TLRLevel::CreateGeneralObjects()
{
    const TLevelData& record = Record();
    using CV50::str;
    mJukeBox = dynamic_cast<iLRJukeBox*>(NewObject(str("TLRJukeBox"), record.mUpgJukebox, str("o_jukebox")));
    NewObject(str("TLRStation"), record.mUpgCoffee, str("o_coffee"));
    NewObject(str("TLRChili"), record.mUpgChili, str("o_chili"));
    if (record.mUpgYoghurt1 > 0 && (record.mUpgCola == 1 || record.mUpgCola == 2)) {
        // The upgraded dispenser is two objects: levels 1 and 2, or 3 and 4.
        const int first = record.mUpgCola == 1 ? 1 : 3;
        NewObject(str("TLRCola"), first, str("o_cola_upg"));
        NewObject(str("TLRCola"), first + 1, str("o_cola_upg"));
    } else {
        NewObject(str("TLRCola"), record.mUpgYoghurt1 + record.mUpgCola, str("o_cola"));
    }
    NewObject(str("TLRSource"), record.mUpgYoghurt2, str("o_ice"));
    NewObject(str("TLRHolder"), record.mUpgHeater >= 1 ? 1 : 0, str("o_food_holder_1"));
    NewObject(str("TLRHolder"), record.mUpgHeater >= 2 ? 1 : 0, str("o_food_holder_2"));
    NewObject(str("TLRSource"), record.mUpgDonut, str("o_snack_bottom"));
    NewObject(str("TLRSource"), record.mUpgDessert, str("o_dessert"));
    NewObject(str("TLRSource"), record.mUpgSouse1, str("o_souse_1"));
    NewObject(str("TLRSource"), record.mUpgSouse2, str("o_souse_2"));
    NewObject(str("TLRHelpCaller"), 1, str("o_help_caller"));
    NewStove(record.mUpgMeatSt1 + record.mUpgStoveSafeFlames, str("center"));
    NewStove(record.mUpgMeatSt2 + record.mUpgStoveSafeFlames, str("left"));
    NewStove(record.mUpgMeatSt3 + record.mUpgStoveSafeFlames, str("right"));
    TLRObject* counter = NewObject(str("TLRDishOfTheDay"), 1, str("o_dish_of_the_day_1"));
    mDishOfTheDay = dynamic_cast<iLRDishOfTheDay*>(counter);
    // The counter stands on the room's board, which shows its dish and count.
    if (counter && mRoom) {
        const CV50::TMat3& board = mRoom->GetBoard()->GetDrawSpec().mMatrix;
        counter->SetPosition(CV50::TVec2(board.m[2][0], board.m[2][1]));
    }
    if (mApprentice)
        mApprentice->SetDishOfTheDay(0, dynamic_cast<TLRObject*>(mDishOfTheDay));
    if (mDishOfTheDay) {
        TLRDish dish;
        levelStart::ConvetrDishOfTheDay(dish, record.mDishDay1Type, TUserData::GetInstance()->mWorld);
        mDishOfTheDay->AddDishes(dish, unsigned(record.mDishDay1Count));
    }
    auto* trashbin = dynamic_cast<TLRTrashbin*>(NewObject(str("TLRTrashbin"), 1, str("o_trashbin")));
    if (mTansy)
        mTansy->SetTrashBin(trashbin);
}

void TLRLevel::CreateCook(const char* className, int number, eProduct trigger1, bool active1, eProduct trigger2,
                          bool active2)
{
    TLRObjectFactory* factory = Factory();
    if (!factory || !factory->Knows(CV50::str(className)))
        return;
    // The cook is built from "level<upgvegetplace>" even at 0: its file holds a "level0".
    const int level = Record().mUpgVegetPlace;
    CV50::str file;
    const TiXmlElement* root = ConfigRoot(CV50::str("o_granny"), file);
    const TiXmlElement* element = Child(root, LevelName(level), file, LevelName(level));
    if (!element)
        return;
    TLRObject* cook = Append(factory->Make(CV50::str(className), *element, root, number));
    if (mApprentice)
        mApprentice->SetCook(cook);
    auto* withTriggers = dynamic_cast<iLRCook*>(cook);
    if (!withTriggers)
        return;
    withTriggers->ActivateProductTrigger(trigger1, active1);
    withTriggers->ActivateProductTrigger(trigger2, active2);
    std::vector<TLRObject*> children;
    withTriggers->GetChildObjects(children);
    for (TLRObject* child : children)
        mObjects.push_back(child); // owned by the cook
}

void TLRLevel::LinkMeatChopper(TLRObject* chopper, TLRObject* mincedMeat)
{
    auto* chopping = dynamic_cast<iLRMeatChopper*>(chopper);
    auto* tray = dynamic_cast<iLRMincedMeat*>(mincedMeat);
    if (chopping && tray)
        chopping->GetChopped().Subscribe(MakeDelegate(tray, &iLRMincedMeat::FillMeat));
}

void TLRLevel::CreateObjectsLR()
{
    CreateGeneralObjects();
    const TLevelData& r = Record();
    using CV50::str;
    CreateCook("TLRGranny", r.mUpgVovar + r.mUpgMcFreshBox, kProductSoupClamRaw, r.mUpgVegetProd1 > 0,
               kProductSoupTomatoRaw, r.mUpgVegetProd2 > 0);
    NewObject(str("TLRSource"), r.mUpgGarnishProd1, str("o_potato"));
    NewObject(str("TLRSource"), r.mUpgMeatProd1, str("o_meat"));
    NewObject(str("TLRSource"), r.mUpgMeatProd1, str("o_breadbin1"));
    NewObject(str("TLRSource"), 1, str("o_breadbin2"));
    TLRObject* chopper = NewObject(str("TLRMeatChopper"), r.mUpgMeatChopper, str("o_meat_chopper"));
    LinkMeatChopper(chopper, NewObject(str("TLRMincedMeat"), r.mUpgMeatPlace, str("o_minced_meat")));
}

void TLRLevel::CreateObjectsHH()
{
    CreateGeneralObjects();
    const TLevelData& r = Record();
    using CV50::str;
    CreateCook("TLRSimpleGranny", r.mUpgVovar, kProductSaladGreen, r.mUpgVegetProd1 > 0, kProductSaladRed,
               r.mUpgVegetProd2 > 0);
    NewObject(str("TLRSource"), r.mUpgGarnishProd1, str("o_spaghetti"));
    NewObject(str("TLRSource"), r.mUpgMeatProd1, str("o_meatballs"));
    NewObject(str("TLRSource"), r.mUpgMeatProd1, str("o_brown_eyes"));
    NewObject(str("TLRSource"), r.mUpgMeatProd1, str("o_pink_eyes"));
}

void TLRLevel::CreateObjectsSub()
{
    CreateGeneralObjects();
    const TLevelData& r = Record();
    using CV50::str;
    CreateCook("TLRJuiceGranny", r.mUpgVovar, kProductOrangeJuice, r.mUpgFruit1 > 0, kProductGreenJuice,
               r.mUpgFruit2 > 0);
    NewObject(str("TLRSource"), r.mUpgMeatProd1, str("o_meat"));
    NewObject(str("TLRSource"), r.mUpgMeatProd2, str("o_ham"));
    NewObject(str("TLRSource"), r.mUpgGarnishProd1, str("o_breadbin1"));
    NewObject(str("TLRSource"), r.mUpgGarnishProd2, str("o_breadbin2"));
    NewObject(str("TLRSource"), r.mUpgVegetProd1, str("o_greenbin1"));
    NewObject(str("TLRSource"), r.mUpgVegetProd2, str("o_greenbin2"));
}

void TLRLevel::CreateObjectsTT()
{
    CreateGeneralObjects();
    const TLevelData& r = Record();
    using CV50::str;
    CreateCook("TLRSimpleGranny", r.mUpgVovar, kProductSaladGreen, r.mUpgVegetProd1 > 0, kProductSaladRed,
               r.mUpgVegetProd2 > 0);
    NewObject(str("TLRSource"), r.mUpgGarnishProd1, str("o_rice"));
    NewObject(str("TLRSource"), r.mUpgMeatProd1, str("o_meat"));
    NewObject(str("TLRSource"), r.mUpgMeatProd1, str("o_batter"));
    TLRObject* chopper = NewObject(str("TLRMeatChopper"), r.mUpgMeatChopper, str("o_meat_chopper"));
    LinkMeatChopper(chopper, NewObject(str("TLRMincedMeat"), r.mUpgMeatPlace, str("o_minced_meat")));
}

void TLRLevel::CreateObjectsGM()
{
    CreateGeneralObjects();
    const TLevelData& r = Record();
    using CV50::str;
    CreateCook("TLRGranny", r.mUpgVovar + r.mUpgMcFreshBox, kProductBeans1Raw, r.mUpgVegetProd1 > 0,
               kProductBeans2Raw, r.mUpgVegetProd2 > 0);
    NewObject(str("TLRSource"), r.mUpgGarnishProd1, str("o_egg"));
    NewObject(str("TLRSource"), r.mUpgMeatProd1, str("o_meat"));
    NewObject(str("TLRSource"), 1, str("o_breadbin"));
}
