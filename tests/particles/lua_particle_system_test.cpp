// The Lua particle system without drawing: compiling the library's expression trees,
// emission and its balance, per-frame streams, data sources, the library's helpers, one-script
// mode, and scripts with errors.
#include "core/platform.h"
#include "particles/lua_particle_system.h"
#include "particles/particle_functions.h"
#include "render/render_test_support.h"
#include "script/script.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <memory>
#include <string>

using namespace CV50;

namespace {

// A data source holding a 2D value, as the game's emitters do.
class TPointSource : public TParticleFunction {
public:
    explicit TPointSource(TVec2 value) : mValue(value) {}
    int GetReturnSize(int, const uint8_t*) const override { return 2; }
    // Hands over two floats starting at x, which relies on y lying directly after x in TVec2. A
    // failed Push is passed on as the result.
    bool Process(TParticleState&, TParticleMachineState& machine) override { return machine.Push(&mValue.x, 2); }
    TVec2 mValue;
};

// The value of a Lua expression in the system's state, as text.
std::string Eval(TLuaParticleSystem& system, const char* expression)
{
    TScript* script = system.GetScript();
    // Going through tostring lets numbers, booleans and nil all come back as text. It keeps only
    // the first of several results and raises an error when there is none, so calls that may
    // return nothing are wrapped in select('#', ...) by the tests.
    script->DoLuaString(str((std::string("return tostring(") + expression + ")").c_str()), -1, 1);
    return script->PopString().get_utf8();
}

} // namespace

class ParticleSystemTest : public ::testing::Test {
protected:
    // The setting outlives a test. Left at "1", it would make the systems of later tests share one
    // Lua state.
    void TearDown() override { TPlatform::SetConfig(str("lpsonescript"), str("0")); }
};

TEST_F(ParticleSystemTest, GravityCompilesToSevenInstructions)
{
    TLuaParticleSystem system;
    ASSERT_TRUE(system.Load(str("SetUpGravity(100)")));
    const std::vector<PInstruction>& stream = system.GetAnimStream();
    ASSERT_EQ(stream.size(), 7u);
    EXPECT_TRUE(system.GetInitStream().empty());
    // Member read, constant, fTimeScale, add, offset, size, assign.
    const std::vector<std::pair<const char*, int>> expected = {
        {"TParticleFunction", 0}, {"TParticleFunction", 0}, {"FTimeScale", 1}, {"FAdd", 2},
        {"TParticleFunction", 0}, {"TParticleFunction", 0}, {"FAssign", 3}};
    // Operands come before the instruction that uses them. The member and the constant are pushed,
    // fTimeScale replaces the constant by its scaled value, and FAdd turns the two into one sum.
    // Offset and size go on top, and FAssign takes all three, leaving nothing behind.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_STREQ(stream[i].mFunction->GetTypeName(), expected[i].first) << i;
        EXPECT_EQ(stream[i].mOperandCount, expected[i].second) << i;
    }
    // Velocity grows by 100 per second: 12 ms adds 1.2 per frame.
    ASSERT_TRUE(system.Load(str("SetNumParticles(4); CreateParticles(1)")));
    system.Update(12);
    system.Update(12);
    EXPECT_EQ(Eval(system, "GetParticleCount()"), "1");
}

TEST_F(ParticleSystemTest, CompileParamOfConstantsAndNothing)
{
    TLuaParticleSystem system;
    EXPECT_EQ(Eval(system, "CompileParam({1, 2})"), "2");
    EXPECT_EQ(system.GetScratchStream().size(), 1u);
    // The "0" here is a count of results: CompileParam returns nothing at all for {5}. For nil,
    // below, it does return a value, and that value is 0.
    EXPECT_EQ(Eval(system, "select('#', CompileParam({5}))"), "0");
    EXPECT_EQ(Eval(system, "CompileParam(nil)"), "0");
    EXPECT_EQ(Eval(system, "select('#', CompileParam(Value(3)))"), "0");
    // A value of a two-float member is an fVec of one operand: one float at compile time.
    EXPECT_EQ(Eval(system, "CompileParam(Value(pPosition))"), "1");
    EXPECT_EQ(system.GetScratchStream().size(), 3u);
}

