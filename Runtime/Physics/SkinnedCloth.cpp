/*
 * Drives a kit cloth from a renderer's skinned vertices and puts the simulated ones back.
 * SetVertices gathers the mesh vertices into the welded simulation arrays, gives them to the cloth
 * as constraint targets and remembers the output buffers; after the scene step WriteBack turns the
 * results by the stored inverse rotation, copies them out and forgets the buffers. LateUpdate
 * converts the anchor's motion into an external acceleration and moves the constraint blend, which
 * ApplyCoefficients multiplies into the maximum distances. Create builds the cloth and runs again
 * from SetVertices when the mesh no longer fits the weld map.
 */
#include "Runtime/Physics/SkinnedCloth.h"

#include <algorithm>
#include <cstring>

#include "Platform/Physics/Scene.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

template <>
struct SerializeTraits<PhysicsKit::ClothConstrainCoefficients>
{
    CORVA_RECORD_SERIALIZE_TRAITS("ClothConstrainCoefficients", 16, PhysicsKit::ClothConstrainCoefficients)
    {
        transfer.Transfer(data.maxDistance, "maxDistance");
        transfer.Transfer(data.maxDistanceBias, "maxDistanceBias");
        transfer.Transfer(data.collisionSphereRadius, "collisionSphereRadius");
        transfer.Transfer(data.collisionSphereDistance, "collisionSphereDistance");
    }
};

namespace Corva
{
CORVA_IMPLEMENT_OBJECT_CLASS(SkinnedCloth, false)

template <class TransferFunction>
void SkinnedCloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A remap pass is concerned with object references, and the fields below are plain values, so
    // it ends after the base class.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_WorldVelocityScale, "m_WorldVelocityScale");
    transfer.Transfer(m_WorldAccelerationScale, "m_WorldAccelerationScale");
    transfer.Transfer(m_Coefficients, "m_Coefficients", 1);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(SkinnedCloth)

SkinnedCloth::SkinnedCloth(int memoryLabel, ObjectCreationMode mode)
    : Cloth(memoryLabel, mode), m_Coefficients(kMemPhysics)
{
    // The matrix has no initializer in the class, so it starts here as no rotation.
    m_RootRotation.SetIdentity();
}

SkinnedCloth::~SkinnedCloth()
{
    // In a destructor the virtual call resolves to this class's Cleanup, which makes a renderer
    // that still points here let go of the pointer.
    Cleanup();
}

void SkinnedCloth::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_WorldVelocityScale = 0.5f;
    m_WorldAccelerationScale = 1.0f;
}

void SkinnedCloth::AddToManager()
{
    GetLateBehaviourManager().AddBehaviour(m_ListNode, 0);
}

void SkinnedCloth::RemoveFromManager()
{
    m_ListNode.RemoveFromList();
}

SkinnedMeshRenderer* SkinnedCloth::FindRenderer()
{
    GameObject* gameObject = GetGameObject();
    return gameObject ? static_cast<SkinnedMeshRenderer*>(gameObject->GetComponentDerivedFrom(SkinnedMeshRenderer::ClassID))
                      : nullptr;
}

// The light probe anchor wins over the renderer's own transform. The result can be null, and
// callers then use the origin or the identity rotation. Position and rotation must come from the
// same anchor, which is why the callers share this choice.
Transform* SkinnedCloth::AnchorOf(SkinnedMeshRenderer& renderer)
{
    if (Transform* anchor = renderer.GetLightProbeAnchor().Resolve())
        return anchor;
    return renderer.GetGameObject() ? renderer.GetGameObject()->GetTransform() : nullptr;
}

void SkinnedCloth::Create()
{
    // Create may run on an object that already has a cloth, so the old one is cleaned up first.
    // This also detaches the renderer, and an early return below leaves it detached until the
    // attach further down is reached.
    Cleanup();
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (!renderer || !renderer->GetMesh() || !CheckFinite())
        return;
    Transform* anchor = AnchorOf(*renderer);
    // Seeding with the present position keeps the first LateUpdate from seeing a jump. With the
    // anchor at x = 100 and a frame of 0.02 s, a start from the origin would count as a speed of
    // 5000.
    m_LastRootPosition = anchor ? anchor->GetPosition() : Vector3f(0, 0, 0);
    m_LastWorldVelocity = Vector3f(0, 0, 0);
    renderer->SetAttachedCloth(this);
    // Remembered so that SetVertices can tell when the renderer has been given another mesh.
    m_Mesh = PPtr<Mesh>(renderer->GetMesh());
    if (!BuildMeshData(true, 1))
        return;
    PhysicsKit::ClothDesc desc;
    SetupClothDescriptor(desc, false);
    if (!desc.clothMesh)
        return;
    desc.flags |= PhysicsKit::kClothDisableCollision;
    PhysicsKit::Scene* scene = ChooseClothScene();
    m_Cloth = scene ? scene->createCloth(desc) : nullptr;
    if (!m_Cloth)
    {
        // No cloth took the mesh over, either because there was no scene or because the kit
        // refused the descriptor, so it is released here.
        ReleaseClothMesh(desc.clothMesh);
        return;
    }
    m_Scene = scene;
    ApplyCoefficients();
    // Buffers remembered from an earlier hand-over must not be written with the new vertex layout.
    // SetVertices calls Create before it stores its own pointers, so this does not wipe them.
    m_OutputPositions = m_OutputNormals = m_OutputExtra = nullptr;
    m_OutputStride = 0;
}

