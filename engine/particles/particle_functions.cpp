// The particle functions' arithmetic, over every lane of the machine (one particle each). Checks
// come first: a failed requirement ends the stream quietly (of one lane when it depends on that
// particle's values, of all when on the operands' sizes, which every lane shares), a value beyond
// the machine's limits is a fault that stops the system, and results are written into their
// stack entry or built in four-float locals. Float k of lane l lies at [k * lanes + l].
#include "particles/particle_functions.h"

#include "core/color.h"
#include "core/random.h"
#include "core/str.h"
#include "particles/lua_particle_system.h"
#include "particles/particle_machine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace CV50 {

// Implements the operations a particle script's compiled instructions carry out: arithmetic,
// comparisons, random draws, fades, and reads and writes of particle records. GetReturnSize
// reports a result's size from the operand sizes, and Process does the work on the machine's
// operands. A typical Process checks counts and sizes, fetches its operand pointers, calls
// PushSlot and then fills the result lane by lane. The slot starts where the first operand lies,
// so pointers are taken before it and a lane's inputs are read before its outputs are written.
// Random numbers, the failure handler and each cycle's counter are shared between particles, so
// loops that draw or count skip inactive lanes.
const char* const kParticleSourceFile = "qnlib/src/core/luaparticlesystem";

// TParticleFunction has pure virtual methods and cannot be instantiated, so there is nothing to
// create. The function is still needed because its address serves as the class id below.
TParticleFunction* TParticleFunctionDynamicCreate()
{
    return nullptr;
}

TClassId TParticleFunction::ClassId()
{
    // A function's address is unique within the program, so it identifies the class without a
    // table of numbers to maintain.
    return reinterpret_cast<TClassId>(&TParticleFunctionDynamicCreate);
}

namespace {

constexpr int kMaxComponents = 4;

int FirstSize(int count, const uint8_t* sizes)
{
    // With no operands the size array is not read, so it may be null; the result then has size 0.
    return count > 0 ? sizes[0] : 0;
}

// A key counts from 1; below 0 (and NaN) it clamps to 0.
unsigned KeyOf(float value)
{
    // The fraction is dropped: 2.9 gives key 2 and 0.5 gives key 0, which the callers reject with
    // their k < 1 test.
    return value > 0 ? unsigned(value) : 0u;
}

// A member offset of 0 or more, truncated to 8 bits.
int LowByte(float offset)
{
    // The cap keeps the conversion to int64_t defined for huge or infinite offsets, and the cast
    // then keeps the low eight bits: 300 becomes 44. NaN has to be rejected by the caller, since
    // std::min lets it through here.
    return int(uint8_t(int64_t(std::min(offset, 1.0e15f))));
}

// The arithmetic works on values of one to four components.
bool FitsResult(TParticleMachineState& machine, int n)
{
    // A longer value raises a fault, whose return value the callers treat as failure, so they can
    // leave with a plain return false.
    return n <= kMaxComponents || machine.Fault("a value of more than four components met an arithmetic function");
}

// A uniform number in [0, 1) from 32 random bits.
double UnitRandom()
{
    // Even the largest draw, 4294967295, gives about 0.99999997, which still rounds to a float
    // below 1. An index or angle derived from it therefore does not reach the end of its range.
    return double(TLuaParticleSystem::GetRandom().Rand32()) * 2.3283063671497593e-10;
}

// Four floats at a time, where the compiler does not vectorise a loop of unknown length.
typedef float TFloat4 __attribute__((vector_size(16)));

// out[i] = op(out[i], in[i]) for i < count; op takes floats and TFloat4 alike.
template <class Op>
void InPlace(float* out, const float* in, int count, Op op)
{
    // Both inputs are loaded before the store, so out and in may be the same array, as FTimeScale
    // uses it. The memcpy calls avoid any demand on alignment. Six floats take one block of four
    // and then two single steps.
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        TFloat4 a, b;
        std::memcpy(&a, out + i, sizeof a);
        std::memcpy(&b, in + i, sizeof b);
        a = op(a, b);
        std::memcpy(out + i, &a, sizeof a);
    }
    for (; i < count; ++i)
        out[i] = op(out[i], in[i]);
}

void Fill(float* out, int count, float value)
{
    const TFloat4 splat = {value, value, value, value};
    int i = 0;
    for (; i + 4 <= count; i += 4)
        std::memcpy(out + i, &splat, sizeof splat);
    for (; i < count; ++i)
        out[i] = value;
}

