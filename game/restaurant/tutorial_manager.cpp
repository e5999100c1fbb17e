// TLRTutorialManager: steps, their hints and locks, the skips and the context hints.
#include "restaurant/tutorial_manager.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/string_table.h"
#include "framework/build_read.h"
#include "framework/content_number.h"
#include "framework/resource_manager.h"
#include "framework/script_state.h"
#include "framework/data_container.h"
#include "restaurant/customer.h"
#include "restaurant/customer_place.h"
#include "restaurant/customer_queue.h"
#include "restaurant/level.h"
#include "restaurant/level_sources.h"
#include "restaurant/screen/panel_tutorial.h"
#include "restaurant/stove.h"
#include "restaurant/tansy.h"
#include "shell/metrics.h"
#include "shell/user_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

using CV50::str;

namespace {

constexpr const char* kFile = levelSources::kLessons.mFile;
// The constructor publishes the two script functions under these names and the destructor unsets
// them by the same ones, so both must use these constants.
constexpr const char* kSkipTutorial = "LR_SkipTutorial";
constexpr const char* kSkipStep = "LR_SkipTutorialStep";

// One of the objects a step's arrow may be meant for: where it stands and whether it is the one
// the step waits for.
struct sCandidate {
    // Nearness is judged by x alone, but the whole vector is used when the arrow is shifted.
    CV50::TVec2 at;
    bool waits;
};

// The arrow was written for the candidate nearest it; when that one does not wait but another
// does, the arrow moves over by the distance between them to the waiting one nearest it.
CV50::TPoint ToTheOneThatWaits(const CV50::TPoint& arrow, const std::vector<sCandidate>& candidates)
{
    // Horizontal distance only: the arrow's tip may stand well above or below the object it was
    // written for without being taken for another one's.
    const auto distance = [&arrow](const sCandidate& c) { return std::fabs(c.at.x - float(arrow.x)); };
    const sCandidate *meant = nullptr, *waiting = nullptr;
    for (const sCandidate& candidate : candidates) {
        // The strict comparison keeps the earlier candidate when two are equally near, so the
        // result follows the order of the list.
        if (!meant || distance(candidate) < distance(*meant))
            meant = &candidate;
        if (candidate.waits && (!waiting || distance(candidate) < distance(*waiting)))
            waiting = &candidate;
    }
    // The arrow stays as written when there are no candidates, when none of them waits, or when
    // the one it was meant for is itself waiting.
    if (!meant || !waiting || meant->waits)
        return arrow;
    // Shifting by the difference keeps the offset the arrow was written with. An arrow at x 310
    // for a stove at 300, with the waiting stove at 500, moves by 200 to 510 and still stands 10
    // to the right.
    const CV50::TVec2 shift = waiting->at - meant->at;
    return CV50::TPoint(contentNumber::ToInt(double(arrow.x) + shift.x), contentNumber::ToInt(double(arrow.y) + shift.y));
}

// The level that starts each story chain, with the chain's first step.
struct sChainStart {
    int level;
    eTutorial step;
};
// StartTutorial looks the level up here and starts the step beside it; the rest of the chain
// follows by counting up through eTutorial until a last step. A level that is not listed can get a
// context hint instead.
constexpr sChainStart kChainStarts[] = {
    {11, kTutorialLrSoupBegin},         {12, kTutorialCelebritySit},  {18, kTutorialCustomerFemaleCelebrity1},
    {21, kTutorialHhEyesBegin},         {22, kTutorialCustomerMascot1}, {31, kTutorialSubHamBegin},
    {32, kTutorialCustomerCellguy1},    {36, kTutorialCustomerStudent1}, {41, kTutorialTtBegin},
    {42, kTutorialCustomerBookworm1},   {51, kTutorialGmBegin},
};

// The first steps of the chains that begin with a guest coming in.
constexpr eTutorial kStepsWithGuest[] = {
    kTutorialLrSoupBegin, kTutorialLrSandwichBegin, kTutorialHhEyesBegin, kTutorialHhPastaBegin,
    kTutorialSubHamBegin, kTutorialSubBegin, kTutorialTtBegin, kTutorialGmBegin,
    kTutorialCustomerFemaleCelebrity1, kTutorialCustomerMascot1, kTutorialCustomerStudent1,
    kTutorialCustomerCellguy1, kTutorialCustomerBookworm1,
};

bool IsContextStep(eTutorial step)
{
    // This is a range test, so the context hints must stay next to each other in eTutorial, with
    // the coffee hint first and the chili hint last.
    return step >= kTutorialCoffeeHint && step <= kTutorialChiliHint;
}

// A lesson is read past what it lacks (it never refuses a level): every value has its default.
str Text(const TiXmlElement* element, const char* name)
{
    return buildRead::Text(element, name, buildRead::Or{""});
}

bool Flag(const TiXmlElement* element, const char* name, bool fallback = false)
{
    return buildRead::Flag(element, name, buildRead::Or{fallback});
}

CV50::TPoint Point(const TiXmlElement* element, const char* name)
{
    const CV50::TVec2 pair = buildRead::Pair(element, name, buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    return CV50::TPoint(contentNumber::ToInt(pair.x), contentNumber::ToInt(pair.y));
}

// The object of a kind that "unlock_object" names after its comma ("stove,2"): the n-th from 1, 0
// for all of them; none when the text is no whole number of 0 to 100.
std::optional<unsigned> ObjectNumber(const std::string& text)
{
    // Spaces around the number are allowed, spaces inside it are not: " 2 " gives 2, while "2 3"
    // stops the parse before the last character and gives none.
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    unsigned number = 0;
    if (first == std::string::npos)
        return std::nullopt;
    const auto [end, fault] = std::from_chars(text.data() + first, text.data() + last + 1, number);
    // The parse must use up the whole trimmed text, so "2x" is refused. "-1" is refused as well,
    // since from_chars takes no minus sign for an unsigned number, and "101" is over the limit.
    if (fault != std::errc() || end != text.data() + last + 1 || number > 100)
        return std::nullopt;
    return number;
}

// A tag of the enumeration, or none when the attribute is absent, "none" or unknown.
template <class E>
E Tag(const TiXmlElement* element, const char* name, E none)
{
    const str text = Text(element, name);
    if (text.length_u() == 0 || text == str("none"))
        return none;
    const E value = Tags<E>::ms_tag_table.parse(text);
    // The table answers an unknown tag with a negative value, which is turned into none here so
    // that callers have a single value to test.
    return static_cast<int>(value) < 0 ? none : value;
}

str HintText(const str& name)
{
    const str key = str("tutorial_") + name;
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    // Until the string table is loaded the key itself becomes the text, so a step named "x" would
    // show "tutorial_x".
    return platform && platform->IsStringTableLoaded() ? platform->GetStringTable()->GetString(key) : key;
}

// The words of a hint's text.
int Words(const str& text)
{
    int words = 0;
    bool inWord = false;
    for (const char* c = text.get_utf8(); *c; ++c) {
        const bool space = *c == ' ' || *c == '\n' || *c == '\t';
        // A word is counted at its first character, where a non-space follows a space or the start
        // of the text. Runs of spaces therefore add nothing: "Tap  the stove" gives 3, and an
        // empty text gives 0.
        words += !space && !inWord;
        inWord = !space;
    }
    return words;
}

int WrongClicks()
{
    cDataContainer* blackboard = cDataContainer::GetInstance();
    return blackboard ? blackboard->GetInt(str("wrong_clicks"), 0, contentNumber::kTally) : 0;
}

// The first name of a step element of the parent that the game does not know (a step, an object
// kind, a product), as "<where>step[<i>]: ...": a lesson naming what is not there would wait for
// it; empty when it names none.
str UnknownName(const TiXmlElement* parent, const str& where)
{
    TagTable<eTutorial> steps;
    tutorialSteps::InitTags(steps);
    int i = 0;
    for (const TiXmlElement* element = buildRead::OptionalChild(parent, "step"); element;
         element = buildRead::Next(element, "step")) {
        // Steps are counted from 1 within their parent, so the second step of world 3 is reported
        // as "world_3/step[2]: ".
        const str step = where + str::getFormatted("step[%d]: ", ++i);
        const str name = Text(element, "name");
        if (!steps.hasTag(name))
            return step + "name \"" + name + "\" is no tutorial step";
        const std::string object = Text(element, "unlock_object").get_utf8();
        const size_t comma = object.find(',');
        // Without a comma the position is npos and substr takes the whole text, so "stove" and
        // "stove,2" both give the kind "stove".
        const str kind(object.substr(0, comma).c_str());
        if (kind.length_u() != 0 && kind != str("none") && !Tags<eObjectID>::ms_tag_table.hasTag(kind))
            return step + "unlock_object \"" + kind + "\" names no object";
        // A comma promises a number, so "stove," with nothing after it is a fault too. The
        // number's range is checked here, but whether the level has that many objects is left to
        // ChainFault, which knows the level.
        if (comma != std::string::npos && !ObjectNumber(object.substr(comma + 1)))
            return step + "unlock_object \"" + str(object.c_str()) + "\" names no object";
        for (const char* attribute : {"unlock_source", "unlock_station"}) {
            const str product = Text(element, attribute);
            if (product.length_u() != 0 && product != str("none") && !Tags<eProduct>::ms_tag_table.hasTag(product))
                return step + attribute + " \"" + product + "\" names no product";
        }
        // An arrow is a place and a direction: with one alone it would point at nothing.
        const str direction = Text(element, "arrow_dir");
        const bool arrow = direction.length_u() != 0 && direction != str("none");
        if (arrow && static_cast<int>(Tags<eDirection>::ms_tag_table.parse(direction)) < 0)
            return step + "arrow_dir \"" + direction + "\" is no direction";
        // The two flags differ exactly when one of the pair is written without the other; both
        // present or both absent passes.
        if (arrow != (Text(element, "arrow_pos").length_u() != 0))
            return step + (arrow ? "arrow_dir without arrow_pos" : "arrow_pos without arrow_dir");
    }
    return str();
}

// A burner or a stove of the level shows a quality request the player can answer now.
bool ARequestIsOpen()
{
    const TLRLevel* level = TLRLevel::GetInstance();
    if (!level)
        return false;
    const std::list<TLRObject*>& objects = level->GetObjects();
    return std::any_of(objects.begin(), objects.end(), [](const TLRObject* object) {
        // The cast picks the cooking stations out of the mixed object list; anything else gives
        // null and is passed over.
        const auto* station = dynamic_cast<const TLRHotStation*>(object);
        return station && station->GetRequestState() == TLRHotStation::kRequesting;
    });
}

// The guest carries a bonus and has put it up (waiting to pay, or gone and leaving it on the table).
bool BonusIsUp(const TLRCustomer* guest)
{
    // The comparison counts kWaitPay and every state after it, so it relies on the order of the
    // customer states.
    return guest && guest->GetBonus() != 0 && guest->GetState() >= TLRCustomer::kWaitPay;
}

// What a locked step that a move of the player ends leaves out for that move, or null: a guest to
// lift and an empty seat when a seated guest ends it, the order when the guest's order does,
// something to act on when the heroine's action does. (A request's step ends when its time runs
// out too.)
const char* MoveLeftOut(eTutorial step, const TLRTutorialManager::sLockDesc& lock)
{
    using tutorialSteps::EndedBy;
    using tutorialSteps::ePlayReport;
    // True when at least one of the seven places, the car included, is opened in one of the given
    // modes: 1 opens it whether taken or not, 2 when it is empty, 3 when it is occupied.
    const auto opens = [&lock](std::initializer_list<int> modes) {
        return std::any_of(std::begin(lock.mPlaces), std::end(lock.mPlaces), [modes](int mode) {
            return std::find(modes.begin(), modes.end(), mode) != modes.end();
        });
    };
    const bool something = lock.mObjectKind != kObjectNone || lock.mSource != kProductNone ||
                           lock.mStation != kProductNone;
    // Seating a guest needs both halves, the pickup and a place to put the guest down. Mode 3 does
    // not count as such a place, because it opens occupied seats.
    if (EndedBy(ePlayReport::kGuestSeated, step) && (!lock.mUnlockPickup || !opens({1, 2})))
        return "a seated guest ends it, and it leaves no guest to lift (unlock_pickup) or empty seat (unlock_place)";
    if (EndedBy(ePlayReport::kGuestOrdered, step) && !lock.mUnlockOrder)
        return "the guest's order ends it, and it leaves the order locked (unlock_order)";
    // Here an occupied seat is enough, since the heroine can act on the guest who sits there. This
    // is why mode 3 is accepted in this test and not in the one for seating.
    if (EndedBy(ePlayReport::kHeroineActed, step) && !something && !opens({1, 2, 3}))
        return "the heroine's action ends it, and it leaves nothing to act on";
    return nullptr;
}

// The root of the tutorial file, or null with why not in fault (quietly: the manager names it).
const TiXmlElement* TutorialRoot(str& fault)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    // The reason is filled in before the manager is looked up, so a null result from a missing
    // manager still carries an explanation.
    fault = str("no resource manager holds it");
    return resources ? resources->XmlRoot(str(kFile), fault) : nullptr;
}

// The context steps of the player's current world, or null.
const TiXmlElement* WorldSteps(const TUserData& user)
{
    // The reason is dropped: the constructor has already reported an unreadable file, and the
    // callers need to know only whether the steps are there.
    str fault;
    const TiXmlElement* root = TutorialRoot(fault);
    const str world = str::getFormatted("world_%d", int(user.mWorld));
    return buildRead::OptionalChild(root, world);
}

} // namespace

