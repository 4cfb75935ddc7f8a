#pragma once
// Cloth motion on a character's skinned mesh. Every frame the skinned mesh renderer on the same
// game object hands its skinned vertices over; the kit cloth stays within a per-vertex distance of
// them in a cloth scene, and the simulated positions and normals go back into the renderer's
// output. The character's world motion reaches the cloth as an acceleration scaled by two
// settings, so that the cloth lags and swings. Without a skinned mesh renderer on its game object
// it holds no kit cloth.

#include "Platform/Physics/Cloth.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Physics/Cloth.h"

class SkinnedMeshRenderer;
class Transform;

namespace Corva
{
class SkinnedCloth : public Cloth
{
    CORVA_SERIALIZED_OBJECT_CLASS(SkinnedCloth, Cloth, 163)

    void ResetToDefaults() override;
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void LateUpdate() override;
    void FixedUpdate() override {}
    void Create() override;
    void Cleanup() override;

    // The renderer's skinned output, one element per mesh vertex at the stride; normals and extra
    // may be null.
    void SetVertices(const void* positions, const void* normals, void* extra, int stride);
    // After the cloth scene was stepped: the simulated vertices into the renderer's output.
    void WriteBack();

    float GetWorldVelocityScale() const { return m_WorldVelocityScale; }
    void SetWorldVelocityScale(float value) { m_WorldVelocityScale = value; }
    float GetWorldAccelerationScale() const { return m_WorldAccelerationScale; }
    void SetWorldAccelerationScale(float value) { m_WorldAccelerationScale = value; }
    dynamic_array<PhysicsKit::ClothConstrainCoefficients>& GetCoefficients() { return m_Coefficients; }
    float GetConstraintBlend() const { return m_ConstraintBlend; }
    void ApplyCoefficients();

private:
    SkinnedMeshRenderer* FindRenderer();
    Transform* AnchorOf(SkinnedMeshRenderer& renderer);

    float m_ConstraintBlend = 0;
    float m_TargetBlend = 1.0f;
    float m_BlendTime = 0.1f;
    bool m_FirstFrame = true;
    UInt8* m_OutputPositions = nullptr;
    UInt8* m_OutputNormals = nullptr;
    UInt8* m_OutputExtra = nullptr;
    Matrix3x3f m_RootRotation;
    int m_OutputStride = 0;
    Vector3f m_LastRootPosition{0, 0, 0};
    Vector3f m_LastWorldVelocity{0, 0, 0};
    float m_WorldVelocityScale = 0.5f;
    float m_WorldAccelerationScale = 1.0f;
    dynamic_array<PhysicsKit::ClothConstrainCoefficients> m_Coefficients;
};
} // namespace Corva
