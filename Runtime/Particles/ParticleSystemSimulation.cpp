// The body of a system's update job: the frame delta cut into equal steps of at most 0.03 s, each
// advancing playback time, stepping the particles (modules, integration with ageing and death,
// post-integration modules) and emitting; then the bounds.

#include <cmath>
#include <initializer_list>

#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/ParticleTime.h"

namespace
{
// GetTimeStep cuts any longer scaled delta into equal steps no longer than this, so the cost of a
// long frame shows as more steps, not coarser ones.
constexpr float kMaxStep = 0.03f;
constexpr float kMinStep = 1e-5f;

float FixedTimeStep()
{
    TimeManager* time = GetTimeManager();
    return time ? time->GetFixedDeltaTime() : 0.02f;
}
} // namespace

// In step mode 1 the step ignores the frame's delta, so a frame may run no step, one or several,
// and RunSteps carries the remainder over in accumulatedTime.
float ParticleSystem::GetTimeStep(int stepMode, float scaled)
{
    if (stepMode == 1)
        return FixedTimeStep();
    // Dividing by the rounded-up quotient leaves no short last step: 0.1 s gives 0.1 / 0.03 =
    // 3.33, rounded up to 4, so four steps of 0.025 s.
    if (scaled > kMaxStep)
        return scaled / std::ceil(scaled / kMaxStep);
    return scaled;
}

void ParticleSystem::Update(ParticleSystem& system, ParticleBuffer& buffer, float delta, int stepMode,
                            int preSimulate, int raycastBudget)
{
    ParticleRuntimeState& runtime = system.runtime;
    const ParticleSystemSettings& settings = system.settings;
    runtime.frameRaycastBudget = raycastBudget;
    // A negative or NaN speed fails the comparison and counts as 0, so playback can stand still
    // but not run backwards.
    const float speed = settings.simulationSpeed > 0.0f ? settings.simulationSpeed : 0.0f;
    const float scaled = delta * speed;
    const float step = GetTimeStep(stepMode, scaled);
    // Written as a negated comparison so that a NaN step returns too. This leaves before any time
    // is accumulated and keeps the bounds of the last update.
    if (!(step >= kMinStep))
        return;
    if (runtime.playing)
    {
        runtime.accumulatedTime += scaled;
        // Emission by distance happens once per update, over the whole scaled delta and ahead of
        // the steps. RunSteps skips this rate type, otherwise the same movement would emit twice.
        if (system.emission.rateType == kEmissionRatePerDistance)
        {
            // The target is the playback time that the accumulated time leads to. With a duration
            // of 5, a time of 4.9 and 0.3 accumulated, the sum of 5.2 becomes 0.2 when looping and
            // 5 when not.
            float target = runtime.accumulatedTime + runtime.time;
            if (settings.looping)
                target = WrapPlaybackTime(target, settings.duration);
            else if (target > settings.duration)
                target = settings.duration;
            int spreadCount = 0;
            const int n = EmissionCount(system, runtime.emissionState, spreadCount, runtime.emitterVelocity,
                                        runtime.time, target, scaled);
            EmitParticles(system, buffer, target, scaled, spreadCount, n, 0.0f);
        }
        RunSteps(system, buffer, 0, step, preSimulate);
        // In this mode the steps only advance time and record their emissions, so the records can
        // be turned over to EmitDelayed only after the last step has aged them.
        if (preSimulate == 1)
            EmitDelayed(system, buffer);
    }
    UpdateBounds(system, buffer);
}

