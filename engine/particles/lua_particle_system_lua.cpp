// The particle system's Lua globals and the compiler from the library's value trees to
// machine instructions.
#include "particles/lua_particle_system_lua.h"

#include "core/debug.h"
#include "core/random.h"
#include "particles/lua_particle_system.h"
#include "particles/particle_functions.h"
#include "script/builtin_lua.h"
#include "script/lua_bind.h"
#include "script/lua_value.h"
#include "script/script.h"

#include <lua.hpp>

namespace CV50 {

namespace {

// Connects the particle system with Lua: it defines the globals an effect script calls and turns
// the values a script builds into machine instructions. PrepareState sets up a new state,
// BindGlobals points the globals at one system, and RunLibrary loads the particle library on top.
// Members travel through Lua as four-byte userdata holding offset and size. CompileValue appends
// to the system's scratch stream and reports a size in floats; a node's operands go through the
// Lua function CompileParameters before the node's own instruction is added.
constexpr const char* kMemberMetatable = "ParticleMemberMT";

int RandomRange(int lo, int hi)
{
    return TLuaParticleSystem::GetRandom().RandRange(lo, hi);
}

double RandomFloat()
{
    return TLuaParticleSystem::GetRandom().RandFloat();
}

template <class F>
void SetGlobal(lua_State* L, const char* name, F push)
{
    push();
    lua_setglobal(L, name);
}

} // namespace

void TLuaParticleSystemBinding::PrepareState(TLuaParticleSystem&, lua_State* L)
{
    lua_pushcfunction(L, luaopen_math);
    lua_pushstring(L, LUA_MATHLIBNAME);
    lua_call(L, 1, 0);
    // Members hold this table by reference, so fields put into it later also reach members made
    // earlier.
    lua_newtable(L);
    lua_setglobal(L, kMemberMetatable);
    SetGlobal(L, "RandomRange", [L] { lua_pushdirectclosure(L, &RandomRange); });
    SetGlobal(L, "RandomFloat", [L] { lua_pushdirectclosure(L, &RandomFloat); });
}

// The closures hold this system's address. In a shared state a further call overwrites the
// globals, which then serve the system bound last.
void TLuaParticleSystemBinding::BindGlobals(TLuaParticleSystem& system, lua_State* L)
{
    TLuaParticleSystem* s = &system;
    for (const char* name : {"SetRendererOption1", "SetRendererOption2", "SetRendererOption3", "SetRendererOption4"})
        SetGlobal(L, name, [&] { lua_pushfunctorclosureex(L, s, &TLuaParticleSystem::LuaSetRendererOption); });
    SetGlobal(L, "SetNumParticles", [&] { lua_pushdirectclosure(L, s, &TLuaParticleSystem::SetNumParticles); });
    SetGlobal(L, "_SetTexture", [&] { lua_pushdirectclosure(L, s, &TLuaParticleSystem::SetTexture); });
    SetGlobal(L, "Allocate", [&] { lua_pushfunctorclosureex(L, s, &TLuaParticleSystem::LuaAllocate); });
    SetGlobal(L, "CompileParam", [&] { lua_pushfunctorclosureex(L, s, &TLuaParticleSystem::LuaCompileParam); });
    SetGlobal(L, "GetParticleMemberParts",
              [&] { lua_pushfunctorclosureex(L, s, &TLuaParticleSystem::LuaGetParticleMemberParts); });
    SetGlobal(L, "GetParticleCount", [&] { lua_pushdirectclosure(L, s, &TLuaParticleSystem::GetParticleCount); });
    SetGlobal(L, "AccumulateInitStream",
              [&] { lua_pushdirectclosure(L, s, &TLuaParticleSystem::AccumulateInitStream); });
    SetGlobal(L, "AccumulateAnimStream",
              [&] { lua_pushdirectclosure(L, s, &TLuaParticleSystem::AccumulateAnimStream); });
    BindEmission(system, L);
}

// Update repeats just these two bindings before it runs a script in a shared state.
void TLuaParticleSystemBinding::BindEmission(TLuaParticleSystem& system, lua_State* L)
{
    TLuaParticleSystem* s = &system;
    SetGlobal(L, "CreateParticles", [&] { lua_pushdirectclosure(L, s, &TLuaParticleSystem::CreateParticles); });
    SetGlobal(L, "Done", [&] { lua_pushdirectclosure(L, s, &TLuaParticleSystem::Done); });
}

void TLuaParticleSystemBinding::RunLibrary(TScript& script)
{
    lua_State* L = script.GetState();
    if (qnLoadBuiltInLua(L, "particles", "particles.lua") != 0) {
        qnWriteDbg(str("Lua error: ") + qnLuaText(L, -1));
        lua_pop(L, 1);
        return;
    }
    script.RunFunction(0, 0);
}

// Leaves exactly one new value on the stack either way: the metatable is attached or popped.
void TLuaParticleSystemBinding::PushMember(lua_State* L, int32_t member)
{
    *static_cast<int32_t*>(lua_newuserdata(L, sizeof(int32_t))) = member;
    lua_getglobal(L, kMemberMetatable);
    if (lua_istable(L, -1))
        lua_setmetatable(L, -2);
    else
        lua_pop(L, 1);
}

// Recognises a member as userdata of exactly four bytes, with or without the metatable; on false,
// *member is untouched.
bool TLuaParticleSystemBinding::ToMember(lua_State* L, int index, int32_t* member)
{
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(int32_t))
        return false;
    *member = *static_cast<const int32_t*>(lua_touserdata(L, index));
    return true;
}

