// The body's mass rule. Box2D derives mass from fixture densities; a Rigidbody2D's mass is its own
// m_Mass, its centre and inertia come from the shapes of the fixtures that count (density above 0,
// not triggers) at density 1, and the inertia is scaled by m_Mass over their summed mass.

#include <box2d/box2d.h>

#include "Runtime/Physics2D/Rigidbody2D.h"

void Rigidbody2D::ResetMassData()
{
    if (!m_Body)
        return;
    m_Body->ResetMassData();
    ApplyMassRule();
}

void Rigidbody2D::ApplyMassRule()
{
    if (!m_Body || m_Body->GetType() != b2_dynamicBody)
        return;
    float summedMass = 0;
    b2Vec2 weightedCentre(0, 0);
    float inertiaAboutOrigin = 0;
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture; fixture = fixture->GetNext())
    {
        if (fixture->GetDensity() <= 0 || fixture->IsSensor())
            continue;
        b2MassData part;
        fixture->GetShape()->ComputeMass(&part, 1.0f);
        summedMass += part.mass;
        weightedCentre += part.mass * part.center;
        inertiaAboutOrigin += part.I;
    }
    b2Vec2 centre(0, 0);
    float inertia = 0;
    if (summedMass > 0)
    {
        centre = (1.0f / summedMass) * weightedCentre;
        inertia = inertiaAboutOrigin - summedMass * b2Dot(centre, centre);
    }
    else
        summedMass = 1;
    if (!(inertia > 0))
        inertia = 1;
    b2MassData data;
    data.mass = m_Mass;
    data.center = centre;
    // Box2D takes the inertia about the body origin; with a fixed angle it zeroes it itself.
    const float inertiaAboutCentre = m_FixedAngle ? 0.0f : inertia * m_Mass / summedMass;
    data.I = inertiaAboutCentre + m_Mass * b2Dot(centre, centre);
    if (m_FixedAngle)
        data.I = 0;
    m_Body->SetMassData(&data);
}
