// eTutorial: the names of the steps, the chains' ends and the kitchen's reports.
#include "restaurant/tutorial_steps.h"

#include <algorithm>

namespace {

// Holds the tutorial's fixed tables and answers questions about a step from them, without
// recording which step is current. Each report from the kitchen or the player maps to one list of
// steps, and EndedBy looks a step up in that list. WaitsOnKitchen, IsRequestStep and
// IsStoveRequestStep rest on EndedBy, so an edit to a list changes their answers too, while
// IsServeStep and IsLastStep keep their own. The names are indexed by step value, so their order
// must match eTutorial: entry 5 is lr_soup_season for kTutorialLrSoupSeason.
constexpr const char* kNames[tutorialSteps::kCount] = {
    "lr_soup_begin",
    "lr_soup_sit",
    "lr_soup_wants",
    "lr_soup_order",
    "lr_soup_wait",
    "lr_soup_season",
    "lr_soup_wait2",
    "lr_soup_take_bread",
    "lr_soup_take_soup",
    "lr_soup_put_order",
    "lr_sandwich_begin",
    "lr_sandwich_sit",
    "lr_sandwich_wants",
    "lr_sandwich_take_meat",
    "lr_sandwich_meat_to_meatchopper",
    "lr_sandwich_wait_meat",
    "lr_sandwich_take_cutlet_raw",
    "lr_sandwich_put_cutlet_raw",
    "lr_sandwich_wait",
    "lr_sandwich_turn",
    "lr_sandwich_wait2",
    "lr_sandwich_take_bread",
    "lr_sandwich_take_cutlet",
    "lr_sandwich_to_customer",
    "lr_sandwich_end",
    "hh_eyes_begin",
    "hh_eyes_sit",
    "hh_eyes_wants",
    "hh_eyes_take_raw",
    "hh_eyes_put_to_stove",
    "hh_eyes_wait",
    "hh_eyes_turn",
    "hh_eyes_wait2",
    "hh_eyes_take_prod",
    "hh_eyes_make",
    "hh_eyes_to_customer",
    "hh_pasta_begin",
    "hh_pasta_sit",
    "hh_pasta_wants",
    "hh_pasta_take_raw",
    "hh_pasta_put_to_stove",
    "hh_pasta_wait",
    "hh_pasta_turn",
    "hh_pasta_wait2",
    "hh_pasta_take_product",
    "hh_pasta_take_souce",
    "hh_pasta_to_customer",
    "hh_pasta_end",
    "sub_ham_begin",
    "sub_ham_sit",
    "sub_ham_wants",
    "sub_ham_take_bread",
    "sub_ham_take_ham",
    "sub_ham_to_customer",
    "sub_begin",
    "sub_sit",
    "sub_wants",
    "sub_take_raw",
    "sub_put_to_stove",
    "sub_wait",
    "sub_turn",
    "sub_wait2",
    "sub_take_bread",
    "sub_take_tomato",
    "sub_take_product",
    "sub_to_customer",
    "sub_end",
    "tt_begin",
    "tt_sit",
    "tt_pre_wants",
    "tt_wants",
    "tt_take_raw",
    "tt_put_to_meatchopper",
    "tt_wait_meat",
    "tt_take_meat",
    "tt_make_kebab",
    "tt_take_meat2",
    "tt_put_to_stove1",
    "tt_put_to_stove2",
    "tt_wait",
    "tt_turn",
    "tt_turn2",
    "tt_wait2",
    "tt_take_product",
    "tt_to_customer",
    "gm_begin",
    "gm_sit",
    "gm_wants",
    "gm_order",
    "gm_wait",
    "gm_turn",
    "gm_wait2",
    "gm_take_product",
    "gm_take_biscuit",
    "gm_take_souse",
    "gm_to_customer",
    "celebrity_sit",
    "celebrity_sit2",
    "celebrity_order",
    "celebrity_photo",
    "celebrity_wait",
    "celebrity_bonus",
    "coffee_hint",
    "holder_hint",
    "jukebox_hint",
    "chili_hint",
    "customer_female_celebrity_1",
    "customer_female_celebrity_2",
    "customer_female_celebrity_3",
    "customer_mascot_1",
    "customer_mascot_2",
    "customer_mascot_3",
    "customer_student_1",
    "customer_student_2",
    "customer_student_3",
    "customer_cellguy_1",
    "customer_cellguy_2",
    "customer_cellguy_3",
    "customer_bookworm_1",
    "customer_bookworm_2",
    "customer_bookworm_3",
};

} // namespace