// Shared body of FAdd and FSub. The result has the first operand's size; a longer second operand
// is accepted and its surplus components are ignored, while a shorter one is a fault because the
// loop would read past its end.
template <class Op>
bool Componentwise(TParticleMachineState& machine, Op op)
{
    if (machine.GetOperandCount() != 2)
        return false;
    const int n = machine.OperandSize(0);
    if (!FitsResult(machine, n))
        return false;
    if (machine.OperandSize(1) < n)
        return machine.Fault("the second operand is shorter than the first");
    // Fetched before PushSlot, which replaces the operands with the result. The second operand's
    // floats lie above the n-component slot, so they are still intact when the loop reads them.
    const float* b = machine.Operand(1);
    // Lanes and components alike: the result takes the first operand's place.
    float* out = machine.PushSlot(n);
    if (!out)
        return false;
    // Component rows lie back to back, so one flat loop covers everything: three components in
    // eight lanes are 24 floats, or six blocks of four.
    InPlace(out, b, n * machine.GetLanes(), op);
    return true;
}

// Shared body of FMul and FDiv: every component of the first operand is combined with a single
// float, the lane's own. A second operand of another size ends the stream quietly, so two vectors
// cannot be multiplied component by component here.
template <class Op>
bool Scaled(TParticleMachineState& machine, Op op)
{
    if (machine.GetOperandCount() != 2 || machine.OperandSize(1) != 1)
        return false;
    const int n = machine.OperandSize(0);
    if (!FitsResult(machine, n))
        return false;
    const int lanes = machine.GetLanes();
    const float* s = machine.Operand(1);
    float* out = machine.PushSlot(n);
    if (!out)
        return false;
    // The scalar row has one float per lane and is indexed by l alone. With three components in
    // two lanes, out[4] and out[5] hold the third component and meet s[0] and s[1].
    for (int k = 0; k < n; ++k)
        for (int l = 0; l < lanes; ++l)
            out[k * lanes + l] = op(out[k * lanes + l], s[l]);
    return true;
}

// Shared body of FLt and FLe, giving 1 or 0 per lane. A comparison with NaN is false and so gives
// 0.
template <class Op>
bool Compare(TParticleMachineState& machine, Op op)
{
    if (machine.GetOperandCount() != 2 || machine.OperandSize(0) != 1 || machine.OperandSize(1) != 1)
        return false;
    const int lanes = machine.GetLanes();
    const float* a = machine.Operand(0);
    const float* b = machine.Operand(1);
    float* out = machine.PushSlot(1);
    if (!out)
        return false;
    // out overlies a, but a lane's result is written after both of its inputs have been read, and
    // it touches no other lane's input.
    for (int l = 0; l < lanes; ++l)
        out[l] = op(a[l], b[l]) ? 1.0f : 0.0f;
    return true;
}

// Copies the n floats of one lane from an operand into the result, first float first: the
// operand lies at or above the result, so nothing is overwritten before it is read.
void CopyLane(float* out, const float* from, int n, int lanes, int lane)
{
    for (int k = 0; k < n; ++k)
        out[k * lanes + lane] = from[k * lanes + lane];
}

} // namespace

// ---- assign ----

int FAssign::GetReturnSize(int, const uint8_t*) const
{
    // An assignment leaves no value on the stack; Process writes into the records and pushes
    // nothing.
    return 0;
}

// Operand 0 is the value and operand 1 the member's offset in the record. The first loop checks
// every lane it has to before the second part writes, so a fault leaves all records as they were.
bool FAssign::Process(TParticleState& particle, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 3 || machine.OperandSize(1) < 1)
        return false;
    const int lanes = machine.GetLanes();
    const int n = machine.OperandSize(0);
    const float* value = machine.Operand(0);
    const float* offsets = machine.Operand(1);
    // The offset is the member's, the same in every lane unless a script computes it.
    bool same = machine.AllActive();
    for (int l = 1; l < lanes && same; ++l)
        same = offsets[l] == offsets[0];
    // One entry per lane, with -1 for a lane that writes nothing. When all lanes share the offset,
    // only entry 0 is filled and it stands for all of them.
    int memberOffsets[TParticleMachineState::kMaxLanes];
    for (int l = 0; l < (same ? 1 : lanes); ++l) {
        memberOffsets[l] = -1;
        if (!machine.IsActive(l))
            continue;
        const float offsetValue = offsets[l];
        // The negated comparison catches NaN as well as negative offsets, neither of which names a
        // place in the record.
        if (!(offsetValue >= 0)) {
            // With a shared offset this one check speaks for every lane, so all of them stop;
            // otherwise just lane l does.
            for (int stopped = l; stopped < (same ? lanes : l + 1); ++stopped)
                machine.StopLane(stopped);
            continue;
        }
        // Capping at 256 keeps the conversion to int defined for huge or infinite offsets.
        const int offset = offsetValue < 256 ? int(offsetValue) : 256;
        // The member's own size bounds the write, so a longer value never reaches its neighbours.
        const int memberSize = particle.MemberSizeAt(offset);
        if (memberSize < 0 || n > memberSize)
            return machine.Fault("a value is longer than the member it is assigned to");
        memberOffsets[l] = offset;
    }
    if (same) {
        // The shared path needs no activity test, since same implies that all lanes were active. A
        // three-float value at offset 4 fills record floats 4, 5 and 6 of each particle; entry 0
        // is -1 when the lanes were stopped above, and nothing is written.
        if (memberOffsets[0] >= 0)
            for (int k = 0; k < n; ++k)
                for (int l = 0; l < lanes; ++l)
                    machine.Record(l)[memberOffsets[0] + k] = value[k * lanes + l];
        return true;
    }
    for (int l = 0; l < lanes; ++l) {
        if (memberOffsets[l] < 0)
            continue;
        float* member = machine.Record(l) + memberOffsets[l];
        for (int k = 0; k < n; ++k)
            member[k] = value[k * lanes + l];
    }
    return true;
}

