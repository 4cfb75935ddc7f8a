// The step modules against independent references: every specialised kernel against evaluating
// its curves generically per particle with the particle's seeded draws; the closed forms over age
// against a fine-step simulation of the same curves; the bounds against the simulated
// displacements; and the Parts' tables for the velocity limit, rotation and force.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleRecords.h"
#include "Runtime/Particles/Modules/ForceOverLifetimeModule.h"
#include "Runtime/Particles/Modules/RotationModules.h"
#include "Runtime/Particles/Modules/VelocityLimitModule.h"
#include "Runtime/Core/Math/VectorLanes.h"
#include "Runtime/Particles/Modules/VelocityModule.h"
#include "Runtime/Particles/Modules/WindModule.h"
#include "Runtime/Particles/Tests/Support/ParticleTestSupport.h"

namespace
{
// Particles 0..n-1 with ages spread over lives of 1..3 s, seeds, velocities and angular velocity.
void FillParticles(ParticleBuffer& p, int n, std::mt19937& rng)
{
    if (!p.usesAngularVelocity)
        p.EnableAngularVelocity();
    p.Resize(n);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f), signed_(-4.0f, 4.0f);
    for (int i = 0; i < n; ++i)
    {
        const size_t k = (size_t)i;
        p.startLifetime[k] = 1.0f + 2.0f * unit(rng);
        p.lifetime[k] = p.startLifetime[k] * unit(rng);
        p.position[k] = Vector3f(signed_(rng), signed_(rng), signed_(rng));
        p.velocity[k] = Vector3f(signed_(rng), signed_(rng), signed_(rng));
        p.animatedVelocity[k] = Vector3f(signed_(rng), signed_(rng), signed_(rng)) * 0.25f;
        p.rotation[k] = 0.0f;
        p.angularVelocity[k] = 0.0f;
        p.size[k] = 1.0f;
        p.color[k] = ColorRGBA32(255, 255, 255, 255);
        p.randomSeed[k] = (UInt32)rng();
    }
}

// A keyframe curve over 0..1 with `keys` keys (first at 0, last at 1) and random values and slopes.
AnimationCurve RandomKeys(std::mt19937& rng, int keys)
{
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    AnimationCurve curve;
    for (int k = 0; k < keys; ++k)
    {
        Keyframe key((float)k / (float)(keys - 1), value(rng));
        key.inSlope = key.outSlope = value(rng);
        curve.AddKey(key);
    }
    return curve;
}

// The forms a module's curve can take, each made as a curve builder would make it, so that the
// generic evaluation and the polynomial forms agree.
enum Form
{
    kConstant,
    kRandomConstants,
    kCubic,
    kTwoCubics,
    kCurve,
    kRandomCurves,
    kManyKeys,
};
const char* FormName(int form)
{
    static const char* names[] = {"constant", "random constants", "one cubic", "two cubics", "curve", "random curves",
                                  "many keys"};
    return names[form];
}

ParticleCurve MakeCurve(int form, std::mt19937& rng)
{
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    ParticleCurve c;
    c.scalar = form == kConstant ? value(rng) : 1.0f + 0.5f * std::fabs(value(rng));
    switch (form)
    {
    case kConstant:
        c.mode = kParticleCurveConstant;
        break;
    case kRandomConstants:
    {
        c.mode = kParticleCurveRandomConstants;
        const float hi = value(rng), lo = value(rng);
        TwoSegmentCubic::SetConstantCurve(c.curveMax, c.polyMax, hi);
        TwoSegmentCubic::SetConstantCurve(c.curveMin, c.polyMin, lo);
        // The constants' polynomial forms carry the scalar, as the generic evaluation does.
        TwoSegmentCubic::BuildFromCurve(c.polyMax, c.curveMax, c.scalar);
        TwoSegmentCubic::BuildFromCurve(c.polyMin, c.curveMin, c.scalar);
        c.usePolynomials = true;
        break;
    }
    case kCubic:
        c.mode = kParticleCurveCurve;
        c.curveMax = RandomKeys(rng, 3);
        TwoSegmentCubic::BuildFromCurve(c.polyMax, c.curveMax, c.scalar);
        c.polyMin = c.polyMax;
        c.usePolynomials = true;
        break;
    case kTwoCubics:
        c.mode = kParticleCurveRandomCurves;
        c.curveMax = RandomKeys(rng, 3);
        c.curveMin = RandomKeys(rng, 2);
        TwoSegmentCubic::BuildFromCurve(c.polyMax, c.curveMax, c.scalar);
        TwoSegmentCubic::BuildFromCurve(c.polyMin, c.curveMin, c.scalar);
        c.usePolynomials = true;
        break;
    case kCurve:
        c.mode = kParticleCurveCurve;
        c.curveMax = RandomKeys(rng, 5);
        break;
    case kRandomCurves:
        c.mode = kParticleCurveRandomCurves;
        c.curveMax = RandomKeys(rng, 4);
        c.curveMin = RandomKeys(rng, 6);
        break;
    case kManyKeys:
        // More segments than the closed forms' eight slots.
        c.mode = kParticleCurveRandomCurves;
        c.curveMax = RandomKeys(rng, 12);
        c.curveMin = RandomKeys(rng, 10);
        break;
    }
    return c;
}

// The forms each kernel of a three-curve module is chosen for, all three axes alike.
const int kKernelForms[] = {kConstant, kRandomConstants, kCubic, kTwoCubics, kCurve, kRandomCurves};

std::vector<float> Draws(UInt32 seed, UInt32 offset, int n)
{
    ParticleRandom random(seed, offset);
    std::vector<float> out;
    for (int i = 0; i < n; ++i)
        out.push_back(random.GetFloat());
    return out;
}

float Age(const ParticleBuffer& p, int i)
{
    return (p.startLifetime[(size_t)i] - p.lifetime[(size_t)i]) / p.startLifetime[(size_t)i];
}

ParticleSystemSettings WorldSettings()
{
    ParticleSystemSettings settings;
    settings.simulateInLocalSpace = false;
    return settings;
}