void TLuaParticleSystemBinding::SetMemberGlobal(lua_State* L, const str& name, int32_t member)
{
    PushMember(L, member);
    lua_setglobal(L, name.get_utf8());
}

int TLuaParticleSystem::LuaSetRendererOption(lua_State* L)
{
    const str name = qnLuaText(L, 1);
    float values[4] = {};
    // The four option globals share this function. Missing arguments read as 0, so a name with 1
    // and 2 gives 1, 2, 0, 0.
    for (int i = 0; i < 4; ++i)
        values[i] = float(lua_tonumber(L, i + 2));
    SetRendererOption(name, values);
    return 0;
}

int TLuaParticleSystem::LuaAllocate(lua_State* L)
{
    const int size = LPCD::TruncateToInt(lua_tonumber(L, 1));
    const int offset = Allocate(size);
    if (offset < 0)
        return 0;
    TLuaParticleSystemBinding::PushMember(L, MakeMember(offset, size));
    return 1;
}

int TLuaParticleSystem::LuaGetParticleMemberParts(lua_State* L)
{
    int32_t member = 0;
    if (!TLuaParticleSystemBinding::ToMember(L, 1, &member))
        return 0;
    // Offset 3 and size 4 are packed as 4 * 65536 + 3 = 262147 and come apart here as 3 and 4. A
    // data source's offset comes out negative.
    lua_pushnumber(L, MemberOffset(member));
    lua_pushnumber(L, MemberSize(member));
    return 2;
}

int TLuaParticleSystem::LuaCompileParam(lua_State* L)
{
    const int size = CompileValue(L, 1);
    // Only -1 returns nothing to Lua; a size of 0 is passed on as a number.
    if (size < 0)
        return 0;
    lua_pushnumber(L, size);
    return 1;
}

int TLuaParticleSystem::CompileValue(lua_State* L, int index)
{
    // Made absolute because the pushes below would shift a negative index: with five values on the
    // stack, -1 becomes 5.
    index = index < 0 ? lua_gettop(L) + 1 + index : index;
    switch (lua_type(L, index)) {
    case LUA_TNUMBER: {
        const float value = float(lua_tonumber(L, index));
        mScratchStream.push_back({std::make_shared<FPush>(&value, 1), 0});
        return 1;
    }
    case LUA_TUSERDATA: {
        int32_t member = 0;
        if (!TLuaParticleSystemBinding::ToMember(L, index, &member))
            return 0;
        mScratchStream.push_back(
            {std::make_shared<FGetParticleParam>(MemberOffset(member), MemberSize(member)), 0});
        return MemberSize(member);
    }
    case LUA_TTABLE:
        break;
    default:
        return 0;
    }

    const int length = int(lua_objlen(L, index));
    lua_getfield(L, index, "cmd");
    const bool hasCommand = !lua_isnil(L, -1);
    const str command = lua_type(L, -1) == LUA_TSTRING ? qnLuaText(L, -1) : str();
    lua_pop(L, 1);
    // An empty table passes this test too, since no element fails it; without a command it then
    // ends as no value.
    bool allNumbers = true;
    for (int i = 1; i <= length && allNumbers; ++i) {
        lua_rawgeti(L, index, i);
        allNumbers = lua_type(L, -1) == LUA_TNUMBER;
        lua_pop(L, 1);
    }

    if (!hasCommand && allNumbers) {
        // A constant vector of two to four numbers; any other count is no value.
        if (length < 2 || length > 4)
            return -1;
        float values[4];
        for (int i = 1; i <= length; ++i) {
            lua_rawgeti(L, index, i);
            values[i - 1] = float(lua_tonumber(L, -1));
            lua_pop(L, 1);
        }
        mScratchStream.push_back({std::make_shared<FPush>(values, length), 0});
        return length;
    }

    // A node: its operands' instructions first, then its own.
    const bool named = command.bytes() > 0;
    // A table without a command that holds more than plain numbers, such as a member and a number,
    // is treated as fVec with the table itself as operand list.
    const str name = named ? command : str("fVec");
    if (named)
        lua_getfield(L, index, "params");
    else
        lua_pushvalue(L, index);
    const int operands = lua_istable(L, -1) ? int(lua_objlen(L, -1)) : 0;
    // The count goes into the instruction as 8 bits, and sizes has 255 places.
    if (operands > 255) {
        lua_pop(L, 1);
        luaL_error(L, "%s has more than 255 operands", name.get_utf8());
        return 0;
    }
    // Marks where the operands' instructions begin, so that they can be taken out again if the
    // function is unknown.
    const size_t nodeStart = mScratchStream.size();
    lua_getglobal(L, "CompileParameters");
    // lua_call wants the function below its argument, so it is moved under the operand table; one
    // result replaces both.
    lua_insert(L, -2);
    lua_call(L, 1, 1);
    uint8_t sizes[255] = {};
    if (lua_istable(L, -1)) {
        for (int i = 1; i <= operands; ++i) {
            lua_rawgeti(L, -1, i);
            const double size = lua_tonumber(L, -1);
            // Forces the size into a byte: -1 or a missing entry becomes 0, and 300 becomes 255.
            sizes[i - 1] = uint8_t(size > 0 ? (size < 255 ? size : 255) : 0);
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
    std::shared_ptr<TParticleFunction> function = GetParticleFunction(name);
    if (!function) {
        // The alert has reported the name; an effect with a hole in its program stays empty.
        mScratchStream.resize(nodeStart);
        mFailed = true;
        return 0;
    }
    // Asked before std::move empties the pointer.
    const int size = function->GetReturnSize(operands, sizes);
    mScratchStream.push_back({std::move(function), uint8_t(operands)});
    return size;
}

} // namespace CV50