// ---- time ----

int FTimeScale::GetReturnSize(int count, const uint8_t* sizes) const
{
    return FirstSize(count, sizes);
}

// Scales a rate per 1000 units of time to the length of the current step: a value of 50 with a
// time step of 20 becomes 50 * 20 / 1000 = 1.
bool FTimeScale::Process(TParticleState& particle, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 1)
        return false;
    const int n = machine.OperandSize(0);
    if (!FitsResult(machine, n))
        return false;
    const float t = float(particle.mTimeStep);
    // In place: the result is the operand's entry.
    float* out = machine.PushSlot(n);
    if (!out)
        return false;
    // out is passed as both inputs because InPlace expects two; the operation ignores the second.
    InPlace(out, out, n * machine.GetLanes(), [t](auto v, auto) { return v * t / 1000.0f; });
    return true;
}

int FExpire::GetReturnSize(int, const uint8_t*) const
{
    return 1;
}

bool FExpire::Process(TParticleState&, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 1 || machine.OperandSize(0) != 1)
        return false;
    const int lanes = machine.GetLanes();
    float* out = machine.PushSlot(1);
    if (!out)
        return false;
    // The result takes the operand's place.
    for (int l = 0; l < lanes; ++l) {
        // Any value other than zero expires the particle, negative ones and NaN included. The
        // result is reduced to 1 or 0 in every lane, but Expire is called just for lanes that are
        // running.
        const bool expire = out[l] != 0.0f;
        if (expire && machine.IsActive(l))
            machine.Expire(l);
        out[l] = expire ? 1.0f : 0.0f;
    }
    return true;
}

int FAge::GetReturnSize(int, const uint8_t*) const
{
    return 1;
}

bool FAge::Process(TParticleState& particle, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 0)
        return false;
    const int lanes = machine.GetLanes();
    float* out = machine.PushSlot(1);
    if (!out)
        return false;
    // The value is the length of the current step, not a running total, and is the same for every
    // lane because they share one particle state.
    Fill(out, lanes, float(particle.mTimeStep));
    return true;
}

// ---- vectors and arithmetic ----

int FVec::GetReturnSize(int, const uint8_t*) const
{
    return 1;
}

bool FVec::Process(TParticleState&, TParticleMachineState& machine)
{
    const int count = machine.GetOperandCount();
    if (count < 1 || count > kMaxComponents)
        return false;
    // One float per operand, read back to back from the first operand's start: they already
    // lie where the result goes.
    if (machine.OperandFloats() < count)
        return machine.Fault("fVec found fewer floats than operands");
    // Nothing is copied. Three one-float operands occupy three consecutive rows of lanes, which is
    // already the layout of one three-float value, so claiming the slot is the whole operation.
    return machine.PushSlot(count) != nullptr;
}

int FAdd::GetReturnSize(int count, const uint8_t* sizes) const
{
    return FirstSize(count, sizes);
}

bool FAdd::Process(TParticleState&, TParticleMachineState& machine)
{
    return Componentwise(machine, [](auto a, auto b) { return a + b; });
}

int FSub::GetReturnSize(int count, const uint8_t* sizes) const
{
    return FirstSize(count, sizes);
}

bool FSub::Process(TParticleState&, TParticleMachineState& machine)
{
    return Componentwise(machine, [](auto a, auto b) { return a - b; });
}

int FMul::GetReturnSize(int count, const uint8_t* sizes) const
{
    return FirstSize(count, sizes);
}

bool FMul::Process(TParticleState&, TParticleMachineState& machine)
{
    return Scaled(machine, [](float a, float s) { return a * s; });
}

int FDiv::GetReturnSize(int count, const uint8_t* sizes) const
{
    return FirstSize(count, sizes);
}

bool FDiv::Process(TParticleState&, TParticleMachineState& machine)
{
    // Division by zero follows the float rules, giving infinity or NaN, and does not end the
    // stream.
    return Scaled(machine, [](float a, float s) { return a / s; });
}

int FUnm::GetReturnSize(int count, const uint8_t* sizes) const
{
    return FirstSize(count, sizes);
}

