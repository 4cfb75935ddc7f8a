/*
 * Collects controller contacts during a move and hands them over in one batch afterwards. The kit
 * calls onShapeHit for each contact, and TakeRecords empties the shared list for the next move.
 */
#include "Runtime/Physics/ControllerHitReport.h"

#include "Platform/Physics/Shape.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/PhysicsConversions.h"

int ControllerHitReport::onShapeHit(const PhysicsKit::ControllerShapeHit& hit)
{
    // The cast relies on userData holding a CharacterController pointer.
    auto* component = hit.controller ? static_cast<CharacterController*>(hit.controller->userData) : nullptr;
    Corva::GameObject* gameObject = component ? component->GetGameObject() : nullptr;
    if (!gameObject || !gameObject->WillHandleMessage(kOnControllerColliderHit))
        return 0;
    // A contact without a shape is still recorded, with a null collider, so readers must check for
    // it.
    m_Records.push_back({hit.shape ? static_cast<Collider*>(hit.shape->userData) : nullptr,
                         Vector3f(float(hit.worldPos.x), float(hit.worldPos.y), float(hit.worldPos.z)),
                         FromKit(hit.worldNormal), FromKit(hit.dir), hit.length});
    return 0;
}

std::vector<ControllerHitRecord> ControllerHitReport::TakeRecords()
{
    // Swapping leaves the member empty, so later hits cannot alter the list the caller is reading.
    std::vector<ControllerHitRecord> records;
    records.swap(m_Records);
    return records;
}

ControllerHitReport& GetControllerHitReport()
{
    static ControllerHitReport s_Report;
    return s_Report;
}
