#pragma once
// One interpolating rigid body's entry in the physics manager's list: the actor's pose before the
// last fixed step, and whether the body is to be left alone until the next step records one.

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

class Rigidbody;

struct InterpolationNode
{
    explicit InterpolationNode(Rigidbody* owner) : link(this), body(owner) {}

    ListNode<InterpolationNode> link;
    Vector3f previousPosition{0, 0, 0};
    Quaternionf previousRotation{0, 0, 0, 1};
    Rigidbody* body;
    int skip = 1;
};
