// The services a fuzz target keeps from its first input to the end of the process (a headless
// game, a level runner), made once. The replay program ends them before it returns, so that the
// engine's threads (the sound thread runs while a game lives) are stopped and joined before any
// static goes. A libFuzzer program, which gives no later hook, ends them as it exits, after the
// statics made since the first input: the sound thread streams with nothing of that kind.
#pragma once
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace fuzzkept {

inline void EndAll();

// The ends of the kept services, the last made last. Never destroyed: the exit handler that the
// first one registers reads it.
inline std::vector<std::function<void()>>& Ends()
{
    static auto* const ends = [] {
        std::atexit(EndAll);
        return new std::vector<std::function<void()>>;
    }();
    return *ends;
}

// Ends every kept service, the last made first; at exit it finds none left.
inline void EndAll()
{
    std::vector<std::function<void()>>& ends = Ends();
    while (!ends.empty()) {
        const std::function<void()> end = std::move(ends.back());
        ends.pop_back();
        end();
    }
}

// Keeps the service until EndAll; a caller holds the reference in a static of its own.
template <class T>
T& Keep(std::unique_ptr<T> service)
{
    T* kept = service.release();
    Ends().push_back([kept] { delete kept; });
    return *kept;
}

} // namespace fuzzkept