// Spends accumulatedTime in whole steps and leaves less than one step behind for the next update.
// The start delay is paid from the same time first.
void ParticleSystem::RunSteps(ParticleSystem& system, ParticleBuffer& buffer, int first, float step, int preSimulate)
{
    ParticleRuntimeState& runtime = system.runtime;
    const ParticleSystemSettings& settings = system.settings;
    if (runtime.startDelayLeft > 0.0f)
    {
        // With 0.5 s of delay left and 0.2 s accumulated, 0.3 s of delay remains and no step runs.
        // With 0.1 s left and 0.25 s accumulated, the delay ends and the other 0.15 s is
        // simulated.
        const float r = runtime.startDelayLeft - runtime.accumulatedTime;
        if (r > 0.0f)
        {
            runtime.accumulatedTime = 0.0f;
            runtime.startDelayLeft = r;
        }
        else
        {
            runtime.accumulatedTime = -r;
            runtime.startDelayLeft = 0.0f;
        }
    }
    if (runtime.accumulatedTime < step)
        return;
    // The number of steps that follow the first one. Less k, it tells EmitParticles how many steps
    // are still to come: over four steps it receives 3, 2, 1 and 0.
    const float stepsLeft = std::trunc(runtime.accumulatedTime / step) - 1.0f;
    for (int k = 0; runtime.accumulatedTime >= step; ++k)
    {
        const float before = runtime.time;
        AdvanceTime(runtime, settings, step);
        const float after = runtime.time;
        // Set ahead of the emission test below, so the step that reaches the end of a non-looping
        // system already emits nothing. Living particles go on being stepped.
        if (!settings.looping && after >= settings.duration)
            runtime.emissionStopped = true;
        if (preSimulate == 1)
        {
            // Only records of earlier steps age here. This step adds its own further down, so a
            // record does not age in the step that made it.
            for (DelayedEmission& record : runtime.delayedEmissions)
                record.age += step;
        }
        else
            SimulateStep(system, buffer, first, step);
        // Emission comes after SimulateStep, so the step that emits a particle does not also
        // integrate it for its full length.
        if (system.emission.rateType != kEmissionRatePerDistance && !runtime.emissionStopped)
        {
            int spreadCount = 0;
            const int n =
                EmissionCount(system, runtime.emissionState, spreadCount, runtime.emitterVelocity, before, after, step);
            if (preSimulate == 1)
                RecordDelayedEmission(system, after, step, spreadCount, n);
            else
                EmitParticles(system, buffer, after, step, spreadCount, n, stepsLeft - (float)k);
        }
        runtime.accumulatedTime -= step;
        MergePendingParticles(system);
        // WindModule::Update receives runtime, which holds the bounds, so with wind on they are
        // renewed whenever another step follows. After the last step Update does it for every
        // system.
        if (preSimulate != 1 && runtime.accumulatedTime >= step && system.wind.enabled)
            UpdateBounds(system, buffer);
    }
}

void ParticleSystem::AdvanceTime(ParticleRuntimeState& runtime, const ParticleSystemSettings& settings, float step)
{
    runtime.time += step;
    for (int e = 0; e < runtime.eventCount; ++e)
        runtime.events[e].age += step;
    // Returning early also keeps the wrap below from subtracting a zero duration. Without looping,
    // RunSteps then sees 0 >= 0 and stops emission in the first step.
    if (settings.duration <= 0.0f)
    {
        // A cycle of no length is one instant: every step completes it.
        runtime.time = 0.0f;
        if (settings.looping)
            runtime.loopCount += 1;
        return;
    }
    if (settings.looping)
    {
        // One subtraction brings the time back into the cycle as long as a step is no longer than
        // the duration: 4.99 + 0.03 = 5.02 becomes 0.02 for a duration of 5. A time exactly at the
        // duration wraps in the next step.
        if (runtime.time > settings.duration)
        {
            runtime.time -= settings.duration;
            runtime.loopCount += 1;
        }
    }
    else if (runtime.time > settings.duration)
        runtime.time = settings.duration;
}

// The order matters: the modules run first on every particle from first on, Integrate then ages
// and moves them, and the last group sees only survivors, at their new positions.
void ParticleSystem::SimulateStep(ParticleSystem& system, ParticleBuffer& buffer, int first, float step)
{
    RunSimulationModules(system, buffer, first, buffer.GetCount(), step);
    Integrate(system, buffer, first, step);
    RunPostIntegrationModules(system, buffer, first, step);
}

void ParticleSystem::RunSimulationModules(ParticleSystem& system, ParticleBuffer& buffer, int first, int end,
                                          float step)
{
    const ParticleSystemSettings& settings = system.settings;
    const ParticleRuntimeState& runtime = system.runtime;
    system.start.BeginStep(settings, runtime, buffer, first, end, step);
    if (system.rotationOverLifetime.enabled)
        RotationModule::Update(system.rotationOverLifetime, buffer, first, end);
    if (system.velocityOverLifetime.enabled)
        VelocityModule::Update(system.velocityOverLifetime, settings, runtime, buffer, first, end);
    if (system.forceOverLifetime.enabled)
        ForceOverLifetimeModule::Update(system.forceOverLifetime, settings, runtime, buffer, first, end, step);
    if (system.wind.enabled)
        WindModule::Update(system.wind, settings, runtime, buffer, first, end, step);
    // The limit comes after velocity, force and wind, so it works on the buffer as they left it,
    // and rotation by speed follows the limit.
    if (system.velocityLimit.enabled)
        VelocityLimitModule::Update(system.velocityLimit, settings, runtime, buffer, first, end);
    if (system.rotationBySpeed.enabled)
        RotationBySpeedModule::Update(system.rotationBySpeed, buffer, first, end);
}

