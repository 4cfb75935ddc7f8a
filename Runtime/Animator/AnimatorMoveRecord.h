#pragma once
// What an animator sends with "OnAnimatorMoveBuiltin" to the components of its game object that
// apply root motion; the first receiver that applies the motion sets handled.

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

struct AnimatorMoveRecord
{
    Vector3f deltaPosition;
    Quaternionf targetRotation;
    float gravityWeight;
    bool handled;
};