void TLRTutorialManager::sPanelDesc::load(const TiXmlElement* element)
{
    // A hidden step reads nothing more and keeps the defaults of the other fields, so code that
    // shows a hint or an arrow tests mHidden first.
    mHidden = Flag(element, "hide_all");
    if (mHidden)
        return;
    mSkipButton = Flag(element, "skip_button");
    mSkipTimer = buildRead::Float(element, "skip_timer", buildRead::kSeconds, buildRead::Or{0.0f});
    // A step without skip_timer, or with 0, does not end by time; it waits for a report through
    // Complete or for the reader.
    mTimed = mSkipTimer > 0.0f;
    mHintPos = Point(element, "hint_pos");
    mText = HintText(Text(element, "name"));
    const str direction = Text(element, "arrow_dir");
    mArrow = direction.length_u() != 0 && direction != str("none");
    if (!mArrow)
        return;
    mArrowPos = Point(element, "arrow_pos");
    const eDirection parsed = Tags<eDirection>::ms_tag_table.parse(direction);
    if (static_cast<int>(parsed) >= 0)
        mArrowDir = parsed;
}

// Turns the unlock attributes of a step into the fields that Open and SetupLock apply later;
// nothing in the level changes here. A step with lock_all off stops at once, and its other fields
// keep their defaults.
void TLRTutorialManager::sLockDesc::load(const TiXmlElement* element)
{
    mLockAll = Flag(element, "lock_all", true);
    if (!mLockAll)
        return;
    const str places = Text(element, "unlock_place");
    // The numbers are those of the lesson, counted from 1, and are stored one lower. "empty+car"
    // thus puts mode 2 in mPlaces[0] to mPlaces[5] and mode 1 in mPlaces[6], the car.
    auto raise = [this](int first, int last, int mode) {
        for (int i = first; i <= last; ++i)
            mPlaces[i - 1] = mode;
    };
    if (places == str("all")) {
        raise(1, 6, 1);
    } else if (places == str("car")) {
        raise(7, 7, 1);
    } else if (places == str("empty")) {
        raise(1, 6, 2);
    } else if (places == str("not_empty")) {
        raise(1, 6, 3);
    } else if (places == str("empty+car")) {
        raise(1, 6, 2);
        raise(7, 7, 1);
    } else if (places == str("not_empty+car")) {
        raise(1, 6, 3);
        raise(7, 7, 1);
    } else if (places == str("all+car")) {
        raise(1, 7, 1);
    } else {
        // Any other text is read as a list of digits, and other characters are skipped. "1,3,6"
        // opens indexes 0, 2 and 5 and makes mNamedSeat 6. The digit 7 is the car and leaves
        // mNamedSeat alone, because ChainFault compares that field with the number of seats.
        for (const char* c = places.get_utf8(); *c; ++c)
            if (*c >= '1' && *c <= '7') {
                mPlaces[*c - '1'] = 1;
                if (*c <= '6')
                    mNamedSeat = std::max(mNamedSeat, *c - '0');
            }
    }
    mUnlockOrder = Flag(element, "unlock_order");
    mUnlockMood = Flag(element, "unlock_mood");
    mUnlockPickup = Flag(element, "unlock_pickup");
    mNoCooking = Flag(element, "no_cooking");
    // The field is written only when the attribute names a product, so an absent or "none"
    // attribute leaves it as it was.
    if (const eProduct source = Tag(element, "unlock_source", kProductNone); source != kProductNone)
        mSource = source;
    if (const eProduct station = Tag(element, "unlock_station", kProductNone); station != kProductNone)
        mStation = station;
    const std::string object = Text(element, "unlock_object").get_utf8();
    const size_t comma = object.find(',');
    const str kind(object.substr(0, comma).c_str());
    if (kind.length_u() != 0 && kind != str("none")) {
        const eObjectID parsed = Tags<eObjectID>::ms_tag_table.parse(kind);
        if (static_cast<int>(parsed) >= 0) {
            mObjectKind = parsed;
            // The n-th object of the kind from 1; 0 (or none written) for all of them.
            mObjectNumber = comma == std::string::npos ? 0u : ObjectNumber(object.substr(comma + 1)).value_or(0u);
        }
    }
}