bool FUnm::Process(TParticleState&, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 1)
        return false;
    const int n = machine.OperandSize(0);
    if (!FitsResult(machine, n))
        return false;
    float* out = machine.PushSlot(n);
    if (!out)
        return false;
    const int floats = n * machine.GetLanes();
    // Activity does not matter for a sign change, so all lanes are negated in one pass.
    for (int i = 0; i < floats; ++i)
        out[i] = -out[i];
    return true;
}

int FLt::GetReturnSize(int, const uint8_t*) const
{
    return 1;
}

bool FLt::Process(TParticleState&, TParticleMachineState& machine)
{
    return Compare(machine, [](float a, float b) { return a < b; });
}

int FLe::GetReturnSize(int, const uint8_t*) const
{
    return 1;
}

bool FLe::Process(TParticleState&, TParticleMachineState& machine)
{
    return Compare(machine, [](float a, float b) { return a <= b; });
}

// ---- colour and distance ----

int FHSL::GetReturnSize(int count, const uint8_t* sizes) const
{
    return FirstSize(count, sizes);
}

// Converts a four-float HSL colour to RGB in place, passing the fourth float to the conversion as
// well. Unlike the arithmetic functions, wrong operands are reported to the failure handler before
// the stream ends.
bool FHSL::Process(TParticleState&, TParticleMachineState& machine)
{
    TFailure* failure = TLuaParticleSystem::mFailureHandler;
    // Each particle's stream reports its own misuse.
    const auto report = [&](const str& message) {
        // Eight running particles produce eight messages, the same number as when they run one at
        // a time. The false returned afterwards ends the stream for the whole call.
        for (int l = 0; l < machine.GetLanes(); ++l)
            if (machine.IsActive(l))
                failure->Failure(message.get_utf8(), __LINE__, kParticleSourceFile);
        return false;
    };
    if (machine.GetOperandCount() != 1)
        return report(str::getFormatted("fHsl: Wrong number of parameters. Expecting 1, found %d",
                                        machine.GetOperandCount()));
    if (machine.OperandSize(0) != 4)
        return report(str("fHsl: Parameter not a Color() value"));
    const int lanes = machine.GetLanes();
    float* out = machine.PushSlot(4);
    if (!out)
        return false;
    for (int l = 0; l < lanes; ++l) {
        // All four components of the lane are read as arguments before the first is overwritten
        // below.
        const TColor color = TColor::FromHSL(out[l], out[lanes + l], out[2 * lanes + l], out[3 * lanes + l]);
        out[l] = color.r;
        out[lanes + l] = color.g;
        out[2 * lanes + l] = color.b;
        out[3 * lanes + l] = color.a;
    }
    return true;
}

int FDistance::GetReturnSize(int, const uint8_t*) const
{
    return 1;
}

// Euclidean distance over the first operand's components; (0, 0) and (3, 4) give 5. The size is
// not limited to four, because the components are summed directly and the result is a single
// float.
bool FDistance::Process(TParticleState&, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 2)
        return false;
    const int n = machine.OperandSize(0);
    if (machine.OperandSize(1) < n)
        return machine.Fault("the second operand is shorter than the first");
    const int lanes = machine.GetLanes();
    const float* a = machine.Operand(0);
    const float* b = machine.Operand(1);
    float* out = machine.PushSlot(1);
    if (!out)
        return false;
    for (int l = 0; l < lanes; ++l) {
        double sum = 0;
        for (int k = 0; k < n; ++k) {
            // Differences and squares are taken in double, so that large or nearly equal
            // coordinates lose less precision before the result is narrowed to float.
            const double d = double(a[k * lanes + l]) - double(b[k * lanes + l]);
            sum += d * d;
        }
        // out overlies the first operand's first row, so the lane's sum must be complete before
        // this write.
        out[l] = float(std::sqrt(sum));
    }
    return true;
}

// ---- cycles ----

template <class Self, bool Closed>
bool TCycle<Self, Closed>::Process(TParticleState&, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 3)
        return false;
    // Both ends must have the same size, though the result is built from their first components
    // alone.
    const int n = machine.OperandSize(0);
    if (n < 1 || machine.OperandSize(1) != n || machine.OperandSize(2) < 1)
        return false;
    const int lanes = machine.GetLanes();
    const float* a = machine.Operand(0);
    const float* b = machine.Operand(1);
    const float* steps = machine.Operand(2);
    float* out = machine.PushSlot(1);
    if (!out)
        return false;
    // Lane by lane, as the particles come: each particle that runs the instruction takes a step.
    for (int l = 0; l < lanes; ++l) {
        if (!machine.IsActive(l))
            continue;
        // Copied first because out[l] is the same float as a[l].
        const float from = a[l], to = b[l], count = steps[l];
        // mCounter belongs to the function object, not to a particle, so successive particles get
        // successive positions between the two ends. With no running particle there is no step.
        out[l] = from + (to - from) * float(mCounter) / (Closed ? count - 1.0f : count);
        ++mCounter;
        // The wrap uses this particle's own count, so a count that varies between particles
        // changes where the cycle restarts.
        if (float(mCounter) >= count)
            mCounter = 0;
    }
    return true;
}

