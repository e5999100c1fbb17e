// The Lua side of TLuaParticleSystem: the script state's preparation, the globals bound to a
// system, the particle library's loading and the ParticleMember userdata.
#pragma once
#include "core/str.h"

#include <cstdint>

struct lua_State;

namespace CV50 {

class TLuaParticleSystem;
class TScript;

struct TLuaParticleSystemBinding {
    // A new state: the math library, an empty ParticleMemberMT, RandomRange and RandomFloat.
    static void PrepareState(TLuaParticleSystem& system, lua_State* L);
    // Every global that works on the system (SetRendererOption1 .. Done).
    static void BindGlobals(TLuaParticleSystem& system, lua_State* L);
    // CreateParticles and Done only (a shared state before each system's update).
    static void BindEmission(TLuaParticleSystem& system, lua_State* L);
    // Runs the built-in particles.lua in the script.
    static void RunLibrary(TScript& script);
    static void PushMember(lua_State* L, int32_t member);
    // The member a value names, or false when it is none.
    static bool ToMember(lua_State* L, int index, int32_t* member);
    static void SetMemberGlobal(lua_State* L, const str& name, int32_t member);
};

} // namespace CV50