TLRTutorialManager::TLRTutorialManager()
{
    // Published before any of the early returns below, so the script functions exist even when the
    // lessons cannot be loaded.
    if (lua_State* L = GameScriptState()) {
        PublishMethod(L, this, kSkipTutorial, &TLRTutorialManager::SkipTutorialLua);
        PublishMethod(L, this, kSkipStep, &TLRTutorialManager::SkipStep);
    }
    // Without resources (a kitchen object tested alone) there is nothing to read.
    if (!TResourceManager::GetInstance())
        return;
    str fault;
    const TiXmlElement* root = TutorialRoot(fault);
    if (!root) {
        CV50::qnWriteDbg(str::getFormatted("ERROR: %s: %s; no tutorial", str(kFile), fault));
        return;
    }
    // All names are checked before a single step is loaded: first the steps directly under the
    // root, then those of worlds 2 to 6. The first fault found anywhere refuses the whole
    // tutorial, also for worlds whose own steps are right.
    str unknown = UnknownName(root, str());
    for (int world = 2; world <= 6 && !unknown.bytes(); ++world) {
        const str name = str::getFormatted("world_%d", world);
        if (const TiXmlElement* steps = buildRead::OptionalChild(root, name))
            unknown = UnknownName(steps, name + "/");
    }
    if (unknown.bytes()) {
        CV50::qnWriteDbg(str::getFormatted("ERROR: %s: %s; no tutorial", str(kFile), unknown));
        return;
    }
    LoadSteps(root);
    // Set last, after the checks and the loading. While it is false StartTutorial ends the
    // tutorial at once and no world steps are loaded.
    mLoaded = true;
}