void SkinnedCloth::ApplyCoefficients()
{
    const size_t count = m_SimulatedVertexCount;
    const size_t old = m_Coefficients.size();
    m_Coefficients.resize_uninitialized(count);
    // The resize leaves added elements unset, so they are filled here while the existing ones keep
    // their values: growing from 3 to 5 fills elements 3 and 4. When the array shrinks the loop
    // does not run.
    for (size_t i = old; i < count; ++i)
        m_Coefficients[i] = PhysicsKit::ClothConstrainCoefficients{0.05f, 0, 0.5f, 0};
    // The array is sized even without a cloth, so the coefficients can be edited before one
    // exists.
    if (!m_Cloth || count == 0)
        return;
    if (m_ConstraintBlend == 1)
    {
        m_Cloth->setConstrainCoefficients(m_Coefficients.data(), 16);
        return;
    }
    // The scaling is done on a temporary copy. Multiplying m_Coefficients itself would compound
    // from frame to frame and lose the authored distances. A maxDistance of 0.05 at a blend of 0.5
    // goes to the kit as 0.025, and at a blend of 0 as 0.
    dynamic_array<PhysicsKit::ClothConstrainCoefficients> blended(kMemTempAlloc);
    blended.assign(m_Coefficients.begin(), m_Coefficients.end());
    for (PhysicsKit::ClothConstrainCoefficients& c : blended)
        c.maxDistance *= m_ConstraintBlend;
    m_Cloth->setConstrainCoefficients(blended.data(), 16);
}

void SkinnedCloth::SetEnabled(bool enabled)
{
    if (enabled == GetEnabled())
        return;
    Super::SetEnabled(enabled);
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (enabled)
    {
        // Enabling restarts the fade: the allowed distances grow from 0 to their full size over
        // 0.1 s, so the cloth starts on the skinned pose and loosens from there.
        m_ConstraintBlend = 0;
        m_TargetBlend = 1;
        m_BlendTime = 0.1f;
        m_FirstFrame = true;
        if (renderer)
        {
            renderer->SetAttachedCloth(this);
            Transform* anchor = AnchorOf(*renderer);
            // Distance covered while the component was off must not show up as velocity in the
            // next LateUpdate.
            m_LastRootPosition = anchor ? anchor->GetPosition() : Vector3f(0, 0, 0);
        }
        m_LastWorldVelocity = Vector3f(0, 0, 0);
    }
    else if (renderer && renderer->GetAttachedCloth() == this)
        renderer->SetAttachedCloth(nullptr);
}

void SkinnedCloth::LateUpdate()
{
    SkinnedMeshRenderer* renderer = FindRenderer();
    TimeManager* time = GetTimeManager();
    const float dt = time ? time->GetDeltaTime() : 0;
    // Without a time manager the factor is 0, so the motion terms below vanish.
    const float inverse = time ? time->GetInvDeltaTime() : 0;
    if (m_Cloth && renderer)
    {
        float r[3] = {ClothRandom::NextUniform(), ClothRandom::NextUniform(), ClothRandom::NextUniform()};
        Transform* anchor = AnchorOf(*renderer);
        Vector3f p = anchor ? anchor->GetPosition() : Vector3f(0, 0, 0);
        // Last minus current, so the vector points against the character's motion and the cloth
        // trails behind. A step of +0.1 in 0.02 s gives -5.
        Vector3f v = (m_LastRootPosition - p) * inverse;
        float s = Magnitude(v);
        const Vector3f& a = m_RandomAcceleration;
        // Each component is a * (1 - 2r), so r from 0 to 1 spans +a to -a: with a = 4 and r = 0.25
        // it is 3 - 1 = 2.
        Vector3f random(a.x * (1 - r[0]) - a.x * r[0], a.y * (1 - r[1]) - a.y * r[1], a.z * (1 - r[2]) - a.z * r[2]);
        // The velocity term grows with the square of the speed: v = -5 at a scale of 0.5 gives
        // -12.5. The last term is the change of velocity per second, so both stored values may be
        // replaced only after this line.
        Vector3f acceleration = m_ExternalAcceleration + random + v * s * m_WorldVelocityScale +
                                (v - m_LastWorldVelocity) * inverse * m_WorldAccelerationScale;
        m_LastRootPosition = p;
        m_LastWorldVelocity = v;
        m_Cloth->setExternalAcceleration(ToKit(acceleration));
    }
    if (m_ConstraintBlend != m_TargetBlend)
    {
        // A blend time of 0 would divide by zero below, so the blend jumps to its target.
        // Otherwise min and max stop it exactly on the target, which lets the inequality test
        // above end the fade. At 0.02 s per frame and a blend time of 0.1 s the step is 0.2.
        if (m_BlendTime == 0)
            m_ConstraintBlend = m_TargetBlend;
        else if (m_ConstraintBlend < m_TargetBlend)
            m_ConstraintBlend = std::min(m_TargetBlend, m_ConstraintBlend + dt / m_BlendTime);
        else
            m_ConstraintBlend = std::max(m_TargetBlend, m_ConstraintBlend - dt / m_BlendTime);
        ApplyCoefficients();
        if (m_ConstraintBlend == 0 && m_TargetBlend == 0)
            SetEnabled(false);
    }
}

