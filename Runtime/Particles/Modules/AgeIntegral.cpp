/*
 * Holds one curve pair in one of three representations and evaluates its integral through a single
 * switch on the kind. Prepare, SetPolynomial or SetSegmented chooses the kind and the order, and
 * First, Second and Blend then read through Evaluate. The closed forms are integrated once up
 * front, while the numeric kind does its work at each evaluation.
 */
#include "Runtime/Particles/Modules/AgeIntegral.h"

#include "Runtime/Particles/CurveIntegration.h"
#include "Runtime/Particles/ParticleCurve.h"

void CurveAgeIntegral::Prepare(const ParticleCurve& curve, int order, bool polynomial)
{
    m_Order = order;
    // Keeps a pointer, not a copy: in the numeric kind the curve must outlive this object and
    // later edits to it show up in the results.
    m_Curve = &curve;
    if (polynomial)
    {
        m_Kind = kPolynomial;
        m_Polynomial.max = curve.polyMax;
        m_Polynomial.min = curve.polyMin;
        // Any order other than 1 counts as the double integral, and Evaluate tests it the same
        // way. The forms are integrated in place, so this must run once on freshly copied
        // coefficients.
        if (order == 1)
            IntegrateTwoSegmentCubicPair(m_Polynomial);
        else
            DoubleIntegrateTwoSegmentCubicPair(m_Polynomial);
        return;
    }
    if (BuildSegmentedCubicPair(m_Segmented, curve.curveMax, curve.curveMin, curve.scalar, curve.mode))
    {
        m_Kind = kSegmented;
        if (order == 1)
            IntegrateSegmentedCubicPair(m_Segmented);
        else
            DoubleIntegrateSegmentedCubicPair(m_Segmented);
        return;
    }
    // Too many keys for the segmented form's fixed slots.
    m_Kind = kNumeric;
}

void CurveAgeIntegral::SetPolynomial(const TwoSegmentCubicPair& integrated, int order)
{
    // Nothing is integrated here; an order that does not match the forms passed in would make
    // Evaluate read them with the wrong formula.
    m_Kind = kPolynomial;
    m_Order = order;
    m_Polynomial = integrated;
}

void CurveAgeIntegral::SetSegmented(const SegmentedCubicPair& integrated, int order)
{
    m_Kind = kSegmented;
    m_Order = order;
    m_Segmented = integrated;
}

float CurveAgeIntegral::Evaluate(int which, float t) const
{
    switch (m_Kind)
    {
    case kPolynomial:
    {
        const TwoSegmentCubic& form = which == 0 ? m_Polynomial.max : m_Polynomial.min;
        return m_Order == 1 ? form.EvaluateIntegral(t) : form.EvaluateDoubleIntegral(t);
    }
    case kSegmented:
    {
        const SegmentedCubic& form = which == 0 ? m_Segmented.max : m_Segmented.min;
        return m_Order == 1 ? form.EvaluateIntegral(t) : form.EvaluateDoubleIntegral(t);
    }
    case kNumeric:
    default:
    {
        // Outside the two random modes both forms are curveMax, so Blend gives the same value for
        // any r: with both at 6 and r = 0.25, 1.5 + 4.5 = 6.
        const bool second = which == 1 && (m_Curve->mode == kParticleCurveRandomCurves ||
                                            m_Curve->mode == kParticleCurveRandomConstants);
        const AnimationCurve& curve = second ? m_Curve->curveMin : m_Curve->curveMax;
        return m_Order == 1 ? IntegrateCurveNumerically(curve, m_Curve->scalar, t)
                            : DoubleIntegrateCurveNumerically(curve, m_Curve->scalar, t);
    }
    }
}

float CurveAgeIntegral::First(float t) const
{
    return Evaluate(0, t);
}

float CurveAgeIntegral::Second(float t) const
{
    return Evaluate(1, t);
}
