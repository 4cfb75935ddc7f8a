/*
 * Turns skeleton poses into matrices for skinned meshes. The direct call and the job share
 * BoneMatrices; the job then multiplies in the root and bind pose matrices, while
 * CalculateSkinMatrices stops at the bone matrices. The job gets its pose as an untyped pointer
 * and touches no Animator. One instance, kept in g_Installed, is what the rest of the engine
 * reaches through the installed interface.
 */
#include "Runtime/Animator/TarvoloAnimation.h"

#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/Tarvolo/AvatarConstant.h"
#include "Runtime/Animator/Tarvolo/Skeleton.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/GfxDevice/Kernels/MatrixKernels.h"

namespace
{
TarvoloAnimation* g_Installed = nullptr;

// The class is checked before the static cast, so an object of another class gives null and the
// callers answer null or false.
Animator* AsAnimator(Object& object)
{
    return Object::IsDerivedFrom(object.GetClassID(), Animator::ClassID) ? static_cast<Animator*>(&object) : nullptr;
}

// TRS of the transform with its rotation normalised by the refined reciprocal square root.
void TRSMatrix(const tarvolo::xform& x, Matrix4x4f& out)
{
    using namespace tarvolo::math;
    tarvolo::float4 q;
    Store(q, Normalize4(Load(x.q)));
    out.SetTRS(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(q.x, q.y, q.z, q.w), Vector3f(x.s.x, x.s.y, x.s.z));
}

// Every element of out is written, so callers need not initialise it. With a pose of 3 nodes, the
// indices 2, -1, 3 give the matrix of node 2 and then two identities; the sign is tested before
// the cast, which would turn -1 into a huge index.
void BoneMatrices(const tarvolo::SkeletonPose& pose, const int* boneIndices, int count, Matrix4x4f* out)
{
    for (int i = 0; i < count; ++i)
    {
        const int index = boneIndices[i];
        if (index >= 0 && (UInt32)index < pose.m_Count && !pose.m_X.IsNull())
            TRSMatrix(pose.m_X[(UInt32)index], out[i]);
        else
            out[i].SetIdentity();
    }
}

// The constant the Animator holds itself comes first; the asset of its Avatar serves only when
// there is none.
const tarvolo::AvatarConstant* AvatarConstantOf(Animator& animator)
{
    if (const tarvolo::AvatarConstant* constant = animator.GetAvatarConstant())
        return constant;
    Avatar* avatar = animator.GetAvatar();
    return avatar ? avatar->GetAsset() : nullptr;
}
} // namespace

const void* TarvoloAnimation::GetGlobalSkeletonPose(Object& object)
{
    Animator* animator = AsAnimator(object);
    return animator ? animator->GetGlobalSkeletonPose() : nullptr;
}

bool TarvoloAnimation::CalculateSkinMatrices(Object& object, const int* boneIndices, int count, Matrix4x4f* outMatrices)
{
    Animator* animator = AsAnimator(object);
    if (!animator)
        return false;
    if (const tarvolo::SkeletonPose* pose = animator->GetGlobalSkeletonPose())
    {
        BoneMatrices(*pose, boneIndices, count, outMatrices);
        return true;
    }
    const tarvolo::AvatarConstant* avatar = AvatarConstantOf(*animator);
    if (!avatar || avatar->m_AvatarSkeleton.IsNull() || avatar->m_DefaultPose.IsNull())
        return false;
    const tarvolo::Skeleton& skeleton = *avatar->m_AvatarSkeleton;
    tarvolo::memory::TarvoloAllocator allocator(kMemAnimation);
    tarvolo::SkeletonPose* pose = tarvolo::CreateSkeletonPose(skeleton, allocator);
    if (!pose)
        return false;
    // The work goes on in a temporary copy because the root is replaced and the pose converted in
    // place below; the avatar's own default pose must keep its values.
    tarvolo::CopySkeletonPose(*avatar->m_DefaultPose, *pose);
    Corva::GameObject* gameObject = animator->GetGameObject();
    if (Transform* transform = gameObject ? gameObject->GetTransform() : nullptr; transform && pose->m_Count > 0)
    {
        const Vector3f p = transform->GetPosition();
        const Quaternionf q = transform->GetRotation();
        const Vector3f s = transform->GetLossyScale();
        // Node 0 is overwritten, not combined, with the world placement. This has to come before
        // the conversion to global space, which hands the root's placement on to the other nodes.
        tarvolo::xform& root = pose->m_X[0];
        root.t = tarvolo::float4(p.x, p.y, p.z, 0.0f);
        root.q = tarvolo::float4(q.x, q.y, q.z, q.w);
        root.s = tarvolo::float4(s.x, s.y, s.z, 1.0f);
    }
    tarvolo::SkeletonPoseLocalToGlobal(skeleton, *pose, *pose);
    BoneMatrices(*pose, boneIndices, count, outMatrices);
    tarvolo::DestroySkeletonPose(pose, allocator);
    return true;
}