template class TCycle<FOpenCycle, false>;
// Dividing by one less than the count includes the end value: from 0 to 1 in 5 steps gives 0,
// 0.25, 0.5, 0.75 and 1, then restarts.
template class TCycle<FClosedCycle, true>;

int FAlpha::GetReturnSize(int, const uint8_t*) const
{
    return 4;
}

bool FAlpha::Process(TParticleState&, TParticleMachineState& machine)
{
    const int n = machine.GetOperandCount() > 0 ? machine.OperandSize(0) : 0;
    // The alpha is the float right after the colour: the second operand's first.
    if (n < 3 || machine.OperandFloats() <= n)
        return false;
    const int lanes = machine.GetLanes();
    float* out = machine.PushSlot(4);
    if (!out)
        return false;
    // The first three components are already in place. For a three-float colour the alpha lies in
    // row 3 and is copied onto itself; for a four-float colour it comes from row 4 and replaces
    // the colour's own alpha.
    for (int l = 0; l < lanes; ++l)
        out[3 * lanes + l] = out[n * lanes + l];
    return true;
}

// ---- indexing ----

int FVIndex::GetReturnSize(int, const uint8_t*) const
{
    return 1;
}

bool FVIndex::Process(TParticleState&, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 2 || machine.OperandSize(1) < 1)
        return false;
    const int n = machine.OperandSize(0);
    const int lanes = machine.GetLanes();
    const float* keys = machine.Operand(1);
    float* out = machine.PushSlot(1);
    if (!out)
        return false;
    for (int l = 0; l < lanes; ++l) {
        if (!machine.IsActive(l))
            continue;
        const unsigned k = KeyOf(keys[l]);
        // Keys run from 1 to n. A bad key stops its own lane and leaves the other particles
        // running.
        if (k < 1 || k - 1 >= unsigned(n))
            machine.StopLane(l);
        else
            out[l] = out[int(k - 1) * lanes + l];
    }
    return true;
}

int FIndex::GetReturnSize(int, const uint8_t*) const
{
    return 1;
}

// Reads one float of the particle record, at the member's offset plus a key counted from 1. A
// negative offset names a data source instead, and IndexSource handles it.
bool FIndex::Process(TParticleState& particle, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 2 || machine.OperandSize(0) != 1 || machine.OperandSize(1) != 1)
        return false;
    const int lanes = machine.GetLanes();
    const float* offsets = machine.Operand(0);
    const float* keys = machine.Operand(1);
    TFailure* failure = TLuaParticleSystem::mFailureHandler;
    // This test comes before PushSlot because the operands must still be intact when the
    // instruction is handed on. IndexSource reads lane 0 alone, so several lanes are first split
    // into single runs.
    for (int l = 0; l < lanes; ++l)
        if (machine.IsActive(l) && offsets[l] < 0)
            return lanes > 1 ? machine.RunLanesAlone() : IndexSource(particle, machine);
    float* out = machine.PushSlot(1);
    if (!out)
        return false;
    for (int l = 0; l < lanes; ++l) {
        if (!machine.IsActive(l))
            continue;
        if (!(offsets[l] >= 0)) {
            machine.StopLane(l);
            continue;
        }
        const unsigned k = KeyOf(keys[l]);
        // Offset 4 with key 2 reads record float 5. A key of 0 would wrap around here, which is
        // why k < 1 is tested as well. The bound is the whole record, not the size of the member.
        const unsigned index = unsigned(LowByte(offsets[l])) + k - 1;
        if (k < 1 || index >= unsigned(particle.GetRecordLength())) {
            failure->Failure(str::getFormatted("Out of range parameter index [%d]", int(k)).get_utf8(), __LINE__,
                             kParticleSourceFile);
            machine.StopLane(l);
            continue;
        }
        out[l] = machine.Record(l)[index];
    }
    return true;
}

