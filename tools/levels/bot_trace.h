// TBotTrace: a written record of a restaurant level (worlds 2 to 6) as it plays, for finding out
// why a play stopped earning: every so many seconds of game time one block of lines with the
// clock and the score, the heroine (her cell, pose, target, chain, route and hands), the
// apprentice, the waiting line, each seat (its guest's state, hearts and order, a dirty table,
// money waiting), the car at the window and every kitchen object the heroine can be sent to (what
// it holds, whether it works, its lock). A click that took (a new object in her chain) is a
// line of its own. fryhaven_bot writes it with --trace. Main thread only.
#pragma once
#include <cstdio>
#include <vector>

class TLRLevel;
class TLRObject;

class TBotTrace {
public:
    // Writes to the file every `every` seconds of game time (and each new errand at once).
    TBotTrace(std::FILE* out, float every) : mOut(out), mEvery(every) {}

    // After each frame of frameTime seconds.
    void Watch(const TLRLevel& level, float frameTime);

private:
    void Block(const TLRLevel& level);

    std::FILE* mOut;
    float mEvery;
    float mTime = 0;
    float mNext = 0;
    std::vector<const TLRObject*> mErrands; // her target and chain as last seen
};