// Ages first and moves second, so that dead particles are dropped before any work is spent on
// their positions.
void ParticleSystem::Integrate(ParticleSystem& system, ParticleBuffer& buffer, int first, float step)
{
    int end = buffer.GetCount();
    float* lifetime = buffer.lifetime.data();
    for (int i = first; i < end;)
    {
        lifetime[i] -= step;
        // A lifetime of exactly 0 survives until the next step. After a kill i stays where it is,
        // so the loop relies on KillParticle lowering end.
        if (lifetime[i] < 0.0f)
            KillParticle(system, buffer, i, end);  // the moved-in particle is aged at i next
        else
            ++i;
    }
    buffer.Resize(end);
    // These pointers are taken after the resize, so none of them is held across a change of the
    // arrays' size.
    Vector3f* position = buffer.position.data();
    const Vector3f* velocity = buffer.velocity.data();
    const Vector3f* animated = buffer.animatedVelocity.data();
    for (int i = first; i < end; ++i)
    {
        // The two velocities are stored apart and summed only for the movement, so integration
        // does not fold the animated part into the particle's own velocity.
        position[i].x += step * (velocity[i].x + animated[i].x);
        position[i].y += step * (velocity[i].y + animated[i].y);
        position[i].z += step * (velocity[i].z + animated[i].z);
    }
    if (buffer.usesAngularVelocity)
    {
        float* rotation = buffer.rotation.data();
        const float* angular = buffer.angularVelocity.data();
        for (int i = first; i < end; ++i)
            rotation[i] += step * angular[i];
    }
}

void ParticleSystem::RunPostIntegrationModules(ParticleSystem& system, ParticleBuffer& buffer, int first,
                                               float step)
{
    // The count is read again because Integrate may have shrunk the buffer since the step began.
    if (system.subEmitters.enabled)
        SubEmitterModule::UpdateBirth(system.subEmitters, system.settings, system.runtime, buffer, first,
                                      buffer.GetCount(), step);
    if (system.collision.enabled)
        CollisionModule::Update(system, buffer, first, step);
}

void ParticleSystem::MergePendingParticles(ParticleSystem& system)
{
    ParticleBuffer& pending = system.pendingParticles;
    if (pending.GetCount() == 0)
        return;
    ParticleBuffer& particles = system.particles;
    const int oldCount = particles.GetCount();
    // The room must exist before the copy, and the old count is where the new particles begin: 100
    // particles and 5 pending give a size of 105 and a start at index 100. Emptying the pending
    // buffer afterwards keeps them from being appended again.
    particles.Resize(oldCount + pending.GetCount());
    particles.AppendFrom(pending, oldCount, particles.usesAxisOfRotation, particles.extraChannelCount > 0);
    pending.Resize(0);
}

// Stretched billboards are excluded because their tails follow from each particle's velocity,
// which only the per-particle branch of UpdateBounds looks at.
bool ParticleSystem::UsesCurveBounds(ParticleSystem& system)
{
    ParticleSystemRenderer* renderer = system.frameRenderer;
    if (renderer && renderer->renderMode == ParticleSystemRenderer::kStretchedBillboard)
        return false;
    return system.runtime.boundsFromCurves && !system.runtime.isSubEmitter;
}

