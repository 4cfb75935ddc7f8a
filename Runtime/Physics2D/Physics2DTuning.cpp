#include "Runtime/Physics2D/Physics2DTuning.h"

#include <box2d/box2d.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Physics2D/Physics2DWorld.h"

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;

float g_VelocityThreshold = 1.0f;
float g_PolygonRadius = 0.01f;

// The compiled values the library holds to, beside the settings field that asks for each and the
// factor from the field's unit to the library's.
// The settings' default (in the field's unit) is not warned about: every project starts with it,
// and the two defaults the library does not share (translation 100 against 2, rotation 360°
// against 90°) would otherwise be reported at every start.
struct CompiledValue
{
    const char* field;
    float Physics2DTuningValues::*member;
    float toLibrary;
    float settingDefault;
};

const CompiledValue kCompiledValues[] = {
    {"m_MaxLinearCorrection", &Physics2DTuningValues::maxLinearCorrection, 1.0f, 0.2f},
    {"m_MaxAngularCorrection", &Physics2DTuningValues::maxAngularCorrectionRadians, kDegreesToRadians, 8},
    {"m_MaxTranslationSpeed", &Physics2DTuningValues::maxTranslation, 1.0f, 100},
    {"m_MaxRotationSpeed", &Physics2DTuningValues::maxRotationRadians, kDegreesToRadians, 360},
    {"m_BaumgarteScale", &Physics2DTuningValues::baumgarte, 1.0f, 0.2f},
    {"m_BaumgarteTimeOfImpactScale", &Physics2DTuningValues::toiBaumgarte, 1.0f, 0.75f},
    {"m_TimeToSleep", &Physics2DTuningValues::timeToSleep, 1.0f, 0.5f},
    {"m_LinearSleepTolerance", &Physics2DTuningValues::linearSleepTolerance, 1.0f, 0.01f},
    {"m_AngularSleepTolerance", &Physics2DTuningValues::angularSleepToleranceRadians, kDegreesToRadians, 2},
};

// The degree values reach the library through a float product, so equal means equal to a float step.
bool SameValue(float a, float b)
{
    return std::fabs(a - b) <= 1e-6f * std::fmax(std::fabs(a), std::fabs(b));
}

bool IsPolygonOrEdge(const b2Shape* shape)
{
    return shape->GetType() == b2Shape::e_polygon || shape->GetType() == b2Shape::e_edge;
}
} // namespace

const Physics2DTuningValues& GetCompiledPhysics2DTuning()
{
    static const Physics2DTuningValues compiled{
        1.0f * b2_lengthUnitsPerMeter, b2_maxLinearCorrection, b2_maxAngularCorrection, b2_maxTranslation,
        b2_maxRotation, b2_polygonRadius, b2_baumgarte, b2_toiBaumgarte, b2_timeToSleep, b2_linearSleepTolerance,
        b2_angularSleepTolerance};
    return compiled;
}

float GetPhysics2DVelocityThreshold()
{
    return g_VelocityThreshold;
}

float GetPhysics2DPolygonRadius()
{
    return g_PolygonRadius;
}

void ApplyPhysics2DTuning(const Physics2DTuningValues& values)
{
    g_VelocityThreshold = values.velocityThreshold;
    g_PolygonRadius = values.polygonRadius;
    if (b2World* world = GetPhysics2DWorld())
    {
        for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
        {
            for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
            {
                fixture->SetRestitutionThreshold(values.velocityThreshold);
                if (IsPolygonOrEdge(fixture->GetShape()))
                    fixture->GetShape()->m_radius = values.polygonRadius;
            }
        }
    }
    // Each differing value once: a project that keeps its settings hears about them at start only.
    static std::set<std::pair<std::string, float>> warned;
    const Physics2DTuningValues& compiled = GetCompiledPhysics2DTuning();
    for (const CompiledValue& entry : kCompiledValues)
    {
        float requested = values.*entry.member;
        float kept = compiled.*entry.member;
        if (SameValue(requested, kept) || SameValue(requested / entry.toLibrary, entry.settingDefault) || !warned.insert({entry.field, requested}).second)
            continue;
        WarningString(FormatString("Physics2DSettings: %s %g cannot be applied; the physics library keeps its "
                                   "compiled value %g",
                                   entry.field, double(requested / entry.toLibrary), double(kept / entry.toLibrary)));
    }
}
