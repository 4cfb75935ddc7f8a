/*
 * Draws a mesh deformed by bones and blend shapes, and keeps the bounds and world matrix that go
 * with it. Visibility messages move a renderer in and out of a shared list, and a player loop hook
 * skins the visible ones each frame; Render skins by itself only when the result is missing or
 * stale, then draws from the skinned vertex buffer. Most work uses the cached mesh pointer, so a
 * change of mesh has to pass through UpdateCachedMesh, which also drops the animator binding.
 * Bounds come either from the current bones or from a stored box in the root bone's space.
 */
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"

#include <algorithm>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRendererBlendShapeBinding.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRendererScratch.h"
#include "Runtime/Camera/Renderers/SkinningDeform.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/Vector3fSerialize.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Serialize/TypeTree/NameConversions.h"
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"

CORVA_IMPLEMENT_OBJECT_CLASS(SkinnedMeshRenderer, false)

namespace
{
// The stored local box as the file names it: "AABB" with centre and extents.
struct BoundsField
{
    // A reference, so a transfer reads from or writes straight into the renderer's own box.
    AABB& value;

    static const char* GetTypeString() { return "AABB"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value.m_Center, "m_Center");
        transfer.Transfer(value.m_Extent, "m_Extent");
    }
};

SkinnedMeshRenderer& Receiver(Object* receiver)
{
    return *static_cast<SkinnedMeshRenderer*>(receiver);
}
void OnBecameVisibleHandler(Object* receiver, int, MessageData&) { Receiver(receiver).OnBecameVisible(); }
void OnBecameInvisibleHandler(Object* receiver, int, MessageData&) { Receiver(receiver).OnBecameInvisible(); }
void OnMeshDeleteHandler(Object* receiver, int, MessageData&) { Receiver(receiver).OnMeshDeleted(); }
void OnMeshChangedHandler(Object* receiver, int, MessageData&) { Receiver(receiver).OnMeshChanged(); }

// Every frame the visible renderers are skinned again from where their bones are now: a bone
// that moved changes no mesh, so nothing else would skin it.
void SkinVisibleRenderers()
{
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1);
}

void InitializeSkinnedMeshRendererClass()
{
    GetPlayerLoopServices().skinningUpdateAll = &SkinVisibleRenderers;
    const int id = SkinnedMeshRenderer::ClassID;
    RegisterMessageCallback(id, kOnBecameVisible, &OnBecameVisibleHandler, 0);
    RegisterMessageCallback(id, kOnBecameInvisible, &OnBecameInvisibleHandler, 0);
    RegisterMessageCallback(id, kOnDidModifyMeshDelete, &OnMeshDeleteHandler, 0);
    RegisterMessageCallback(id, kOnDidModifyMesh, &OnMeshChangedHandler, 0);
    RegisterBlendShapeBinding();
}

void CleanupSkinnedMeshRendererClass()
{
    // The hook is cleared only while it is still this one, so a function installed by someone else
    // stays.
    if (GetPlayerLoopServices().skinningUpdateAll == &SkinVisibleRenderers)
        GetPlayerLoopServices().skinningUpdateAll = nullptr;
    UnregisterBlendShapeBinding();
    // The list is a function static and outlives the class shutdown, so the nodes still in it are
    // unlinked.
    SkinnedMeshRenderer::GetVisibleList().ClearLinksOfAll();
}

// Bones per vertex the kernels and the influence arrays exist for: 1 and 2 as they are,
// everything else (3 included) as 4.
int ValidBonesPerVertex(int bones)
{
    return bones == 1 || bones == 2 ? bones : 4;
}
} // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer(int memoryLabel, ObjectCreationMode mode)
    : Renderer(kRendererType, memoryLabel, mode),
      m_Bones(memoryLabel),
      m_BlendShapeWeights(memoryLabel),
      m_AnimatorBoneIndices(memoryLabel),
      m_CPUOutput(kMemSkinning),
      m_MeshNode(this),
      m_VisibleNode(this)
{
}

