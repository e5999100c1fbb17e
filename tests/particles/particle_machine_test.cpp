// The particle machine and its functions run directly on hand-built streams: the results of
// the arithmetic, the failures the functions report, and the faults of scripts that go beyond
// the machine's limits.
#include "particles/lua_particle_system.h"
#include "particles/particle_functions.h"
#include "particles/particle_machine.h"
#include "render/render_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

using namespace CV50;

namespace {

// A value or an operator of a stream: numbers become pushes of their floats.
struct Step {
    // A Step without mFunction is a push: all its floats go onto the stack as one entry. So {2, 3}
    // is a single two-float operand, while {2}, {3} are two operands of one float.
    std::vector<float> mPush;
    std::shared_ptr<TParticleFunction> mFunction;
    int mOperands = 0;
    Step(std::initializer_list<float> values) : mPush(values) {}
    // The operand count is given by hand and not checked here, so a test can call a function with
    // fewer or more operands than it wants.
    Step(std::shared_ptr<TParticleFunction> function, int operands) : mFunction(std::move(function)), mOperands(operands) {}
};

// Makes a new function object on each call and hands it to the shared_ptr. FOpenCycle keeps its
// position in the object, so a stream built from new Ops starts its cycle at the first step.
template <class F>
Step Op(int operands)
{
    return Step(std::shared_ptr<TParticleFunction>(F::DynamicCreate()), operands);
}

// Runs the steps on a particle; the value left on the stack (empty when none), the alive
// flag and the fault.
struct Outcome {
    // Stays empty after a fault, because Run then leaves the stack unread.
    std::vector<float> mValue;
    bool mAlive = true;
    const char* mFault = nullptr;
};

class Machine {
public:
    // Takes the sizes of successive members. The default ones start at floats 0, 2, 4, 5 and 9 of
    // a ten-float record, and the offsets written in the tests rely on this layout.
    Machine(std::vector<uint8_t> members = {2, 2, 1, 4, 1}) : mMembers(std::move(members))
    {
        int floats = 0;
        for (uint8_t size : mMembers)
            floats += size;
        mParticle.assign(size_t(floats), 0.0f);
    }

    // Turns the steps into instructions and runs them on mParticle. The record outlives the call,
    // so a second Run on the same Machine sees what the first one wrote; the stack, the alive flag
    // and the fault start anew.
    Outcome Run(const std::vector<Step>& steps, uint32_t ms = 0)
    {
        std::vector<PInstruction> stream;
        for (const Step& step : steps) {
            if (step.mFunction)
                stream.push_back({step.mFunction, uint8_t(step.mOperands)});
            else
                stream.push_back({std::make_shared<FPush>(step.mPush.data(), int(step.mPush.size())), 0});
        }
        TParticleState state(mParticle.data(), mMembers);
        state.mTimeStep = ms;
        // No particle system is given, as the streams run through this class use no data source;
        // the test that needs one builds its own machines.
        TParticleMachineState machine(nullptr);
        machine.Run(stream, state);
        Outcome outcome;
        outcome.mAlive = state.mAlive;
        outcome.mFault = machine.GetFault();
        // The value left by the last instruction sits in entry 0.
        machine.SetBase(0);
        // With base 0 and one operand, entry 0 can be read through Operand and OperandSize just as
        // a function reads its first operand.
        machine.SetOperandCount(1);
        if (!outcome.mFault && !stream.empty())
            outcome.mValue.assign(machine.Operand(0), machine.Operand(0) + machine.OperandSize(0));
        return outcome;
    }

    std::vector<float> mParticle;

private:
    std::vector<uint8_t> mMembers;
};

using Values = std::vector<float>;

} // namespace

