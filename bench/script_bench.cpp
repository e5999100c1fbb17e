// Calling a published method from Lua against a bare lua_CFunction doing the same work: the
// cost of the binding's argument conversion, liveness check and result push.
#include "script/lua_bind.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

namespace {

class TBenchCounter : public CV50::TLuaBindable {
public:
    // The total wraps: a run takes it far past the range of int.
    int Add(int a, int b)
    {
        mTotal += unsigned(a + b);
        return int(mTotal & 0xffffu);
    }
    unsigned mTotal = 0;
};

// The baseline: the same work with the object in a light userdata upvalue.
int BenchBareAdd(lua_State* L)
{
    auto* counter = static_cast<TBenchCounter*>(lua_touserdata(L, lua_upvalueindex(1)));
    const int a = static_cast<int>(lua_tonumber(L, 1));
    const int b = static_cast<int>(lua_tonumber(L, 2));
    lua_pushnumber(L, counter->Add(a, b));
    return 1;
}

constexpr char kBenchLoop[] = "local add = Add; for i = 1, 1000 do add(i, 1) end";

// Runs the Lua loop of 1000 calls once per iteration.
void BenchRunLoop(benchmark::State& state, lua_State* L, TBenchCounter& counter)
{
    luaL_loadstring(L, kBenchLoop);
    const int loop = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, loop);
        if (lua_pcall(L, 0, 0, 0) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    benchmark::DoNotOptimize(counter.mTotal);
    state.SetItemsProcessed(state.iterations() * 1000);
    lua_close(L);
}

void BM_BoundMethodCall_Engine(benchmark::State& state)
{
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    TBenchCounter counter;
    CV50::lua_pushdirectclosure(L, &counter, &TBenchCounter::Add);
    lua_setglobal(L, "Add");
    BenchRunLoop(state, L, counter);
}

void BM_BoundMethodCall_Baseline(benchmark::State& state)
{
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    TBenchCounter counter;
    lua_pushlightuserdata(L, &counter);
    lua_pushcclosure(L, &BenchBareAdd, 1);
    lua_setglobal(L, "Add");
    BenchRunLoop(state, L, counter);
}

} // namespace

BENCHMARK(BM_BoundMethodCall_Engine)->Name("BoundMethodCall/engine");
BENCHMARK(BM_BoundMethodCall_Baseline)->Name("BoundMethodCall/baseline");
