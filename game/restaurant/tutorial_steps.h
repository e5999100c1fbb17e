// eTutorial: the tutorial steps of worlds 2 to 6, in chains (a chain runs from its first step to
// its last, each step followed by the next value), and their names in "config/levels/tutorial2.xml"
// and in the hint texts ("tutorial_" + name). kTutorialNone means no step. Also the kitchen's and
// the player's reports and the steps each completes: what a step waits for is stated there once.
#pragma once
#include "core/str.h"
#include "framework/tag_table.h"

#include <vector>

enum eTutorial : int {
    kTutorialLrSoupBegin = 0,
    kTutorialLrSoupSit = 1,
    kTutorialLrSoupWants = 2,
    kTutorialLrSoupOrder = 3,
    kTutorialLrSoupWait = 4,
    kTutorialLrSoupSeason = 5,
    kTutorialLrSoupWait2 = 6,
    kTutorialLrSoupTakeBread = 7,
    kTutorialLrSoupTakeSoup = 8,
    kTutorialLrSoupPutOrder = 9,
    kTutorialLrSandwichBegin = 10,
    kTutorialLrSandwichSit = 11,
    kTutorialLrSandwichWants = 12,
    kTutorialLrSandwichTakeMeat = 13,
    kTutorialLrSandwichMeatToMeatchopper = 14,
    kTutorialLrSandwichWaitMeat = 15,
    kTutorialLrSandwichTakeCutletRaw = 16,
    kTutorialLrSandwichPutCutletRaw = 17,
    kTutorialLrSandwichWait = 18,
    kTutorialLrSandwichTurn = 19,
    kTutorialLrSandwichWait2 = 20,
    kTutorialLrSandwichTakeBread = 21,
    kTutorialLrSandwichTakeCutlet = 22,
    kTutorialLrSandwichToCustomer = 23,
    kTutorialLrSandwichEnd = 24,
    kTutorialHhEyesBegin = 25,
    kTutorialHhEyesSit = 26,
    kTutorialHhEyesWants = 27,
    kTutorialHhEyesTakeRaw = 28,
    kTutorialHhEyesPutToStove = 29,
    kTutorialHhEyesWait = 30,
    kTutorialHhEyesTurn = 31,
    kTutorialHhEyesWait2 = 32,
    kTutorialHhEyesTakeProd = 33,
    kTutorialHhEyesMake = 34,
    kTutorialHhEyesToCustomer = 35,
    kTutorialHhPastaBegin = 36,
    kTutorialHhPastaSit = 37,
    kTutorialHhPastaWants = 38,
    kTutorialHhPastaTakeRaw = 39,
    kTutorialHhPastaPutToStove = 40,
    kTutorialHhPastaWait = 41,
    kTutorialHhPastaTurn = 42,
    kTutorialHhPastaWait2 = 43,
    kTutorialHhPastaTakeProduct = 44,
    kTutorialHhPastaTakeSouce = 45,
    kTutorialHhPastaToCustomer = 46,
    kTutorialHhPastaEnd = 47,
    kTutorialSubHamBegin = 48,
    kTutorialSubHamSit = 49,
    kTutorialSubHamWants = 50,
    kTutorialSubHamTakeBread = 51,
    kTutorialSubHamTakeHam = 52,
    kTutorialSubHamToCustomer = 53,
    kTutorialSubBegin = 54,
    kTutorialSubSit = 55,
    kTutorialSubWants = 56,
    kTutorialSubTakeRaw = 57,
    kTutorialSubPutToStove = 58,
    kTutorialSubWait = 59,
    kTutorialSubTurn = 60,
    kTutorialSubWait2 = 61,
    kTutorialSubTakeBread = 62,
    kTutorialSubTakeTomato = 63,
    kTutorialSubTakeProduct = 64,
    kTutorialSubToCustomer = 65,
    kTutorialSubEnd = 66,
    kTutorialTtBegin = 67,
    kTutorialTtSit = 68,
    kTutorialTtPreWants = 69,
    kTutorialTtWants = 70,
    kTutorialTtTakeRaw = 71,
    kTutorialTtPutToMeatchopper = 72,
    kTutorialTtWaitMeat = 73,
    kTutorialTtTakeMeat = 74,
    kTutorialTtMakeKebab = 75,
    kTutorialTtTakeMeat2 = 76,
    kTutorialTtPutToStove1 = 77,
    kTutorialTtPutToStove2 = 78,
    kTutorialTtWait = 79,
    kTutorialTtTurn = 80,
    kTutorialTtTurn2 = 81,
    kTutorialTtWait2 = 82,
    kTutorialTtTakeProduct = 83,
    kTutorialTtToCustomer = 84,
    kTutorialGmBegin = 85,
    kTutorialGmSit = 86,
    kTutorialGmWants = 87,
    kTutorialGmOrder = 88,
    kTutorialGmWait = 89,
    kTutorialGmTurn = 90,
    kTutorialGmWait2 = 91,
    kTutorialGmTakeProduct = 92,
    kTutorialGmTakeBiscuit = 93,
    kTutorialGmTakeSouse = 94,
    kTutorialGmToCustomer = 95,
    kTutorialCelebritySit = 96,
    kTutorialCelebritySit2 = 97,
    kTutorialCelebrityOrder = 98,
    kTutorialCelebrityPhoto = 99,
    kTutorialCelebrityWait = 100,
    kTutorialCelebrityBonus = 101,
    kTutorialCoffeeHint = 102,
    kTutorialHolderHint = 103,
    kTutorialJukeboxHint = 104,
    kTutorialChiliHint = 105,
    kTutorialCustomerFemaleCelebrity1 = 106,
    kTutorialCustomerFemaleCelebrity2 = 107,
    kTutorialCustomerFemaleCelebrity3 = 108,
    kTutorialCustomerMascot1 = 109,
    kTutorialCustomerMascot2 = 110,
    kTutorialCustomerMascot3 = 111,
    kTutorialCustomerStudent1 = 112,
    kTutorialCustomerStudent2 = 113,
    kTutorialCustomerStudent3 = 114,
    kTutorialCustomerCellguy1 = 115,
    kTutorialCustomerCellguy2 = 116,
    kTutorialCustomerCellguy3 = 117,
    kTutorialCustomerBookworm1 = 118,
    kTutorialCustomerBookworm2 = 119,
    kTutorialCustomerBookworm3 = 120,
    kTutorialNone = 121,
};

