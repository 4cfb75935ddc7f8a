#pragma once
// The force module's kernels for its curve forms (keyframe curves, two cubics, one cubic, constants)
// and for the closed-form integration over age.

class Matrix4x4f;
class CurveAgeIntegral;
struct ParticleBuffer;
struct ParticleCurve;
struct SegmentedCubicPair;
struct TwoSegmentCubicPair;

// velocity += F x deltaTime for first <= i < end, F from the three keyframe curves at each
// particle's age (rotated by m's rotation part when transform is set).
void ApplyForceCurves(const ParticleCurve& x, const ParticleCurve& y, const ParticleCurve& z,
                      ParticleBuffer& particles, int first, int end, bool transform, const Matrix4x4f& m,
                      float deltaTime);
// The same with the curves' scalars as one force for every particle.
void ApplyForceConstant(const ParticleCurve& x, const ParticleCurve& y, const ParticleCurve& z,
                        ParticleBuffer& particles, int first, int end, bool transform, const Matrix4x4f& m,
                        float deltaTime);
// The same from the polynomial forms: polyMax and polyMin blended by the draws, or polyMax alone.
void ApplyForceTwoCubics(const ParticleCurve& x, const ParticleCurve& y, const ParticleCurve& z,
                         ParticleBuffer& particles, int first, int end, bool transform, const Matrix4x4f& m,
                         float deltaTime);
void ApplyForceCubics(const ParticleCurve& x, const ParticleCurve& y, const ParticleCurve& z,
                      ParticleBuffer& particles, int first, int end, bool transform, const Matrix4x4f& m,
                      float deltaTime);
// Every particle: position += s^2 x the double integrals, velocity += s x the single integrals at
// its normalised age, s its start lifetime. doubleIntegrals and integrals hold x, y, z each,
// prepared from polynomial forms or segmented (or numerically integrated) keyframe curves.
void IntegrateForceOverAge(const CurveAgeIntegral doubleIntegrals[3], const CurveAgeIntegral integrals[3],
                           ParticleBuffer& particles, const Matrix4x4f& m, bool transform);
// The same from the two closed forms: x, y, z pairs double-integrated and integrated.
void IntegrateForceTwoCubics(const TwoSegmentCubicPair doubleIntegrated[3], const TwoSegmentCubicPair integrated[3],
                             ParticleBuffer& particles, const Matrix4x4f& m, bool transform);
void IntegrateForceSegmented(const SegmentedCubicPair doubleIntegrated[3], const SegmentedCubicPair integrated[3],
                             ParticleBuffer& particles, const Matrix4x4f& m, bool transform);
