#pragma once
// What the contact listener knows about one pair of touching colliders, and what a collision
// message carries to its receivers.

#include "Runtime/Core/Math/Vector2.h"

class Collider2D;
class Rigidbody2D;

struct ContactRecord2D
{
    enum State
    {
        kNone = 0,
        kEntered = 1,
        kExited = 2,
        kStaying = 3,
        kExitPending = 4
    };

    Rigidbody2D* m_RigidbodyA = nullptr;
    Rigidbody2D* m_RigidbodyB = nullptr;
    Collider2D* m_ColliderA = nullptr;
    Collider2D* m_ColliderB = nullptr;
    int m_PointCount = 0;
    int m_TouchCount = 0;
    Vector2f m_Normal{0, 0};
    Vector2f m_ManifoldPoints[2] = {Vector2f(0, 0), Vector2f(0, 0)};
    Vector2f m_RelativeVelocity{0, 0};
    int m_State = kNone;
    bool m_Flipped = false;
    bool m_IsTrigger = false;
    bool m_Reported = false;
};