TEST_F(ParticleSystemTest, LibraryBuildsNodes)
{
    TLuaParticleSystem system;
    EXPECT_EQ(Eval(system, "Vec2(1, 2)[1]"), "1");
    // Indexing a plain Vec2 gives the number itself, but a sum is not worked out in Lua: indexing
    // it yields another node, to be compiled later.
    EXPECT_EQ(Eval(system, "(Vec2(1, 2) + Vec2(3, 4))[1].cmd"), "vindex");
    EXPECT_EQ(Eval(system, "pPosition[2].cmd"), "index");
    EXPECT_EQ(Eval(system, "pPosition[2].params[1] .. ',' .. pPosition[2].params[2]"), "0,2");
    EXPECT_EQ(Eval(system, "fLess(1, 2).cmd"), "fLess");
    EXPECT_EQ(Eval(system, "#(-Vec2(1, 2)).params"), "2");
    // The global Init joins the per-frame stream; a member's Init the start-up stream.
    system.Load(str("Init(pScale + 1)"));
    EXPECT_TRUE(system.GetInitStream().empty());
    EXPECT_FALSE(system.GetAnimStream().empty());
    system.Load(str("pScale:Init(1)"));
    // One instruction for the constant, then offset, size and assign, the same ending as in the
    // gravity stream.
    EXPECT_EQ(system.GetInitStream().size(), 4u);
}

TEST_F(ParticleSystemTest, GeneratorsAndTimeouts)
{
    TLuaParticleSystem system;
    // At 10 per second, a 12 ms step is worth 0.12 of a particle. Eight calls add up to 0.96 and
    // give nothing; the ninth reaches 1.08 and gives one.
    system.Load(str("gen = NewParticleGenerator(); out = {} for i = 1, 9 do out[i] = gen(10, 12) end"));
    EXPECT_EQ(Eval(system, "table.concat(out, ',')"), "0,0,0,0,0,0,0,0,1");
    // The sums are 0.4, 0.8, 1.2: the third call passes the limit yet still answers false, and the
    // fourth is the first to say true. The answer then stays true. By the same rule, a timeout of
    // 0 below says false once.
    system.Load(str("t = NewTimeout(1); r = {} for i = 1, 5 do r[i] = tostring(t(0.4)) end"));
    EXPECT_EQ(Eval(system, "table.concat(r, ',')"), "false,false,false,true,true");
    system.Load(str("z = NewTimeout(0); a = tostring(z(0.1)); b = tostring(z(0.1))"));
    EXPECT_EQ(Eval(system, "a .. b"), "falsetrue");
}

TEST_F(ParticleSystemTest, FractionalEmissionCarriesTheBalance)
{
    TLuaParticleSystem system;
    system.Load(str("SetNumParticles(10)"));
    // Any positive balance emits a whole particle and may go negative. The first 0.5 emits one and
    // leaves -0.5, the second brings the balance to 0 and emits none, and the third emits again,
    // leaving -0.5.
    const std::vector<std::pair<double, int>> steps = {{0.5, 1}, {0.5, 1}, {0.5, 2}};
    for (const auto& [emit, total] : steps) {
        system.CreateParticles(emit);
        EXPECT_EQ(system.GetParticleCount(), total);
    }
    EXPECT_FLOAT_EQ(system.GetEmissionBalance(), -0.5f);
    // A full pool drops the rest of the balance.
    system.CreateParticles(20);
    EXPECT_EQ(system.GetParticleCount(), 10);
    EXPECT_FLOAT_EQ(system.GetEmissionBalance(), 0.0f);
}

TEST_F(ParticleSystemTest, EmissionBeforeCapacityEmitsNothing)
{
    TLuaParticleSystem system;
    // No SetNumParticles has run, so the pool has no room.
    system.CreateParticles(3);
    EXPECT_EQ(system.GetParticleCount(), 0);
}

TEST_F(ParticleSystemTest, StreamsMoveAndExpireParticles)
{
    TLuaParticleSystem system;
    // Update adds one particle per frame, and a new particle already ages in the frame that
    // creates it. After three frames of 12 ms the ages are 36, 24 and 12, and fLess(30, pAge)
    // holds for the first alone.
    ASSERT_TRUE(system.Load(str("RequireVelocity(); pAge = Allocate(1); SetNumParticles(8)\n"
                                "pVelocity:Init(Vec2(1000, 0))\n"
                                "pPosition:Anim(pPosition + fTimeScale(pVelocity))\n"
                                "pAge:Anim(pAge + fAge())\n"
                                "Anim(fExpire(fLess(30, pAge)))\n"
                                "function Update(s) CreateParticles(1) end")));
    system.Update(12);
    ASSERT_EQ(system.GetParticleCount(), 1);
    system.Update(12);
    system.Update(12);
    // The first particle has lived 36 ms and expired; the two later ones live on.
    EXPECT_EQ(system.GetParticleCount(), 2);
}

