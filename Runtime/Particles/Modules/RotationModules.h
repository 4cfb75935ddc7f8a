#pragma once
// The angular-velocity modules: rotation over lifetime (a curve over normalised age) and rotation
// by speed (a curve over normalised speed), each adding to angularVelocity, which the step's start
// clears; and the integral of the age curve for particles created with an age behind them.

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Particles/ParticleCurve.h"
#include "Runtime/Particles/ParticleModules.h"

struct ParticleBuffer;
struct SegmentedCubicPair;
struct TwoSegmentCubicPair;

struct RotationModule : ParticleModule
{
    ParticleCurve angularVelocity;

    static void Update(const RotationModule& module, ParticleBuffer& particles, int first, int end);
    // Every particle: rotation += start lifetime x the curve's integral over its normalised age.
    static void IntegrateOverAge(const RotationModule& module, ParticleBuffer& particles);
};

struct RotationBySpeedModule : ParticleModule
{
    ParticleCurve angularVelocity;
    Vector2f speedRange = Vector2f(0.0f, 1.0f);

    static void Update(const RotationBySpeedModule& module, ParticleBuffer& particles, int first, int end);
};

// rotation += start lifetime x the blend of an integrated pair at each particle's normalised age.
void IntegrateRotationTwoCubics(const TwoSegmentCubicPair& integrated, ParticleBuffer& particles);
void IntegrateRotationSegmented(const SegmentedCubicPair& integrated, ParticleBuffer& particles);
