#pragma once
// The base of the two cloth components: it turns a Mesh into a kit cloth (welded simulation
// vertices and triangles, a cooked cloth mesh), owns the buffers the kit writes the simulated
// positions, normals and indices into after each step, keeps render-side copies of the vertex
// attributes in step when the kit adds vertices (when it tears the cloth), carries
// the properties both kinds share, applies the random and external acceleration every step and
// puts the kit cloth to sleep while the component is disabled or paused.
//
// The weld map takes every mesh vertex to its welded (simulation) vertex; a second table takes a
// welded vertex back to the first mesh vertex that welded into it, and the attribute test and
// copies read through it: welded vertex k is not mesh vertex k once a duplicate precedes it.

#include <string>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Objects/PPtr.h"

class Mesh;

namespace PhysicsKit
{
class Cloth;
class ClothMesh;
class Scene;
struct ClothDesc;
} // namespace PhysicsKit

// The process's cloth random generator: xorshift128 from the state seeded with 1.
namespace ClothRandom
{
void Reset();
UInt32 Next();
// (next & 0x7FFFFF) x 1.1920930e-07: 0x7FFFFF gives exactly 1.
float NextUniform();
} // namespace ClothRandom

namespace Corva
{
class Cloth : public Behaviour
{
    CORVA_SERIALIZED_OBJECT_CLASS(Cloth, Behaviour, 183)

    // Registered with the class: the generator's reset in the global callback table.
    static void InitClass();
    static void CleanupClass();

    void OnAfterLoad(int mode) override;
    void ResetToDefaults() override;
    void Deactivate(int operation) override;
    void FixedUpdate() override;
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    virtual void UpdateMeshData();
    virtual void Sleep();
    virtual void WakeUp();
    virtual void Create() = 0;
    virtual void Cleanup();

    void SetThickness(float value);
    float GetThickness() const { return m_Thickness; }
    void SetBendingStiffness(float value);
    float GetBendingStiffness() const { return m_BendingStiffness; }
    void SetStretchingStiffness(float value);
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    void SetDamping(float value);
    float GetDamping() const { return m_Damping; }
    void SetUseGravity(bool value);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetSelfCollision(bool value);
    bool GetSelfCollision() const { return m_SelfCollision; }
    void SetExternalAcceleration(const Vector3f& value);
    const Vector3f& GetExternalAcceleration() const { return m_ExternalAcceleration; }
    void SetRandomAcceleration(const Vector3f& value);
    const Vector3f& GetRandomAcceleration() const { return m_RandomAcceleration; }
    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    void SetMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }

    // Reasons to keep the cloth asleep (disabled, invisible).
    void AddSuspend(bool add);
    int GetSuspendCount() const { return m_SuspendCount; }
    bool GetWakeFlag() const { return m_WakeFlag; }

    PhysicsKit::Cloth* GetKitCloth() const { return m_Cloth; }
    UInt32 GetSimulatedVertexCount() const { return m_SimulatedVertexCount; }
    UInt32 GetKitVertexCount() const { return m_KitVertexCount; }
    void SetKitVertexCount(UInt32 count) { m_KitVertexCount = count; }
    UInt32 GetRenderVertexCount() const { return m_RenderVertexCount; }
    UInt32 GetSimulatedIndexCount() const { return m_SimulatedIndexCount; }
    UInt32 GetRenderIndexCount() const { return m_RenderIndexCount; }
    const Vector3f* GetCurrentPositions() const { return m_CurrentPositions; }
    const Vector3f* GetCurrentNormals() const { return m_CurrentNormals; }
    const UInt16* GetCurrentIndices() const { return m_CurrentIndices; }
    const dynamic_array<UInt16>& GetWeldMap() const { return m_WeldMap; }
    const dynamic_array<Vector2f>& GetUV0() const { return m_UV0; }
    const dynamic_array<Vector2f>& GetUV1() const { return m_UV1; }
    dynamic_array<ColorRGBA32>& GetColors() { return m_Colors; }
    const dynamic_array<Vector4f>& GetTangents() const { return m_Tangents; }
    const dynamic_array<Vector3f>& GetSimulationPositions() const { return m_SimulationPositions; }
    const dynamic_array<Vector3f>& GetSimulationNormals() const { return m_SimulationNormals; }
    const dynamic_array<UInt16>& GetSimulationIndices() const { return m_SimulationIndices; }

