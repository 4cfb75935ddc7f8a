#pragma once
// The asset that gives 2D colliders their friction and bounciness. Colliders read it when they
// create their fixtures; changing a material leaves existing fixtures as they are.

#include "Runtime/Core/Objects/NamedObject.h"

class PhysicsMaterial2D : public NamedObject
{
    CORVA_OBJECT_CLASS(PhysicsMaterial2D, NamedObject, 62)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr float kMaximum = 100000.0f;

    PhysicsMaterial2D(int memoryLabel, ObjectCreationMode mode);
    ~PhysicsMaterial2D() override;

    void ResetToDefaults() override;
    void CheckConsistency() override;

    float GetFriction() const { return m_Friction; }
    void SetFriction(float value);
    float GetBounciness() const { return m_Bounciness; }
    void SetBounciness(float value);

private:
    float m_Friction = 0.4f;
    float m_Bounciness = 0;
};
