#pragma once
// What one step's reports leave for the messages: a trigger event, a contact pair event with its
// points. The physics manager keeps the lists; the kit's report objects fill them inside the step
// and ProcessRecordedReports delivers and empties them.

#include <vector>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Math/Vector3.h"

class Collider;
class Rigidbody;

struct TriggerRecord
{
    int status;  // 1 entered, 2 left, 4 stays
    Collider* trigger;
    Collider* other;
};

struct ContactPointRecord
{
    Collider* thisCollider;   // of the pair's shape 0
    Collider* otherCollider;  // of shape 1
    Vector3f point;
    Vector3f normal;  // toward party 0
};

struct CollisionRecord
{
    UInt32 events;  // 2 start of touch, 4 end of touch, 8 continued touch
    // 0 while the first party is being notified, 1 while the second is.
    bool side;
    Rigidbody* body0;
    Rigidbody* body1;
    Collider* collider0;  // each actor's first shape's collider, null without one
    Collider* collider1;
    Vector3f normalForce;
    Vector3f frictionForce;
    Vector3f relativeVelocity;  // actor 0's linear velocity minus actor 1's; a static actor's is 0
    std::vector<ContactPointRecord> contacts;
};

// A joint that broke in the step: the breaking impulse and the joint component's instance ID (0
// when the kit joint had no component).
struct BrokenJointRecord
{
    float impulse;
    int jointInstanceID;
};
