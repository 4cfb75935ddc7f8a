#pragma once
// What the step modules' kernels share: the normalised age, the per-particle blend factors, the
// form of one curve or of three curves taken together (chosen once per call, so that no kernel
// tests a mode per particle), and a keyframe curve's value with its random blend.

#include "Runtime/Core/Math/AnimationCurveSegments.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleCurve.h"
#include "Runtime/Particles/ParticleRandom.h"

enum CurveForm
{
    kCurveFormConstant = 0,
    kCurveFormCubic = 1,
    kCurveFormTwoCubics = 2,
    kCurveFormCurves = 3,
};

// Constant for mode 0; keyframe curves without polynomials; two cubics for modes 2 and 3 with
// polynomials; one cubic otherwise.
inline CurveForm GetCurveForm(const ParticleCurve& curve)
{
    if (curve.mode == kParticleCurveConstant)
        return kCurveFormConstant;
    if (!curve.usePolynomials)
        return kCurveFormCurves;
    if (curve.mode == kParticleCurveRandomCurves || curve.mode == kParticleCurveRandomConstants)
        return kCurveFormTwoCubics;
    return kCurveFormCubic;
}

inline bool IsRandomMode(const ParticleCurve& curve)
{
    return curve.mode == kParticleCurveRandomCurves || curve.mode == kParticleCurveRandomConstants;
}

// The form three curves (x, y, z) share: constants when all are mode 0; two cubics when all have
// polynomials and modes 2 or 3; cubics when all have polynomials; keyframe curves otherwise.
inline CurveForm GetCurveForm(const ParticleCurve& x, const ParticleCurve& y, const ParticleCurve& z)
{
    if (x.mode == kParticleCurveConstant && y.mode == kParticleCurveConstant && z.mode == kParticleCurveConstant)
        return kCurveFormConstant;
    if (!(x.usePolynomials && y.usePolynomials && z.usePolynomials))
        return kCurveFormCurves;
    if (IsRandomMode(x) && IsRandomMode(y) && IsRandomMode(z))
        return kCurveFormTwoCubics;
    return kCurveFormCubic;
}

inline float NormalizedAge(const ParticleBuffer& particles, int i)
{
    return (particles.startLifetime[(size_t)i] - particles.lifetime[(size_t)i]) / particles.startLifetime[(size_t)i];
}

// The first float draw of the particle's sequence for a module.
inline float BlendFactor(UInt32 seed, UInt32 offset)
{
    ParticleRandom random(seed, offset);
    return random.GetFloat();
}

// The first three float draws, for the x, y and z curves.
struct BlendFactors3
{
    float r[3];
};
inline BlendFactors3 BlendFactors(UInt32 seed, UInt32 offset)
{
    ParticleRandom random(seed, offset);
    BlendFactors3 out;
    out.r[0] = random.GetFloat();
    out.r[1] = random.GetFloat();
    out.r[2] = random.GetFloat();
    return out;
}

// A curve's keyframe form for a kernel that evaluates it at every particle's age: both keyframe
// curves as segment tables, made once per call.
struct KeyframeCurves
{
    explicit KeyframeCurves(const ParticleCurve& c) : curve(c), max(c.curveMax), min(c.curveMin) {}

    // curveMax x scalar at t; in mode 2 blended by r with curveMin x scalar. Other modes take
    // curveMax alone: the keyframe kernels of the step modules have no random constants.
    float Evaluate(float t, float r) const
    {
        const float c = max.Evaluate(t) * curve.scalar;
        if (curve.mode != kParticleCurveRandomCurves)
            return c;
        return r * c + (1.0f - r) * (min.Evaluate(t) * curve.scalar);
    }

    const ParticleCurve& curve;
    AnimationCurveSegments max, min;
};

inline float EvaluateTwoCubics(const ParticleCurve& curve, float t, float r)
{
    return r * curve.polyMax.Evaluate(t) + (1.0f - r) * curve.polyMin.Evaluate(t);
}