    // What a tearing kit would leave in the receive buffers after a step: simulated positions,
    // normals, indices and the parents of added vertices, with the counts; tests reach the
    // bookkeeping of a tear through this without tearing.
    void ReceiveAsKit(const Vector3f* positions, const Vector3f* normals, UInt32 vertexCount, const UInt16* indices,
                      UInt32 indexCount, const UInt16* parents, UInt32 parentCount);

protected:
    // False for a finite value; otherwise true after one warning naming the component, its
    // object and the setting, which the caller then leaves as it was.
    bool ReportNotFinite(const char* setting, float value) const;
    // Extracts, welds and sizes; false (with the error naming the mesh) when the mesh gives no
    // cloth.
    bool BuildMeshData(bool skinned, int copies);
    // Cooked cloth mesh of the simulation vertices and indices, or null ("Failed cooking cloth").
    PhysicsKit::ClothMesh* CookClothMesh(bool tearable);
    void SetupClothDescriptor(PhysicsKit::ClothDesc& desc, bool tearable);
    // The kit refused the cloth: its cooked mesh goes.
    void ReleaseClothMesh(PhysicsKit::ClothMesh* mesh);
    void SetClothFlag(UInt32 flag, bool on);
    // Names the component in error texts.
    std::string Describe() const;
    // Cloth values that are not finite: an error naming the component, and no cloth.
    bool CheckFinite();

    template <class TransferFunction>
    void TransferClothBase(TransferFunction& transfer);

    PPtr<Mesh> m_Mesh;
    float m_BendingStiffness = 0;
    float m_StretchingStiffness = 1.0f;
    float m_Damping = 0;
    float m_Thickness = 0.2f;
    bool m_UseGravity = true;
    bool m_SelfCollision = false;
    Vector3f m_ExternalAcceleration{0, 0, 0};
    Vector3f m_RandomAcceleration{0, 0, 0};
    PhysicsKit::Cloth* m_Cloth = nullptr;
    PhysicsKit::Scene* m_Scene = nullptr;
    int m_SuspendCount = 0;
    bool m_SleepingByUs = false;
    bool m_WakeFlag = false;
    UInt32 m_SimulatedVertexCount = 0;
    UInt32 m_KitVertexCount = 0;
    UInt32 m_RenderVertexCount = 0;
    UInt32 m_SimulatedIndexCount = 0;
    UInt32 m_KitIndexCount = 0;
    UInt32 m_RenderIndexCount = 0;
    dynamic_array<Vector3f> m_SimulationPositions;
    dynamic_array<Vector3f> m_RenderPositions;
    dynamic_array<Vector3f> m_SimulationNormals;
    dynamic_array<Vector3f> m_RenderNormals;
    dynamic_array<UInt16> m_SimulationIndices;
    dynamic_array<UInt16> m_RenderIndices;
    Vector3f* m_CurrentPositions = nullptr;
    Vector3f* m_CurrentNormals = nullptr;
    UInt16* m_CurrentIndices = nullptr;
    dynamic_array<Vector4f> m_Tangents;
    dynamic_array<Vector2f> m_UV0;
    dynamic_array<Vector2f> m_UV1;
    dynamic_array<ColorRGBA32> m_Colors;
    dynamic_array<UInt16> m_ParentIndices;
    UInt32 m_KitParentIndexCount = 0;
    dynamic_array<UInt16> m_WeldMap;
    // Welded vertex -> the first render vertex that shows it.
    dynamic_array<UInt32> m_FirstRenderVertex;
    BehaviourListNode m_ListNode;

private:
    void PointCurrentArrays();
};
} // namespace Corva
