#pragma once
// The base of the 2D colliders: the fixtures a collider owns on the body of the nearest
// Rigidbody2D (its own game object's or an ancestor's) or on the world's ground body, with the
// collider's pose and scale relative to that body baked into the shapes. Whatever the shapes
// depend on (enabling, activation, the transform, the parent, the owning body) makes the collider
// throw its fixtures away and build them again.

#include <vector>

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Objects/PPtr.h"

class b2Body;
class b2Fixture;
class b2Shape;
struct b2FixtureDef;
class PhysicsMaterial2D;
class Rigidbody2D;

class Collider2D : public Behaviour
{
    CORVA_SERIALIZED_OBJECT_CLASS(Collider2D, Behaviour, 53)

    void OnAfterLoad(int mode) override;
    void ResetToDefaults() override;
    void Deactivate(int operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    static void InitClass();

    // Builds the fixtures of this collider kind, never on ignore (a body being destroyed).
    virtual void CreateShape(const Rigidbody2D* ignore) = 0;

    void Recreate(bool reportExit, const Rigidbody2D* ignore);
    void DestroyFixtures(bool reportExit);
    // The body the fixtures belong on and the collider-to-body matrix.
    b2Body* GetBodyAndLocalMatrix(const Rigidbody2D* ignore, Matrix4x4f& matrix);
    // One fixture per shape (or the def's own shape when shapes is empty) with this collider's
    // material, trigger flag and user data.
    void CreateFixtures(b2FixtureDef& def, b2Body* body, const std::vector<const b2Shape*>& shapes);

    Rigidbody2D* GetAttachedRigidbody() const;
    bool OverlapPoint(const Vector2f& point);
    const std::vector<b2Fixture*>& GetFixtures() const { return m_Fixtures; }

    PPtr<PhysicsMaterial2D> GetMaterial() const { return m_Material; }
    void SetMaterial(PPtr<PhysicsMaterial2D> material) { m_Material = material; }
    bool GetIsTrigger() const { return m_IsTrigger; }
    // The fixtures are rebuilt as sensors (or not).
    void SetIsTrigger(bool trigger);

    void OnTransformChanged(int flags);
    void OnLayersChanged();

protected:
    bool IsActiveAndEnabled();

private:
    PPtr<PhysicsMaterial2D> m_Material;
    bool m_IsTrigger = false;
    std::vector<b2Fixture*> m_Fixtures;
};
