#pragma once
// The one hit report every character controller's moves call: during a move it keeps a record of
// each shape touched, for game objects that handle "OnControllerColliderHit"; the move takes the
// records out afterwards. It lives from static initialisation to process exit.

#include <vector>

#include "Platform/Physics/Controller.h"
#include "Runtime/Core/Math/Vector3.h"

class Collider;

struct ControllerHitRecord
{
    Collider* collider;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength;
};

class ControllerHitReport final : public PhysicsKit::ControllerHitReport
{
public:
    int onShapeHit(const PhysicsKit::ControllerShapeHit& hit) override;
    int onControllerHit(PhysicsKit::Controller&, PhysicsKit::Controller&) override { return 0; }

    // The records of the last move; the report's list is left empty.
    std::vector<ControllerHitRecord> TakeRecords();

private:
    std::vector<ControllerHitRecord> m_Records;
};

ControllerHitReport& GetControllerHitReport();
