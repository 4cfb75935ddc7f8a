// The bone operations of skinned renderers: bone world matrices from transforms or from an
// animator's skeleton, skin matrices, and the bone-based bounds.

#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRendererScratch.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/Kernels/MatrixKernels.h"

namespace
{
// One untouched axis is enough to call the box empty. Such infinite corners would become
// infinities or NaN under a matrix and spoil the combined bounds.
bool IsEmptyBox(const MinMaxAABB& box)
{
    for (int axis = 0; axis < 3; ++axis)
        if (box.m_Min[axis] == INFINITY || box.m_Max[axis] == -INFINITY)
            return true;
    return false;
}
} // namespace

// Fills one matrix per bind pose, from the animator's skeleton when there are no bones, else from
// the transforms. On false the contents of out must not be used.
bool SkinnedMeshRenderer::GetBoneWorldMatrices(Matrix4x4f* out)
{
    if (!m_CachedMesh)
        return false;
    const int count = int(m_CachedMesh->GetBindposes().size());
    if (m_Bones.empty() && count > 0)
    {
        // The binding is made on first use, and tried again on each call while the index list is
        // still empty.
        if (m_AnimatorBoneIndices.empty())
            CreateAnimatorBinding();
        IAnimation* animation = GetIAnimation();
        if (m_AnimatorBoneIndices.empty() || !m_Animator || !animation)
            return false;
        return animation->CalculateSkinMatrices(*m_Animator, m_AnimatorBoneIndices.data(), count, out);
    }
    // Extra bones are ignored but missing entries fail: with 20 bind poses, 25 bones use the first
    // 20 and 18 bones return false.
    if (int(m_Bones.size()) < count)
        return false;
    // One live bone is enough for success; the others get identity. If none resolves, the result
    // is false.
    bool resolved = false;
    for (int i = 0; i < count; ++i)
    {
        // A bone that is gone (or was never set) counts as not resolving.
        if (Transform* bone = m_Bones[size_t(i)].Resolve())
        {
            out[i] = bone->GetLocalToWorldMatrix();
            resolved = true;
        }
        else
            out[i].SetIdentity();
    }
    return resolved;
}

bool SkinnedMeshRenderer::GetBoneMatricesRelative(const Matrix4x4f& premultiplier, Matrix4x4f* out)
{
    if (!GetBoneWorldMatrices(out))
        return false;
    const int count = int(m_CachedMesh->GetBindposes().size());
    // Each product overwrites its own right-hand operand, so the multiply must allow output and
    // input to overlap.
    for (int i = 0; i < count; ++i)
        MultiplyMatrices4x4(&premultiplier, &out[i], &out[i]);
    return true;
}

bool SkinnedMeshRenderer::ComputeSkinMatrices(const Matrix4x4f& root, Matrix4x4f* out)
{
    if (!GetBoneWorldMatrices(out))
        return false;
    const dynamic_array<Matrix4x4f>& bindPoses = m_CachedMesh->GetBindposes();
    // Combines root, bone world matrix and bind pose for each bone, writing over the world
    // matrices just read. GetBoneMatricesRelative leaves the bind pose out because the boxes it
    // serves are already in bone space.
    MultiplyMatrixArrayNEON(&root, out, bindPoses.data(), out, int(bindPoses.size()));
    return true;
}

bool SkinnedMeshRenderer::CalculateBoneBasedBounds(const Matrix4x4f* matrices, int count, MinMaxAABB& out)
{
    // Every bone index used by the mesh needs a matrix: a highest index of 30 requires a count of
    // at least 31.
    if (!m_CachedMesh || m_CachedMesh->GetMaxBoneIndex() >= count)
        return false;
    const dynamic_array<MinMaxAABB>& boxes = m_CachedMesh->GetCachedBoneBounds();
    if (int(boxes.size()) < count)
        return false;
    // If every bone box is empty, this stays an empty box and the method still returns true.
    out = MinMaxAABB();
    for (int i = 0; i < count; ++i)
    {
        if (IsEmptyBox(boxes[size_t(i)]))
            continue;
        AABB transformed;
        TransformAABB(boxes[size_t(i)].ToAABB(), matrices[i], transformed);
        out.Encapsulate(transformed.GetMin());
        out.Encapsulate(transformed.GetMax());
    }
    return true;
}

bool SkinnedMeshRenderer::CalculateRootLocalSpaceBounds(MinMaxAABB& out)
{
    if (!m_CachedMesh)
        return false;
    const int count = int(m_CachedMesh->GetBindposes().size());
    BoneMatrixScratch matrices(count);
    Transform* root = GetActualRootBone();
    Matrix4x4f worldToLocal;
    if (root)
        worldToLocal = root->GetWorldToLocalMatrix();
    else
        worldToLocal.SetIdentity();
    // The short circuit keeps the bounds step from reading matrices that were not filled. Without
    // a root the result is in world space.
    return GetBoneMatricesRelative(worldToLocal, matrices.Get()) &&
           CalculateBoneBasedBounds(matrices.Get(), count, out);
}

void SkinnedMeshRenderer::CreateAnimatorBinding()
{
    ClearAnimatorBinding();
    Mesh* mesh = m_CachedMesh;
    if (!mesh)
        return;
    const dynamic_array<UInt32>& hashes = mesh->GetBoneNameHashes();
    // Hash i must name the bone of bind pose i, because the resulting indices are later read with
    // the bind-pose count.
    if (mesh->GetBindposes().size() != hashes.size())
    {
        ErrorStringObject("Bones do not match bindpose.", mesh->GetInstanceID());
        return;
    }
    IAnimation* animation = GetIAnimation();
    Corva::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
    Object* animator = nullptr;
    // Walks up from the renderer's own object, so the nearest animator wins.
    for (; transform && !animator; transform = transform->GetParent())
        if (Corva::GameObject* owner = transform->GetGameObject())
            animator = owner->GetComponentExactClass(kAnimatorClassID);
    if (!animator || !animation)
        return;
    m_AnimatorBoneIndices.resize_initialized(hashes.size(), 0);
    if (!animation->PathHashesToIndices(*animator, hashes.data(), int(hashes.size()), m_AnimatorBoneIndices.data()))
    {
        // A non-empty index list is what GetBoneWorldMatrices takes as bound, so a failed lookup
        // must leave it empty.
        m_AnimatorBoneIndices.clear();
        return;
    }
    // The animator is held as a raw pointer, so the renderer subscribes to its events to hear when
    // the bindings are cleared.
    m_Animator = animator;
    AddEventCallback(*animator, &SkinnedMeshRenderer::OnAnimatorEvent, this);
}