void ExpectNear(const Vector3f& a, const Vector3f& b, float tolerance, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// A curve value at age t with blend r, generically: the reference of every kernel.
float Generic(const ParticleCurve& c, float t, float r)
{
    return c.Evaluate(t, r);
}

TEST(ParticleStepKernels, VelocityForceAndLimitKernelsEqualTheGenericEvaluationForEveryForm)
{
    std::mt19937 rng(11);
    ParticleRuntimeState runtime;
    const ParticleSystemSettings settings = WorldSettings();
    for (int form : kKernelForms)
    {
        const std::string what = FormName(form);
        VelocityModule velocity;
        ForceOverLifetimeModule force;
        VelocityLimitModule limit;
        velocity.x = MakeCurve(form, rng), velocity.y = MakeCurve(form, rng), velocity.z = MakeCurve(form, rng);
        force.x = MakeCurve(form, rng), force.y = MakeCurve(form, rng), force.z = MakeCurve(form, rng);
        limit.magnitude = MakeCurve(form, rng);
        limit.dampen = 0.6f;

        ParticleBuffer a, b;
        std::mt19937 same(5 + form);
        FillParticles(a, 64, same);
        same.seed(5 + form);
        FillParticles(b, 64, same);
        VelocityModule::Update(velocity, settings, runtime, a, 3, 60);
        ForceOverLifetimeModule::Update(force, settings, runtime, a, 3, 60, 0.02f);
        for (int i = 0; i < 64; ++i)
        {
            const size_t k = (size_t)i;
            if (i < 3 || i >= 60)
            {
                ExpectNear(a.animatedVelocity[k], b.animatedVelocity[k], 0.0f, what + ": outside the range");
                ExpectNear(a.velocity[k], b.velocity[k], 0.0f, what + ": outside the range");
                continue;
            }
            const float t = Age(b, i);
            const std::vector<float> rv = Draws(b.randomSeed[k], 0xE0FBD834u, 3);
            const std::vector<float> rf = Draws(b.randomSeed[k], 0x12460F3Bu, 3);
            const Vector3f v(Generic(velocity.x, t, rv[0]), Generic(velocity.y, t, rv[1]), Generic(velocity.z, t, rv[2]));
            const Vector3f f(Generic(force.x, t, rf[0]), Generic(force.y, t, rf[1]), Generic(force.z, t, rf[2]));
            ExpectNear(a.animatedVelocity[k], b.animatedVelocity[k] + v, 1e-5f, what + ": velocity over lifetime");
            ExpectNear(a.velocity[k], b.velocity[k] + f * 0.02f, 1e-5f, what + ": force over lifetime");
        }

        // The magnitude limit: the total velocity pulled towards the generic limit by dampen.
        ParticleBuffer c;
        same.seed(9 + form);
        FillParticles(c, 64, same);
        std::vector<Vector3f> before(c.velocity.begin(), c.velocity.end());
        VelocityLimitModule::Update(limit, settings, runtime, c, 0, 64);
        for (int i = 0; i < 64; ++i)
        {
            const size_t k = (size_t)i;
            const float L = Generic(limit.magnitude, Age(c, i), Draws(c.randomSeed[k], 0x13371337u, 1)[0]);
            const Vector3f total = before[k] + c.animatedVelocity[k];
            const float speed = Magnitude(total);
            const float limited = speed > L ? 0.4f * speed + 0.6f * L : speed;
            ExpectNear(c.velocity[k] + c.animatedVelocity[k], total * (limited / speed), 1e-4f,
                       what + ": magnitude limit");
        }
    }
}

TEST(ParticleStepKernels, RotationKernelsEqualTheGenericEvaluationForEveryForm)
{
    std::mt19937 rng(23);
    for (int form : kKernelForms)
    {
        const std::string what = FormName(form);
        RotationModule age;
        RotationBySpeedModule bySpeed;
        age.angularVelocity = MakeCurve(form, rng);
        bySpeed.angularVelocity = MakeCurve(form, rng);
        bySpeed.speedRange = Vector2f(1.0f, 5.0f);
        ParticleBuffer p;
        FillParticles(p, 48, rng);
        RotationModule::Update(age, p, 0, 48);
        RotationBySpeedModule::Update(bySpeed, p, 0, 48);
        for (int i = 0; i < 48; ++i)
        {
            const size_t k = (size_t)i;
            const float speed = Magnitude(p.velocity[k] + p.animatedVelocity[k]);
            const float s = std::min(1.0f, std::max(0.0f, (speed - 1.0f) / 4.0f));
            const float expected =
                Generic(age.angularVelocity, Age(p, i), Draws(p.randomSeed[k], 0x6AED452Eu, 1)[0]) +
                Generic(bySpeed.angularVelocity, s, Draws(p.randomSeed[k], 0xDEC4AEA1u, 1)[0]);
            EXPECT_NEAR(p.angularVelocity[k], expected, 1e-5f) << what << ": particle " << i;
        }
    }
}

TEST(ParticleStepKernels, OneAxisInMode2AmongMode1AxesUsesItsPolyMaxOnly)
{
    std::mt19937 rng(3);
    ForceOverLifetimeModule force;
    force.x = MakeCurve(kTwoCubics, rng);
    force.y = MakeCurve(kCubic, rng);
    force.z = MakeCurve(kCubic, rng);
    VelocityModule velocity;
    velocity.x = force.x, velocity.y = force.y, velocity.z = force.z;
    ParticleBuffer p;
    FillParticles(p, 16, rng);
    std::vector<Vector3f> v0(p.velocity.begin(), p.velocity.end()), a0(p.animatedVelocity.begin(), p.animatedVelocity.end());
    ParticleRuntimeState runtime;
    ForceOverLifetimeModule::Update(force, WorldSettings(), runtime, p, 0, 16, 0.5f);
    VelocityModule::Update(velocity, WorldSettings(), runtime, p, 0, 16);
    for (int i = 0; i < 16; ++i)
    {
        const size_t k = (size_t)i;
        const float t = Age(p, i);
        EXPECT_NEAR(p.velocity[k].x, v0[k].x + 0.5f * force.x.polyMax.Evaluate(t), 1e-5f);
        EXPECT_NEAR(p.animatedVelocity[k].x, a0[k].x + force.x.polyMax.Evaluate(t), 1e-5f);
    }
}

TEST(ParticleStepKernels, AWorldSpaceModuleOnALocalSpaceSystemTurnsItsVectorsOnceByTheEmitter)
{
    // Emitter turned 90 degrees about y: its local x is world -z, so a world (1, 0, 0) is the local
    // (0, 0, 1); the module's matrix is the inverse rotation, applied once.
    ParticleSystemSettings settings;
    settings.simulateInLocalSpace = true;
    ParticleRuntimeState runtime;
    QuaternionToMatrix(EulerToQuaternion(Vector3f(0.0f, 1.5707964f, 0.0f)), runtime.emitterLocalToWorld);
    runtime.emitterLocalToWorld.m_Data[12] = 7.0f;
    VelocityModule velocity;
    velocity.inWorldSpace = 1;
    velocity.x.scalar = 1.0f, velocity.y.scalar = 0.0f, velocity.z.scalar = 0.0f;
    ForceOverLifetimeModule force;
    force.inWorldSpace = 1;
    force.x.scalar = 2.0f, force.y.scalar = 0.0f, force.z.scalar = 0.0f;
    std::mt19937 rng(1);
    ParticleBuffer p;
    FillParticles(p, 4, rng);
    for (int i = 0; i < 4; ++i)
        p.animatedVelocity[(size_t)i] = p.velocity[(size_t)i] = Vector3f(0.0f, 0.0f, 0.0f);
    VelocityModule::Update(velocity, settings, runtime, p, 0, 4);
    ForceOverLifetimeModule::Update(force, settings, runtime, p, 0, 4, 1.0f);
    Matrix4x4f inverse;
    InvertMatrix3x4(runtime.emitterLocalToWorld.m_Data, inverse.m_Data);
    for (int i = 0; i < 4; ++i)
    {
        ExpectNear(p.animatedVelocity[(size_t)i], inverse.MultiplyVector3(Vector3f(1, 0, 0)), 1e-6f, "velocity");
        ExpectNear(p.velocity[(size_t)i], inverse.MultiplyVector3(Vector3f(2, 0, 0)), 1e-6f, "force");
        EXPECT_NEAR(std::fabs(p.animatedVelocity[(size_t)i].z), 1.0f, 1e-6f) << "turned, not left as it was";
    }
}

// The fine-step reference of a particle's curves over its age: velocity and rotation integrated
// once, force twice (semi-implicit steps of 1e-4 s, the curve at the middle of each step).
struct Simulated
{
    Vector3f displacement;
    Vector3f velocity;
};
Simulated Simulate(const std::function<Vector3f(float)>& curve, float age, float life, bool twice)
{
    const int steps = (int)std::lround(age / 1e-4);
    const double dt = (double)age / steps;
    double p[3] = {0, 0, 0}, v[3] = {0, 0, 0};
    for (int s = 0; s < steps; ++s)
    {
        const Vector3f c = curve((float)(((s + 0.5) * dt) / life));
        for (int k = 0; k < 3; ++k)
        {
            if (twice)
            {
                p[k] += dt * (v[k] + 0.5 * c[k] * dt);
                v[k] += c[k] * dt;
            }
            else
                p[k] += c[k] * dt;
        }
    }
    return {Vector3f((float)p[0], (float)p[1], (float)p[2]), Vector3f((float)v[0], (float)v[1], (float)v[2])};
}

TEST(ParticleStepClosedForms, IntegralsOverAgeEqualAFineStepSimulationOfTheSameCurves)
{
    std::mt19937 rng(31);
    const int forms[] = {kConstant, kRandomConstants, kCubic, kTwoCubics, kCurve, kRandomCurves, kManyKeys};
    const float ages[] = {0.0f, 0.1f, 0.55f, 1.2f, 2.0f};
    for (int form : forms)
    {
        const std::string what = FormName(form);
        VelocityModule velocity;
        ForceOverLifetimeModule force;
        RotationModule rotation;
        velocity.x = MakeCurve(form, rng), velocity.y = MakeCurve(form, rng), velocity.z = MakeCurve(form, rng);
        force.x = MakeCurve(form, rng), force.y = MakeCurve(form, rng), force.z = MakeCurve(form, rng);
        rotation.angularVelocity = MakeCurve(form, rng);
        ParticleBuffer p;
        FillParticles(p, 5, rng);
        for (int i = 0; i < 5; ++i)
        {
            const size_t k = (size_t)i;
            p.startLifetime[k] = 2.5f;
            p.lifetime[k] = 2.5f - ages[i];
            p.position[k] = p.velocity[k] = p.animatedVelocity[k] = Vector3f(0.0f, 0.0f, 0.0f);
            p.rotation[k] = 0.0f;
        }
        ParticleRuntimeState runtime;
        const ParticleSystemSettings settings = WorldSettings();
        VelocityModule::IntegrateOverAge(velocity, settings, runtime, p);
        std::vector<Vector3f> afterVelocity(p.position.begin(), p.position.end());
        for (size_t k = 0; k < 5; ++k)
            p.position[k] = Vector3f(0.0f, 0.0f, 0.0f);
        ForceOverLifetimeModule::OnParticlesEmitted(force, settings, runtime, p);
        RotationModule::IntegrateOverAge(rotation, p);
        for (int i = 0; i < 5; ++i)
        {
            const size_t k = (size_t)i;
            // The closed forms blend by the particle's own draws, whatever the curve's mode: the
            // reference blends the same forms by the same factors.
            const std::vector<float> rv = Draws(p.randomSeed[k], 0xE0FBD834u, 3);
            const std::vector<float> rf = Draws(p.randomSeed[k], 0x12460F3Bu, 3);
            const float rr = Draws(p.randomSeed[k], 0x6AED452Eu, 1)[0];
            auto blended = [](const ParticleCurve& c, float t, float r) {
                if (c.usePolynomials)
                    return r * c.polyMax.Evaluate(t) + (1 - r) * c.polyMin.Evaluate(t);
                const bool second = c.mode == kParticleCurveRandomCurves || c.mode == kParticleCurveRandomConstants;
                return c.scalar * (r * c.curveMax.Evaluate(t) + (1 - r) * (second ? c.curveMin : c.curveMax).Evaluate(t));
            };
            const Simulated sv = Simulate(
                [&](float t) {
                    return Vector3f(blended(velocity.x, t, rv[0]), blended(velocity.y, t, rv[1]),
                                    blended(velocity.z, t, rv[2]));
                },
                ages[i], 2.5f, false);
            const Simulated sf = Simulate(
                [&](float t) {
                    return Vector3f(blended(force.x, t, rf[0]), blended(force.y, t, rf[1]), blended(force.z, t, rf[2]));
                },
                ages[i], 2.5f, true);
            const Simulated sr = Simulate(
                [&](float t) { return Vector3f(blended(rotation.angularVelocity, t, rr), 0, 0); }, ages[i], 2.5f, false);
            const std::string at = what + " at age " + std::to_string(ages[i]);
            ExpectNear(afterVelocity[k], sv.displacement, 1e-3f, at + ": velocity's displacement");
            ExpectNear(p.position[k], sf.displacement, 1e-3f, at + ": force's displacement");
            ExpectNear(p.velocity[k], sf.velocity, 1e-3f, at + ": force's velocity");
            EXPECT_NEAR(p.rotation[k], sr.displacement.x, 1e-3f) << at << ": rotation";
            const Vector3f v(velocity.x.Evaluate(Age(p, i), rv[0]), velocity.y.Evaluate(Age(p, i), rv[1]),
                             velocity.z.Evaluate(Age(p, i), rv[2]));
            ExpectNear(p.animatedVelocity[k], v, 1e-5f, at + ": the velocity at its age");
        }
    }
}

TEST(ParticleStepClosedForms, ConstantForceOverAgeAndItsBoundsFollowTheBallisticFormulas)
{
    ForceOverLifetimeModule force;
    force.x.scalar = 1.5f, force.y.scalar = -9.81f, force.z.scalar = 4.0f;
    ParticleBuffer p;
    std::mt19937 rng(2);
    FillParticles(p, 3, rng);
    const float ages[] = {0.0f, 0.5f, 1.75f};
    for (int i = 0; i < 3; ++i)
    {
        p.startLifetime[(size_t)i] = 2.0f;
        p.lifetime[(size_t)i] = 2.0f - ages[i];
        p.position[(size_t)i] = p.velocity[(size_t)i] = Vector3f(0.0f, 0.0f, 0.0f);
    }
    ParticleRuntimeState runtime;
    ForceOverLifetimeModule::OnParticlesEmitted(force, WorldSettings(), runtime, p);
    const Vector3f f(1.5f, -9.81f, 4.0f);
    for (int i = 0; i < 3; ++i)
    {
        ExpectNear(p.position[(size_t)i], f * (ages[i] * ages[i] * 0.5f), 1e-4f, "f a^2 / 2");
        ExpectNear(p.velocity[(size_t)i], f * ages[i], 1e-4f, "f a");
    }
    // Constant forces (a, b, c) over T: far corner T^2 (a, b, c) / 2, near corner at 0 for the
    // positive ones.
    MinMaxAABB box;
    Matrix4x4f identity;
    identity.SetIdentity();
    ForceOverLifetimeModule::GetBoundsContribution(force, box, identity, 3.0f);
    ExpectNear(box.m_Max, Vector3f(1.5f * 4.5f, 0.0f, 4.0f * 4.5f), 1e-4f, "far corner");
    ExpectNear(box.m_Min, Vector3f(0.0f, -9.81f * 4.5f, 0.0f), 1e-4f, "near corner");
    // A world-space force on an emitter away from the origin turns the box but does not move it.
    force.inWorldSpace = 1;
    Matrix4x4f moved = identity;
    moved.m_Data[12] = 100.0f, moved.m_Data[13] = -50.0f;
    MinMaxAABB movedBox;
    ForceOverLifetimeModule::GetBoundsContribution(force, movedBox, moved, 3.0f);
    ExpectNear(movedBox.m_Min, box.m_Min, 1e-4f, "world-space box, min");
    ExpectNear(movedBox.m_Max, box.m_Max, 1e-4f, "world-space box, max");
}

TEST(ParticleStepClosedForms, BoundsContainEveryDisplacementTheCurvesCauseOverTheLife)
{
    std::mt19937 rng(77);
    const int forms[] = {kConstant, kCubic, kTwoCubics, kCurve, kRandomCurves, kManyKeys};
    Matrix4x4f identity;
    identity.SetIdentity();
    for (int form : forms)
    {
        VelocityModule velocity;
        ForceOverLifetimeModule force;
        velocity.x = MakeCurve(form, rng), velocity.y = MakeCurve(form, rng), velocity.z = MakeCurve(form, rng);
        force.x = velocity.x, force.y = velocity.y, force.z = velocity.z;
        const float life = 2.0f;
        MinMaxAABB vbox, fbox;
        VelocityModule::GetBounds(velocity, vbox, identity, life);
        ForceOverLifetimeModule::GetBoundsContribution(force, fbox, identity, life);
        // Particles of many seeds, sampled along their whole lives.
        for (UInt32 seed = 0; seed < 40; ++seed)
        {
            ParticleBuffer p;
            FillParticles(p, 1, rng);
            p.randomSeed[0] = seed * 7919u;
            for (float age = 0.1f; age <= life; age += 0.3f)
            {
                p.startLifetime[0] = life;
                p.lifetime[0] = life - age;
                p.position[0] = p.velocity[0] = p.animatedVelocity[0] = Vector3f(0.0f, 0.0f, 0.0f);
                ParticleRuntimeState runtime;
                VelocityModule::IntegrateOverAge(velocity, WorldSettings(), runtime, p);
                const Vector3f v = p.position[0];
                p.position[0] = Vector3f(0.0f, 0.0f, 0.0f);
                ForceOverLifetimeModule::OnParticlesEmitted(force, WorldSettings(), runtime, p);
                for (int k = 0; k < 3; ++k)
                {
                    EXPECT_GE(v[k], vbox.m_Min[k] - 1e-3f) << FormName(form) << " velocity axis " << k;
                    EXPECT_LE(v[k], vbox.m_Max[k] + 1e-3f) << FormName(form) << " velocity axis " << k;
                    // The double integral's range is sampled at twenty ages: a little slack.
                    const float slack = 0.05f * (fbox.m_Max[k] - fbox.m_Min[k]) + 1e-3f;
                    EXPECT_GE(p.position[0][k], fbox.m_Min[k] - slack) << FormName(form) << " force axis " << k;
                    EXPECT_LE(p.position[0][k], fbox.m_Max[k] + slack) << FormName(form) << " force axis " << k;
                }
            }
        }
    }
    // Constants (1, 2, 3) over a time scale of 4: displacements from (0, 0, 0) at birth to (4, 8, 12)
    // at the end of the life. The range holds the newborn particle's 0: a box from (4, 8, 12) alone
    // would leave every particle younger than its life outside the system's bounds.
    VelocityModule constants;
    constants.x.scalar = 1.0f, constants.y.scalar = 2.0f, constants.z.scalar = 3.0f;
    MinMaxAABB box;
    VelocityModule::GetBounds(constants, box, identity, 4.0f);
    ExpectNear(box.m_Min, Vector3f(0, 0, 0), 1e-5f, "min");
    ExpectNear(box.m_Max, Vector3f(4, 8, 12), 1e-5f, "max");
}

TEST(ParticleStepTables, ForceVelocityAndRotationExamples)
{
    std::mt19937 rng(4);
    ParticleRuntimeState runtime;
    ParticleBuffer p;
    FillParticles(p, 8, rng);
    // Constant force (0, -9.81, 0), step 0.02: -0.1962 on velocity y per step at any age.
    ForceOverLifetimeModule gravityLike;
    gravityLike.x.scalar = 0.0f, gravityLike.y.scalar = -9.81f, gravityLike.z.scalar = 0.0f;
    std::vector<Vector3f> v0(p.velocity.begin(), p.velocity.end());
    ForceOverLifetimeModule::Update(gravityLike, WorldSettings(), runtime, p, 0, 8, 0.02f);
    for (size_t k = 0; k < 8; ++k)
    {
        EXPECT_NEAR(p.velocity[k].y - v0[k].y, -0.1962f, 1e-6f);
        EXPECT_EQ(p.velocity[k].x, v0[k].x);
    }
    // Velocity over lifetime constant (5, 0, 0): +5 on animatedVelocity x, velocity untouched.
    VelocityModule five;
    five.x.scalar = 5.0f, five.y.scalar = 0.0f, five.z.scalar = 0.0f;
    std::vector<Vector3f> a0(p.animatedVelocity.begin(), p.animatedVelocity.end()), v1(p.velocity.begin(), p.velocity.end());
    VelocityModule::Update(five, WorldSettings(), runtime, p, 0, 8);
    for (size_t k = 0; k < 8; ++k)
    {
        EXPECT_FLOAT_EQ(p.animatedVelocity[k].x, a0[k].x + 5.0f);
        EXPECT_EQ(p.velocity[k].x, v1[k].x);
    }
    // Flat curves c (mode 1, scalar 1) on a particle of life 2 at half life: moved by c.
    VelocityModule flat;
    ParticleCurve* axes[3] = {&flat.x, &flat.y, &flat.z};
    const float c[3] = {0.5f, -1.0f, 2.0f};
    for (int k = 0; k < 3; ++k)
    {
        axes[k]->mode = kParticleCurveCurve;
        TwoSegmentCubic unused;
        TwoSegmentCubic::SetConstantCurve(axes[k]->curveMax, unused, c[k]);
    }
    ParticleBuffer half;
    FillParticles(half, 1, rng);
    half.startLifetime[0] = 2.0f, half.lifetime[0] = 1.0f;
    half.position[0] = half.animatedVelocity[0] = Vector3f(0.0f, 0.0f, 0.0f);
    VelocityModule::IntegrateOverAge(flat, WorldSettings(), runtime, half);
    ExpectNear(half.position[0], Vector3f(0.5f, -1.0f, 2.0f), 1e-5f, "moved by c");
    ExpectNear(half.animatedVelocity[0], Vector3f(0.5f, -1.0f, 2.0f), 1e-5f, "moving at c");
    // An empty range changes nothing, the per-frame sequence included.
    ForceOverLifetimeModule perFrame = gravityLike;
    perFrame.randomizePerFrame = 1;
    const Rand before = perFrame.random;
    std::vector<Vector3f> v2(p.velocity.begin(), p.velocity.end());
    ForceOverLifetimeModule::Update(perFrame, WorldSettings(), runtime, p, 5, 5, 0.02f);
    EXPECT_EQ(perFrame.random.w, before.w);
    ForceOverLifetimeModule::Update(perFrame, WorldSettings(), runtime, p, 0, 8, 0.02f);
    EXPECT_NE(perFrame.random.w, before.w) << "the module's sequence advances with particles";

    // Rotation mode 0 with scalar 2: exactly 2 after clearing; with the speed module also 2, 4.
    RotationModule spin;
    spin.angularVelocity.scalar = 2.0f;
    RotationBySpeedModule spinBySpeed;
    spinBySpeed.angularVelocity.scalar = 2.0f;
    for (size_t k = 0; k < 8; ++k)
        p.angularVelocity[k] = 0.0f;
    RotationModule::Update(spin, p, 0, 8);
    EXPECT_EQ(p.angularVelocity[3], 2.0f);
    RotationBySpeedModule::Update(spinBySpeed, p, 0, 8);
    EXPECT_EQ(p.angularVelocity[3], 4.0f);
    // Without angular velocity in use neither module changes anything.
    ParticleBuffer still;
    still.Resize(2);
    RotationModule::Update(spin, still, 0, 2);
    RotationBySpeedModule::Update(spinBySpeed, still, 0, 2);
    EXPECT_EQ(still.angularVelocity.size(), 0u);

    // Speed range (2, 6) with the identity curve: speed 1 -> 0, 4 -> 0.5, 10 -> 1.
    RotationBySpeedModule ramp;
    ramp.angularVelocity.mode = kParticleCurveCurve;
    ramp.angularVelocity.curveMax = AnimationCurve();
    {
        Keyframe k0(0.0f, 0.0f), k1(1.0f, 1.0f);
        k0.outSlope = k0.inSlope = 1.0f;
        k1.outSlope = k1.inSlope = 1.0f;
        ramp.angularVelocity.curveMax.AddKey(k0);
        ramp.angularVelocity.curveMax.AddKey(k1);
    }
    ramp.speedRange = Vector2f(2.0f, 6.0f);
    ParticleBuffer speeds;
    FillParticles(speeds, 3, rng);
    const float speed[3] = {1.0f, 4.0f, 10.0f}, expected[3] = {0.0f, 0.5f, 1.0f};
    for (size_t k = 0; k < 3; ++k)
    {
        speeds.velocity[k] = Vector3f(0.0f, speed[k], 0.0f);
        speeds.animatedVelocity[k] = Vector3f(0.0f, 0.0f, 0.0f);
        speeds.angularVelocity[k] = 0.0f;
    }
    RotationBySpeedModule::Update(ramp, speeds, 0, 3);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(speeds.angularVelocity[k], expected[k], 1e-6f) << "speed " << speed[k];
    // Equal ends: a step at the speed, as the render-time speed modules have it.
    ramp.speedRange = Vector2f(4.0f, 4.0f);
    for (size_t k = 0; k < 3; ++k)
        speeds.angularVelocity[k] = 0.0f;
    RotationBySpeedModule::Update(ramp, speeds, 0, 3);
    EXPECT_EQ(speeds.angularVelocity[0], 0.0f);
    EXPECT_EQ(speeds.angularVelocity[1], 0.0f);
    EXPECT_NEAR(speeds.angularVelocity[2], 1.0f, 1e-6f);
    // A particle of age 0 gains no rotation from the integral; flat w over age a gives w a.
    RotationModule flatSpin;
    flatSpin.angularVelocity.mode = kParticleCurveCurve;
    TwoSegmentCubic unused;
    TwoSegmentCubic::SetConstantCurve(flatSpin.angularVelocity.curveMax, unused, 3.0f);
    ParticleBuffer aged;
    FillParticles(aged, 2, rng);
    aged.startLifetime[0] = aged.startLifetime[1] = 2.0f;
    aged.lifetime[0] = 2.0f, aged.lifetime[1] = 0.5f;
    aged.rotation[0] = aged.rotation[1] = 0.0f;
    RotationModule::IntegrateOverAge(flatSpin, aged);
    EXPECT_EQ(aged.rotation[0], 0.0f);
    EXPECT_NEAR(aged.rotation[1], 3.0f * 1.5f, 1e-5f);
}

TEST(ParticleStepTables, VelocityLimitExamples)
{
    ParticleRuntimeState runtime;
    std::mt19937 rng(8);
    auto make = [&](const Vector3f& velocity, const Vector3f& animated) {
        auto buffer = std::make_unique<ParticleBuffer>();
        FillParticles(*buffer, 1, rng);
        buffer->velocity[0] = velocity;
        buffer->animatedVelocity[0] = animated;
        return buffer;
    };
    VelocityLimitModule limit;
    limit.magnitude.scalar = 4.0f;
    // dampen 0 changes nothing; dampen 1 above the limit gives exactly the limit.
    limit.dampen = 0.0f;
    auto p = make(Vector3f(6.0f, 8.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f));
    VelocityLimitModule::Update(limit, WorldSettings(), runtime, *p, 0, 1);
    ExpectNear(p->velocity[0], Vector3f(6.0f, 8.0f, 0.0f), 1e-6f, "dampen 0");
    limit.dampen = 1.0f;
    VelocityLimitModule::Update(limit, WorldSettings(), runtime, *p, 0, 1);
    EXPECT_NEAR(Magnitude(p->velocity[0] + p->animatedVelocity[0]), 4.0f, 1e-5f);
    ExpectNear(p->animatedVelocity[0], Vector3f(1.0f, 0.0f, 0.0f), 0.0f, "animated velocity untouched");
    // Below the limit the total is kept.
    p = make(Vector3f(1.0f, 1.0f, 0.0f), Vector3f(0.5f, 0.0f, 0.0f));
    VelocityLimitModule::Update(limit, WorldSettings(), runtime, *p, 0, 1);
    ExpectNear(p->velocity[0], Vector3f(1.0f, 1.0f, 0.0f), 1e-6f, "below the limit");
    // A total shorter than 1e-5 ends with velocity = -animatedVelocity.
    p = make(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(-1.0f, 0.0f, 0.0f));
    VelocityLimitModule::Update(limit, WorldSettings(), runtime, *p, 0, 1);
    ExpectNear(p->velocity[0], Vector3f(1.0f, 0.0f, 0.0f), 0.0f, "total zero");
    // Per axis: -10 with limit 4 and dampen 1 becomes -4; each component keeps its sign.
    limit.separateAxes = 1;
    limit.x.scalar = 4.0f, limit.y.scalar = 4.0f, limit.z.scalar = 100.0f;
    p = make(Vector3f(-10.0f, 3.0f, 50.0f), Vector3f(0.0f, 0.0f, 0.0f));
    VelocityLimitModule::Update(limit, WorldSettings(), runtime, *p, 0, 1);
    ExpectNear(p->velocity[0], Vector3f(-4.0f, 3.0f, 50.0f), 1e-6f, "per axis");
    limit.dampen = 0.25f;
    p = make(Vector3f(-10.0f, 3.0f, 50.0f), Vector3f(2.0f, 0.0f, 0.0f));
    VelocityLimitModule::Update(limit, WorldSettings(), runtime, *p, 0, 1);
    // Total x -8: 4 x 0.25 + 0.75 x 8 = 7, sign kept: -7; minus the animated 2.
    ExpectNear(p->velocity[0], Vector3f(-9.0f, 3.0f, 50.0f), 1e-5f, "per axis, dampen 0.25");
}
} // namespace

