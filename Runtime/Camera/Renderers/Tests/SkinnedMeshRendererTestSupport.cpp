/*
 * Builds skinned meshes, bone objects and quality settings in memory, and answers for the
 * animation and physics modules with predictable values. FakeAnimation::NodeMatrix is the one
 * source of node positions for both the direct matrix call and the job, so tests tell the two
 * routes apart by the counters. The job receives just its data record and reaches its counter
 * through g_JobOwner, so GetSkinMatricesJobFunction must have run before the job does. Quality
 * settings live in a global manager slot and carry over from one test to the next.
 */
#include "Runtime/Camera/Renderers/Tests/SkinnedMeshRendererTestSupport.h"

#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace SkinnedMeshTesting
{
CORVA_IMPLEMENT_OBJECT_CLASS(TestAnimator, false)

void EnsureEngineInitialized()
{
    static bool done = false;
    if (!done)
    {
        done = true;
        Object::RegisterClassCallbacks(TestAnimator::ClassID, &TestAnimator::RegisterClass, nullptr, nullptr, nullptr);
        // Renderers that update join the culling scene.
        CreateCullingScene();
    }
    // Runs on every call, after the first one has registered the animator class and made the
    // culling scene.
    MeshRendererTesting::EnsureEngineInitialized();
}

QualitySettings& UseQualityBlendWeights(int blendWeights)
{
    EnsureEngineInitialized();
    QualitySettings* settings = GetQualitySettingsPtr();
    if (!settings)
    {
        settings = static_cast<QualitySettings*>(
            Object::Produce(QualitySettings::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        settings->ResetToDefaults();
        SetGlobalManager(kQualitySettingsSlot, settings);
    }
    settings->GetLevels()[size_t(settings->GetCurrentIndex())].blendWeights = blendWeights;
    return *settings;
}

Mesh& MakeSkinnedMesh(const char* name, const std::vector<Vector3f>& positions, const std::vector<Influence>& influences,
                      int boneCount, const std::vector<Vector3f>& normals)
{
    Mesh& mesh = MeshRendererTesting::NewMesh(name);
    mesh.SetVertices(positions.data(), UInt32(positions.size()));
    if (!normals.empty())
        mesh.SetNormals(normals.data(), UInt32(normals.size()));
    // Rounds down to whole triangles: 7 positions give 7 - 1 = 6 indices, and the last vertex
    // belongs to no triangle.
    std::vector<SInt32> indices(positions.size() - positions.size() % 3);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = SInt32(i);
    mesh.SetSubMeshCount(1);
    mesh.SetIndicesFromScript(indices.data(), UInt32(indices.size()), 0, kTopologyTriangles);
    if (!influences.empty())
    {
        std::vector<BoneInfluence> skin(influences.size());
        for (size_t v = 0; v < influences.size(); ++v)
            for (int k = 0; k < 4; ++k)
            {
                skin[v].weight[k] = influences[v].weight[k];
                skin[v].boneIndex[k] = influences[v].bone[k];
            }
        mesh.SetBoneWeights(skin.data(), UInt32(skin.size()));
    }
    std::vector<Matrix4x4f> poses;
    poses.resize(size_t(boneCount));
    // With identity bind poses, a bone's matrix alone moves the vertices, so expected positions
    // can be added up by hand.
    for (Matrix4x4f& pose : poses)
        pose.SetIdentity();
    mesh.SetBindposes(poses.data(), UInt32(poses.size()));
    return mesh;
}

void AddBlendShapeChannel(Mesh& mesh, const char* name, UInt32 vertex, const std::vector<Vector3f>& frameDeltas,
                          const std::vector<float>& fullWeights)
{
    BlendShapeData& data = mesh.GetBlendShapeData();
    MeshBlendShapeChannel channel;
    channel.name = name;
    channel.nameHash = 0;
    // Must be read before the loop appends frames: it is the index of this channel's first frame.
    // After one channel of one frame, the next channel gets 1.
    channel.frameIndex = SInt32(data.shapes.size());
    channel.frameCount = SInt32(frameDeltas.size());
    for (size_t k = 0; k < frameDeltas.size(); ++k)
    {
        // Each frame is a shape of one vertex, starting at the current end of the shared vertex
        // list. Shapes and full weights grow together, so fullWeights needs an entry for each
        // delta.
        data.shapes.push_back(MeshBlendShape{UInt32(data.vertices.size()), 1, false, false});
        data.vertices.push_back(BlendShapeVertex{frameDeltas[k], Vector3f(0, 0, 0), Vector3f(0, 0, 0), vertex});
        data.fullWeights.push_back(fullWeights[k]);
    }
    data.channels.push_back(channel);
    mesh.UpdateVertexLayout();
}

void SetBoneNameHashes(Mesh& mesh, const std::vector<UInt32>& hashes)
{
    mesh.GetBoneNameHashes().assign(hashes.data(), hashes.data() + hashes.size());
}

Corva::GameObject& MakeBone(const char* name, const Vector3f& position, Transform* parent)
{
    Corva::GameObject& bone = GameObjectTesting::MakeGameObject(name);
    Transform& transform = GameObjectTesting::TransformOf(bone);
    if (parent)
        transform.SetParent(parent);
    transform.SetPosition(position);
    return bone;
}

dynamic_array<PPtr<Transform>> BoneReferences(const std::vector<Corva::GameObject*>& bones)
{
    dynamic_array<PPtr<Transform>> out(kMemRenderer);
    // A null entry becomes a null reference instead of being skipped, so later bones keep their
    // indices.
    for (Corva::GameObject* bone : bones)
        out.push_back(PPtr<Transform>(bone ? &GameObjectTesting::TransformOf(*bone) : nullptr));
    return out;
}

std::vector<Vector3f> BakedPositions(SkinnedMeshRenderer& renderer)
{
    Mesh& target = MeshRendererTesting::NewMesh("baked");
    renderer.BakeMesh(target);
    std::vector<Vector3f> out(target.GetVertexCount());
    target.ExtractVertexArray(out.data());
    DestroySingleObject(&target);
    return out;
}

Matrix4x4f FakeAnimation::NodeMatrix(int node)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(10.0f * float(node + 1), 0, 0));
    return m;
}

const void* FakeAnimation::GetGlobalSkeletonPose(Object&)
{
    return givePose ? this : nullptr;
}

bool FakeAnimation::CalculateSkinMatrices(Object&, const int* boneIndices, int count, Matrix4x4f* out)
{
    ++matrixCalls;
    // Writes bare node matrices, without the root and bind pose factors that the job multiplies
    // in.
    for (int i = 0; i < count; ++i)
        out[i] = NodeMatrix(boneIndices[i]);
    return true;
}

bool FakeAnimation::PathHashesToIndices(Object&, const UInt32* hashes, int count, int* outIndices)
{
    ++lookups;
    // Hash 1003 gives node 3, which NodeMatrix puts at x = 40. The counter above goes up once per
    // call, however many hashes are passed.
    for (int i = 0; i < count; ++i)
        outIndices[i] = int(hashes[i]) - 1000;
    return true;
}

namespace
{
FakeAnimation* g_JobOwner = nullptr;

// What the module's job does: root x node x bind pose into the record's matrices.
void RunSkinMatricesJob(void* data)
{
    SkinnedMeshAnimatorJob& job = *static_cast<SkinnedMeshAnimatorJob*>(data);
    ++g_JobOwner->jobRuns;
    for (int i = 0; i < job.boneCount; ++i)
    {
        Matrix4x4f node = FakeAnimation::NodeMatrix(job.boneIndices[i]), temp;
        // The bind pose applies to a vertex first, then the node, then the root. With identity
        // root and bind pose, node 1 moves a vertex by 20 along x.
        MultiplyMatrices4x4(&job.rootMatrix, &node, &temp);
        MultiplyMatrices4x4(&temp, &job.bindPoses[i], &job.outMatrices[i]);
    }
}
} // namespace

IAnimation::SkinMatricesJobFunction FakeAnimation::GetSkinMatricesJobFunction()
{
    g_JobOwner = this;
    return &RunSkinMatricesJob;
}

void FakePhysics::SetSkinnedClothVertices(Object& cloth, void* vertices, void* normals, void* tangents, int stride)
{
    // Records the addresses, not the vertices behind them, so the contents can be read just as
    // long as the caller's buffer lives.
    calls.push_back(Call{&cloth, vertices, normals, tangents, stride});
}
} // namespace SkinnedMeshTesting
