// The particle machine: the stack machine that runs a compiled instruction stream on particles.
// TParamSet is a list of float vectors stored back to back; TParticleState lays one over a
// particle's record (its members), the machine stack describes its entries with one (at most
// 1020 floats and 255 entries per particle). Every access is checked: a value that would leave
// the stack or the particle record raises a fault that stops the stream (the particle system
// then stops).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace CV50 {

class TLuaParticleSystem;
class TParticleFunction;

class TParamSet {
public:
    static constexpr int kMaxEntries = 255;

    TParamSet(float* values, uint8_t* sizes, int32_t capacity) : mValues(values), mSizes(sizes), mCapacity(capacity) {}

    // Describes entries index to index + n - 1 with the given sizes; false (nothing changed)
    // when they would pass the entry limit or the storage.
    bool ResetPartial(int index, const uint8_t* sizes, int n);
    // Describes entry index as n floats: ResetPartial of one entry, the machine's hot path.
    bool ResetOne(int index, uint8_t n)
    {
        if (index >= kMaxEntries || mOffsets[index] + n > mCapacity)
            return false;
        mCount = index + 1;
        mSizes[index] = n;
        mOffsets[index + 1] = mOffsets[index] + n;
        return true;
    }

    float* GetValues() const { return mValues; }
    void SetValues(float* values) { mValues = values; }
    int32_t GetCount() const { return mCount; }
    uint8_t GetSize(int index) const { return mSizes[index]; }
    int32_t GetOffset(int index) const { return mOffsets[index]; }
    float* GetEntry(int index) const { return mValues + mOffsets[index]; }
    // Floats described by all entries.
    int32_t GetLength() const { return mOffsets[mCount]; }

private:
    float* mValues;
    uint8_t* mSizes;
    int32_t mCapacity;
    int32_t mOffsets[kMaxEntries + 1] = {};
    int32_t mCount = 0;
};

// One particle's record seen through the member layout.
struct TParticleState {
    TParticleState(float* values, const std::vector<uint8_t>& memberSizes);

    TParamSet mMembers;
    // Milliseconds of the current update; 0 while a new particle runs its start-up stream.
    uint32_t mTimeStep = 0;
    bool mAlive = true;

    int32_t GetRecordLength() const { return mMembers.GetLength(); }
    // The size of the member that starts at the float offset, or -1 when none starts there.
    int MemberSizeAt(int offset) const { return offset >= 0 && offset < 256 ? mMemberAt[offset] : -1; }

private:
    int16_t mMemberAt[256];
};

// Runs streams on particles. A stream runs on up to kMaxLanes particles at once, one lane each:
// every instruction runs over all lanes before the next starts, so each function is called once
// per instruction rather than once per particle. The stack keeps one column per lane: float k
// of an entry lies at (entry offset + k) * lanes + lane, so a lane's floats stay back to back
// at a stride of the lane count, and a run of one lane is the plain stack of one particle.
// A function that stops one particle's stream stops its lane (StopLane); returning false stops
// every lane. A function that cannot run on lanes (a data source, or one that met values whose
// sizes differ between lanes) makes the machine finish each lane on its own from there.
class TParticleMachineState {
public:
    static constexpr int kStackFloats = 1020;
    static constexpr int kMaxLanes = 64;

    // maxLanes particles at once (1 to kMaxLanes).
    explicit TParticleMachineState(const TLuaParticleSystem* system, int maxLanes = 1);
    ~TParticleMachineState();
    TParticleMachineState(const TParticleMachineState&) = delete;
    TParticleMachineState& operator=(const TParticleMachineState&) = delete;

    // Describes entry base as the n floats of one lane, copies them there (they may lie on the
    // stack above base) and makes base and top base + 1. A push past the stack's storage
    // faults. Only for runs of one lane (data sources).
    bool Push(const float* values, int n)
    {
        float* out = PushSlot(n);
        if (!out)
            return false;
        // Values come from higher on the stack or from outside it, so a forward copy never
        // overwrites what it has still to read.
        for (int i = 0; i < n; ++i)
            out[i] = values[i];
        return true;
    }

    // Describes entry base as n floats and returns their storage for the caller to fill (null
    // after a fault): float k of lane l at [k * GetLanes() + l]. The storage starts where the
    // first operand does, so read the operands first; writing a lane's float k after reading
    // float k of each operand of that lane is safe.
    float* PushSlot(int n)
    {
        const int32_t start = mStack.GetOffset(mBase);
        if (n < 0 || n > 255 || !mStack.ResetOne(mBase, uint8_t(n))) {
            Fault("the particle stack overflowed");
            return nullptr;
        }
        ++mBase;
        mTop = mBase;
        return mStackValues.get() + size_t(start) * size_t(mLanes);
    }

