#pragma once
// The crowd parameters of one agent, as the agent component builds them.

#include "Runtime/Core/BaseTypes.h"

struct CrowdAgentParams
{
    enum UpdateFlags
    {
        kObstacleAvoidance = 1,
        kAutoTraverseOffMeshLink = 2,
        kAutoBraking = 4,
    };

    float radius = 0.5f;
    float height = 2.0f;
    float maxAcceleration = 8.0f;
    float maxSpeed = 3.5f;
    SInt32 separationPriority = 49;
    UInt8 updateFlags = kObstacleAvoidance | kAutoTraverseOffMeshLink | kAutoBraking;
    UInt8 obstacleAvoidanceType = 4;
    UInt32 walkableMask = 0xFFFFFFFFu;
};