namespace
{
// The pre-simulation path rebuilds a particle's whole life so far in one go: the ballistic start,
// then the closed forms of rotation, velocity and force over lifetime over its age.
TEST(ParticleStepClosedForms, DelayedEmissionsApplyTheModulesClosedFormsOverTheirAge)
{
    ParticleSystem& system = ParticleTesting::MakeSystem("delayed");
    ParticleTesting::SetConstantEmission(system, 0.0f, 5.0f, 2.0f);
    system.BeginPlayback();
    system.rotationOverLifetime.enabled = 1;
    system.rotationOverLifetime.angularVelocity.scalar = 3.0f;
    system.EnableAngularVelocity();
    system.velocityOverLifetime.enabled = 1;
    system.velocityOverLifetime.x.scalar = 1.0f;
    system.velocityOverLifetime.y.scalar = 0.0f;
    system.velocityOverLifetime.z.scalar = 0.0f;
    system.forceOverLifetime.enabled = 1;
    system.forceOverLifetime.x.scalar = 0.0f;
    system.forceOverLifetime.y.scalar = -2.0f;
    system.forceOverLifetime.z.scalar = 0.0f;
    system.runtime.delayedEmissions.push_back(DelayedEmission{0.0f, 0.5f, 0.0f, 0.0f, 1, 0, 0});
    ParticleSystem::EmitDelayed(system, system.particles);
    ParticleBuffer& p = system.particles;
    ASSERT_EQ(p.GetCount(), 1);
    // 2 along +z for 0.5 s; the velocity module's 1 along x; the force's -2 t^2 / 2 along y.
    ExpectNear(p.position[0], Vector3f(0.5f, -0.25f, 1.0f), 1e-5f, "position");
    ExpectNear(p.velocity[0], Vector3f(0.0f, -1.0f, 2.0f), 1e-5f, "velocity");
    ExpectNear(p.animatedVelocity[0], Vector3f(1.0f, 0.0f, 0.0f), 1e-5f, "animated velocity");
    EXPECT_NEAR(p.rotation[0], 1.5f, 1e-5f);
    ParticleTesting::DestroySystem(system);
}

// Per-axis limits in world space on a local-space system are applied to the velocity as the world
// sees it: an emitter turned 90 degrees about y has its local z along world x.
TEST(ParticleStepTables, PerAxisLimitsInAnotherSpaceLimitTheVelocityAsThatSpaceSeesIt)
{
    ParticleSystemSettings settings;
    settings.simulateInLocalSpace = true;
    ParticleRuntimeState runtime;
    QuaternionToMatrix(EulerToQuaternion(Vector3f(0.0f, 1.5707964f, 0.0f)), runtime.emitterLocalToWorld);
    VelocityLimitModule limit;
    limit.separateAxes = 1;
    limit.inWorldSpace = 1;
    limit.dampen = 1.0f;
    limit.x.scalar = 1.0f, limit.y.scalar = 100.0f, limit.z.scalar = 100.0f;
    std::mt19937 rng(6);
    ParticleBuffer p;
    FillParticles(p, 1, rng);
    p.velocity[0] = Vector3f(0.0f, 0.0f, 5.0f);  // world (5, 0, 0)
    p.animatedVelocity[0] = Vector3f(0.0f, 0.0f, 0.0f);
    VelocityLimitModule::Update(limit, settings, runtime, p, 0, 1);
    ExpectNear(runtime.emitterLocalToWorld.MultiplyVector3(p.velocity[0]), Vector3f(1.0f, 0.0f, 0.0f), 1e-5f,
               "limited to 1 along world x");
}
} // namespace

