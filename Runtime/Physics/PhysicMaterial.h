#pragma once
// The asset that gives colliders their friction and bounce. Each loaded material owns one kit
// material in the main scene; colliders put its index on their shapes. The physics manager's
// default material is copied into the kit's material 0, which shapes without a material use.

#include <vector>

#include "Platform/Physics/PhysicsKitTypes.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/NamedObject.h"

namespace PhysicsKit
{
class Material;
}

class PhysicMaterial : public NamedObject
{
    CORVA_SERIALIZED_OBJECT_CLASS(PhysicMaterial, NamedObject, 134)

    bool ReleaseMainThreadResources() override;
    void OnAfterLoad(int mode) override;
    void ResetToDefaults() override;

    static void InitClass();

    int GetMaterialIndex() const { return m_MaterialIndex; }
    PhysicsKit::Material* GetKitMaterial() const { return m_KitMaterial; }
    void CopyToDefaultMaterial();

    float GetDynamicFriction() const { return m_DynamicFriction; }
    void SetDynamicFriction(float value) { m_DynamicFriction = value; }
    float GetStaticFriction() const { return m_StaticFriction; }
    void SetStaticFriction(float value) { m_StaticFriction = value; }
    float GetBounciness() const { return m_Bounciness; }
    void SetBounciness(float value) { m_Bounciness = value; }
    int GetFrictionCombine() const { return m_FrictionCombine; }
    void SetFrictionCombine(int mode) { m_FrictionCombine = mode; }
    int GetBounceCombine() const { return m_BounceCombine; }
    void SetBounceCombine(int mode) { m_BounceCombine = mode; }
    Vector3f GetFrictionDirection2() const { return m_FrictionDirection2; }
    void SetFrictionDirection2(const Vector3f& direction) { m_FrictionDirection2 = direction; }
    float GetDynamicFriction2() const { return m_DynamicFriction2; }
    void SetDynamicFriction2(float value) { m_DynamicFriction2 = value; }
    float GetStaticFriction2() const { return m_StaticFriction2; }
    void SetStaticFriction2(float value) { m_StaticFriction2 = value; }

    // Around a rebuild of the main scene: every live material's kit description is saved and its
    // kit material released, then re-created in the new scene in the same order.
    struct SavedKitMaterial
    {
        PhysicMaterial* material;
        PhysicsKit::MaterialDesc desc;
    };
    static std::vector<SavedKitMaterial> SaveAndReleaseAllKitMaterials();
    static void RecreateKitMaterials(const std::vector<SavedKitMaterial>& saved);
    static void ReleaseAllKitMaterials();

private:
    void ReleaseKitMaterial();
    PhysicsKit::MaterialDesc BuildDesc() const;

    Vector3f m_FrictionDirection2{0, 0, 0};
    int m_FrictionCombine = 0;
    int m_BounceCombine = 0;
    float m_DynamicFriction = 0.4f;
    float m_StaticFriction = 0.4f;
    float m_Bounciness = 0;
    float m_DynamicFriction2 = 0;
    float m_StaticFriction2 = 0;
    int m_MaterialIndex = -1;
    PhysicsKit::Material* m_KitMaterial = nullptr;
    ListNode<PhysicMaterial> m_LiveNode;
};
