// Creating particles: a step's emission with its spread over the step, emission at a sub-emitter
// event in a frame along the parent particle's velocity, the once-a-frame sub-emitter snapshots,
// the event-array estimate, the recorded emissions of the pre-simulation path, and death.

#include <cfloat>
#include <cmath>
#include <new>

#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleTime.h"
#include "Runtime/Particles/SubEmitter.h"

namespace
{
float FixedTimeStep()
{
    TimeManager* time = GetTimeManager();
    return time ? time->GetFixedDeltaTime() : 0.02f;
}

// Wide arithmetic, so that a huge count cannot wrap past the cap.
int CappedCount(UInt32 maxParticles, int oldCount, int count)
{
    // With a cap of 1000 and 990 particles, a request for 50 answers 1000 and a negative one 990.
    // A buffer already above the cap answers the cap, which is then less than oldCount.
    const long long wanted = (long long)oldCount + (long long)(count > 0 ? count : 0);
    return (int)(wanted < (long long)maxParticles ? wanted : (long long)maxParticles);
}

// The sequence starts afresh from the particle's seed on each call, so direct and delayed emission
// draw the same factor for the same seed.
float StartSpeedFactor(UInt32 seed)
{
    ParticleRandom random(seed, kParticleRandomStartSpeed);
    return random.GetFloat();
}
} // namespace

int ParticleSystem::EmissionCount(ParticleSystem& system, EmissionState& state, int& outSpreadCount,
                                  const Vector3f& emitterVelocity, float before, float after, float span)
{
    outSpreadCount = 0;
    // With emission off, the spread state is left untouched and both counts are 0.
    if (!system.emissionEnabled)
        return 0;
    int count = 0;
    EmissionModule::GetEmitCount(state, count, outSpreadCount, system.emission, emitterVelocity, before, after, span,
                                 system.settings.duration);
    return count;
}

// Works from the emission module copied into the snapshot and a duration the caller passes, so the
// sub-emitter's own system is not consulted here.
int ParticleSystem::EmissionCountForSnapshot(EmissionState& state, int& outSpreadCount,
                                             const SubEmitterSnapshot& snapshot, const Vector3f& emitterVelocity,
                                             float before, float after, float span, float duration)
{
    int count = 0;
    EmissionModule::GetEmitCount(state, count, outSpreadCount, snapshot.emission, emitterVelocity, before, after, span,
                                 duration);
    return count;
}

void ParticleSystem::EmitParticles(ParticleSystem& system, ParticleBuffer& buffer, float timeAfter, float step,
                                   int spreadCount, int count, float stepsLeft)
{
    if (count <= 0)
        return;
    const int oldCount = buffer.GetCount();
    const int newCount = CappedCount(system.start.maxParticles, oldCount, count);
    buffer.Resize(newCount);
    // first is the first new slot. When the cap has fallen below the old count, Resize shortens
    // the buffer and first equals the new size, so there is nothing to initialise.
    const int first = newCount < oldCount ? newCount : oldCount;
    Matrix4x4f matrix;
    // In local space the particles are kept relative to the emitter, so its matrix must not be
    // applied to them.
    if (system.settings.simulateInLocalSpace)
        matrix.SetIdentity();
    else
        matrix = system.runtime.emitterLocalToWorld;
    InitializeNewParticles(system, system.runtime.emissionState, system.runtime.emitterVelocity, matrix, buffer, first,
                           step, timeAfter, spreadCount, stepsLeft);
}