// The lanes (eight particles at a time) against the plain per-particle loops: the same particles
// stepped by every module with the lanes on and off must come out the same to the bit, for every
// curve form, counts that leave a tail, ranges that start inside a group, turned and unturned
// modules, and ages and speeds on the curves' keys and ends.
struct LaneCurveCase
{
    const char* name;
    int form;          // MakeCurve's form
    int polynomial;    // -1: as made; 0: the keyframe curves; 1: the polynomial forms
};
const LaneCurveCase kLaneCurveCases[] = {
    {"constant", kConstant, -1},
    {"random constants, polynomial", kRandomConstants, 1},
    {"random constants, keyframe", kRandomConstants, 0},
    {"curve, polynomial", kCubic, 1},
    {"curve, keyframe", kCubic, 0},
    {"random curves, polynomial", kTwoCubics, 1},
    {"random curves, keyframe", kTwoCubics, 0},
    {"curve of five keys", kCurve, -1},
    {"random curves of four and six keys", kRandomCurves, -1},
    {"random curves of twelve and ten keys", kManyKeys, -1},
};

ParticleCurve LaneCurve(const LaneCurveCase& c, std::mt19937& rng)
{
    ParticleCurve curve = MakeCurve(c.form, rng);
    if (c.polynomial >= 0)
        curve.usePolynomials = c.polynomial == 1;
    return curve;
}

