/*
 * Advances an emitter's particles by one frame and decides when the owning game object goes. With
 * no particles, Update only checks for self-destruction; otherwise it resets the bounds and lets
 * UpdateParticles age, move and recolour the particles while it rebuilds them. The autodestruct
 * field carries state between frames: an armed animator becomes due on the first update that sees
 * particles, and a later update that finds none acts on it.
 */
#include "Runtime/Particles/Emitter/ParticleAnimator.h"

#include <cmath>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Math/FloatConversion.h"

CORVA_IMPLEMENT_OBJECT_CLASS(ParticleAnimator, false)

namespace
{
// Makes the destruction due at the next delayed-call pass.
constexpr float kDestroyAtOnce = -100.0f;

// a + floor((b - a) * f / 256), channel by channel.
ColorRGBA32 BlendColor(const ColorRGBA32& a, const ColorRGBA32& b, int f)
{
    // The factor stops at 255, so the blend ends just short of b: from 0 to 255 with f = 255 gives
    // 65025 >> 8 = 254.
    auto channel = [f](UInt8 from, UInt8 to) { return (UInt8)(from + ((((int)to - (int)from) * f) >> 8)); };
    return ColorRGBA32(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}
} // namespace

ParticleRandom& ParticleAnimator::GetRandom()
{
    // The sequence is shared, so a particle's random push depends on how many particles were
    // updated before it.
    static ParticleRandom random(2u, 0u);
    return random;
}

bool ParticleAnimator::ShouldAutoDestruct(const ParticleAnimator& animator, const ParticleEmitterInfo& info)
{
    if (animator.autodestruct == kAutoDestructOff || !Object::IsWorldPlaying())
        return false;
    if (animator.autodestruct == kAutoDestructDue)
        return true;
    // An armed animator that has not yet seen particles waits until the emitter has emitted and
    // been switched off, so one that has not started is kept.
    return info.hasEmitted == 1 && info.emit == 0;
}

void ParticleAnimator::Update(ParticleAnimator& animator, EmitterParticleArray& particles, ParticleEmitterInfo& info,
                              float dt)
{
    if (particles.empty())
    {
        if (ShouldAutoDestruct(animator, info))
            DestroyObjectDelayed(animator.GetGameObject(), kDestroyAtOnce);
        return;
    }
    // Comes before the stopSimulation test, so a stopped animator still becomes due.
    if (animator.autodestruct == kAutoDestructArmed)
        animator.autodestruct = kAutoDestructDue;
    if (animator.stopSimulation)
        return;
    info.bounds = MinMaxAABB();
    UpdateParticles(animator, particles, info, dt);
    // With sizeGrow 0.5 and a maxEnergy of 2 seconds the factor is 1.5 * 1.5 = 2.25. A negative
    // sizeGrow leaves the field as it was.
    if (animator.sizeGrow >= 0.0f)
        info.maxGrownParticleSize = info.maxParticleSize * std::pow(animator.sizeGrow + 1.0f, info.maxEnergy);
}

void ParticleAnimator::UpdateParticles(ParticleAnimator& animator, EmitterParticleArray& particles,
                                       ParticleEmitterInfo& info, float dt)
{
    Corva::GameObject* gameObject = animator.GetGameObject();
    auto* transform =
        gameObject ? static_cast<Transform*>(gameObject->GetComponentExactClass(Transform::ClassID)) : nullptr;
    Vector3f axis;
    // Both axes are brought into the space the particles are stored in before they are added.
    if (info.useWorldSpace)
        axis = animator.worldRotationAxis +
               (transform ? transform->TransformDirection(animator.localRotationAxis) : animator.localRotationAxis);
    else
        axis = animator.localRotationAxis + (transform ? transform->InverseTransformDirection(animator.worldRotationAxis)
                                                       : animator.worldRotationAxis);
    // The power makes the result independent of the frame rate: damping 0.25 over two steps of 0.5
    // s keeps 0.5 * 0.5 = 0.25.
    const float keep = std::pow(animator.damping, dt);
    const float grow = std::pow(animator.sizeGrow + 1.0f, dt);
    const Vector3f randomStep = animator.randomForce * dt;
    const Vector3f forceStep = animator.force * dt;
    const Vector3f axisStep = axis * dt;
    ParticleRandom& random = GetRandom();
    for (size_t i = 0; i < particles.size();)
    {
        EmitterParticle& p = particles[i];
        p.energy -= dt;
        if (p.energy <= 0.0f)
        {
            // Constant-time removal: the last particle takes the slot and is handled next.
            p = particles.back();
            particles.pop_back();
            continue;
        }
        if (animator.doesAnimateColor)
        {
            // s falls from about 4 at birth to 0 at death; its whole part selects a pair of
            // colours and its fraction the blend. With 2.2 of 4 seconds left, s = 2.2, k = 2 and f
            // = 51, a blend from colour 2 towards colour 1.
            const float s = std::fmin(4.0f * p.energy / p.startEnergy, 4.0f - 1e-5f);
            int k = FloatToIntSaturated(s);
            k = k < 0 ? 0 : (k > 3 ? 3 : k);
            int f = FloatToIntSaturated((s - (float)k) * 255.0f + 0.5f);
            f = f < 0 ? 0 : (f > 255 ? 255 : f);
            p.color = BlendColor(animator.colorAnimation[4 - k], animator.colorAnimation[3 - k], f);
        }
        // Drawn even when randomForce is zero, so every surviving particle uses three numbers.
        const float r1 = random.GetFloat(), r2 = random.GetFloat(), r3 = random.GetFloat();
        Vector3f v = p.velocity * keep + forceStep +
                     Vector3f(randomStep.x * (1.0f - 2.0f * r1), randomStep.y * (1.0f - 2.0f * r2),
                              randomStep.z * (1.0f - 2.0f * r3));
        // A first-order turn, meant for small angles per step: at 0.1 radians a velocity
        // perpendicular to the axis grows by about 0.5%.
        v = v + Cross(axisStep, v);
        p.velocity = v;
        // Uses the velocity just updated, so this frame's forces already affect the move.
        p.position = p.position + v * dt;
        p.size *= grow;
        info.bounds.Encapsulate(p.position);
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
}