TLRTutorialManager::~TLRTutorialManager()
{
    if (lua_State* L = GameScriptState())
        for (const char* name : {kSkipTutorial, kSkipStep}) {
            CV50::lua_unsetglobalof(L, name, *this);
        }
}

void TLRTutorialManager::LoadSteps(const TiXmlElement* parent)
{
    TagTable<eTutorial> names;
    tutorialSteps::InitTags(names);
    for (const TiXmlElement* element = buildRead::OptionalChild(parent, "step"); element;
         element = buildRead::Next(element, "step")) {
        // The parsed step is used directly as an index into the three arrays, so the names must
        // have passed UnknownName before this is called; an unknown one would not give a valid
        // index.
        const eTutorial step = names.parse(Text(element, "name"));
        mPanels[step].load(element);
        mLocks[step].load(element);
        mDescribed[step] = true;
    }
}

// Chooses between three outcomes: the level's story chain, a context hint for a new upgrade, or no
// tutorial. Each path without a tutorial goes through EndTutorial, which also unlocks the level,
// so no locks remain from an earlier step.
void TLRTutorialManager::StartTutorial(int level)
{
    TUserData* user = TUserData::GetInstance();
    // Without its descriptions every step would lock the level with no hint: no tutorial.
    if (!user || user->GetCurrGameMode() != 0 || level == 0 || !mLoaded) {
        EndTutorial();
        return;
    }
    user->mModes[user->mModeIndex].mTutorialSkip = -1;
    for (const sChainStart& start : kChainStarts)
        if (start.level == level) {
            const TLRLevel* built = TLRLevel::GetInstance();
            // The whole chain is tested against the built level before its first step starts,
            // because a step that cannot be completed would leave the player in a locked level.
            // Without a level there is nothing to compare and the chain starts.
            if (const str fault = built ? ChainFault(start.step, *built) : str(); fault.bytes()) {
                CV50::qnWriteDbg(str::getFormatted("ERROR: %s: %s; no tutorial", str(kFile), fault));
                EndTutorial();
                return;
            }
            StartStep(start.step);
            return;
        }
    if (!StartContextTutorial())
        SkipTutorial();
}