struct LaneModules
{
    VelocityModule velocity;
    ForceOverLifetimeModule force;
    VelocityLimitModule limit;
    RotationModule rotation;
    RotationBySpeedModule bySpeed;
};

// Ages on the keys (0, 0.5 and 1 are keys of every curve made here, 0.5 the cubics' split), before
// the first and after the last, and speeds of zero, on the speed range's ends and on the limit.
void SetEdgeValues(ParticleBuffer& p, int n)
{
    const float ages[] = {0.0f, 0.5f, 1.0f, 0.25f, 0.75f, -0.25f, 1.5f, 1.0f / 3.0f};
    for (int i = 0; i < n; i += 3)
    {
        const size_t k = (size_t)i;
        p.lifetime[k] = p.startLifetime[k] * (1.0f - ages[(i / 3) % 8]);
    }
    const Vector3f speeds[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 5, 0), Vector3f(0, 0, 2)};
    for (int i = 1; i < n; i += 5)
    {
        const size_t k = (size_t)i;
        p.animatedVelocity[k] = Vector3f(0, 0, 0);
        p.velocity[k] = speeds[(i / 5) % 4];
    }
    if (n > 2)
        p.position[2] = Vector3f(0.5f, -0.5f, 1.0f); // on the wind's centre
}

// Every lane kernel's module over [first, end), three steps with the ages moving on. Rotation by
// speed and the velocity limit first, while the speeds are still those set (at rest, on the
// range's ends).
void StepModules(const LaneModules& m, const ParticleSystemSettings& settings, const ParticleRuntimeState& runtime,
                 ParticleBuffer& p, int first, int end)
{
    for (int step = 0; step < 3; ++step)
    {
        RotationBySpeedModule::Update(m.bySpeed, p, first, end);
        VelocityLimitModule::Update(m.limit, settings, runtime, p, first, end);
        RotationModule::Update(m.rotation, p, first, end);
        VelocityModule::Update(m.velocity, settings, runtime, p, first, end);
        ForceOverLifetimeModule::Update(const_cast<ForceOverLifetimeModule&>(m.force), settings, runtime, p, first,
                                        end, 0.02f);
        ApplySphericalWind(p, first, end, Vector3f(0.5f, -0.5f, 1.0f), 3.0f, 2.5f, 0.02f);
        for (int i = 0; i < p.GetCount(); ++i)
            p.lifetime[(size_t)i] -= 0.05f;
    }
}