bool TarvoloAnimation::PathHashesToIndices(Object& object, const UInt32* nameHashes, int count, int* outIndices)
{
    Animator* animator = AsAnimator(object);
    if (!animator || animator->GetHasTransformHierarchy())
        return false;
    const tarvolo::AvatarConstant* avatar = animator->GetAvatarConstant();
    if (!avatar || avatar->m_AvatarSkeleton.IsNull())
        return false;
    // An empty request succeeds only after the checks above, so without an avatar skeleton it
    // still answers false.
    if (count <= 0)
        return true;
    for (int i = 0; i < count; ++i)
    {
        // The failing entry is left at -1 and those after it are not written, so the output is
        // usable only when the result is true.
        outIndices[i] = tarvolo::FindIndexByID(*avatar->m_AvatarSkeleton, nameHashes[i]);
        if (outIndices[i] != -1)
            continue;
        Avatar* asset = animator->GetAvatar();
        // The avatar's name is text from a file: it goes in as text, never as a format.
        LogEngineMessage(std::string("The input bones do not match the skeleton of the Avatar(") +
                             (asset ? asset->GetName() : "") +
                             ").\nPlease check if the Avatar is generated in optimized mode, or if the Avatar is valid "
                             "for the attached SkinnedMeshRenderer.",
                         0, "", __LINE__, kLogModeError, asset ? asset->GetInstanceID() : 0, 0);
        return false;
    }
    return true;
}

IAnimation::SkinMatricesJobFunction TarvoloAnimation::GetSkinMatricesJobFunction()
{
    return &TarvoloAnimation::SkinMatricesJob;
}

void TarvoloAnimation::SkinMatricesJob(void* data)
{
    SkinnedMeshAnimatorJob& job = *static_cast<SkinnedMeshAnimatorJob*>(data);
    const auto* pose = static_cast<const tarvolo::SkeletonPose*>(job.pose);
    if (!pose || !job.outMatrices || job.boneCount <= 0)
        return;
    // The bone matrices go into the output first and are then multiplied in place, so no scratch
    // array is needed; a kernel used here has to read element i before it writes it.
    BoneMatrices(*pose, job.boneIndices, job.boneCount, job.outMatrices);
    MultiplyMatrixArrayNEON(&job.rootMatrix, job.outMatrices, job.bindPoses, job.outMatrices, job.boneCount);
}

void InstallTarvoloAnimation()
{
    // A repeated call keeps the existing instance and only registers it again.
    if (!g_Installed)
        g_Installed = NewObjectWithLabel<TarvoloAnimation>(kMemAnimation);
    SetIAnimation(g_Installed);
}

void RemoveTarvoloAnimation()
{
    // The interface is cleared only while it still points at this instance, so another
    // implementation set in the meantime stays installed. It is cleared before the deletion so
    // that it never points at a freed object.
    if (GetIAnimation() == g_Installed)
        SetIAnimation(nullptr);
    DeleteObjectWithLabel(g_Installed, kMemAnimation);
    g_Installed = nullptr;
}