// Works in two passes over the slots from first on. The first gives all new particles their start
// values, shape and speed; the second ages each by its own part of the step and removes those that
// do not survive it.
void ParticleSystem::InitializeNewParticles(ParticleSystem& system, const EmissionState& spread,
                                            const Vector3f& velocity, const Matrix4x4f& emission,
                                            ParticleBuffer& buffer, int first, float step, float time,
                                            int spreadCount, float stepsLeft)
{
    system.start.InitializeParticles(system.settings, buffer, emission, first, time);
    if (system.shape.enabled)
        ShapeModule::Start(system.shape, system.runtime, buffer, emission, first);
    const float t = NormalizedPlaybackTime(time, system.settings.duration);
    int count = buffer.GetCount();
    for (int i = first; i < count; ++i)
    {
        const size_t k = (size_t)i;
        const float speed = system.start.startSpeed.Evaluate(t, StartSpeedFactor(buffer.randomSeed[k]));
        // The velocity set so far serves as a direction to scale by the start speed; the inherited
        // share of the emitter's velocity is added unscaled.
        buffer.velocity[k] = buffer.velocity[k] * speed + velocity * system.start.inheritVelocity;
    }
    for (int i = first; i < count;)
    {
        const int k = i - first;
        float u = 0.0f;
        if (k < spreadCount)
        {
            // u is the part of the step the particle has already lived. An interval of 0.25 and an
            // offset of 0.5 give 0.125, 0.375 and 0.625 for k = 0, 1 and 2. Particles from
            // spreadCount on keep u = 0, as if born at the end of the step.
            u = ((float)k + spread.spreadOffset) * spread.spreadInterval;
            u = u > 0.0f ? (u < 1.0f ? u : 1.0f) : 0.0f;
        }
        const float partial = u * step;
        // The range holds a single particle because each one has a different partial step.
        RunSimulationModules(system, buffer, i, i + 1, partial);
        const size_t p = (size_t)i;
        // Placed where the emitter was when the particle was born.
        buffer.position[p] = buffer.position[p] - velocity * ((u + stepsLeft) * step);
        buffer.lifetime[p] -= partial;
        // A lifetime shorter than the partial step ends here: the particle still triggers its
        // death sub-emitters but skips the movement and the birth below.
        if (buffer.lifetime[p] < 0.0f && count > 0)
        {
            // The particle moved into this slot takes the same k.
            KillParticle(system, buffer, i, count);
            continue;
        }
        buffer.position[p] = buffer.position[p] + (buffer.velocity[p] + buffer.animatedVelocity[p]) * partial;
        if (buffer.usesAngularVelocity)
            buffer.rotation[p] += partial * buffer.angularVelocity[p];
        // Comes last, so the birth sub-emitters see the position and lifetime already advanced by
        // the partial step.
        if (system.subEmitters.enabled)
            SubEmitterModule::UpdateBirth(system.subEmitters, system.settings, system.runtime, buffer, i, i + 1,
                                          partial);
        ++i;
    }
    // KillParticle lowers only the count, so the slots freed at the end are cut off here.
    buffer.Resize(count);
}

// Builds a frame at the event's position looking along the parent's velocity, emits the event's
// particles in it, then simulates them forward by the event's age.
void ParticleSystem::EmitFromEvent(ParticleSystem& system, const SubEmitterEvent& event, bool intoPending)
{
    const int n = event.count;
    if (n < 1)
        return;
    const Vector3f v = event.velocity;
    const float length = Magnitude(v);
    // A parent almost at rest has no usable direction; zero is kept instead of dividing by a tiny
    // length.
    const Vector3f dir = length > 1e-5f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
    // The up vector depends on the direction: looking along z gives d = 1 and up (0, 1, 0),
    // looking along x gives d = 0 and up (0, 0, 1). In both cases up is at right angles to the
    // view.
    const float d = std::fabs(Dot(dir, Vector3f(0.0f, 0.0f, 1.0f)));
    Matrix3x3f rotation;
    if (!LookRotationToMatrix(dir, Vector3f(0.0f, d, 1.0f - d), &rotation))
        rotation.SetIdentity();
    Matrix4x4f matrix;
    matrix.SetIdentity();
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            matrix.Get(row, column) = rotation.Get(row, column);
    matrix.Get(0, 3) = event.position.x;
    matrix.Get(1, 3) = event.position.y;
    matrix.Get(2, 3) = event.position.z;
    ParticleRuntimeState& runtime = system.runtime;
    const ParticleSystemSettings& settings = system.settings;
    Vector3f handed = v;
    // The event is in world space, so a system simulating locally needs both the frame and the
    // velocity brought into its emitter's space.
    if (settings.simulateInLocalSpace)
    {
        Matrix4x4f local;
        MultiplyMatrices3x4(runtime.emitterWorldToLocal, matrix, local);
        matrix = local;
        handed = runtime.emitterWorldToLocal.MultiplyVector3(v);
    }
    float age = event.age;
    const float fixed = FixedTimeStep();
    const float time = settings.looping ? WrapPlaybackTime(event.time, settings.duration) : event.time;
    ParticleBuffer& target = intoPending ? system.pendingParticles : system.particles;
    const int oldCount = target.GetCount();
    const int newCount = CappedCount(system.start.maxParticles, oldCount, n);
    target.Resize(newCount);
    const int first = newCount < oldCount ? newCount : oldCount;
    InitializeNewParticles(system, event.state, handed, matrix, target, first, event.step, time, event.spreadCount,
                           0.0f);
    // The new particles are the first in the target, so the system may not be live yet. One
    // already listed is not added again.
    if (first == 0)
        AddToLiveList(system);
    // An age of 0.05 with a fixed step of 0.02 runs two steps and leaves 0.01 unsimulated. The
    // lower limit on the step matters because a step of zero would never use up the age.
    if (fixed > 1e-4f)
        while (age >= fixed)
        {
            SimulateStep(system, target, first, fixed);
            age -= fixed;
        }
}