// The first element that differs in bits, or -1.
template <class T>
int FirstDifference(const dynamic_array<T>& a, const dynamic_array<T>& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(T)) != 0)
            return (int)i;
    return a.size() == b.size() ? -1 : (int)a.size();
}

void ExpectSameBits(const ParticleBuffer& a, const ParticleBuffer& b, const std::string& what)
{
    EXPECT_EQ(FirstDifference(a.position, b.position), -1) << what << ": position";
    EXPECT_EQ(FirstDifference(a.velocity, b.velocity), -1) << what << ": velocity";
    EXPECT_EQ(FirstDifference(a.animatedVelocity, b.animatedVelocity), -1) << what << ": animated velocity";
    EXPECT_EQ(FirstDifference(a.rotation, b.rotation), -1) << what << ": rotation";
    EXPECT_EQ(FirstDifference(a.angularVelocity, b.angularVelocity), -1) << what << ": angular velocity";
    EXPECT_EQ(FirstDifference(a.lifetime, b.lifetime), -1) << what << ": lifetime";
    EXPECT_EQ(FirstDifference(a.randomSeed, b.randomSeed), -1) << what << ": seed";
}

// The lanes stay on after the test whatever it does.
struct LanesOnAtExit
{
    ~LanesOnAtExit() { SetVectorLanesEnabled(true); }
};