TEST(ParticleMachine, FunctionsComputeTheirResults)
{
    struct Case {
        const char* mName;
        std::vector<Step> mSteps;
        Values mExpected;
        uint32_t mMs = 0;
    };
    // Operands stand in call order. The first fade has position 1.5 and the values 0, 10 and 20,
    // each one unit apart: one unit is used up by the first gap, and the remaining 0.5 lies
    // halfway from 10 to 20, giving 15. The time scale takes milliseconds to seconds: 100 * 12 /
    // 1000 = 1.2. VIndex counts from one, so key 2 of {4, 5, 6} is 5, while Select counts from
    // zero, so choice 1 skips {4} and takes {5, 6}.
    const std::vector<Case> cases = {
        {"fade between the second and third value", {{1.5f}, {0}, {1}, {10}, {1}, {20}, Op<FFade>(6)}, {15}},
        {"fade holds the last value", {{5}, {0}, {1}, {10}, {1}, {20}, Op<FFade>(6)}, {20}},
        {"fade clamps a negative position", {{-3}, {0}, {1}, {10}, {1}, {20}, Op<FFade>(6)}, {0}},
        {"fade with only a value pushes it", {{0.5f}, {7, 8}, Op<FFade>(2)}, {7, 8}},
        {"vec of three single floats", {{1}, {2}, {3}, Op<FVec>(3)}, {1, 2, 3}},
        {"mul scales every component", {{2, 3}, {4}, Op<FMul>(2)}, {8, 12}},
        {"add of two vectors", {{1, 2}, {10, 20}, Op<FAdd>(2)}, {11, 22}},
        {"sub of two vectors", {{1, 2}, {10, 20}, Op<FSub>(2)}, {-9, -18}},
        {"time scale by the step", {{0, 100}, Op<FTimeScale>(1)}, {0, 1.2f}, 12},
        {"age is the step", {Op<FAge>(0)}, {12}, 12},
        {"expire of zero", {{0}, Op<FExpire>(1)}, {0}},
        {"less", {{1}, {2}, Op<FLt>(2)}, {1}},
        {"less of equal values", {{2}, {2}, Op<FLt>(2)}, {0}},
        {"less or equal", {{2}, {2}, Op<FLe>(2)}, {1}},
        {"distance", {{0, 0}, {3, 4}, Op<FDistance>(2)}, {5}},
        {"alpha of a three-colour", {{0.1f, 0.2f, 0.3f}, {0.5f}, Op<FAlpha>(2)}, {0.1f, 0.2f, 0.3f, 0.5f}},
        {"alpha of a four-colour", {{0.1f, 0.2f, 0.3f, 0.9f}, {0.5f}, Op<FAlpha>(2)}, {0.1f, 0.2f, 0.3f, 0.5f}},
        {"vindex", {{4, 5, 6}, {2}, Op<FVIndex>(2)}, {5}},
        {"select is zero-based", {{1}, {4}, {5, 6}, Op<FSelect>(3)}, {5, 6}},
        {"rotation", {{0}, Op<F2dRotation>(1)}, {1, 0}},
        {"unary minus", {{1, -2}, Op<FUnm>(1)}, {-1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        Machine machine;
        const Outcome outcome = machine.Run(c.mSteps, c.mMs);
        // These are ASSERTs because the loop below indexes both vectors: a fault or a different
        // size must end the test before it reads past the shorter one.
        ASSERT_EQ(outcome.mFault, nullptr);
        ASSERT_EQ(outcome.mValue.size(), c.mExpected.size());
        for (size_t i = 0; i < c.mExpected.size(); ++i)
            EXPECT_NEAR(outcome.mValue[i], c.mExpected[i], 1e-5f);
    }
}

TEST(ParticleMachine, FailedRequirementsEndTheStreamQuietly)
{
    struct Case {
        const char* mName;
        std::vector<Step> mSteps;
    };
    // The assign at the end would write 9 into the position if the stream went on.
    const std::vector<Case> cases = {
        {"mul with two vectors", {{1, 2}, {3, 4}, Op<FMul>(2)}},
        {"vindex key 0", {{4, 5}, {0}, Op<FVIndex>(2)}},
        {"vindex past the vector", {{4, 5}, {3}, Op<FVIndex>(2)}},
        {"unm with the operand twice, as Lua calls it", {{1}, {1}, Op<FUnm>(2)}},
        {"range of different sizes", {{1}, {1, 2}, Op<FRange>(2)}},
        {"less of vectors", {{1, 2}, {3}, Op<FLt>(2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        Machine machine;
        std::vector<Step> steps = c.mSteps;
        // The tail supplies the three operands of the assign in order: the value {9, 9}, the
        // member's offset 0 and its size 2.
        for (Step tail : {Step{9, 9}, Step{0}, Step{2}})
            steps.push_back(tail);
        steps.push_back(Op<FAssign>(3));
        const Outcome outcome = machine.Run(steps);
        // A failed requirement differs from a fault: the stream stops, yet no fault is set and the
        // particle stays alive. Compare ScriptsBeyondTheLimitsFault, where a fault is expected.
        EXPECT_EQ(outcome.mFault, nullptr);
        EXPECT_EQ(machine.mParticle[0], 0.0f);
        EXPECT_TRUE(outcome.mAlive);
    }
}

TEST(ParticleMachine, ExpireClearsTheAliveFlag)
{
    Machine machine;
    // Any test for "not zero" would do here: 0.25 expires the particle and the function pushes 1,
    // whereas the zero in the table above pushes 0.
    const Outcome outcome = machine.Run({{0.25f}, Op<FExpire>(1)});
    EXPECT_FALSE(outcome.mAlive);
    EXPECT_EQ(outcome.mValue, Values{1});
}

TEST(ParticleMachine, AssignWritesTheMemberAndIndexReadsTheRecord)
{
    Machine machine;
    // Colour (offset 5) gets a four-float value; float 7 of the record is read back.
    machine.Run({{0.1f, 0.2f, 0.3f, 0.4f}, {5}, {4}, Op<FAssign>(3)});
    // The value starts at float 5, so its third component, 0.3, lands in float 5 + 2 = 7.
    EXPECT_FLOAT_EQ(machine.mParticle[7], 0.3f);
    // Keys count from one, so offset 5 with key 3 reads float 5 + 3 - 1 = 7. This works only on
    // the same Machine, whose record still holds the assigned colour.
    EXPECT_EQ(machine.Run({{5}, {3}, Op<FIndex>(2)}).mValue, Values{0.3f});
    // newindex writes one float of a member and pushes it.
    EXPECT_EQ(machine.Run({{5}, {4}, {0.9f}, Op<FNewIndex>(3)}).mValue, Values{0.9f});
    // Offset 5 with key 4 is float 5 + 4 - 1 = 8, the last of the colour.
    EXPECT_FLOAT_EQ(machine.mParticle[8], 0.9f);
}

TEST(ParticleMachine, IndexPastTheRecordIsReported)
{
    Machine machine;
    // Offset 8 with key 3 gives float 8 + 3 - 1 = 10, the first one past a record whose last float
    // is 9.
    const std::string log = rendertest::RenderLogOf([&] { machine.Run({{8}, {3}, Op<FIndex>(2)}); });
    EXPECT_NE(log.find("qnlib/src/core/luaparticlesystem("), std::string::npos) << log;
    EXPECT_NE(log.find("): Out of range parameter index [3]"), std::string::npos) << log;
}

TEST(ParticleMachine, HslMisuseIsReported)
{
    Machine machine;
    std::string log = rendertest::RenderLogOf([&] { machine.Run({{1}, {2}, Op<FHSL>(2)}); });
    EXPECT_NE(log.find("fHsl: Wrong number of parameters. Expecting 1, found 2"), std::string::npos) << log;
    // The count is right this time, so the check of the operand itself is reached: three floats
    // are not accepted as a colour.
    log = rendertest::RenderLogOf([&] { machine.Run({{1, 2, 3}, Op<FHSL>(1)}); });
    EXPECT_NE(log.find("fHsl: Parameter not a Color() value"), std::string::npos) << log;
}

TEST(ParticleMachine, DebugWritesEveryOperand)
{
    Machine machine;
    const std::string log = rendertest::RenderLogOf([&] { machine.Run({{1}, {2, 3}, Op<FDebug>(2)}); });
    EXPECT_NE(log.find("Particle Values: (1.000000) (2.000000,3.000000) \n"), std::string::npos) << log;
}

// The cycle's position lives in the function object, not in the machine or the particle. All three
// runs share one stream, while the record and the machine are made anew for each, so only the
// object can carry the step onward.
TEST(ParticleMachine, OneCycleInstanceStepsAcrossParticles)
{
    std::vector<PInstruction> stream;
    const float values[3] = {0, 10, 2};
    for (const float& v : values)
        stream.push_back({std::make_shared<FPush>(&v, 1), 0});
    stream.push_back({std::shared_ptr<TParticleFunction>(FOpenCycle::DynamicCreate()), 3});
    std::vector<uint8_t> members = {1};
    std::vector<float> seen;
    for (int particle = 0; particle < 3; ++particle) {
        float record = 0;
        TParticleState state(&record, members);
        TParticleMachineState machine(nullptr);
        machine.Run(stream, state);
        machine.SetBase(0);
        machine.SetOperandCount(1);
        seen.push_back(machine.Operand(0)[0]);
    }
    // The step is (10 - 0) / 2 = 5, which gives 0 and then 5. After two steps the cycle wraps, so
    // the third particle gets 0 again and the end value 10 does not appear.
    EXPECT_EQ(seen, (Values{0, 5, 0}));
}

TEST(ParticleMachine, ScriptsBeyondTheLimitsFault)
{
    struct Case {
        const char* mName;
        std::vector<Step> mSteps;
    };
    // One-float pushes keep the float count at 256, far below 1020, so it is the number of entries
    // that goes over.
    std::vector<Step> deep;
    for (int i = 0; i < 256; ++i)
        deep.push_back({1});
    // Four floats an entry make 255 * 4 = 1020, so the 256th push would bring the total to 1024.
    std::vector<Step> wide;
    for (int i = 0; i < 300; ++i)
        wide.push_back({1, 2, 3, 4});
    // Offsets and sizes refer to the default layout. Offset 0 has two floats, so a four-float
    // assign or a newindex with key 3 does not fit; offset 1 lies inside that member and starts
    // none. FGetParticleParam(0, 8) puts eight floats in one entry, which the arithmetic then
    // refuses.
    const std::vector<Case> cases = {
        {"more than 255 entries", deep},
        {"more than 1020 floats", wide},
        {"assign longer than the member", {{1, 2, 3, 4}, {0}, {2}, Op<FAssign>(3)}},
        {"assign to no member's start", {{1}, {1}, {1}, Op<FAssign>(3)}},
        {"newindex past the member", {{0}, {3}, {1}, Op<FNewIndex>(3)}},
        {"select past its operands", {{2}, {4}, {5}, Op<FSelect>(3)}},
        {"select with a negative choice", {{-1}, {4}, Op<FSelect>(2)}},
        {"add with a shorter second operand", {{1, 2}, {3}, Op<FAdd>(2)}},
        {"arithmetic past four components", {Step(std::make_shared<FGetParticleParam>(0, 8), 0), Op<FUnm>(1)}},
        {"an instruction without its operands", {{1}, Op<FAdd>(2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        Machine machine;
        const std::vector<float> before = machine.mParticle;
        EXPECT_NE(machine.Run(c.mSteps).mFault, nullptr);
        // A fault has to come before any write: the record must be exactly as it was, with no part
        // of a value stored.
        EXPECT_EQ(machine.mParticle, before);
    }
}

namespace {

// A data source as the game's emitters are: a value of its own.
class TPairSource : public TParticleFunction {
public:
    // Has to agree with the two floats that Process pushes.
    int GetReturnSize(int, const uint8_t*) const override { return 2; }
    bool Process(TParticleState&, TParticleMachineState& machine) override
    {
        const float value[2] = {3, 4};
        return machine.Push(value, 2);
    }
};

// Pushes size floats of the record, starting at offset. A negative offset names a data source
// instead, as Member(-1, 2) does below.
Step Member(int offset, int size)
{
    return Step(std::make_shared<FGetParticleParam>(offset, size), 0);
}

} // namespace

// Runs the same script twice, once particle by particle and once for all particles together, and
// compares records and alive flags. The cases make particles differ in keys, choices, sizes and
// survival, which is where a joint run could go astray.
TEST(ParticleMachine, LanesRunAsParticlesAlone)
{
    TLuaParticleSystem system;
    TPairSource source;
    // The id is checked because the cases below write -1 literally, both as an offset for Member
    // and as the first operand of FIndex.
    ASSERT_EQ(system.RegisterDataSource(str("dPair"), &source), -1);
    const std::vector<uint8_t> members = {2, 2, 1, 4, 1};
    // Streams are built afresh for each run, so that a cycle starts at its first step.
    struct Case {
        const char* mName;
        std::function<std::vector<Step>()> mSteps;
    };
    // The scale (float 4) of particle p is p, which makes the lanes choose differently.
    const std::vector<Case> cases = {
        {"move by the time step",
         [] { return std::vector<Step>{Member(0, 2), Member(2, 2), Op<FTimeScale>(1), Op<FAdd>(2), {0}, {2}, Op<FAssign>(3)}; }},
        {"keys past the vector stop some particles",
         [] { return std::vector<Step>{Member(0, 2), Member(4, 1), Op<FVIndex>(2), {4}, {1}, Op<FAssign>(3)}; }},
        {"index and newindex with keys of each particle",
         [] {
             // The key is p + 1, so particle p reads float 5 + p: particle 0 the start of the
             // colour, particle 4 float 9, the last of the record. The result goes to float 9
             // through newindex, which pushes it again for the assign to float 4.
             return std::vector<Step>{{9}, {1}, {5}, Member(4, 1), {1}, Op<FAdd>(2), Op<FIndex>(2), Op<FNewIndex>(3),
                                      {4}, {1}, Op<FAssign>(3)};
         }},
        {"fade at each particle's own position",
         [] {
             // The position is 1.5 * p and the gaps are 2 long. Particle 1 at 1.5 is three
             // quarters of the way to {10, 20}, giving {7.5, 15}; particle 2 at 3 is halfway in
             // the second gap, giving {20, 30}; particles 3 and 4 are past the end at 4 and hold
             // {30, 40}.
             return std::vector<Step>{Member(4, 1), {1.5f}, Op<FMul>(2), {0, 0}, {2}, {10, 20}, {2}, {30, 40},
                                      Op<FFade>(6), {0}, {2}, Op<FAssign>(3)};
         }},
        {"select among values of one size",
         [] {
             // The choices 0, 0.6, 1.2, 1.8 and 2.4 all stay below 3, the number of values
             // offered, so no particle faults.
             return std::vector<Step>{Member(4, 1), {0.6f}, Op<FMul>(2), {1, 2}, {3, 4}, {5, 6}, Op<FSelect>(4),
                                      {0}, {2}, Op<FAssign>(3)};
         }},
        {"select among values of different sizes",
         [] {
             // The choices 0, 0.4 and 0.8 take {7}, while 1.2 and 1.6 take {8, 9}, so entries of
             // one and two floats stand side by side. Key 1 exists in both and brings them back to
             // one float, which the member at 9 can hold.
             return std::vector<Step>{Member(4, 1), {0.4f}, Op<FMul>(2), {7}, {8, 9}, Op<FSelect>(3), {1},
                                      Op<FVIndex>(2), {9}, {1}, Op<FAssign>(3)};
         }},
        {"expire some particles",
         [] { return std::vector<Step>{{2}, Member(4, 1), Op<FLt>(2), Op<FExpire>(1)}; }},
        {"a data source",
         [] { return std::vector<Step>{Member(-1, 2), Member(0, 2), Op<FSub>(2), {2}, {2}, Op<FAssign>(3)}; }},
        {"a data source indexed",
         [] { return std::vector<Step>{{-1}, {2}, Op<FIndex>(2), Member(4, 1), Op<FAdd>(2), {4}, {1}, Op<FAssign>(3)}; }},
        {"a cycle steps particle by particle",
         [] { return std::vector<Step>{{0}, {10}, {3}, Op<FOpenCycle>(3), {9}, {1}, Op<FAssign>(3)}; }},
    };
    constexpr int kParticles = 5;
    std::vector<float> initial(size_t(kParticles) * 10);
    // Float 4 is the plain particle number, since the streams use it as key, choice and position.
    // As VIndex keys into a two-float vector, 0, 3 and 4 stop their particles while 1 and 2 go on.
    // The other floats vary with particle and index, so a value from a wrong place shows up.
    for (int p = 0; p < kParticles; ++p)
        for (int f = 0; f < 10; ++f)
            initial[size_t(p) * 10 + size_t(f)] = f == 4 ? float(p) : float(p) * 1.5f + float(f) * 0.25f;
    const auto toStream = [](const std::vector<Step>& steps) {
        std::vector<PInstruction> stream;
        for (const Step& step : steps)
            stream.push_back(step.mFunction ? PInstruction{step.mFunction, uint8_t(step.mOperands)}
                                            : PInstruction{std::make_shared<FPush>(step.mPush.data(), int(step.mPush.size())), 0});
        return stream;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        std::vector<float> alone = initial, lanes = initial;
        std::vector<bool> aliveAlone, aliveLanes;
        // The steps are built separately for the two runs. Sharing the function objects would let
        // the second run continue the cycle where the first one left it.
        const std::vector<PInstruction> aloneStream = toStream(c.mSteps());
        // One machine serves all five particles in turn, so nothing of one run may leak into the
        // next.
        TParticleMachineState one(&system);
        for (int p = 0; p < kParticles; ++p) {
            TParticleState state(&alone[size_t(p) * 10], members);
            state.mTimeStep = 12;
            one.Run(aloneStream, state);
            ASSERT_EQ(one.GetFault(), nullptr);
            aliveAlone.push_back(state.mAlive);
        }
        const std::vector<PInstruction> lanesStream = toStream(c.mSteps());
        TParticleMachineState many(&system, 8);
        // Gives only the member sizes and the time step, hence the null record; the particles' own
        // records come through the pointer array.
        TParticleState layout(nullptr, members);
        layout.mTimeStep = 12;
        float* records[kParticles];
        for (int p = 0; p < kParticles; ++p)
            records[p] = &lanes[size_t(p) * 10];
        many.Run(lanesStream, layout, records, kParticles);
        ASSERT_EQ(many.GetFault(), nullptr);
        for (int p = 0; p < kParticles; ++p)
            aliveLanes.push_back(many.IsAlive(p));
        // The floats are compared exactly, without a tolerance, so the joint run must do the same
        // arithmetic in the same order.
        EXPECT_EQ(lanes, alone);
        EXPECT_EQ(aliveLanes, aliveAlone);
        // Every stream changes something, so agreeing is not agreeing on nothing.
        EXPECT_TRUE(alone != initial || aliveAlone != std::vector<bool>(kParticles, true));
    }
}