    int GetOperandCount() const { return mOperandCount; }
    uint8_t OperandSize(int i) const { return mStack.GetSize(mBase + i); }
    // Operand i's float k of lane l at [k * GetLanes() + l].
    const float* Operand(int i) const { return mStackValues.get() + size_t(mStack.GetOffset(mBase + i)) * size_t(mLanes); }
    // Floats from the first operand's start to the end of the last operand.
    int OperandFloats() const { return mStack.GetOffset(mBase + mOperandCount) - mStack.GetOffset(mBase); }
    const float* FirstOperand() const { return Operand(0); }

    // The lanes of the current run; a lane whose stream has ended is not active.
    int GetLanes() const { return mLanes; }
    bool IsActive(int lane) const { return mActive[lane] != 0; }
    bool AllActive() const { return mActiveCount == mLanes; }
    void StopLane(int lane)
    {
        if (mActive[lane]) {
            mActive[lane] = 0;
            --mActiveCount;
        }
    }
    // The record of the lane's particle.
    float* Record(int lane) const { return mRecords[lane]; }
    // Clears the alive flag of the lane's particle: it is removed after its stream.
    void Expire(int lane) { mAlive[lane] = 0; }
    bool IsAlive(int lane) const { return mAlive[lane] != 0; }
    // Asks the machine to finish every active lane on its own from the current instruction;
    // the caller returns this at once, before changing anything.
    bool RunLanesAlone()
    {
        mAlone = true;
        return false;
    }

    int GetBase() const { return mBase; }
    void SetBase(int base) { mBase = base; }
    void SetTop(int top) { mTop = top; }
    void SetOperandCount(int count) { mOperandCount = count; }
    const TLuaParticleSystem* GetSystem() const { return mSystem; }

    // A script beyond the machine's limits: the stream stops and the system with it.
    bool Fault(const char* reason)
    {
        if (!mFault)
            mFault = reason;
        return false;
    }
    const char* GetFault() const { return mFault; }

    // Runs the instructions on the particle in order; stops at the first that returns false.
    // Each run starts with an empty stack; the particle's alive flag is cleared when a
    // function expires it.
    void Run(const std::vector<struct PInstruction>& stream, TParticleState& particle);
    // Runs the instructions on count particles (at most the machine's lanes) as lanes. The
    // particle state gives the layout and the time step; IsAlive tells each lane's fate.
    void Run(const std::vector<struct PInstruction>& stream, TParticleState& layout, float* const* records, int count);

private:
    void Start(float* const* records, int count);
    void RunFrom(const std::vector<struct PInstruction>& stream, size_t first, TParticleState& particle);
    // Finishes each active lane alone on a machine of one lane, from the instruction first.
    void RunEachLaneAlone(const std::vector<struct PInstruction>& stream, size_t first, TParticleState& layout);
    // Takes over the lane's stack of the machine as its own single lane.
    void LoadLane(const TParticleMachineState& from, int lane);

    const TLuaParticleSystem* mSystem;
    int mMaxLanes;
    int mLanes = 1;
    std::unique_ptr<float[]> mStackValues;
    uint8_t mStackSizes[TParamSet::kMaxEntries];
    TParamSet mStack;
    int mBase = 0;
    int mTop = 0;
    int mOperandCount = 0;
    const char* mFault = nullptr;
    float* mRecords[kMaxLanes] = {};
    uint8_t mActive[kMaxLanes] = {};
    uint8_t mAlive[kMaxLanes] = {};
    int mActiveCount = 0;
    bool mAlone = false;
    // The machine of one lane that finishes lanes alone, made when first needed.
    std::unique_ptr<TParticleMachineState> mSingle;
};

// A compiled instruction: the function and how many stack entries it takes.
struct PInstruction {
    std::shared_ptr<TParticleFunction> mFunction;
    uint8_t mOperandCount = 0;
};

// Receives the run-time errors and debug output of the particle functions.
class TFailure {
public:
    virtual ~TFailure() = default;
    // Writes "file(line): message".
    virtual void Failure(const char* message, int line, const char* file);
    virtual void Status(const char* message);
};

} // namespace CV50