// Particles stepped once with the lanes and once through the plain loops, compared to the bit.
void ExpectLanesEqualPlain(const LaneModules& m, const ParticleSystemSettings& settings,
                           const ParticleRuntimeState& runtime, int n, int first, bool nonFiniteAge,
                           const std::string& what)
{
    LanesOnAtExit restore;
    ParticleBuffer lanes, plain;
    std::mt19937 same(100 + n);
    FillParticles(lanes, n, same);
    same.seed(100 + n);
    FillParticles(plain, n, same);
    SetEdgeValues(lanes, n);
    SetEdgeValues(plain, n);
    if (nonFiniteAge)
    {
        // An age without end, which a keyframe curve answers itself (its last value held), and a
        // particle with no life, whose age is 0 / 0.
        const size_t k = (size_t)(n - 1);
        lanes.lifetime[k] = plain.lifetime[k] = -INFINITY;
        if (n > 1)
        {
            lanes.startLifetime[k - 1] = lanes.lifetime[k - 1] = 0.0f;
            plain.startLifetime[k - 1] = plain.lifetime[k - 1] = 0.0f;
        }
    }
    SetVectorLanesEnabled(true);
    StepModules(m, settings, runtime, lanes, first, n);
    SetVectorLanesEnabled(false);
    StepModules(m, settings, runtime, plain, first, n);
    ExpectSameBits(lanes, plain, what);
}

