#pragma once
// The library tuning values as this build can honour them. The installed Box2D has its constants
// compiled in: the velocity threshold (each fixture's restitution threshold) and the polygon skin
// radius (each polygon and edge shape's radius) are applied at run time; for the others the
// compiled value stays, and a setting that asks for another value is warned about once per value.

struct Physics2DTuningValues
{
    float velocityThreshold;
    float maxLinearCorrection;
    float maxAngularCorrectionRadians;
    float maxTranslation;
    float maxRotationRadians;
    float polygonRadius;
    float baumgarte;
    float toiBaumgarte;
    float timeToSleep;
    float linearSleepTolerance;
    float angularSleepToleranceRadians;
};

// The values the installed library was compiled with.
const Physics2DTuningValues& GetCompiledPhysics2DTuning();
// What new fixtures and shapes are given (the last applied values; the settings' defaults before).
float GetPhysics2DVelocityThreshold();
float GetPhysics2DPolygonRadius();

// Stores the run-time values, writes them into every fixture and polygon or edge shape of the
// world (when there is one), and warns about each compiled value the request differs from.
void ApplyPhysics2DTuning(const Physics2DTuningValues& values);
