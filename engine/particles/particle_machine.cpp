// The particle machine's storage, run loop and default failure handler.
#include "particles/particle_machine.h"

#include "core/debug.h"
#include "core/str.h"
#include "particles/particle_function.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace CV50 {

bool TParamSet::ResetPartial(int index, const uint8_t* sizes, int n)
{
    if (index < 0 || n < 0 || index + n > kMaxEntries)
        return false;
    // Entry index begins where its predecessor ends, so the entries below it must already be
    // described.
    int32_t end = mOffsets[index];
    for (int i = 0; i < n; ++i)
        end += sizes[i];
    if (end > mCapacity)
        return false;
    mCount = index + n;
    // A caller may pass the list's own size array, as TParticleState does; memcpy must not copy a
    // range onto itself.
    if (sizes != mSizes + index)
        std::memcpy(mSizes + index, sizes, size_t(n));
    // Sizes 2, 2, 1 from index 0 give offsets 0, 2, 4, 5; the extra last offset is the total
    // length.
    for (int i = 0; i < n; ++i)
        mOffsets[index + 1 + i] = mOffsets[index + i] + sizes[i];
    return true;
}

TParticleState::TParticleState(float* values, const std::vector<uint8_t>& memberSizes)
    : mMembers(values, const_cast<uint8_t*>(memberSizes.data()), 255)
{
    // The layout comes from the system's list itself, so nothing is copied.
    mMembers.ResetPartial(0, memberSizes.data(), int(memberSizes.size()));
    std::fill(std::begin(mMemberAt), std::end(mMemberAt), int16_t(-1));
    for (int i = 0; i < mMembers.GetCount(); ++i)
        if (mMembers.GetSize(i) > 0)
            mMemberAt[mMembers.GetOffset(i)] = mMembers.GetSize(i);
}

// mStack gets no value pointer because it only describes entry sizes and offsets; the floats live
// in mStackValues, whose stride depends on the lane count.
TParticleMachineState::TParticleMachineState(const TLuaParticleSystem* system, int maxLanes)
    : mSystem(system), mMaxLanes(std::clamp(maxLanes, 1, kMaxLanes)),
      mStackValues(new float[size_t(kStackFloats) * size_t(mMaxLanes)]), mStack(nullptr, mStackSizes, kStackFloats)
{
}

TParticleMachineState::~TParticleMachineState() = default;

void TParticleMachineState::Start(float* const* records, int count)
{
    mLanes = count;
    mBase = mTop = mOperandCount = 0;
    mFault = nullptr;
    mAlone = false;
    std::copy_n(records, count, mRecords);
    std::fill_n(mActive, count, uint8_t(1));
    std::fill_n(mAlive, count, uint8_t(1));
    mActiveCount = count;
}

void TParticleMachineState::Run(const std::vector<PInstruction>& stream, TParticleState& particle)
{
    float* record = particle.mMembers.GetValues();
    Start(&record, 1);
    RunFrom(stream, 0, particle);
    if (!mAlive[0])
        particle.mAlive = false;
}

// Starting even with a count of 0 clears the previous run's fault and lane counts.
void TParticleMachineState::Run(const std::vector<PInstruction>& stream, TParticleState& layout,
                                float* const* records, int count)
{
    Start(records, std::clamp(count, 0, mMaxLanes));
    if (mLanes > 0)
        RunFrom(stream, 0, layout);
}

void TParticleMachineState::RunFrom(const std::vector<PInstruction>& stream, size_t first, TParticleState& particle)
{
    for (size_t i = first; i < stream.size(); ++i) {
        const PInstruction& instruction = stream[i];
        // Checked before the subtraction below, which would otherwise make the base negative.
        if (instruction.mOperandCount > mTop) {
            Fault("an instruction found fewer values on the stack than it takes");
            return;
        }
        mBase = mTop - instruction.mOperandCount;
        mOperandCount = instruction.mOperandCount;
        if (mLanes > 1 && !instruction.mFunction->RunsOnLanes()) {
            RunEachLaneAlone(stream, i, particle);
            return;
        }
        const bool done = instruction.mFunction->Process(particle, *this);
        // Tested before the result, since RunLanesAlone also returns false and would look like an
        // ordinary stop.
        if (mAlone) {
            mAlone = false;
            RunEachLaneAlone(stream, i, particle);
            return;
        }
        if (!done || mActiveCount == 0)
            return;
        // A push has advanced mBase past the result, so this keeps the result and drops leftover
        // operands. With three entries and two operands, base goes from 1 to 2, and top becomes 2.
        mTop = mBase;
    }
}

void TParticleMachineState::LoadLane(const TParticleMachineState& from, int lane)
{
    Start(&from.mRecords[lane], 1);
    // Start marks the lane alive, but its particle may already have expired while its stream went
    // on.
    mAlive[0] = from.mAlive[lane];
    mTop = from.mTop;
    mStack.ResetPartial(0, from.mStackSizes, from.mTop);
    const int floats = from.mStack.GetOffset(from.mTop);
    const float* column = from.mStackValues.get() + lane;
    // Gathers a strided column into a plain stack: with 4 lanes, float 3 of lane 2 comes from
    // index 14.
    for (int k = 0; k < floats; ++k)
        mStackValues[size_t(k)] = column[size_t(k) * size_t(from.mLanes)];
}

void TParticleMachineState::RunEachLaneAlone(const std::vector<PInstruction>& stream, size_t first,
                                             TParticleState& layout)
{
    if (!mSingle)
        mSingle = std::make_unique<TParticleMachineState>(mSystem, 1);
    float* const values = layout.mMembers.GetValues();
    for (int lane = 0; lane < mLanes; ++lane) {
        if (!mActive[lane])
            continue;
        // The operands are still on the copied stack, so the lane can repeat instruction first
        // from the beginning.
        mSingle->LoadLane(*this, lane);
        // Functions that reach members through the particle state must see this lane's record; the
        // original pointer is put back after the loop.
        layout.mMembers.SetValues(mRecords[lane]);
        layout.mAlive = true;
        mSingle->RunFrom(stream, first, layout);
        // Expiry can arrive through the machine's lane flag or the particle state's flag, so
        // either one counts.
        if (!mSingle->mAlive[0] || !layout.mAlive)
            mAlive[lane] = 0;
        // The fault is copied up because callers ask this machine, not mSingle; the remaining
        // lanes are not run.
        if (mSingle->GetFault()) {
            Fault(mSingle->GetFault());
            break;
        }
    }
    layout.mMembers.SetValues(values);
    // Each lane's fate is already in mAlive, so the shared layout must not keep the last lane's
    // expiry.
    layout.mAlive = true;
}

void TFailure::Failure(const char* message, int line, const char* file)
{
    qnWriteDbg(str::getFormatted("%s(%d): %s", file, line, message));
}

void TFailure::Status(const char* message)
{
    qnWriteDbg(str(message));
}

} // namespace CV50