// Walks the chain in the order Finish will take it, from the given step up to and including the
// first last step, and returns the first obstacle as text, or an empty string. It changes nothing.
str TLRTutorialManager::ChainFault(eTutorial first, const TLRLevel& level) const
{
    TagTable<eTutorial> names;
    tutorialSteps::InitTags(names);
    size_t guests = 0;
    for (int index = first; index < tutorialSteps::kCount; ++index) {
        const auto step = static_cast<eTutorial>(index);
        const str where = str("step ") + names.getTag(step) + ": ";
        if (!mDescribed[step])
            return where + "not described, though its lesson runs through it";
        const sLockDesc& lock = mLocks[step];
        if (lock.mLockAll) {
            // A step that opens seat 6 on a level with four seats is reported as "names seat 6 of
            // the level's 4".
            if (size_t(lock.mNamedSeat) > level.GetSeats().size())
                return where + str::getFormatted("unlock_place names seat %d of the level's %d", lock.mNamedSeat,
                                                 int(level.GetSeats().size()));
            if (lock.mObjectKind != kObjectNone && level.ObjectsOf(lock.mObjectKind, lock.mObjectNumber).empty())
                return where + "unlock_object: the level builds no " +
                       Tags<eObjectID>::ms_tag_table.getTag(lock.mObjectKind) +
                       (lock.mObjectNumber ? str::getFormatted(" number %u", lock.mObjectNumber) : str());
            if (lock.mSource != kProductNone && level.SourcesOf(lock.mSource).empty())
                return where + "unlock_source: the level builds no source of " +
                       Tags<eProduct>::ms_tag_table.getTag(lock.mSource);
            if (lock.mStation != kProductNone && level.StationsOf(lock.mStation).empty())
                return where + "unlock_station: the level builds no station making " +
                       Tags<eProduct>::ms_tag_table.getTag(lock.mStation);
            // A step that ends by the player's move leaves something to make it with, unless it
            // ends by its own time.
            if (const char* missing = mPanels[step].mTimed ? nullptr : MoveLeftOut(step, lock))
                return where + missing;
        }
        // Adds up the guests the chain will call for: one for each step in kStepsWithGuest and two
        // for the celebrity step. The numbers must match the ForceNextCustomer calls in StartStep,
        // or the wrong stretch of the queue is checked below.
        guests += size_t(std::count(std::begin(kStepsWithGuest), std::end(kStepsWithGuest), step)) +
                  (step == kTutorialCelebritySit ? 2u : 0u);
        // Tested at the end of the loop so that the last step has been checked and its guests
        // counted as well.
        if (tutorialSteps::IsLastStep(step))
            break;
    }
    const TLRCustomerQueue* queue = level.GetQueue();
    // The guests are checked after the walk, when their total is known. One who orders nothing
    // would leave the steps that wait for an order or a dish without an end.
    if (const sCustomerInfo* guest = queue ? queue->NextGuestOrderingNothing(guests) : nullptr)
        return str::getFormatted("line%d/customer%d of the level, a guest its lesson brings in, orders nothing",
                                 guest->fileLine, guest->fileNumber);
    return str();
}

// The one place where a step becomes current. mCurrentStep is set first because SetupPanel and
// SetupLock read their descriptions through it, and the step's clock, the player's first action
// and the wrong clicks all start afresh.
void TLRTutorialManager::StartStep(eTutorial step)
{
    mCurrentStep = step;
    TLRLevel* level = TLRLevel::GetInstance();
    for (eTutorial withGuest : kStepsWithGuest)
        if (level && step == withGuest)
            level->ForceNextCustomer(1);
    if (level && step == kTutorialCelebritySit)
        level->ForceNextCustomer(2);
    // A context hint's description lies in the element of the player's world, so it must be loaded
    // before SetupPanel and SetupLock read it.
    if (IsContextStep(step))
        PrepareContextTutorial();
    SetupPanel();
    SetupLock();
    mStepTime = 0.0f;
    mPlayerActed = false;
    SetSkipButtonVisible(mCurrentStep != kTutorialNone);
    if (cDataContainer* blackboard = cDataContainer::GetInstance()) {
        // The count restarts with each step, so the number Finish reports belongs to that step
        // alone.
        blackboard->SetInt(str("wrong_clicks"), 0);
        blackboard->SetInt(str("count_wrong_clicks"), 1);
    }
}

void TLRTutorialManager::SetupPanel()
{
    const sPanelDesc& desc = mPanels[mCurrentStep];
    // Both flags belong to the step before. Left set, the first would make ShowArrow below point
    // at a seat for a drag that is over, and the second would make Complete ignore the new step's
    // end.
    mArrowOnSeat = false;
    mHeldForReading = false;
    if (desc.mHidden) {
        SetPanelVisible(false);
        // A hidden step runs no countdown, so one left from the step before must be stopped here
        // or it would finish this step.
        mTimed = false;
        return;
    }
    SetPanelVisible(true);
    if (mPanel) {
        mPanel->SetupHint(desc.mHintPos, desc.mText, desc.mSkipButton);
        ShowArrow();
        mPanel->Show();
    }
    mTimed = desc.mTimed;
    mSkipCountdown = desc.mSkipTimer;
}

void TLRTutorialManager::SetupLock()
{
    const sLockDesc& lock = mLocks[mCurrentStep];
    TLRLevel* level = TLRLevel::GetInstance();
    if (!lock.mLockAll) {
        if (level)
            level->UnlockAll();
        return;
    }
    if (!level)
        return;
    // Everything is locked before the step's own openings are made, so nothing the previous step
    // had opened carries over.
    level->LockAll();
    Open(mCurrentStep);
    // Mood and orders are released here and not in Open, because OpenNext uses Open to let the
    // player begin the next step's move early, while guests should not yet order or lose patience
    // for it.
    if (lock.mUnlockMood)
        level->SetDenyCustomersDecreaseMood(false);
    if (lock.mUnlockOrder)
        level->SetDenyCustomersOrder(false);
}

// Applies the openings of a step without locking anything first, so they add to what is open
// already. The step is a parameter because OpenNext passes the one after the current step.
void TLRTutorialManager::Open(eTutorial step)
{
    TLRLevel* level = TLRLevel::GetInstance();
    if (!level)
        return;
    const sLockDesc& lock = mLocks[step];
    OpenSeats(*level, step);
    // Index 6 is the car, which is an object of its own and not one of the level's seats, so
    // OpenSeats leaves it out and it is opened by its kind.
    if (lock.mPlaces[6] == 1)
        level->UnlockObjectID(kObjectCarPlace, 0);
    if (lock.mUnlockPickup)
        level->SetDenyCustomersPickup(false);
    if (lock.mSource != kProductNone)
        level->UnlockSource(lock.mSource);
    if (lock.mStation != kProductNone)
        level->UnlockStation(lock.mStation);
    if (lock.mObjectKind != kObjectNone)
        level->UnlockObjectID(lock.mObjectKind, lock.mObjectNumber);
}

