#pragma once
// The records joints keep, as the saved objects hold them: springs, limits, motors, soft limits
// and drives (angles in degrees).

#include "Runtime/Core/BaseTypes.h"

// A spring as joints and wheels keep it.
struct JointSpring
{
    float spring;
    float damper;
    float targetPosition;
};

// A hinge's two limits; the hardness values are not saved and stay 0.
struct JointLimits
{
    float min;
    float minBounce;
    float minHardness;
    float max;
    float maxBounce;
    float maxHardness;
};

struct JointMotor
{
    float targetVelocity;  // degrees per second
    float force;
    SInt32 freeSpin;  // 0 or 1
};

struct SoftJointLimit
{
    float limit;
    float bounciness;
    float spring;
    float damper;
};

struct JointDrive
{
    SInt32 mode;
    float positionSpring;
    float positionDamper;
    float maximumForce;
};
