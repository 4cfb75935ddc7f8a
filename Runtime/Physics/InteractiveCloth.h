#pragma once
// A free piece of cloth simulated from a mesh in the main scene: it collides with colliders, can
// be attached to them, tears where it is stretched past its tear factor, can be inflated by
// pressure (until it tears) and exchanges momentum with bodies. A ClothRenderer on the same game
// object draws it.

#include <vector>

#include "Runtime/Physics/Cloth.h"

class Collider;

struct ClothAttachment
{
    PPtr<Collider> m_Collider;
    bool m_TwoWayInteraction = false;
    bool m_Tearable = false;
};

namespace Corva
{
class InteractiveCloth : public Cloth
{
    CORVA_SERIALIZED_OBJECT_CLASS(InteractiveCloth, Cloth, 160)

    void OnAfterLoad(int mode) override;
    void ResetToDefaults() override;
    void FixedUpdate() override;
    void UpdateMeshData() override;
    void Sleep() override;
    void WakeUp() override;
    void Create() override;

    void SetFriction(float value);
    float GetFriction() const { return m_Friction; }
    void SetDensity(float value);
    float GetDensity() const { return m_Density; }
    void SetPressure(float value);
    float GetPressure() const { return m_Pressure; }
    void SetCollisionResponse(float value);
    float GetCollisionResponse() const { return m_CollisionResponse; }
    void SetTearFactor(float value);
    float GetTearFactor() const { return m_TearFactor; }
    void SetAttachmentTearFactor(float value);
    float GetAttachmentTearFactor() const { return m_AttachmentTearFactor; }
    void SetAttachmentResponse(float value);
    float GetAttachmentResponse() const { return m_AttachmentResponse; }
    std::vector<ClothAttachment>& GetAttachedColliders() { return m_AttachedColliders; }
    bool IsTorn() const { return m_Torn; }

private:
    // A setting's common start: false, the field kept, for a value that is not a number; else the
    // value put in its range (an error logged where it was out), the cloth woken where it changes,
    // and the value stored.
    bool StoreSetting(const char* setting, float& field, float& value, float (*range)(const Object&, float));
    void TearCheck();
    bool CheckFiniteFields();

    float m_Friction = 0.5f;
    float m_Density = 1.0f;
    float m_Pressure = 0;
    float m_CollisionResponse = 0;
    float m_TearFactor = 0;
    float m_AttachmentTearFactor = 0.5f;
    float m_AttachmentResponse = 0.2f;
    std::vector<ClothAttachment> m_AttachedColliders;
    bool m_Torn = false;
    int m_CreatedMesh = 0;
};
} // namespace Corva
