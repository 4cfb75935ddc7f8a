#pragma once
// A game object moved like a walking character: an upright capsule that slides along walls,
// climbs steps up to its step offset, refuses slopes steeper than its limit and reports what it
// touched ("OnControllerColliderHit"). Moves are the kit controller's swept queries, written
// straight to the transform; no rigid-body simulation. The collider's shape field holds the kit
// controller's own capsule shape.

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/ControllerHitReport.h"

struct AnimatorMoveRecord;

namespace PhysicsKit
{
class Controller;
class ControllerManager;
} // namespace PhysicsKit

class CharacterController : public Collider
{
    CORVA_SERIALIZED_OBJECT_CLASS(CharacterController, Collider, 143)

    void OnAfterLoad(int mode) override;
    void ResetToDefaults() override;
    // The root-motion subscription.
    static void InitClass();

    bool SupportsMaterial() const override { return false; }
    void SetIsTrigger(bool trigger) override;
    AABB GetBounds() override;
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void TransformChanged(int changeMask) override;

    // The collision flags of the move (1 sides, 2 above, 4 below); 0 without a controller.
    int Move(const Vector3f& motion);
    bool IsGrounded() const { return (m_CollisionFlags & 4) != 0; }
    Vector3f GetVelocity() const { return m_Velocity; }
    int GetCollisionFlags() const { return m_CollisionFlags; }
    float GetVerticalSpeed() const { return m_VerticalSpeed; }
    bool ApplyRootMotion(AnimatorMoveRecord& record);

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    float GetSlopeLimit() const { return m_SlopeLimit; }
    void SetSlopeLimit(float degrees) { m_SlopeLimit = degrees; }
    float GetStepOffset() const { return m_StepOffset; }
    void SetStepOffset(float offset) { m_StepOffset = offset; }
    float GetSkinWidth() const { return m_SkinWidth; }
    void SetSkinWidth(float width) { m_SkinWidth = width; }
    float GetMinMoveDistance() const { return m_MinMoveDistance; }
    void SetMinMoveDistance(float distance) { m_MinMoveDistance = distance; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    PhysicsKit::Controller* GetController() const { return m_Controller; }

    // Radius and cylinder height in the world, from the lossy scale.
    float GetScaledRadius();
    float GetScaledHeight();

private:
    void PushDimensions();
    Vector3f WorldCenter();

    PhysicsKit::Controller* m_Controller = nullptr;
    float m_MinMoveDistance = 0;
    float m_SkinWidth = 0.08f;
    float m_SlopeLimit = 45;
    float m_StepOffset = 0.3f;
    float m_Height = 2;
    float m_Radius = 0.3f;
    Vector3f m_Center{0, 0, 0};
    bool m_Collide = true;
    float m_VerticalSpeed = 0;
    Vector3f m_Velocity{0, 0, 0};
    int m_CollisionFlags = 0;
};

// The controllers' shared state (PhysicsManager's class start and end); null without an SDK.
PhysicsKit::ControllerManager* GetControllerManager();
void CreateControllerManager();
void ReleaseControllerManager();

// The scripting layer's managed ControllerColliderHit for one record (a MonoObject*); without one
// no hit message is sent.
using ScriptingControllerHitConversion = void* (*)(CharacterController& controller, const ControllerHitRecord& record);
void SetScriptingControllerHitConversion(ScriptingControllerHitConversion conversion);