bool TLRTutorialManager::HoldsTheDay() const
{
    // The tests run from the strongest rule down: no_cooking holds the day whatever the step waits
    // for, a step waiting on the kitchen lets time run because food must cook, and a request step
    // holds it only while a request is open. The remaining locked steps hold it.
    if (mCurrentStep == kTutorialNone)
        return false;
    const sLockDesc& lock = mLocks[mCurrentStep];
    // The level is the player's: its hint is read until the player first acts.
    if (!lock.mLockAll)
        return !mPanels[mCurrentStep].mHidden && !mPlayerActed;
    if (lock.mNoCooking)
        return true;
    if (tutorialSteps::WaitsOnKitchen(mCurrentStep))
        return false;
    return !tutorialSteps::IsRequestStep(mCurrentStep) || ARequestIsOpen();
}

void TLRTutorialManager::OpenSeats(TLRLevel& level, eTutorial step) const
{
    const sLockDesc& lock = mLocks[step];
    // The bonus step waits on the guest whose bonus is up, while the day is held: that seat alone
    // opens, or every seated guest could be served in the held time.
    const bool onlyTheBonus = step == kTutorialCelebrityBonus;
    const std::vector<TLRCustomerPlace*>& seats = level.GetSeats();
    // Six seats, without the car at index 6. For the bonus step a seat past the level's own is
    // skipped before it is read. Update calls this again each frame for that step, since the bonus
    // may go up after the step has begun.
    for (unsigned i = 0; i < 6; ++i)
        if (const int mode = lock.mPlaces[i];
            mode && (!onlyTheBonus || (i < seats.size() && BonusIsUp(seats[i]->GetCustomer()))))
            level.UnlockPlace(i, mode == 2, mode == 3);
}

bool TLRTutorialManager::AsksForSomething(eTutorial step) const
{
    if (step == kTutorialNone)
        return false;
    const sLockDesc& lock = mLocks[step];
    const bool place =
        std::any_of(std::begin(lock.mPlaces), std::end(lock.mPlaces), [](int mode) { return mode != 0; });
    // Released orders and moods do not count: they let the guests do something but ask no move of
    // the player. HoldForReading relies on this to tell a step that is merely watched from one
    // that is played.
    return lock.mLockAll && (lock.mUnlockPickup || place || lock.mSource != kProductNone ||
                             lock.mStation != kProductNone || lock.mObjectKind != kObjectNone);
}

float TLRTutorialManager::ReadingTime(eTutorial step) const
{
    // The time grows with the word count of the text as shown, so a longer translation gets more
    // of it.
    return step == kTutorialNone ? 0.0f : float(Words(mPanels[step].mText)) * kReadingPerWord;
}

bool TLRTutorialManager::ShowsSkipButton() const
{
    // Besides the steps that ask for the button, a step held for reading has one, in line with the
    // true that HoldForReading passes to the panel.
    return mCurrentStep != kTutorialNone && !mPanels[mCurrentStep].mHidden &&
           (mPanels[mCurrentStep].mSkipButton || mHeldForReading);
}

bool TLRTutorialManager::WaitsForReader() const
{
    return mCurrentStep != kTutorialNone && !mPanels[mCurrentStep].mHidden && mTimed;
}

// Lets the player make the next step's move while the current step is still the current one. When
// the chain ends here, or the next step locks nothing, the caller's liftAll runs instead of a
// single opening.
void TLRTutorialManager::OpenNext(const std::function<void()>& liftAll)
{
    if (mCurrentStep == kTutorialNone)
        return;
    // NeedNextStep is asked first so that the lock after the last step is not looked at.
    if (!NeedNextStep() || !mLocks[mCurrentStep + 1].mLockAll)
        liftAll();
    else
        Open(static_cast<eTutorial>(mCurrentStep + 1));
}

bool TLRTutorialManager::Read()
{
    if (mCurrentStep == kTutorialNone)
        return false;
    // Goes straight to Finish and not through Complete, so the reader's own wish to go on is not
    // held back by HoldForReading.
    Finish(mCurrentStep);
    return true;
}

void TLRTutorialManager::Update(float dt)
{
    TLRLevel* level = TLRLevel::GetInstance();
    // Once set, this stays set until StartStep clears it. HoldsTheDay uses it to let the day run
    // on a step that locks nothing, as soon as the player has acted.
    mPlayerActed = mPlayerActed || (level && level->PlayerActs());
    FollowTheDraggedGuest();
    // The request the step waits for may open later, or on another stove than the one its arrow
    // was written for; the bonus step starts as its guest puts the bonus up, and its seat opens
    // and its arrow moves there once it is up.
    if (mCurrentStep == kTutorialCelebrityBonus && level)
        OpenSeats(*level, mCurrentStep);
    if (mCurrentStep != kTutorialNone &&
        (tutorialSteps::IsStoveRequestStep(mCurrentStep) || mCurrentStep == kTutorialCelebrityBonus))
        ShowArrow();
    // Serves both a step's own skip_timer and the rest of a reading hold. Finish then either
    // starts the next step, which sets mTimed anew, or ends the tutorial, which clears it, so the
    // countdown does not fire twice.
    if (mTimed) {
        mSkipCountdown -= dt;
        if (mSkipCountdown <= 0.0f)
            Finish(mCurrentStep);
    }
    mStepTime += dt;
}

bool TLRTutorialManager::GetShownArrow(CV50::TPoint& end, eDirection& direction) const
{
    if (mCurrentStep == kTutorialNone || mPanels[mCurrentStep].mHidden)
        return false;
    const sPanelDesc& desc = mPanels[mCurrentStep];
    // While a guest is being dragged the open seat replaces the written arrow, even for a step
    // that has no arrow of its own. When no seat can be found the written arrow is used.
    const TLRCustomerPlace* seat = mArrowOnSeat ? OpenSeat() : nullptr;
    if (!seat) {
        end = desc.mArrowPos;
        // The written place is corrected to the guest or the stove that is really waiting; the
        // direction stays as written in both cases. Other steps show the arrow where the lesson
        // puts it.
        if (desc.mArrow && (tutorialSteps::IsServeStep(mCurrentStep) || mCurrentStep == kTutorialCelebrityBonus))
            end = OnTheServedGuest(end);
        else if (desc.mArrow && tutorialSteps::IsStoveRequestStep(mCurrentStep))
            end = OnTheOpenRequest(end);
        direction = desc.mArrowDir;
        return desc.mArrow;
    }
    const CV50::TVec2& at = seat->GetCustomerPos();
    end = CV50::TPoint(contentNumber::ToInt(at.x), contentNumber::ToInt(at.y));
    direction = kDirectionDown;
    return true;
}