namespace tutorialSteps {

// These five steps stand in none of the report lists, so EndedBy is false for them with every
// report. kTutorialTtToCustomer and kTutorialGmToCustomer answer false here and stand in the
// kHeroineActed list instead.
bool IsServeStep(eTutorial step)
{
    switch (step) {
    case kTutorialLrSandwichToCustomer:
    case kTutorialHhEyesToCustomer:
    case kTutorialHhPastaToCustomer:
    case kTutorialSubToCustomer:
    case kTutorialSubHamToCustomer:
        return true;
    default:
        return false;
    }
}

// Picks one of five lists that are built on the first call and live until the program ends, so the
// returned reference stays valid. The soup chain shows how they interlock: a primus request
// completes step 4, its closing completes 5, and the finished station completes 6, which leads to
// 7.
const std::vector<eTutorial>& StepsEndedBy(eKitchenReport report)
{
    static const std::vector<eTutorial> kStationDone = {
        kTutorialLrSandwichWaitMeat, kTutorialLrSandwichWait2, kTutorialLrSoupWait2, kTutorialHhEyesWait2,
        kTutorialHhPastaWait2,       kTutorialSubWait2,        kTutorialTtWaitMeat,  kTutorialTtWait2,
        kTutorialGmWait2};
    static const std::vector<eTutorial> kPrimusRequest = {kTutorialLrSoupWait, kTutorialGmWait};
    static const std::vector<eTutorial> kPrimusRequestClosed = {kTutorialLrSoupSeason, kTutorialGmTurn};
    static const std::vector<eTutorial> kStoveRequest = {kTutorialTtWait, kTutorialSubWait, kTutorialHhPastaWait,
                                                         kTutorialHhEyesWait, kTutorialLrSandwichWait};
    // Step 81 must stay ahead of 80. For a caller that walks the list while at 80, 81 does not
    // match, then 80 does and the chain moves to 81. The other way round, one closing would carry
    // it through both turns to 82.
    static const std::vector<eTutorial> kStoveRequestClosed = {kTutorialTtTurn2,     kTutorialTtTurn,
                                                               kTutorialSubTurn,     kTutorialHhPastaTurn,
                                                               kTutorialHhEyesTurn, kTutorialLrSandwichTurn};
    switch (report) {
    case eKitchenReport::kStationDone: return kStationDone;
    case eKitchenReport::kPrimusRequest: return kPrimusRequest;
    case eKitchenReport::kPrimusRequestClosed: return kPrimusRequestClosed;
    case eKitchenReport::kStoveRequest: return kStoveRequest;
    // Leaves the switch for the return below it, which also catches a value outside the enum, so
    // every path returns a list.
    case eKitchenReport::kStoveRequestClosed: break;
    }
    return kStoveRequestClosed;
}

// Works as the kitchen overload does, with three lists for the player's moves.
const std::vector<eTutorial>& StepsEndedBy(ePlayReport report)
{
    // Only 97 and 96 are neighbours here, and the higher comes first, so one guest sitting down
    // cannot complete both celebrity steps.
    static const std::vector<eTutorial> kSeated = {
        kTutorialGmBegin,       kTutorialTtBegin,        kTutorialSubHamBegin,  kTutorialSubBegin,
        kTutorialHhEyesBegin,   kTutorialHhPastaBegin,   kTutorialCelebritySit2, kTutorialCelebritySit,
        kTutorialLrSoupBegin,   kTutorialLrSandwichBegin};
    // The same rule puts 69 before 68: the tt chain needs two orders to get from 68 to 70.
    static const std::vector<eTutorial> kOrdered = {
        kTutorialGmSit,     kTutorialTtPreWants, kTutorialTtSit,      kTutorialSubHamSit, kTutorialSubSit,
        kTutorialHhEyesSit, kTutorialHhPastaSit, kTutorialLrSoupSit,  kTutorialLrSandwichSit};
    // Highest first, so that one action completes at most one of them.
    static const std::vector<eTutorial> kActed = {
        kTutorialGmToCustomer,         kTutorialGmTakeSouse,          kTutorialGmTakeBiscuit,
        kTutorialGmTakeProduct,        kTutorialGmOrder,              kTutorialTtToCustomer,
        kTutorialTtTakeProduct,        kTutorialTtPutToStove2,        kTutorialTtPutToStove1,
        kTutorialTtTakeMeat2,          kTutorialTtMakeKebab,          kTutorialTtTakeMeat,
        kTutorialTtPutToMeatchopper,   kTutorialTtTakeRaw,            kTutorialSubTakeProduct,
        kTutorialSubTakeTomato,        kTutorialSubTakeBread,         kTutorialSubPutToStove,
        kTutorialSubTakeRaw,           kTutorialSubHamTakeHam,        kTutorialSubHamTakeBread,
        kTutorialHhPastaTakeSouce,     kTutorialHhPastaTakeProduct,   kTutorialHhPastaPutToStove,
        kTutorialHhPastaTakeRaw,       kTutorialHhEyesMake,           kTutorialHhEyesTakeProd,
        kTutorialHhEyesPutToStove,     kTutorialHhEyesTakeRaw,        kTutorialLrSandwichTakeCutlet,
        kTutorialLrSandwichTakeBread,  kTutorialLrSandwichPutCutletRaw, kTutorialLrSandwichTakeCutletRaw,
        kTutorialLrSandwichMeatToMeatchopper, kTutorialLrSandwichTakeMeat, kTutorialLrSoupTakeSoup,
        kTutorialLrSoupTakeBread,      kTutorialLrSoupOrder,
    };
    switch (report) {
    case ePlayReport::kGuestSeated: return kSeated;
    case ePlayReport::kGuestOrdered: return kOrdered;
    case ePlayReport::kHeroineActed: break;
    }
    return kActed;
}

// A plain membership test, for which the order of the list does not matter. kTutorialNone is in no
// list and gives false.
bool EndedBy(ePlayReport report, eTutorial step)
{
    const std::vector<eTutorial>& steps = StepsEndedBy(report);
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

bool EndedBy(eKitchenReport report, eTutorial step)
{
    const std::vector<eTutorial>& steps = StepsEndedBy(report);
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

// Counts requests being raised but not their closing: step 79 gives true, while the turns 80 and
// 81 give false and belong to IsRequestStep.
bool WaitsOnKitchen(eTutorial step)
{
    return EndedBy(eKitchenReport::kStationDone, step) || EndedBy(eKitchenReport::kPrimusRequest, step) ||
           EndedBy(eKitchenReport::kStoveRequest, step);
}

// Joins the primus and stove closings: step 5 is true through the primus list, step 80 through the
// stove list.
bool IsRequestStep(eTutorial step)
{
    return EndedBy(eKitchenReport::kPrimusRequestClosed, step) || IsStoveRequestStep(step);
}

bool IsStoveRequestStep(eTutorial step)
{
    return EndedBy(eKitchenReport::kStoveRequestClosed, step);
}

// A step missing here runs on into the next value, even where the name prefix changes. Soup step 9
// is not listed, so its chain continues with 10 and ends at 24; likewise 35 leads into 36 and 53
// into 54. The four hints are chains of one step. Step 120 has to be listed, since the value after
// it is kTutorialNone.
bool IsLastStep(eTutorial step)
{
    switch (step) {
    case kTutorialLrSandwichEnd:
    case kTutorialHhPastaEnd:
    case kTutorialSubEnd:
    case kTutorialTtToCustomer:
    case kTutorialGmToCustomer:
    case kTutorialCelebrityBonus:
    case kTutorialCoffeeHint:
    case kTutorialHolderHint:
    case kTutorialJukeboxHint:
    case kTutorialChiliHint:
    case kTutorialCustomerFemaleCelebrity3:
    case kTutorialCustomerMascot3:
    case kTutorialCustomerStudent3:
    case kTutorialCustomerCellguy3:
    case kTutorialCustomerBookworm3:
        return true;
    default:
        return false;
    }
}

// Registers each step from 0 to 120 exactly once; kTutorialNone gets no name.
void InitTags(TagTable<eTutorial>& table)
{
    for (int value = 0; value < kCount; ++value) {
        // 64 goes in before 63: the order the file's readers have always seen.
        const int step = value == 63 ? 64 : value == 64 ? 63 : value;
        // The swapped index picks both the step and its name, so only the order of registration
        // changes and the pairs stay right: 64 still goes with sub_take_product.
        table.registerTag(static_cast<eTutorial>(step), CV50::str(kNames[step]));
    }
}

} // namespace tutorialSteps