// Stores one block per sub-emitter kind in the runtime state, where it stays until
// ReleaseSubEmitters. That release must come before the next snapshot: the pointers are
// overwritten here without freeing what they held.
int ParticleSystem::SnapshotSubEmitters(ParticleSystem& system)
{
    if (!system.subEmitters.enabled)
        return 0;
    ParticleRuntimeState& runtime = system.runtime;
    int total = 0;
    for (int kind = 0; kind < kSubEmitterKindCount; ++kind)
    {
        ParticleSystem* resolved[2];
        const int n = system.ResolveSubEmitters(kind, resolved);
        if (n == 0)
            continue;
        auto* snapshots = static_cast<SubEmitterSnapshot*>(
            MallocWithLabel((size_t)n * sizeof(SubEmitterSnapshot), 16, kParticleFrameLabel, 0, __FILE__, __LINE__));
        for (int i = 0; i < n; ++i)
        {
            ParticleSystem& sub = *resolved[i];
            new (&snapshots[i]) SubEmitterSnapshot{sub.emission, sub.start.startLifetime.scalar, sub.settings.startDelay,
                                                   sub.settings.looping ? FLT_MAX : sub.settings.duration, &sub};
            // These flags are set on the sub-emitter system itself, and releasing the snapshots
            // does not clear them.
            sub.runtime.emissionStopped = true;
            sub.runtime.isSubEmitter = true;
        }
        runtime.subEmitters[kind] = snapshots;
        runtime.subEmitterCounts[kind] = n;
        total += n;
    }
    return total;
}

// Rehearses the frame's steps without creating particles and adds up how many would exist in each
// step if none died.
int ParticleSystem::EstimateParticleCount(ParticleSystem& system, float delta, int stepMode)
{
    ParticleRuntimeState& runtime = system.runtime;
    const ParticleSystemSettings& settings = system.settings;
    const EmissionState saved = runtime.emissionState;
    const float step = GetTimeStep(stepMode, delta);
    const int n = system.particles.GetCount();
    // The loop below needs a positive step that fits into delta; with a step of zero it would not
    // end.
    if (step > delta || !(step > 0.0f))
        return n + 5;
    // The rehearsal counts from a blank spread state, and the saved one is put back afterwards, so
    // the real emission carries on undisturbed.
    runtime.emissionState = EmissionState();
    float prev = runtime.time;
    float remaining = delta;
    long long total = n;
    long long sum = 0;
    do
    {
        // A delta of 0.05 and a step of 0.02 give two rounds: 0.03 remains after the first and
        // 0.01 after the second, which is less than a step.
        remaining -= step;
        float target = prev + step;
        float span;
        if (settings.looping)
        {
            target = WrapPlaybackTime(target, settings.duration);
            // A wrapped target can lie before prev, so the difference of the two would not be the
            // time passed. Without looping, the span shrinks to what is left of the duration.
            span = step;
        }
        else
        {
            target = target < settings.duration ? target : settings.duration;
            span = target - prev;
        }
        int spreadCount = 0;
        total += EmissionCount(system, runtime.emissionState, spreadCount, runtime.emitterVelocity, prev, target, span);
        sum += total;
        prev = target;
    } while (remaining >= step);
    runtime.emissionState = saved;
    // With 10 particles and 2 emitted in each of three steps, total goes 12, 14, 16 and sum
    // reaches 42, so the estimate is 42 + 5 + 16 = 63. The wide sum is cut to the int range before
    // it is returned.
    const long long estimate = sum + 5 + total;
    return estimate > INT32_MAX ? INT32_MAX : (int)estimate;
}