// The animator holds a callback with this object as its user data, and the mesh and the visible
// list hold its nodes. All of them have to let go before the memory does.
SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    if (m_GPUSkinning)
        GetGfxDevice().DeleteGPUSkinningInfo(m_GPUSkinning);
    if (m_SkinVBO)
        GetGfxDevice().DeleteVBO(m_SkinVBO);
    m_MeshNode.RemoveFromList();
    m_VisibleNode.RemoveFromList();
    ClearAnimatorBinding();
}

// The order of the fields and the Align calls define the stored layout; moving one changes the
// format.
template <class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    transfer.Transfer(m_Quality, "m_Quality", 0x800);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", 0x800);
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones");
    transfer.Align();
    transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
    transfer.Transfer(m_RootBone, "m_RootBone");
    BoundsField bounds{m_AABB};
    transfer.Transfer(bounds, "m_AABB");
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB");
    transfer.Align();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(SkinnedMeshRenderer)

void SkinnedMeshRenderer::ResetToDefaults()
{
    Renderer::ResetToDefaults();
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
    m_AABB = AABB::zero;
}

// Can run more than once, so the skinning info is created only if missing. UpdateCachedMesh has to
// come before ResizeBlendShapeWeights, because it sets the channel count that the weights are
// sized to.
void SkinnedMeshRenderer::OnAfterLoad(int mode)
{
    if (!m_GPUSkinning)
        m_GPUSkinning = GetGfxDevice().CreateGPUSkinningInfo();
    Renderer::OnAfterLoad(mode);
    UpdateCachedMesh();
    UpdateVisibleList(IsGameObjectActiveInHierarchy());
    SetTransformDirty();
    ResizeBlendShapeWeights();
}

// Gives the weights one entry per channel of the current mesh; added entries start at 0.
void SkinnedMeshRenderer::ResizeBlendShapeWeights()
{
    if (m_BlendShapeWeights.size() != m_BlendShapeChannelCount)
        m_BlendShapeWeights.resize_initialized(m_BlendShapeChannelCount, 0.0f);
}

void SkinnedMeshRenderer::Deactivate(int operation)
{
    Renderer::Deactivate(operation);
    m_VisibleNode.RemoveFromList();
    ClearAnimatorBinding();
}

void SkinnedMeshRenderer::UpdateRenderer()
{
    const bool active = IsGameObjectActiveInHierarchy();
    // The box depends on the root bone or the bones, not just on the renderer's own transform, so
    // it is marked dirty here before the base update runs.
    if (GetEnabled() && active && (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0))
    {
        SetInRendererList(true);
        SetTransformDirty();
    }
    UpdateVisibleList(active);
    Renderer::UpdateRenderer();
}

// Puts the list membership in line with the three conditions. It can be called at any time: a node
// already in the list is not added twice.
void SkinnedMeshRenderer::UpdateVisibleList(bool activeInHierarchy)
{
    const bool belongs = m_Visible && GetEnabled() && activeInHierarchy;
    if (belongs && !m_VisibleNode.IsInList())
        SkinnedMeshRenderer::GetVisibleList().push_back(m_VisibleNode);
    else if (!belongs)
        m_VisibleNode.RemoveFromList();
}

void SkinnedMeshRenderer::OnBecameVisible()
{
    m_Visible = true;
    if (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0)
        SetTransformDirty();
    UpdateVisibleList(IsGameObjectActiveInHierarchy());
    // While out of the visible list the renderer misses the per-frame skinning, so the next Render
    // must not reuse the old vertices.
    m_SkinNeeded = true;
}

void SkinnedMeshRenderer::OnBecameInvisible()
{
    m_Visible = false;
    UpdateVisibleList(IsGameObjectActiveInHierarchy());
}

// With the channel count at 0, reading a weight gives 0 and setting one is refused until a mesh is
// cached again.
void SkinnedMeshRenderer::OnMeshDeleted()
{
    m_CachedMesh = nullptr;
    m_BlendShapeChannelCount = 0;
}