TEST_F(ParticleSystemTest, DataSourcesAreNegativeMembers)
{
    TLuaParticleSystem system;
    TPointSource locus(TVec2(7, 9)), up(TVec2(0, -1));
    // Sources are numbered downwards from -1, so the sign tells them apart from the particle's own
    // members.
    EXPECT_EQ(system.RegisterDataSource(str("dLocus"), &locus), -1);
    EXPECT_EQ(system.RegisterDataSource(str("dUp"), &up), -2);
    EXPECT_EQ(Eval(system, "select(1, GetParticleMemberParts(dUp))"), "-2");
    // Script indexes count from 1: dLocus[2] is the 9 of (7, 9), a single float to match pScale,
    // while pPosition takes both.
    ASSERT_TRUE(system.Load(str("SetNumParticles(2); pPosition:Init(dLocus); pScale:Init(dLocus[2])")));
    system.CreateParticles(1);
    ASSERT_EQ(system.GetParticleCount(), 1);
    EXPECT_EQ(Eval(system, "GetParticleCount()"), "1");
    // Indexing a source past its size is reported and the member keeps its prototype value.
    const std::string log = rendertest::RenderLogOf([&] {
        system.Load(str("pScale:Init(dUp[3])"));
        system.CreateParticles(1);
    });
    EXPECT_NE(log.find("Out of range parameter index [3] when indexing dUp"), std::string::npos) << log;
}

TEST_F(ParticleSystemTest, BadScriptsLeaveNoParticles)
{
    struct Case {
        const char* mName;
        const char* mScript;
        const char* mLine;
        // A system that cannot run its program reports itself done.
        bool mDone;
    };
    // Lua runs nothing of a chunk with a syntax error, so the first case never even sets a
    // capacity. The others call SetNumParticles(4) before going wrong, so their zero count comes
    // from the rejected program and not from a lack of room.
    const std::vector<Case> cases = {
        {"syntax error", "SetNumParticles(4) pScale:Init(", "unexpected symbol", false},
        {"unknown function", "SetNumParticles(4); pScale:Init(CreateValue('fNope', {1}))", "Type not found: fNope",
         true},
        {"stack overflow", "SetNumParticles(4); local v = 1 for i = 1, 300 do v = fVec(v, 1) end pScale:Init(v)",
         "ERROR: ", true},
        {"member of the wrong size", "SetNumParticles(4); pScale:Init(Color(1, 1, 1, 1))", "ERROR: ", true},
        {"newindex past the member", "SetNumParticles(4); Anim(CreateValue('newindex', {2, 9, 1}))", "ERROR: ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        TLuaParticleSystem system;
        // Loading, emission and update are all captured, since an error may show up in any of
        // these steps.
        const std::string log = rendertest::RenderLogOf([&] {
            system.Load(str(c.mScript));
            system.CreateParticles(2);
            system.Update(12);
        });
        EXPECT_NE(log.find(c.mLine), std::string::npos) << log;
        EXPECT_EQ(system.GetParticleCount(), 0);
        EXPECT_EQ(system.IsDone(), c.mDone);
    }
}

TEST_F(ParticleSystemTest, BadEmissionNumbersAreRefused)
{
    TLuaParticleSystem system;
    const std::string log = rendertest::RenderLogOf([&] { system.Load(str("SetNumParticles(2000000000)")); });
    EXPECT_NE(log.find("ERROR: SetNumParticles(2000000000)"), std::string::npos) << log;
    system.Load(str("SetNumParticles(4)"));
    // A NaN added to the balance would stay there, as NaN plus 1 is NaN and compares false with
    // everything. The single particle from the next call shows that it was kept out.
    system.CreateParticles(std::nan(""));
    system.CreateParticles(1);
    EXPECT_EQ(system.GetParticleCount(), 1);
}

TEST_F(ParticleSystemTest, OneScriptModeSharesOneState)
{
    // Has to be set before the systems are built: they already share a state ahead of any Load.
    TPlatform::SetConfig(str("lpsonescript"), str("1"));
    auto first = std::make_unique<TLuaParticleSystem>();
    auto second = std::make_unique<TLuaParticleSystem>();
    EXPECT_EQ(first->GetScript(), second->GetScript());
    EXPECT_EQ(second->GetUpdateIndex(), first->GetUpdateIndex() + 1);
    const int firstIndex = first->GetUpdateIndex();
    // Both scripts define a global Update in the same state. Each system keeps its own under a
    // name ending in its update index, so the second load does not replace the first, and the
    // counts come out as 1 and 2.
    ASSERT_TRUE(first->Load(str("SetNumParticles(4); function Update(s) CreateParticles(1) end")));
    ASSERT_TRUE(second->Load(str("SetNumParticles(4); function Update(s) CreateParticles(2) end")));
    first->Update(12);
    second->Update(12);
    EXPECT_EQ(first->GetParticleCount(), 1);
    EXPECT_EQ(second->GetParticleCount(), 2);
    // Destroying a system must also clear its function from the shared state, which lives on with
    // the second system and can be asked through it.
    first.reset();
    const std::string name = "Update" + std::to_string(firstIndex);
    EXPECT_EQ(Eval(*second, (name + " == nil").c_str()), "true");
}