void ParticleSystem::RecordDelayedEmission(ParticleSystem& system, float timeAfter, float step, int spreadCount,
                                           int count)
{
    ParticleRuntimeState& runtime = system.runtime;
    long long total = 0;
    for (const DelayedEmission& record : runtime.delayedEmissions)
        total += record.count;
    // The cap covers what is already recorded: with a maximum of 100 and 90 recorded, a request
    // for 30 records 10, and a full list records nothing.
    const long long wanted = total + (count > 0 ? count : 0);
    const long long n = wanted < (long long)system.start.maxParticles ? wanted : (long long)system.start.maxParticles;
    if (n <= total)
        return;
    DelayedEmission record;
    record.time = timeAfter;
    record.age = 0.0f;
    record.spreadOffset = runtime.emissionState.spreadOffset;
    // Multiplied by the step, the interval is a time here and not a fraction of a step, so the
    // record need not keep the step itself.
    record.spreadInterval = step * runtime.emissionState.spreadInterval;
    record.count = (int)(n - total);
    record.spreadCount = spreadCount;
    record.reserved = 0;
    runtime.delayedEmissions.push_back(record);
}

// Creates the recorded particles and moves each to where its age puts it by formula instead of by
// repeated steps. The module passes at the end then run once over the whole buffer, after all
// records are handled.
void ParticleSystem::EmitDelayed(ParticleSystem& system, ParticleBuffer& buffer)
{
    ParticleRuntimeState& runtime = system.runtime;
    const ParticleSystemSettings& settings = system.settings;
    const Vector3f g = system.start.GetGravity(settings, runtime);
    dynamic_array<DelayedEmission>& records = runtime.delayedEmissions;
    for (size_t r = 0; r < records.size();)
    {
        const DelayedEmission record = records[r];
        const int first = buffer.GetCount();
        system.start.EmitDelayed(settings, runtime, buffer, record);
        if (system.shape.enabled && buffer.GetCount() > first)
        {
            Matrix4x4f matrix;
            if (settings.simulateInLocalSpace)
                matrix.SetIdentity();
            else
                matrix = runtime.emitterLocalToWorld;
            ShapeModule::Start(system.shape, runtime, buffer, matrix, first);
        }
        const float t = NormalizedPlaybackTime(record.time, settings.duration);
        const int count = buffer.GetCount();
        for (int i = first; i < count; ++i)
        {
            const size_t k = (size_t)i;
            const float speed = system.start.startSpeed.Evaluate(t, StartSpeedFactor(buffer.randomSeed[k]));
            buffer.velocity[k] = buffer.velocity[k] * speed;
            // Age of the particle: the record's age plus its spread position, read back from the
            // lifetime the start module left it.
            const float a = buffer.startLifetime[k] - buffer.lifetime[k];
            // Start velocity and gravity over the age a: from rest with g = (0, -10, 0) and a = 2,
            // the particle is 20 lower and falls at 20. The position must be set first, because
            // its formula uses the velocity before gravity is added.
            buffer.position[k] = buffer.position[k] + buffer.velocity[k] * a + g * (a * a * 0.5f);
            buffer.velocity[k] = buffer.velocity[k] + g * a;
        }
        if (count == first)
        {
            // A record that gave no particle is replaced by the last one, and r stays so that the
            // moved record gets its turn. Records that gave particles remain in the list.
            records[r] = records.back();
            records.pop_back();
        }
        else
            ++r;
    }
    if (system.rotationOverLifetime.enabled)
        RotationModule::IntegrateOverAge(system.rotationOverLifetime, buffer);
    if (system.velocityOverLifetime.enabled)
        VelocityModule::IntegrateOverAge(system.velocityOverLifetime, settings, runtime, buffer);
    if (system.forceOverLifetime.enabled)
        ForceOverLifetimeModule::OnParticlesEmitted(system.forceOverLifetime, settings, runtime, buffer);
}

// Needs a count of at least 1 and an index below it. The buffer keeps its size, so the caller has
// to resize it to count when its walk is over.
void ParticleSystem::KillParticle(ParticleSystem& system, ParticleBuffer& buffer, int index, int& count)
{
    ParticleRuntimeState& runtime = system.runtime;
    const SubEmitterSnapshot* deaths = runtime.subEmitters[kSubEmitterDeath];
    for (int s = 0; s < runtime.subEmitterCounts[kSubEmitterDeath]; ++s)
    {
        // Each trigger starts from a blank spread state, so nothing carries over from one death or
        // sub-emitter to another.
        EmissionState fresh;
        SubEmitter::Trigger(fresh, deaths[s], system.settings, runtime, buffer, kSubEmitterDeath, s, index, 0.0f,
                            0.0001f, 1.0f);
    }
    // Must follow the triggers, which are given this index while the dying particle is still in
    // its slot. For the last particle the copy is onto itself and only the count changes.
    buffer.CopyParticle(index, count - 1);
    --count;
}