bool FIndex::IndexSource(TParticleState& particle, TParticleMachineState& machine)
{
    const float offset = machine.Operand(0)[0];
    const unsigned k = KeyOf(machine.Operand(1)[0]);
    // The source's number is the negated offset, so -3 asks for source 3. Offsets of -65536 or
    // below, and NaN, ask for number 0, which keeps the conversion to int within range.
    TParticleFunction* source = machine.GetSystem()->GetDataSource(offset > -65536.0f ? -int(offset) : 0);
    if (!source)
        return machine.Fault("a data source that is not registered was indexed");
    // The key is checked against the size the source announces before the source runs, so a bad
    // key costs no call.
    if (k < 1 || int(k) - 1 >= source->GetReturnSize(0, nullptr)) {
        TLuaParticleSystem::mFailureHandler->Failure(
            str::getFormatted("Out of range parameter index [%d] when indexing %s", int(k), source->GetName())
                .get_utf8(),
            __LINE__, kParticleSourceFile);
        return false;
    }
    // The offset and key have been read into locals, so both operands can be dropped. The source
    // then starts with no operands of its own, at the place where this instruction's result
    // belongs.
    const int base = machine.GetBase();
    machine.SetTop(base);
    machine.SetOperandCount(0);
    // The value stays 0 when the source declines without a fault or delivers fewer floats than it
    // announced; the stream carries on in both cases.
    float value = 0.0f;
    if (source->Process(particle, machine)) {
        // Setting the base back makes the source's result operand 0, from which the keyed float is
        // taken.
        machine.SetBase(base);
        if (machine.GetFault())
            return false;
        if (int(k) - 1 < machine.OperandSize(0))
            value = machine.Operand(0)[k - 1];
    } else if (machine.GetFault()) {
        return false;
    }
    machine.SetBase(base);
    return machine.Push(&value, 1);
}

int FNewIndex::GetReturnSize(int, const uint8_t*) const
{
    return 1;
}

bool FNewIndex::Process(TParticleState& particle, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 3 || machine.OperandSize(0) != 1 || machine.OperandSize(1) != 1 ||
        machine.OperandSize(2) != 1)
        return false;
    const int lanes = machine.GetLanes();
    const float* offsets = machine.Operand(0);
    const float* keys = machine.Operand(1);
    const float* values = machine.Operand(2);
    float* out = machine.PushSlot(1);
    if (!out)
        return false;
    for (int l = 0; l < lanes; ++l) {
        if (!machine.IsActive(l))
            continue;
        const float offsetValue = offsets[l];
        if (!(offsetValue >= 0)) {
            machine.StopLane(l);
            continue;
        }
        const int offset = LowByte(offsetValue);
        const unsigned k = KeyOf(keys[l]);
        const int memberSize = particle.MemberSizeAt(offset);
        // The bound here is the member's own size, stricter than the whole record that FIndex
        // allows for reading, so a write cannot spill into the next member.
        if (memberSize < 0 || k < 1 || k > unsigned(memberSize))
            return machine.Fault("a key lies beyond the member it writes into");
        const float x = values[l];
        // Offset 4 with key 3 writes record float 6. The stored value is also the instruction's
        // result.
        machine.Record(l)[offset + int(k) - 1] = x;
        out[l] = x;
    }
    return true;
}

// ---- random ranges and picks ----

int FRange::GetReturnSize(int count, const uint8_t* sizes) const
{
    return FirstSize(count, sizes);
}

bool FRange::Process(TParticleState&, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 2 || machine.OperandSize(0) != machine.OperandSize(1))
        return false;
    const int n = machine.OperandSize(0);
    if (!FitsResult(machine, n))
        return false;
    const int lanes = machine.GetLanes();
    const float* b = machine.Operand(1);
    float* out = machine.PushSlot(n);
    if (!out)
        return false;
    // Each particle that runs the instruction draws its own numbers, a fresh one per component.
    for (int l = 0; l < lanes; ++l) {
        if (!machine.IsActive(l))
            continue;
        // Components are drawn independently, so a range between two colours yields mixtures that
        // need not lie on the line between them.
        for (int k = 0; k < n; ++k) {
            const float a = out[k * lanes + l];
            // From 10 to 20 a draw of 0.25 gives 12.5. The ends may come in either order, since a
            // negative difference simply counts downwards.
            out[k * lanes + l] = float(double(a) + UnitRandom() * double(b[k * lanes + l] - a));
        }
    }
    return true;
}

namespace {

// Whether the operands from the first on all have the size of that one: lanes that choose
// different operands then still share the result's size.
bool SameSizes(const TParticleMachineState& machine, int first)
{
    for (int i = first + 1; i < machine.GetOperandCount(); ++i)
        if (machine.OperandSize(i) != machine.OperandSize(first))
            return false;
    return true;
}

} // namespace

int FPick::GetReturnSize(int count, const uint8_t* sizes) const
{
    return FirstSize(count, sizes);
}

bool FPick::Process(TParticleState&, TParticleMachineState& machine)
{
    const int m = machine.GetOperandCount();
    if (m < 1)
        return false;
    const int lanes = machine.GetLanes();
    // Operands of different sizes would give lanes results of different lengths, which one slot
    // cannot hold, so each particle then runs by itself.
    if (lanes > 1 && !SameSizes(machine, 0))
        return machine.RunLanesAlone();
    const float* operands[TParamSet::kMaxEntries];
    for (int i = 0; i < m; ++i)
        operands[i] = machine.Operand(i);
    if (lanes == 1) {
        // With three operands a draw of 0.5 gives int(1.5) = 1, the second one. The minimum keeps
        // the index valid should the product reach m.
        const int index = std::min(m - 1, int(m * TLuaParticleSystem::GetRandom().RandDouble()));
        // Running alone, the particle may take an operand of any size, and the result has that
        // operand's size.
        return machine.Push(operands[index], machine.OperandSize(index));
    }
    const int n = machine.OperandSize(0);
    float* out = machine.PushSlot(n);
    if (!out)
        return false;
    for (int l = 0; l < lanes; ++l) {
        if (!machine.IsActive(l))
            continue;
        const int index = std::min(m - 1, int(m * TLuaParticleSystem::GetRandom().RandDouble()));
        CopyLane(out, operands[index], n, lanes, l);
    }
    return true;
}