TEST(ParticleStepLanes, EveryModuleInLanesEqualsItsPlainLoopToTheBit)
{
    if (!__builtin_cpu_supports("avx2"))
        GTEST_SKIP() << "the processor has no AVX2: the plain loops are all that runs";
    ParticleSystemSettings local;
    local.simulateInLocalSpace = true;
    ParticleRuntimeState turned;
    QuaternionToMatrix(EulerToQuaternion(Vector3f(0.3f, 1.1f, -0.7f)), turned.emitterLocalToWorld);
    const ParticleSystemSettings world = WorldSettings();
    const ParticleRuntimeState unturned;
    const int counts[] = {1, 7, 8, 9, 16, 17, 203};
    std::mt19937 rng(77);
    for (const LaneCurveCase& c : kLaneCurveCases)
        for (int space = 0; space < 2; ++space)
        {
            LaneModules m;
            m.velocity.x = LaneCurve(c, rng), m.velocity.y = LaneCurve(c, rng), m.velocity.z = LaneCurve(c, rng);
            m.force.x = LaneCurve(c, rng), m.force.y = LaneCurve(c, rng), m.force.z = LaneCurve(c, rng);
            m.limit.magnitude = LaneCurve(c, rng);
            m.limit.dampen = 0.35f;
            m.rotation.angularVelocity = LaneCurve(c, rng);
            m.bySpeed.angularVelocity = LaneCurve(c, rng);
            // Turned: the emitter's rotation carries world-space modules into the local simulation.
            m.velocity.inWorldSpace = m.force.inWorldSpace = space;
            // A range of 1 to 5, or one speed that is a step.
            m.bySpeed.speedRange = space == 0 ? Vector2f(1.0f, 5.0f) : Vector2f(2.0f, 2.0f);
            const ParticleSystemSettings& settings = space == 0 ? world : local;
            const ParticleRuntimeState& runtime = space == 0 ? unturned : turned;
            for (int n : counts)
                for (int first : {0, 3})
                {
                    if (first >= n)
                        continue;
                    const std::string what = std::string(c.name) + (space ? ", turned" : "") + ", " +
                                             std::to_string(n) + " particles from " + std::to_string(first);
                    ExpectLanesEqualPlain(m, settings, runtime, n, first, false, what);
                    ExpectLanesEqualPlain(m, settings, runtime, n, first, true, what + ", ages not finite");
                }
        }
}