void TLRTutorialManager::ShowArrow()
{
    // The place is worked out anew at each call, so calling this again is enough to make the arrow
    // follow a change in the level.
    if (!mPanel)
        return;
    CV50::TPoint end;
    eDirection direction = kDirectionDown;
    if (GetShownArrow(end, direction))
        mPanel->ShowArrow(end, direction);
    else
        mPanel->HideArrow();
}

CV50::TPoint TLRTutorialManager::OnTheServedGuest(const CV50::TPoint& arrow) const
{
    const TLRLevel* level = TLRLevel::GetInstance();
    const TLRTansy* tansy = level ? level->GetTansy() : nullptr;
    if (!tansy)
        return arrow;
    // Which of a pair ordered the dish, or sat where the celebrity was meant to, is the draw's. Every
    // seat is a candidate, so an arrow written for a seat its guest has left moves too.
    const bool bonus = mCurrentStep == kTutorialCelebrityBonus;
    std::vector<sCandidate> seats;
    for (const TLRCustomerPlace* seat : level->GetSeats()) {
        const TLRCustomer* guest = seat->GetCustomer();
        // An empty seat has no guest and counts as not waiting, but stays in the list. For a serve
        // step a guest waits when either of the heroine's hands holds a dish for them; for the
        // bonus step the hands do not matter.
        const bool waits = bonus ? BonusIsUp(guest)
                                 : guest && (guest->WaitsFor(tansy->GetHand(0)) || guest->WaitsFor(tansy->GetHand(1)));
        seats.push_back({seat->GetCustomerPos(), waits});
    }
    return ToTheOneThatWaits(arrow, seats);
}

CV50::TPoint TLRTutorialManager::OnTheOpenRequest(const CV50::TPoint& arrow) const
{
    const TLRLevel* level = TLRLevel::GetInstance();
    if (!level)
        return arrow;
    // Which of two cooking stoves asks first is the draw's.
    std::vector<sCandidate> stoves;
    // Only stoves become candidates, while HoldsTheDay looks for a request on any cooking station.
    for (const TLRObject* object : level->GetObjects())
        if (const auto* stove = dynamic_cast<const TLRStove*>(object))
            stoves.push_back({stove->GetPosition(), stove->GetRequestState() == TLRHotStation::kRequesting});
    return ToTheOneThatWaits(arrow, stoves);
}

const TLRCustomerPlace* TLRTutorialManager::OpenSeat() const
{
    const TLRLevel* level = TLRLevel::GetInstance();
    if (!level || mCurrentStep == kTutorialNone)
        return nullptr;
    const sLockDesc& lock = mLocks[mCurrentStep];
    const std::vector<TLRCustomerPlace*>& seats = level->GetSeats();
    // Takes the first seat opened in mode 1 or 2, where a dragged guest could be put down. Mode 3
    // opens occupied seats and is passed over. The second bound covers a level with fewer than six
    // seats.
    for (unsigned i = 0; i < 6 && i < seats.size(); ++i)
        if (lock.mPlaces[i] == 1 || lock.mPlaces[i] == 2)
            return seats[i];
    return nullptr;
}

void TLRTutorialManager::FollowTheDraggedGuest()
{
    if (mCurrentStep == kTutorialNone || !mLocks[mCurrentStep].mUnlockPickup || mPanels[mCurrentStep].mHidden)
        return;
    const TLRLevel* level = TLRLevel::GetInstance();
    // OpenSeat is part of the condition so that the arrow switches only when there is a seat to
    // point at.
    const bool dragged = level && level->GetQueue() && level->GetQueue()->CustomerGrabbed() && OpenSeat();
    // Update calls this each frame, so the panel is touched only when the drag begins or ends. The
    // flag must change before ShowArrow, which reads it through GetShownArrow.
    if (dragged == mArrowOnSeat)
        return;
    mArrowOnSeat = dragged;
    ShowArrow();
}

// Takes the report that a step's goal was reached. A report for a step other than the current one
// is ignored, so events that come early or late do no harm. HoldForReading comes last in the test
// because it has an effect: when it returns true it has started the hold, and the timer or the
// reader ends the step.
void TLRTutorialManager::Complete(eTutorial step)
{
    if (mCurrentStep == kTutorialNone || step != mCurrentStep || mHeldForReading || HoldForReading())
        return;
    Finish(step);
}

bool TLRTutorialManager::HoldForReading()
{
    const sPanelDesc& desc = mPanels[mCurrentStep];
    // A hold is meant for a visible, locked step that asks nothing of the player and has a
    // successor. A timed step already gives its own time to read, and a step with a move to make
    // is ended by that move.
    if (desc.mHidden || desc.mTimed || !mLocks[mCurrentStep].mLockAll || AsksForSomething(mCurrentStep) ||
        !NeedNextStep())
        return false;
    const sPanelDesc& next = mPanels[mCurrentStep + 1];
    // What remains of the reading time: if the text needs 4 seconds and the step has run for 1.5,
    // it is held for 2.5. At zero or below the player has had the time and the step ends at once.
    const float left = ReadingTime(mCurrentStep) - mStepTime;
    if (next.mHidden || !next.mTimed || left <= 0.0f)
        return false;
    // From here on Complete ignores further reports for this step, so a repeated event neither
    // restarts the countdown nor cuts it short.
    mHeldForReading = true;
    mTimed = true;
    mSkipCountdown = left;
    if (mPanel) {
        mPanel->SetupHint(desc.mHintPos, desc.mText, true);
        mPanel->Show();
    }
    return true;
}