int FSelect::GetReturnSize(int count, const uint8_t* sizes) const
{
    return FirstSize(count, sizes);
}

bool FSelect::Process(TParticleState&, TParticleMachineState& machine)
{
    const int count = machine.GetOperandCount();
    if (count < 1 || machine.OperandSize(0) < 1)
        return false;
    const int lanes = machine.GetLanes();
    // The selector is left out of the comparison, as its size has no bearing on the result's.
    if (lanes > 1 && !SameSizes(machine, 1))
        return machine.RunLanesAlone();
    // The choice is 0-based over the operands after the selector.
    const float* selectors = machine.Operand(0);
    // The choices are stored before PushSlot because the result overwrites the selectors.
    int chosen[TParticleMachineState::kMaxLanes] = {};
    for (int l = 0; l < lanes; ++l) {
        if (!machine.IsActive(l))
            continue;
        const float selector = selectors[l];
        // Selector 0 takes operand 1, so with three operands the valid selectors are 0 up to but
        // not including 2. The negated test also turns NaN into a fault instead of an undefined
        // conversion.
        if (!(selector >= 0) || selector >= float(count - 1))
            return machine.Fault("fSelect chose past its operands");
        chosen[l] = int(selector) + 1;
    }
    if (lanes == 1)
        return machine.Push(machine.Operand(chosen[0]), machine.OperandSize(chosen[0]));
    const int n = machine.OperandSize(1);
    const float* operands[TParamSet::kMaxEntries];
    for (int i = 1; i < count; ++i)
        operands[i] = machine.Operand(i);
    float* out = machine.PushSlot(n);
    if (!out)
        return false;
    for (int l = 0; l < lanes; ++l)
        if (machine.IsActive(l))
            CopyLane(out, operands[chosen[l]], n, lanes, l);
    return true;
}

// ---- fades ----

int FFade::GetReturnSize(int count, const uint8_t* sizes) const
{
    // Operand 0 is the position in time, so the first value, operand 1, decides the size.
    return count > 1 ? sizes[1] : 0;
}

// The operands are a time, then values and durations in turn: time, value, duration, value and so
// on. The result is the value reached at that time, interpolated linearly within a segment and
// held after the last one.
bool FFade::Process(TParticleState&, TParticleMachineState& machine)
{
    const int count = machine.GetOperandCount();
    if (count < 2 || machine.OperandSize(0) < 1)
        return false;
    const int m = machine.OperandSize(1);
    // Values at odd positions share the first value's size, durations have one float.
    for (int i = 1; i < count; ++i)
        if ((i % 2 == 1 && machine.OperandSize(i) != m) || (i % 2 == 0 && machine.OperandSize(i) < 1))
            return machine.Fault("fFade's values differ in size");
    // Interpolating needs the four-float locals; holding the last value copies it as it is.
    if (count > 3 && !FitsResult(machine, m))
        return false;
    const int lanes = machine.GetLanes();
    const float* operands[TParamSet::kMaxEntries];
    for (int i = 0; i < count; ++i)
        operands[i] = machine.Operand(i);
    float* out = machine.PushSlot(m);
    if (!out)
        return false;
    for (int l = 0; l < lanes; ++l) {
        // Negative times count as 0, and so does NaN, because std::max returns its first argument
        // when the comparison fails.
        float x = std::max(0.0f, operands[0][l]);
        int i = 1;
        float d = 0;
        // Walks the segments, taking each finished duration off x. For time 1200 and values 10,
        // 20, 0 with durations 1000 and 500, x becomes 200 and i moves from 1 to 3, the value 20.
        while (i + 1 < count) {
            d = operands[i + 1][l];
            if (d > x)
                break;
            x -= d;
            i += 2;
        }
        // No segment is left to interpolate, so the value is held. In the example a time of 1600
        // passes both durations, ends at i = 5 and gives 0.
        if (i >= count - 2) {
            CopyLane(out, operands[i], m, lanes, l);
            continue;
        }
        // The result is completed before any of it is written, since out overlies the leading
        // operands.
        float result[kMaxComponents];
        for (int c = 0; c < m; ++c) {
            const float from = operands[i][c * lanes + l], to = operands[i + 2][c * lanes + l];
            // Continuing the example, 20 + (0 - 20) * 200 / 500 = 12. d cannot be zero here: the
            // loop stopped with d > x, and x is at least 0.
            result[c] = from + (to - from) * x / d;
        }
        for (int c = 0; c < m; ++c)
            out[c * lanes + l] = result[c];
    }
    return true;
}

