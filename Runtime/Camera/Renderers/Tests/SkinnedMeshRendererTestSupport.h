#pragma once
// Skinned meshes built from code, bone game objects, and stand-ins for the animation and
// physics modules that answer known values and record what reached them.

#include <string>
#include <vector>

#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"

class QualitySettings;

namespace SkinnedMeshTesting
{
// An animator on class ID 95 (the engine's own is not part of this build).
class TestAnimator : public Behaviour
{
    CORVA_OBJECT_CLASS(TestAnimator, Behaviour, 95)
public:
    TestAnimator(int label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

// Name hashes of a mesh's bones.
void SetBoneNameHashes(Mesh& mesh, const std::vector<UInt32>& hashes);
// Registers the animator stand-in, then the renderer test engine.
void EnsureEngineInitialized();
// The process's quality settings with the current level's blend weights set to the value as it
// is (no clamping).
QualitySettings& UseQualityBlendWeights(int blendWeights);

struct Influence
{
    float weight[4];
    int bone[4];
};

// A mesh of the given positions (and normals when given) with one triangle-list submesh over all
// vertices in threes, bone influences when given and identity bind poses for boneCount bones.
Mesh& MakeSkinnedMesh(const char* name, const std::vector<Vector3f>& positions, const std::vector<Influence>& influences,
                      int boneCount, const std::vector<Vector3f>& normals = {});
// Adds a blend-shape channel whose frames move vertex `vertex` by frameDeltas[k] at full weight
// fullWeights[k]; the vertex layout is made the skinned one.
void AddBlendShapeChannel(Mesh& mesh, const char* name, UInt32 vertex, const std::vector<Vector3f>& frameDeltas,
                          const std::vector<float>& fullWeights);

// Game objects at world positions (no parent unless given), their transforms as bone references.
Corva::GameObject& MakeBone(const char* name, const Vector3f& position, Transform* parent = nullptr);
dynamic_array<PPtr<Transform>> BoneReferences(const std::vector<Corva::GameObject*>& bones);

// Deformed positions of the renderer's mesh, baked into a fresh mesh.
std::vector<Vector3f> BakedPositions(SkinnedMeshRenderer& renderer);

// An animation module whose skeleton node i sits at translation (10 (i + 1), 0, 0); name hash h
// names node h - 1000. Counts the lookups; a pose handle is given only when asked to.
class FakeAnimation final : public IAnimation
{
public:
    const void* GetGlobalSkeletonPose(Object& animator) override;
    bool CalculateSkinMatrices(Object& animator, const int* boneIndices, int count, Matrix4x4f* out) override;
    bool PathHashesToIndices(Object& animator, const UInt32* hashes, int count, int* outIndices) override;
    SkinMatricesJobFunction GetSkinMatricesJobFunction() override;

    static Matrix4x4f NodeMatrix(int node);

    int lookups = 0;
    int matrixCalls = 0;
    int jobRuns = 0;
    bool givePose = false;
};

class FakePhysics final : public IPhysics
{
public:
    void* CreateMeshFromStream(int, void*) override { return nullptr; }
    void ReleaseTriangleMesh(void*) override {}
    void ReleaseConvexMesh(void*) override {}
    void* CreateMeshFromMesh(Mesh*, int, const Matrix4x4f&, int) override { return nullptr; }
    void* CookMeshToNewStream(Mesh*, int) override { return nullptr; }
    void ReleaseStream(void*) override {}
    void CapsuleColliderSetHeight(Object*, float) override {}
    void SetSkinnedClothVertices(Object& cloth, void* vertices, void* normals, void* tangents, int stride) override;

    struct Call
    {
        Object* cloth;
        void* vertices;
        void* normals;
        void* tangents;
        int stride;
    };
    std::vector<Call> calls;
};
} // namespace SkinnedMeshTesting