List<SkinnedMeshRenderer>& SkinnedMeshRenderer::GetVisibleList()
{
    static List<SkinnedMeshRenderer> list;
    return list;
}

int SkinnedMeshRenderer::GetVisibleSkinnedRendererCount()
{
    int count = 0;
    List<SkinnedMeshRenderer>& list = SkinnedMeshRenderer::GetVisibleList();
    for (ListNode<SkinnedMeshRenderer>* node = list.begin(); node != list.end(); node = node->GetNext())
        ++count;
    return count;
}

// ---------------------------------------------------------------------------------------------
// Script-facing operations

void SkinnedMeshRenderer::SetMesh(Mesh* mesh)
{
    m_Mesh = PPtr<Mesh>(mesh);
    // Drawing and bounds read the cached pointer and not m_Mesh, so it is refreshed at once.
    UpdateCachedMesh();
}

Mesh* SkinnedMeshRenderer::GetMesh() const
{
    return m_Mesh.Resolve();
}

void SkinnedMeshRenderer::SetBones(const dynamic_array<PPtr<Transform>>& bones)
{
    m_Bones = bones;
    // Bones given explicitly replace those bound through an animator; an empty array leaves that
    // binding in place.
    if (!m_Bones.empty())
        ClearAnimatorBinding();
}

Transform* SkinnedMeshRenderer::GetRootBone() const
{
    return m_RootBone.Resolve();
}

void SkinnedMeshRenderer::SetRootBone(Transform* root)
{
    m_RootBone = PPtr<Transform>(root);
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    if (IsGameObjectActiveInHierarchy())
        SetInRendererList(true);
    MarkSceneNodeDirty();
}