namespace tutorialSteps {

constexpr int kCount = 121;

// What the kitchen reports to the lesson.
enum class eKitchenReport {
    kStationDone,         // a station (or a class derived from it) finished its work
    kPrimusRequest,       // a primus stove raised a quality request
    kPrimusRequestClosed, // a primus stove's request closed: answered, or its time ran out
    kStoveRequest,        // a stove raised a quality request
    kStoveRequestClosed,  // a stove's request closed
};
// The steps the report completes, in the order it reports them (none is followed in its list
// by its own successor, so one report moves a chain one step at most).
const std::vector<eTutorial>& StepsEndedBy(eKitchenReport report);

// What the player's moves report to the lesson.
enum class ePlayReport {
    kGuestSeated,  // a guest sat down and reads the menu
    kGuestOrdered, // a seated guest's order shows
    kHeroineActed, // the heroine finished her action on an object
};
// The steps the report completes, as StepsEndedBy a kitchen report.
const std::vector<eTutorial>& StepsEndedBy(ePlayReport report);
// Whether the report completes the step.
bool EndedBy(ePlayReport report, eTutorial step);
bool EndedBy(eKitchenReport report, eTutorial step);

// A step whose completion ends its chain.
bool IsLastStep(eTutorial step);
// A step that ends when the heroine serves a seated guest the dish in her hands.
bool IsServeStep(eTutorial step);
// A step that waits on the kitchen's own work: a station finishing it, a request rising.
bool WaitsOnKitchen(eTutorial step);
// A step that ends when a quality request closes, of a primus stove or of a stove.
bool IsRequestStep(eTutorial step);
// A step that ends when a stove's quality request closes.
bool IsStoveRequestStep(eTutorial step);
// The table between the steps and their names (64 is registered before 63).
void InitTags(TagTable<eTutorial>& table);

} // namespace tutorialSteps
