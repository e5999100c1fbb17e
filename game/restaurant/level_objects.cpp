// TLRLevel: the kitchen of each world, built through the object factory as the kitchen plan lists
// it, from the objects' files under "config/{world}/", each at the upgrade level the working
// record gives it. An object at level 0 is absent; a missing file or "level<n>" element is a fault
// of the build (buildRead): the level start refuses the level for it.
#include "restaurant/level.h"

#include "core/debug.h"
#include "framework/build_read.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "restaurant/apprentice.h"
#include "restaurant/kitchen_plan.h"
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

// The root of the kitchen object's file "config/{world}/<name>.xml", whatever its tag.
const TiXmlElement* ObjectRoot(const char* name)
{
    return buildRead::AnyRoot("config/{world}/" + CV50::str(name) + ".xml");
}

CV50::str LevelName(int level)
{
    return CV50::str::getFormatted("level%d", level);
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
    const TiXmlElement* root = ObjectRoot(name.get_utf8());
    const TiXmlElement* element = buildRead::Child(root, LevelName(level));
    return element ? Append(factory->Make(className, *element, root)) : nullptr;
}

TLRObject* TLRLevel::NewStove(int level, const CV50::str& side)
{
    if (level < 1)
        return nullptr;
    TLRObjectFactory* factory = Factory();
    if (!factory || !factory->Knows(CV50::str("TLRStove")))
        return nullptr;
    const TiXmlElement* root = ObjectRoot("o_stove");
    const TiXmlElement* element = buildRead::Child(buildRead::Child(root, side), LevelName(level));
    TLRObject* stove = element ? Append(factory->Make(CV50::str("TLRStove"), *element, root)) : nullptr;
    if (auto* withTrigger = dynamic_cast<iLRStove*>(stove))
        if (TLRObject* trigger = withTrigger->GetQualityTrigger())
            mObjects.push_back(trigger); // owned by the stove
    return stove;
}

// The level's side of the kitchen plan: each object built and listed.
class TLRLevel::TKitchenBuilder : public kitchenPlan::iBuilder {
public:
    explicit TKitchenBuilder(TLRLevel& level) : mLevel(level) {}
    TLRObject* Object(const char* className, int level, const char* name) override
    {
        return mLevel.NewObject(CV50::str(className), level, CV50::str(name));
    }
    TLRObject* Stove(int level, const char* side) override { return mLevel.NewStove(level, CV50::str(side)); }
    TLRObject* Cook(const char* className, int number, eProduct trigger1, bool active1, eProduct trigger2,
                    bool active2) override
    {
        return mLevel.CreateCook(className, number, trigger1, active1, trigger2, active2);
    }

private:
    TLRLevel& mLevel;
};

void TLRLevel::CreateKitchen(int world)
{
    switch (world) {
    case 2: CreateObjectsLR(); break;
    case 3: CreateObjectsHH(); break;
    case 4: CreateObjectsSub(); break;
    case 5: CreateObjectsTT(); break;
    case 6: CreateObjectsGM(); break;
    default: break;
    }
}

void TLRLevel::CreateObjectsLR() { CreateWorldObjects(2); }
void TLRLevel::CreateObjectsHH() { CreateWorldObjects(3); }
void TLRLevel::CreateObjectsSub() { CreateWorldObjects(4); }
void TLRLevel::CreateObjectsTT() { CreateWorldObjects(5); }
void TLRLevel::CreateObjectsGM() { CreateWorldObjects(6); }

void TLRLevel::CreateWorldObjects(int world)
{
    CreateGeneralObjects();
    TKitchenBuilder builder(*this);
    kitchenPlan::sWired wired;
    kitchenPlan::BuildOwn(world, Record(), builder, wired);
    LinkMeatChopper(wired.mMeatChopper, wired.mMincedMeat);
}

void TLRLevel::CreateGeneralObjects()
{
    TKitchenBuilder builder(*this);
    kitchenPlan::sWired wired;
    kitchenPlan::BuildGeneral(Record(), builder, wired);
    const int world = TUserData::GetInstance() ? TUserData::GetInstance()->mWorld : 0;
    mJukeBox = dynamic_cast<iLRJukeBox*>(wired.mJukeBox);
    mDishOfTheDay = dynamic_cast<iLRDishOfTheDay*>(wired.mDishOfTheDay);
    // The counter stands on the room's board, which shows its dish and count.
    if (wired.mDishOfTheDay && mRoom) {
        const CV50::TMat3& board = mRoom->GetBoard()->GetDrawSpec().mMatrix;
        wired.mDishOfTheDay->SetPosition(CV50::TVec2(board.m[2][0], board.m[2][1]));
    }
    if (mApprentice)
        mApprentice->SetDishOfTheDay(0, dynamic_cast<TLRObject*>(mDishOfTheDay));
    if (mDishOfTheDay) {
        TLRDish dish;
        levelStart::ConvetrDishOfTheDay(dish, Record().mDishDay1Type, world);
        // A kind the world's counter does not know would put empty plates on it.
        if (Record().mDishDay1Type && dish.GetProducts().empty())
            CV50::qnWriteDbg(CV50::str::getFormatted(
                "ERROR: the dish of the day %d (a mini-game's \"need_object_type_game\") is no dish of world %d's "
                "counter: the counter stays empty",
                Record().mDishDay1Type, world));
        else
            mDishOfTheDay->AddDishes(dish, unsigned(Record().mDishDay1Count));
    }
    if (mTansy)
        mTansy->SetTrashBin(dynamic_cast<TLRTrashbin*>(wired.mTrashbin));
}

TLRObject* TLRLevel::CreateCook(const char* className, int number, eProduct trigger1, bool active1,
                                eProduct trigger2, bool active2)
{
    TLRObjectFactory* factory = Factory();
    if (!factory || !factory->Knows(CV50::str(className)))
        return nullptr;
    // The cook is built from "level<upgvegetplace>" even at 0: its file holds a "level0".
    const int level = Record().mUpgVegetPlace;
    const TiXmlElement* root = ObjectRoot("o_granny");
    const TiXmlElement* element = buildRead::Child(root, LevelName(level));
    if (!element)
        return nullptr;
    TLRObject* cook = Append(factory->Make(CV50::str(className), *element, root, number));
    if (mApprentice)
        mApprentice->SetCook(cook);
    auto* withTriggers = dynamic_cast<iLRCook*>(cook);
    if (!withTriggers)
        return cook;
    withTriggers->ActivateProductTrigger(trigger1, active1);
    withTriggers->ActivateProductTrigger(trigger2, active2);
    std::vector<TLRObject*> children;
    withTriggers->GetChildObjects(children);
    for (TLRObject* child : children)
        mObjects.push_back(child); // owned by the cook
    return cook;
}

void TLRLevel::LinkMeatChopper(TLRObject* chopper, TLRObject* mincedMeat)
{
    auto* chopping = dynamic_cast<iLRMeatChopper*>(chopper);
    auto* tray = dynamic_cast<iLRMincedMeat*>(mincedMeat);
    if (chopping && tray)
        chopping->GetChopped().Subscribe(MakeDelegate(tray, &iLRMincedMeat::FillMeat));
}
