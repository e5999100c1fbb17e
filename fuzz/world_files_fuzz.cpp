// Fuzz target: worlds 2 to 6's files (world_files_play.h), each read by its readers built on
// their own as the level builds them, with no level around them: the heroine and the apprentice
// walk for a second and a half between three spots of the room, the recipes' cooking manager
// cooks each recipe's dish, the score system scores every event, the world's cook takes an order
// of every button and works for two seconds, and a guest of a kind the level picks is hit tested
// standing and seated (guest_boxes.h): no crash, no hang.
#include "framework/level_effects.h"
#include "framework/resource_manager.h"
#include "fs/xml.h"
#include "restaurant/apprentice.h"
#include "restaurant/customer.h"
#include "restaurant/tansy.h"
#include "shell/user_data.h"
#include "guest_boxes.h"
#include "world_files_play.h"

#include <memory>
#include <utility>

namespace {

constexpr float kFrame = TLRLevelRunner::kFrameTime;
// The cook of worlds 2 to 6.
const char* const kCooks[] = {"TLRGranny", "TLRSimpleGranny", "TLRJuiceGranny", "TLRSimpleGranny", "TLRGranny"};

// Spots of the kitchen that take a visit and change nothing (inactive buttons), at their
// positions and the walk grid's cells in front of them.
const std::pair<CV50::TVec2, CV50::TPoint> kSpots[] = {
    {{885, 190}, {55, 15}}, {{305, 300}, {20, 16}}, {{240, 330}, {15, 25}}};

void WalkHeroine()
{
    std::vector<std::unique_ptr<TLRTrigger>> spots;
    for (const auto& [at, cell] : kSpots) {
        spots.push_back(std::make_unique<TLRTrigger>());
        spots.back()->SetPosition(at);
        spots.back()->SetControlPoint(cell);
    }
    TLRTansy heroine;
    TLRApprentice apprentice;
    apprentice.SetHeroine(&heroine);
    for (const auto& spot : spots)
        heroine.AddObject(spot.get());
    heroine.SpeedUp();
    heroine.ShowHint();
    for (int frame = 0; frame < 90; ++frame) {
        heroine.Update(kFrame);
        apprentice.Update(kFrame);
    }
}

void CookRecipes()
{
    TLRCookingManager cooking;
    cooking.Init(TLRCookingManager::RecipesRoot());
    worldfiles::CookEveryRecipe(cooking);
}

void Score(unsigned level)
{
    TLRScoreSys& scores = *TLRScoreSys::GetInstance();
    scores.Init();
    worldfiles::ScoreEveryEvent(scores, 1 + int(level) % 6);
}

// The world's cook from "level<upgvegetplace>" as the level makes her, every order button active
// on a fully equipped level, given an order of each and working for two seconds.
void Cook(const worldfiles::sPick& pick, const TLevelData& record)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    const CV50::TXmlDocument* document = resources ? resources->GetXml(CV50::str(pick.name.c_str())) : nullptr;
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    const std::string level = "level" + std::to_string(record.mUpgVegetPlace);
    const TiXmlElement* element = root ? root->FirstChildElement(level.c_str()) : nullptr;
    if (!element)
        return;
    const char* name = kCooks[(pick.level - 11) / 10];
    std::unique_ptr<TLRObject> cook =
        worldfiles::Runner().GetFactory().Make(CV50::str(name), *element, root, record.mUpgVovar);
    auto* granny = dynamic_cast<TLRGrannyBase*>(cook.get());
    if (!granny)
        return;
    for (const TLRGrannyBase::sTrigger& button : granny->GetOrderButtons())
        granny->ActivateProductTrigger(button.trigger->GetProductType(), pick.level % 2 == 1);
    std::vector<TLRObject*> children;
    granny->GetChildObjects(children);
    worldfiles::OrderFromCook(*granny);
    for (int frame = 0; frame < 120; ++frame) {
        cook->Update(kFrame);
        for (TLRObject* child : children)
            child->Update(kFrame);
    }
}

// The guest's kind follows the level: 11 to 19 bring kinds 0 to 8, and so on.
void HitGuest(unsigned level)
{
    guestboxes::HitGuest<TLRCustomer>(
        int(level - 11) % kCustomerKinds, [](TLRCustomer& guest, int colour) { guest.SetColor(eCustomerColor(colour)); },
        [](TLRCustomer& guest, const CV50::TPoint& point) { guest.HitTest(point); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1)
        return 0;
    TLRLevelRunner& runner = worldfiles::Runner();
    const worldfiles::sPick pick = worldfiles::Pick(data[0]);
    fuzzbuilt::WithFile(pick.name, data + 1, size - 1, [&runner, &pick] {
        TUserData& user = runner.GetUser();
        user.SetCurrLevelNum(pick.level);
        worldfiles::Equip(pick.level, user.mCurrentRecord);
        cRandom::Seed(7);
        switch (pick.file) {
        case worldfiles::kTansy: WalkHeroine(); break;
        case worldfiles::kRecipes: CookRecipes(); break;
        case worldfiles::kScores: Score(pick.level); break;
        case worldfiles::kGranny: Cook(pick, user.mCurrentRecord); break;
        case worldfiles::kBoxes: HitGuest(pick.level); break;
        }
        // The effects they started, as the level's end takes them down.
        TLevelEffects::DestroyAll();
    });
    runner.ClearSounds();
    return 0;
}