AABB SkinnedMeshRenderer::GetLocalAABB()
{
    // The refresh runs even when the stored box is returned below, because it may recompute m_AABB
    // as well.
    if (IsTransformDirty() || IsBoundsDirty())
    {
        RefreshTransformInfo();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
    return m_UpdateWhenOffscreen ? m_LocalAABB : m_AABB;
}

void SkinnedMeshRenderer::SetLocalAABB(const AABB& bounds)
{
    m_AABB = bounds;
    // Keeps RefreshTransformInfo from replacing the box just given with a computed one.
    m_DirtyAABB = false;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const
{
    // The array can be shorter than the channel count until a weight is set. With 5 channels and 3
    // stored weights, index 3 reads as 0.
    const size_t limit = std::min<size_t>(m_BlendShapeChannelCount, m_BlendShapeWeights.size());
    return index >= 0 && size_t(index) < limit ? m_BlendShapeWeights[size_t(index)] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float value)
{
    // A negative index is refused like one beyond the channels.
    if (index < 0 || UInt32(index) >= m_BlendShapeChannelCount)
    {
        ErrorStringObject(FormatString("Array index (%d) is out of bounds (size=%d)", index, int(m_BlendShapeWeights.size()))
                              .c_str(),
                          GetInstanceID());
        return;
    }
    // A change of mesh does not resize the weights itself, so the array grows here on the first
    // write past its end.
    if (size_t(index) >= m_BlendShapeWeights.size())
        m_BlendShapeWeights.resize_initialized(m_BlendShapeChannelCount, 0.0f);
    m_BlendShapeWeights[size_t(index)] = value;
}

// The root bone if one resolves, else the renderer's own transform; null without a game object.
Transform* SkinnedMeshRenderer::GetActualRootBone()
{
    if (Transform* root = m_RootBone.Resolve())
        return root;
    Corva::GameObject* gameObject = GetGameObject();
    return gameObject ? gameObject->GetTransform() : nullptr;
}

void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh.Resolve();
    if (mesh != m_CachedMesh)
    {
        // Makes the next Render skin again, since the skinned buffer still holds the previous
        // mesh.
        m_MeshDirty = true;
        m_CachedMesh = mesh;
        MarkSceneNodeDirty();
        SetTransformDirty();
        // The node can be in only one mesh's user list, so it leaves the old one before joining
        // the new.
        m_MeshNode.RemoveFromList();
        if (!mesh)
        {
            m_BlendShapeChannelCount = 0;
            ClearAnimatorBinding();
            return;
        }
        mesh->AddObjectUser(m_MeshNode);
    }
    // Runs for an unchanged pointer too, because the same mesh may have gained or lost blend
    // shapes.
    m_BlendShapeChannelCount = mesh ? UInt32(mesh->GetBlendShapeData().channels.size()) : 0;
    ClearAnimatorBinding();
}

void SkinnedMeshRenderer::ClearAnimatorBinding()
{
    if (!m_Animator)
        return;
    // Must happen while m_Animator is still set; function and user data together name the callback
    // to remove.
    RemoveEventCallback(*m_Animator, &SkinnedMeshRenderer::OnAnimatorEvent, this);
    m_AnimatorBoneIndices.clear();
    m_Animator = nullptr;
}

void SkinnedMeshRenderer::OnAnimatorEvent(void* userData, Object* animator, int eventKind)
{
    SkinnedMeshRenderer& renderer = *static_cast<SkinnedMeshRenderer*>(userData);
    // Cleared bindings leave the animator alive, so the callback has to be taken off it as well.
    if (eventKind == kAnimatorClearedBindingsEvent)
        renderer.ClearAnimatorBinding();
    else if (eventKind == kObjectEventDestroyed && renderer.m_Animator == animator)
    {
        // The animator is going away with its callback list: only forget it.
        renderer.m_AnimatorBoneIndices.clear();
        renderer.m_Animator = nullptr;
    }
}

int SkinnedMeshRenderer::GetEffectiveBonesPerVertex() const
{
    // The renderer's own quality wins over the global setting; 0 means to follow the setting, or
    // to use 4 without one.
    if (m_Quality != 0)
        return ValidBonesPerVertex(m_Quality);
    const QualitySettings* settings = GetQualitySettingsPtr();
    return ValidBonesPerVertex(settings ? settings->GetCurrent().blendWeights : 4);
}

bool SkinnedMeshRenderer::IsSkinned() const
{
    // Also true without a cached mesh. A false result therefore guarantees a mesh, which
    // RefreshTransformInfo relies on.
    return !(m_CachedMesh && m_CachedMesh->GetSkin().empty());
}

// ---------------------------------------------------------------------------------------------
// World matrix and bounds

void SkinnedMeshRenderer::RefreshTransformInfo()
{
    // Recomputes the world matrix, transform type and both boxes from the root bone. The boxes
    // come from the live bones if offscreen updating is on and that succeeds, else from m_AABB.
    Transform* root = GetActualRootBone();
    if (!root)
    {
        m_WorldMatrix.SetIdentity();
        m_TransformType = kTransformNoScale;
        m_InverseScale = 1.0f;
        m_LocalAABB = m_WorldAABB = m_AABB;
        return;
    }
    Vector3f position;
    Quaternionf rotation;
    const int rootType = root->GetPositionRotationAndType(position, rotation);
    const bool skinned = IsSkinned();
    // Without bones, nothing else would apply the root's scale, so the full matrix is used. With
    // bones, only position and rotation are taken and just the mirrored flag of the type is kept.
    if (!skinned && rootType != kTransformNoScale)
    {
        m_WorldMatrix = root->GetLocalToWorldMatrix();
        float scale = 1.0f;
        m_TransformType = ClassifyMatrixScale(m_WorldMatrix, scale, 1e-5f);
        // A scale of 2 gives 0.5.
        m_InverseScale = 1.0f / scale;
    }
    else
    {
        m_TransformType = rootType & kTransformOddNegativeScale;
        m_WorldMatrix.SetTR(position, rotation);
        m_InverseScale = 1.0f;
    }
    // Normals blended from more than one bone need renormalising.
    if (GetEffectiveBonesPerVertex() != 1)
        m_TransformType |= kTransformNonUniformScale;

    const int boneCount = m_CachedMesh ? int(m_CachedMesh->GetBindposes().size()) : 0;
    if (m_UpdateWhenOffscreen && skinned)
    {
        BoneMatrixScratch matrices(boneCount);
        MinMaxAABB box;
        // If the bone matrices or the bounds cannot be computed, the code goes on to the stored
        // box.
        if (GetBoneWorldMatrices(matrices.Get()) && CalculateBoneBasedBounds(matrices.Get(), boneCount, box))
        {
            m_WorldAABB = box.ToAABB();
            TransformAABBToLocal(m_WorldAABB, position, rotation, m_LocalAABB);
            return;
        }
    }
    if (m_DirtyAABB)
    {
        if (skinned)
        {
            MinMaxAABB box;
            if (CalculateRootLocalSpaceBounds(box))
            {
                m_AABB = box.ToAABB();
                m_DirtyAABB = false;
            }
            else
                m_AABB = AABB::zero;
        }
        else
        {
            m_AABB = m_CachedMesh->GetBounds();
            m_DirtyAABB = false;
        }
    }
    if (rootType != kTransformNoScale)
    {
        const Matrix4x4f& localToWorld = root->GetLocalToWorldMatrix();
        TransformAABB(m_AABB, localToWorld, m_WorldAABB);
        // The local box belongs to a frame without scale. Multiplying the inverse of position and
        // rotation by the full matrix leaves just the scale: for a root at x = 5 with scale 2, a
        // centred box of extent 1 gets extent 2 in both boxes, centred at 5 in world space and at
        // 0 locally.
        Matrix4x4f inverse, local;
        inverse.SetTRInverse(position, rotation);
        MultiplyMatrices4x4(&inverse, &localToWorld, &local);
        TransformAABB(m_AABB, local, m_LocalAABB);
    }
    else
    {
        // Without scale both frames agree, so only the world box needs transforming.
        m_LocalAABB = m_AABB;
        TransformAABBPositionRotation(m_AABB, position, rotation, m_WorldAABB);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing and baking

void SkinnedMeshRenderer::Render(int subsetIndex, const ShaderChannelBindings& channels)
{
    if (!m_CachedMesh)
        return;
    if (m_CachedMesh->GetSkin().empty() && m_CachedMesh->GetBlendShapeData().channels.empty())
    {
        ErrorStringObject("SkinnedMeshRenderer requires a mesh with skinning or blendshape information.",
                          GetInstanceID());
        return;
    }
    // Normally the per-frame update has already skinned the mesh. It is done here after becoming
    // visible, after a mesh change, or when the buffer is absent or its contents were lost.
    if (m_SkinNeeded || m_MeshDirty || !m_SkinVBO || m_SkinVBO->IsVertexBufferLost())
    {
        // Cloth needs normals even if the shader does not read them.
        const UInt32 mask = channels.GetSourceMap() | (m_Cloth ? (1u << kChannelNormal) : 0u);
        if (!SkinImmediate(mask))
            return;
    }
    if (!m_SkinVBO)
        return;
    if (const ShaderPropertyBlock* block = GetCustomProperties())
        GetGfxDevice().SetMaterialProperties(
            reinterpret_cast<const MaterialPropertyEntry*>(block->GetPropertiesBegin()),
            (size_t)block->GetPropertyCount(), block->GetValuesBegin(), (size_t)block->GetValueCount());
    DrawUtil::DrawVBOSubmesh(*m_SkinVBO, *m_CachedMesh, channels, subsetIndex);
}

// Writes the current pose into target as an ordinary mesh without bone weights. The source may not
// be the target, whose vertices are resized while the source is still being read.
void SkinnedMeshRenderer::BakeMesh(Mesh& target)
{
    Mesh* source = m_CachedMesh;
    if (!source || source == &target)
        return;
    const PPtr<Transform> savedRoot = m_RootBone;
    // With no root bone, GetActualRootBone falls back to the renderer's own transform, so the pose
    // is baked relative to the renderer. Every exit from here on has to restore the saved root.
    m_RootBone = PPtr<Transform>();

    SkinMeshInfo info;
    // On failure the target has not been touched yet.
    if (!PrepareSkin(source->GetAvailableChannels(), kSkinNoVertexBuffer, info, nullptr))
    {
        m_RootBone = savedRoot;
        return;
    }
    const VertexData& from = source->GetVertexData();
    StreamLayout streams;
    for (int s = 0; s < kVertexStreamCount; ++s)
        streams.channelMasks[s] = from.GetStream(s).channelMask;
    ChannelLayout layout = source->GetChannelsLayout();
    // Channels absent from the source keep the default layout entry.
    for (int c = 0; c < kVertexChannelCount; ++c)
        if (from.GetChannel(c).dimension != 0)
            layout.channels[c] = {from.GetChannel(c).format, from.GetChannel(c).dimension};
    // The target may still be in use by an earlier draw, so this wait has to precede any change to
    // its vertices.
    target.WaitForPendingUse();
    // The vertices written below are already posed; weights left on the target would describe a
    // deformation it no longer needs.
    target.SetBoneWeights(nullptr, 0);
    target.ResizeVertices(source->GetVertexCount(), m_SkinChannels, streams, layout);

    VertexData& to = target.GetVertexData();
    // Taken after ResizeVertices, which may move the vertex data. The deformation writes into
    // stream 0.
    info.outVertices = to.GetDataPtr() + to.GetStream(0).offset;
    DeformSkinnedMesh(info);
    info.FreeBuffer();

    // Copies the channels that lie outside stream 0 and so were not written above. If the skin
    // channels are 0b1111 and stream 0 holds 0b0011, this copies 0b1100.
    VertexData::CopyChannels(source->GetVertexCount(), m_SkinChannels & ~from.GetStream(0).channelMask, from, to);
    target.SetSubMeshCount(source->GetSubMeshCount());
    for (UInt32 s = 0; s < source->GetSubMeshCount(); ++s)
    {
        const SubMesh& sub = source->GetSubMesh(s);
        target.SetIndexData(s, sub.indexCount, source->GetSubMeshIndexData(s), sub.topology, kIndices16Bit);
    }
    target.SetChannelsDirty(m_SkinChannels, true);

    const int boneCount = int(source->GetBindposes().size());
    // Without bones, or if either calculation fails, the target's bounds are not set here.
    if (boneCount > 0)
    {
        BoneMatrixScratch matrices(boneCount);
        MinMaxAABB box;
        Transform* own = GetActualRootBone();
        // Uses the temporary root, so the bounds are relative to the renderer's own transform,
        // leaving out its scale.
        const Matrix4x4f relative = own ? own->GetWorldToLocalMatrixNoScale() : Matrix4x4f().SetIdentity();
        if (GetBoneMatricesRelative(relative, matrices.Get()) &&
            CalculateBoneBasedBounds(matrices.Get(), boneCount, box))
            target.SetBounds(box.ToAABB());
    }
    m_RootBone = savedRoot;
}

void SkinnedMeshRenderer::RegisterSkinnedMeshRendererClass()
{
    // Repeated calls do nothing. The base renderer classes are registered before this one.
    if (Object::HasClassCallbacks(ClassID))
        return;
    RegisterRendererClasses();
    // Lets data stored under the name m_LodMesh load into m_Mesh.
    RegisterFieldRename("SkinnedMeshRenderer", "m_LodMesh", "m_Mesh");
    RegisterFieldRename("SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen");
    Object::RegisterClassCallbacks(ClassID, &SkinnedMeshRenderer::RegisterClass, &InitializeSkinnedMeshRendererClass,
                                   nullptr, &CleanupSkinnedMeshRendererClass);
}
