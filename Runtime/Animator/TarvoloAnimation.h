#pragma once
// The skinning bridge of Animators whose bones live only in the animation runtime (no transform
// hierarchy): skinned renderers map their bones to avatar skeleton nodes through it, read the
// global skeleton pose, and compute their skin matrices from it, one job per mesh.

#include "Runtime/Core/Modules/ModuleInterfaces.h"

class TarvoloAnimation : public IAnimation
{
public:
    TarvoloAnimation() = default;
    virtual ~TarvoloAnimation() = default;

    // The Animator's global skeleton pose once its evaluation wrote one, else null.
    const void* GetGlobalSkeletonPose(Object& animator) override;
    // One TRS matrix per bone from the global pose, or else from the avatar's default pose placed at
    // the Animator's transform; false without an avatar constant. Indices outside the pose give
    // identity matrices.
    bool CalculateSkinMatrices(Object& animator, const int* boneIndices, int count, Matrix4x4f* outMatrices) override;
    // The skeleton node of each hash, up to the first one the avatar lacks (which is logged once);
    // false with a transform hierarchy, without an avatar skeleton, or when some hash is missing.
    bool PathHashesToIndices(Object& animator, const UInt32* nameHashes, int count, int* outIndices) override;
    SkinMatricesJobFunction GetSkinMatricesJobFunction() override;

    // The job over one SkinnedMeshAnimatorJob: out[i] = base x TRS(pose[bone i]) x bind pose[i].
    // It reads the pose, the indices and the bind poses and writes only its own output.
    static void SkinMatricesJob(void* job);
};

// Installed by the Animator class initialisation, removed by its clean-up.
void InstallTarvoloAnimation();
void RemoveTarvoloAnimation();