void SkinnedCloth::SetVertices(const void* positions, const void* normals, void* extra, int stride)
{
    SkinnedMeshRenderer* renderer = FindRenderer();
    Mesh* mesh = renderer ? renderer->GetMesh() : nullptr;
    if (!renderer || !mesh || !positions)
        return;
    // The loop below indexes m_WeldMap by mesh vertex, so a map made for another mesh or vertex
    // count has to be rebuilt first. Create can fail, hence the cloth test that follows.
    if (mesh != m_Mesh.Resolve() || mesh->GetVertexCount() != m_WeldMap.size())
        Create();
    if (!m_Cloth)
        return;
    Transform* anchor = AnchorOf(*renderer);
    Quaternionf rotation = anchor ? anchor->GetRotation() : Quaternionf(0, 0, 0, 1);
    // For a unit quaternion the conjugate is the inverse. WriteBack applies it to the results, so
    // it must belong to the same frame as these vertices.
    QuaternionToMatrix(Conjugate(rotation), m_RootRotation);
    const UInt32 count = mesh->GetVertexCount();
    const UInt8* p = static_cast<const UInt8*>(positions);
    const UInt8* n = static_cast<const UInt8*>(normals);
    for (UInt32 i = 0; i < count; ++i)
    {
        const UInt16 k = m_WeldMap[i];
        // Several mesh vertices can share one simulated vertex, and the last one copied wins. The
        // size_t casts keep the byte offset from wrapping at 32 bits.
        std::memcpy(&m_SimulationPositions[k], p + size_t(i) * size_t(stride), 12);
        if (n)
            std::memcpy(&m_SimulationNormals[k], n + size_t(i) * size_t(stride), 12);
    }
    // On the first frame the particles themselves are placed on the skinned pose; later frames
    // move just the constraint targets and leave the particles to the simulation.
    if (m_FirstFrame)
    {
        m_FirstFrame = false;
        m_Cloth->setPositions(m_SimulationPositions.data(), 12);
    }
    m_Cloth->setConstrainPositions(m_SimulationPositions.data(), 12);
    if (n)
        m_Cloth->setConstrainNormals(m_SimulationNormals.data(), 12);
    // WriteBack writes over these input buffers, so they must be writable in spite of the const
    // parameters and stay alive until it has run.
    m_OutputPositions = static_cast<UInt8*>(const_cast<void*>(positions));
    m_OutputNormals = static_cast<UInt8*>(const_cast<void*>(normals));
    m_OutputExtra = static_cast<UInt8*>(extra);
    m_OutputStride = stride;
}

void SkinnedCloth::WriteBack()
{
    if (!m_OutputPositions)
        return;
    for (UInt32 k = 0; k < m_SimulatedVertexCount; ++k)
    {
        // The arrays are rotated in place, so a second pass would turn them twice. The cleared
        // output pointers make a repeated WriteBack return early.
        m_SimulationPositions[k] = m_RootRotation.MultiplyVector3(m_SimulationPositions[k]);
        m_SimulationNormals[k] = m_RootRotation.MultiplyVector3(m_SimulationNormals[k]);
    }
    const size_t stride = size_t(m_OutputStride);
    // Mesh vertices welded together receive the same position, which keeps seams with duplicated
    // vertices closed.
    for (size_t i = 0; i < m_WeldMap.size(); ++i)
    {
        const UInt16 k = m_WeldMap[i];
        std::memcpy(m_OutputPositions + i * stride, &m_SimulationPositions[k], 12);
        if (m_OutputNormals)
            std::memcpy(m_OutputNormals + i * stride, &m_SimulationNormals[k], 12);
    }
    if (m_OutputExtra)
    {
        for (size_t i = 0; i < m_WeldMap.size(); ++i)
        {
            // The extra vectors are not simulated, only rotated like the rest. The local copy
            // avoids assuming that the strided buffer is aligned for a Vector3f.
            Vector3f value;
            std::memcpy(&value, m_OutputExtra + i * stride, 12);
            value = m_RootRotation.MultiplyVector3(value);
            std::memcpy(m_OutputExtra + i * stride, &value, 12);
        }
    }
    // The renderer's buffers are its own between frames: only the frame that handed vertices over
    // gets them back.
    m_OutputPositions = m_OutputNormals = m_OutputExtra = nullptr;
    m_OutputStride = 0;
}

void SkinnedCloth::Cleanup()
{
    Super::Cleanup();
    SkinnedMeshRenderer* renderer = FindRenderer();
    // Detaches only itself; another cloth attached to the renderer stays.
    if (renderer && renderer->GetAttachedCloth() == this)
        renderer->SetAttachedCloth(nullptr);
}
} // namespace Corva