// Ends the current step and moves on to the next value of eTutorial, or closes the tutorial after
// the last one. The timer and Read come here directly, goal reports by way of Complete.
void TLRTutorialManager::Finish(eTutorial step)
{
    if (mCurrentStep == kTutorialNone || step != mCurrentStep)
        return;
    // Reported before the step changes, while mCurrentStep, its time and its clicks still describe
    // it. The time is sent in milliseconds, so 2.5 seconds becomes 2500. A hidden step showed no
    // text and reports nothing.
    if (!mPanels[mCurrentStep].mHidden)
        TMetrics::TutorialTextExit(mCurrentStep, 0, int(mStepTime * 1000.0f), WrongClicks() - 1);
    if (!NeedNextStep()) {
        // The order matters: the hint is marked as shown while mCurrentStep still names it,
        // EndTutorial then clears the step, and the search after that passes over the marked hint
        // and may start one for another upgrade.
        FinishContextTutorial();
        EndTutorial();
        StartContextTutorial();
        if (cDataContainer* blackboard = cDataContainer::GetInstance())
            blackboard->SetInt(str("count_wrong_clicks"), 0);
        return;
    }
    StartStep(static_cast<eTutorial>(mCurrentStep + 1));
}

void TLRTutorialManager::SkipTutorial()
{
    EndTutorial();
}

void TLRTutorialManager::SkipTutorialLua()
{
    // Remembered first because SkipTutorial resets mCurrentStep. The step's time is not reset
    // there, so it can still be reported afterwards. The 1 marks a skip, where Finish sends 0.
    const eTutorial step = mCurrentStep;
    SkipTutorial();
    TMetrics::TutorialTextExit(step, 1, int(mStepTime * 1000.0f), WrongClicks() - 1);
}

// Returns everything to the state without a tutorial: panel and button hidden, no step, no
// countdown, level unlocked. It does not ask whether a step was running, so StartTutorial can call
// it to clear up before play.
void TLRTutorialManager::EndTutorial()
{
    SetPanelVisible(false);
    mCurrentStep = kTutorialNone;
    mTimed = false;
    mHeldForReading = false;
    SetSkipButtonVisible(false);
    if (TLRLevel* level = TLRLevel::GetInstance())
        level->UnlockAll();
}

void TLRTutorialManager::PrepareContextTutorial()
{
    const TUserData* user = TUserData::GetInstance();
    // The loaded descriptions go into the same arrays as the story steps, under the hints' own
    // step numbers. Nothing is loaded when the constructor refused the file.
    if (const TiXmlElement* steps = user && mLoaded ? WorldSteps(*user) : nullptr)
        LoadSteps(steps);
}

bool TLRTutorialManager::StartContextTutorial()
{
    TUserData* user = TUserData::GetInstance();
    // No hint starts on a world's first level.
    if (!user || user->mLevelInWorld < 2)
        return false;
    const TLevelData& now = user->mCurrentRecord;
    const TLevelData& before = user->mPreviousRecord;
    const sModeInfo& block = user->mModes[user->mModeIndex];
    eTutorial hint = kTutorialNone;
    // At most one hint is chosen, in the order coffee, jukebox, chili, heater. If coffee and
    // heater both changed since the previous record, coffee comes first; once Finish has marked it
    // as shown, the next call falls through to the heater.
    if (now.mUpgCoffee != before.mUpgCoffee && block.mCoffeeTutorialShowed != 1)
        hint = kTutorialCoffeeHint;
    else if (now.mUpgJukebox != before.mUpgJukebox && block.mJukeboxTutorialShowed != 1)
        hint = kTutorialJukeboxHint;
    else if (now.mUpgChili != before.mUpgChili && block.mChiliTutorialShowed != 1)
        hint = kTutorialChiliHint;
    else if (now.mUpgHeater != before.mUpgHeater && block.mHeaterTutorialShowed != 1)
        hint = kTutorialHolderHint;
    if (hint == kTutorialNone)
        return false;
    // A hint has no description without its world's element: none starts. Without the file, the
    // manager named it when it was made.
    if (!WorldSteps(*user)) {
        if (mLoaded)
            CV50::qnWriteDbg(str::getFormatted("ERROR: %s has no element world_%d: no context hint", str(kFile),
                                               int(user->mWorld)));
        return false;
    }
    StartStep(hint);
    return true;
}

void TLRTutorialManager::FinishContextTutorial()
{
    TUserData* user = TUserData::GetInstance();
    if (!user)
        return;
    sModeInfo& block = user->mModes[user->mModeIndex];
    // The marks are kept in the current mode's record, the same one StartContextTutorial reads.
    // The last step of a story chain comes through here too and matches no case, so it marks
    // nothing.
    switch (mCurrentStep) {
    case kTutorialCoffeeHint: block.mCoffeeTutorialShowed = 1; break;
    case kTutorialHolderHint: block.mHeaterTutorialShowed = 1; break;
    case kTutorialJukeboxHint: block.mJukeboxTutorialShowed = 1; break;
    case kTutorialChiliHint: block.mChiliTutorialShowed = 1; break;
    default: break;
    }
}

void TLRTutorialManager::SetPanelVisible(bool visible)
{
    if (mPanel)
        mPanel->SetFlag(CV50::TWindow::kWindowVisible, visible);
}

void TLRTutorialManager::SetSkipButtonVisible(bool visible)
{
    if (mSkipButton)
        mSkipButton->SetFlag(CV50::TWindow::kWindowVisible, visible);
}