void ParticleSystem::UpdateBounds(ParticleSystem& system, ParticleBuffer& buffer)
{
    ParticleRuntimeState& runtime = system.runtime;
    const int count = buffer.GetCount();
    // Without particles the bounds collapse to the origin; the loops below would leave the
    // infinite starting values in place.
    if (count == 0)
    {
        runtime.bounds = {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};
        return;
    }
    Vector3f lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
    if (UsesCurveBounds(system))
    {
        float lifeMin, lifeMax, speedMin, speedMax;
        system.start.startLifetime.GetMinMax(lifeMin, lifeMax);
        system.start.startSpeed.GetMinMax(speedMin, speedMax);
        const float L = lifeMax;
        // Emission is taken to run along z, and the start and both extreme distances span it. A
        // lifetime of 5 with speeds from -1 to 2 reaches from z = -5 to z = 10.
        for (const Vector3f& p : {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, L * speedMin),
                                  Vector3f(0.0f, 0.0f, L * speedMax)})
        {
            lo = Min(lo, p);
            hi = Max(hi, p);
        }
        if (system.shape.enabled)
        {
            MinMaxAABB reach(lo, hi);
            ShapeModule::GetBounds(system.shape, reach, runtime.emitterScale, L * speedMin, L * speedMax);
            lo = reach.m_Min;
            hi = reach.m_Max;
        }
        const Vector3f g = system.start.GetGravity(system.settings, runtime);
        // Displacement under constant acceleration over the longest life. Gravity of -9.81 for 2 s
        // gives -19.62, which lowers lo and leaves hi alone, because a particle may be anywhere
        // between no fall and the full one.
        const Vector3f w = g * (L * L * 0.5f);
        hi = hi + Max(w, Vector3f(0.0f, 0.0f, 0.0f));
        lo = lo + Min(w, Vector3f(0.0f, 0.0f, 0.0f));
        if (system.velocityOverLifetime.enabled)
        {
            MinMaxAABB displacement;
            VelocityModule::GetBounds(system.velocityOverLifetime, displacement, runtime.emitterLocalToWorld, L);
            // Independent displacements add up, so the minimum is added to the minimum and the
            // maximum to the maximum: -1..1 moved by 0..3 covers -1..4.
            lo = lo + displacement.m_Min;
            hi = hi + displacement.m_Max;
        }
        if (system.forceOverLifetime.enabled)
        {
            MinMaxAABB displacement;
            ForceOverLifetimeModule::GetBoundsContribution(system.forceOverLifetime, displacement,
                                                           runtime.emitterLocalToWorld, L);
            lo = lo + displacement.m_Min;
            hi = hi + displacement.m_Max;
        }
    }
    else
    {
        const Vector3f* position = buffer.position.data();
        for (int i = 0; i < count; ++i)
        {
            lo = Min(lo, position[i]);
            hi = Max(hi, position[i]);
        }
        ParticleSystemRenderer* renderer = system.frameRenderer;
        if (renderer && renderer->renderMode == ParticleSystemRenderer::kStretchedBillboard)
        {
            const Vector3f* velocity = buffer.velocity.data();
            const Vector3f* animated = buffer.animatedVelocity.data();
            for (int i = 0; i < count; ++i)
            {
                const Vector3f v = velocity[i] + animated[i];
                const float speedSqr = SqrMagnitude(v);
                // A particle this slow has no usable direction to stretch along, and the division
                // by its speed below could be by zero.
                if (!(speedSqr > 1e-5f))
                    continue;
                const float h = renderer->velocityScale + renderer->lengthScale * buffer.size[(size_t)i] / std::sqrt(speedSqr);
                const Vector3f tail = position[i] - velocity[i] * h;
                lo = Min(lo, tail);
                hi = Max(hi, tail);
            }
        }
    }
    float sizeMin, sizeMax;
    system.start.startSize.GetMinMax(sizeMin, sizeMax);
    // 0.71, not the exact half diagonal, as the bounds have always been.
    float m = 0.71f * sizeMax;
    float curveMin, curveMax;
    if (system.sizeOverLifetime.enabled)
    {
        system.sizeOverLifetime.curve.GetMinMax(curveMin, curveMax);
        m *= curveMax;
    }
    if (system.sizeBySpeed.enabled)
    {
        system.sizeBySpeed.curve.GetMinMax(curveMin, curveMax);
        m *= curveMax;
    }
    // The margin uses the largest size and the peaks of both curves, so it covers the largest
    // particle wherever it is. A size of 2 with a curve peak of 0.5 gives 0.71 * 2 * 0.5 = 0.71,
    // and boundsMargin is the lower limit.
    const float margin = m > runtime.boundsMargin ? m : runtime.boundsMargin;
    const Vector3f grow(margin, margin, margin);
    runtime.bounds = {lo - grow, hi + grow};
}