// ---- debug output ----

int FDebug::GetReturnSize(int, const uint8_t*) const
{
    return 0;
}

bool FDebug::Process(TParticleState&, TParticleMachineState& machine)
{
    const int lanes = machine.GetLanes();
    for (int l = 0; l < lanes; ++l) {
        if (!machine.IsActive(l))
            continue;
        // One status line per running particle. Operands (1, 2) and 3 print as
        // "(1.000000,2.000000) (3.000000) ". Nothing is pushed, in line with the return size of 0.
        str text;
        for (int i = 0; i < machine.GetOperandCount(); ++i) {
            const float* operand = machine.Operand(i);
            text += "(";
            for (int c = 0; c < machine.OperandSize(i); ++c) {
                if (c > 0)
                    text += ",";
                text += str::getFormatted("%f", double(operand[c * lanes + l]));
            }
            text += ") ";
        }
        TLuaParticleSystem::mFailureHandler->Status(str::getFormatted("Particle Values: %s", text).get_utf8());
    }
    return true;
}

// ---- 2D helpers ----

int F2dRadius::GetReturnSize(int, const uint8_t*) const
{
    return 2;
}

bool F2dRadius::Process(TParticleState&, TParticleMachineState& machine)
{
    const int count = machine.GetOperandCount();
    if (count < 1 || count > 2 || machine.OperandSize(0) != 1 || (count == 2 && machine.OperandSize(1) != 2))
        return false;
    const int lanes = machine.GetLanes();
    float* out = machine.PushSlot(2);
    if (!out)
        return false;
    for (int l = 0; l < lanes; ++l) {
        if (!machine.IsActive(l))
            continue;
        const float r = out[l];
        // The angle is uniform over a full turn, so the points lie on the circle of radius r and
        // not inside it. A radius of 10 with a draw of 0.25 gives about (0, 10).
        const float theta = 2.0f * float(UnitRandom()) * 3.1415927f;
        out[l] = std::cos(theta) * r;
        out[lanes + l] = std::sin(theta) * r;
    }
    return true;
}

int F2dRotation::GetReturnSize(int, const uint8_t*) const
{
    return 2;
}

bool F2dRotation::Process(TParticleState&, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 1 || machine.OperandSize(0) != 1)
        return false;
    const int lanes = machine.GetLanes();
    float* out = machine.PushSlot(2);
    if (!out)
        return false;
    for (int l = 0; l < lanes; ++l) {
        // Turns an angle in radians into a unit vector: 0 gives (1, 0). The sines go into the
        // second row, beyond the one-float operand, so they overwrite no angle that is still to be
        // read.
        const float a = out[l];
        out[l] = std::cos(a);
        out[lanes + l] = std::sin(a);
    }
    return true;
}

// ---- the compiler's instructions ----

FPush::FPush(const float* values, int count) : mCount(std::clamp(count, 1, 4))
{
    // The count has been clamped to 1 to 4 by now, so the copy fits mValues. At least one float is
    // read even for a count of 0, so values must point to one.
    std::copy_n(values, mCount, mValues);
}

bool FPush::Process(TParticleState&, TParticleMachineState& machine)
{
    const int lanes = machine.GetLanes();
    float* out = machine.PushSlot(mCount);
    if (!out)
        return false;
    // Every lane gets the same constant, so each component is one run of equal floats.
    for (int k = 0; k < mCount; ++k)
        Fill(out + k * lanes, lanes, mValues[k]);
    return true;
}

// Pushes a whole member of the record when mOffset is 0 or more, and the output of a data source
// when it is negative.
bool FGetParticleParam::Process(TParticleState& particle, TParticleMachineState& machine)
{
    if (mOffset >= 0) {
        const int offset = uint8_t(mOffset);
        // Checked once for all lanes, since the offset and size belong to the instruction and not
        // to a particle.
        if (offset + mSize > particle.GetRecordLength())
            return machine.Fault("a member lies beyond the particle record");
        const int lanes = machine.GetLanes();
        float* out = machine.PushSlot(mSize);
        if (!out)
            return false;
        // Gathers from separate records into rows of lanes, the reverse of the writing loop in
        // FAssign.
        for (int k = 0; k < mSize; ++k)
            for (int l = 0; l < lanes; ++l)
                out[k * lanes + l] = machine.Record(l)[offset + k];
        return true;
    }
    TParticleFunction* source = machine.GetSystem()->GetDataSource(-mOffset);
    if (!source)
        return machine.Fault("a data source that is not registered was read");
    // The source pushes its own result straight onto the machine, and its return value decides
    // whether the stream goes on.
    return source->Process(particle, machine);
}

} // namespace CV50
