// Tree prototypes derived from prefabs built here (meshes, renderers, materials over parsed
// shaders), the validation of tree instances, and the Tree component's wind.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/Math/WindSources.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"
#include "Runtime/Terrain/Tree.h"

using Corva::Material;

namespace
{
// Turns a property name into the index that property blocks are keyed by, so a test can add or
// find an entry under the same key as the code it checks.
int PropertyID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

const char* kBillboard = R"(Shader "Hidden/TreeBillboard" { SubShader { Pass { } } })";
// The defaults reappear in the derived records: the blue value 0.75 is expected in the prototype's
// colour, and the cutoff 0.25 gives a cutoff factor of 2. The plain shader below has neither
// property, so its material falls back to white and a factor of 1.
const char* kSoftOcclusion = R"(Shader "Test/SoftOcclusion" {
    Properties {
        _Color ("Main Color", Color) = (0.25, 0.5, 0.75, 1)
        _Cutoff ("Cutoff", Float) = 0.25
    }
    SubShader { Pass { } }
    Dependency "BillboardShader" = "Hidden/TreeBillboard"
})";
const char* kPlain = R"(Shader "Test/Plain" { SubShader { Pass { } } })";

// Keeps lists of what a test creates so that TearDown can destroy it. A test that destroys one of
// these objects itself must also take it off its list, or it would be destroyed twice.
class TreeWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TerrainTesting::EnsureTerrainEngine();
        shaders = std::make_unique<TerrainTesting::ShaderScope>();
        billboard = shaders->MakeShader(kBillboard);
        softOcclusion = shaders->MakeShader(kSoftOcclusion);
        plain = shaders->MakeShader(kPlain);
    }
    void TearDown() override
    {
        // Users go before what they use: terrains own material copies and refer to prefabs,
        // prefabs refer to meshes and materials, and materials refer to shaders. The shader scope
        // is therefore reset last.
        for (TerrainData* terrain : terrains)
            DestroySingleObject(terrain);
        for (Corva::GameObject* gameObject : gameObjects)
            GameObjectTesting::DestroyHierarchy(*gameObject);
        for (Object* object : objects)
            DestroySingleObject(object);
        shaders.reset();
    }
    Material* MakeMaterial(Shader* shader)
    {
        Material* material = Material::CreateMaterial(*shader, 0);
        objects.push_back(material);
        return material;
    }
    Mesh* MakeMesh(const AABB& bounds)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        mesh->ResetToDefaults();
        mesh->SetBounds(bounds);
        objects.push_back(mesh);
        return mesh;
    }
    // A prefab with a mesh filter showing mesh and a mesh renderer listing materials.
    Corva::GameObject& MakePrefab(const char* name, Mesh* mesh, const std::vector<Material*>& materials,
                                  bool withRenderer = true)
    {
        Corva::GameObject& prefab = GameObjectTesting::MakeGameObject(name);
        gameObjects.push_back(&prefab);
        auto* filter = static_cast<MeshFilter*>(Object::Produce(MeshFilter::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        filter->ResetToDefaults();
        prefab.AddComponentInternal(*filter);
        filter->SetSharedMesh(PPtr<Mesh>(mesh));
        if (withRenderer)
        {
            MeshRenderer& renderer = AddRenderer(prefab);
            renderer.SetMaterialCount((int)materials.size());
            for (size_t i = 0; i < materials.size(); ++i)
                renderer.SetMaterialEntry(PPtr<Material>(materials[i]), (int)i);
        }
        return prefab;
    }
    MeshRenderer& AddRenderer(Corva::GameObject& gameObject)
    {
        auto* renderer =
            static_cast<MeshRenderer*>(Object::Produce(MeshRenderer::ClassID, 0, kMemRenderer, kCreateAndRegister));
        renderer->ResetToDefaults();
        gameObject.AddComponentInternal(*renderer);
        return *renderer;
    }
    TerrainData& MakeTerrain(const char* name)
    {
        terrains.push_back(&TerrainTesting::NewTerrainData(name, 17, 17, 0));
        return *terrains.back();
    }
    // Adds just the source entry. The derived record appears when RefreshPrototypes runs, so a
    // test calls that after its last AddPrototype.
    void AddPrototype(TerrainData& terrain, Corva::GameObject* prefab, float bend = 1.0f)
    {
        TreePrototype prototype;
        prototype.prefab = PPtr<Corva::GameObject>(prefab);
        prototype.bendFactor = bend;
        terrain.GetTreeDatabase().GetTreePrototypes().push_back(prototype);
    }

    std::unique_ptr<TerrainTesting::ShaderScope> shaders;
    Shader* billboard = nullptr;
    Shader* softOcclusion = nullptr;
    Shader* plain = nullptr;
    std::vector<TerrainData*> terrains;
    std::vector<Corva::GameObject*> gameObjects;
    std::vector<Object*> objects;
};

TEST_F(TreeWorld, PrototypeDataFromAPrefab)
{
    // The box reaches from y 0 to y 4, which gives both the height (2 * 2) and the top (2 + 2).
    // Its centre is off the trunk at x = 1, so the expected width of 2.85 is well over the box's
    // own width of 1. The aspect ratio is width over height, 2.85 / 4 = 0.7125.
    Mesh* mesh = MakeMesh(AABB(Vector3f(1, 2, 0), Vector3f(0.5f, 2, 0.25f)));
    Material* leaves = MakeMaterial(softOcclusion);
    Material* bark = MakeMaterial(plain);
    Corva::GameObject& prefab = MakePrefab("Oak", mesh, {leaves, bark});
    TerrainData& terrain = MakeTerrain("Forest");
    AddPrototype(terrain, &prefab, 0.3f);

    TerrainTesting::ContextLog log;
    terrain.GetTreeDatabase().RefreshPrototypes();
    std::vector<TreePrototypeData>& data = terrain.GetTreeDatabase().GetPrototypeData();
    ASSERT_EQ(data.size(), 1u);
    TreePrototypeData& oak = data[0];
    EXPECT_EQ(oak.mesh.GetInstanceID(), mesh->GetInstanceID());
    EXPECT_FLOAT_EQ(oak.treeHeight, 4.0f);
    EXPECT_FLOAT_EQ(oak.treeTop, 4.0f);
    EXPECT_FLOAT_EQ(oak.treeWidth, 2.85f);
    EXPECT_FLOAT_EQ(oak.aspectRatio, 0.7125f);
    EXPECT_FLOAT_EQ(oak.bendFactor, 0.3f);
    ASSERT_EQ(oak.materials.size(), 2u);
    EXPECT_FLOAT_EQ(oak.cutoffFactors[0], 2.0f);
    EXPECT_FLOAT_EQ(oak.cutoffFactors[1], 1.0f);
    EXPECT_FLOAT_EQ(oak.colors[0].b, 0.75f);
    EXPECT_EQ(oak.colors[1], ColorRGBAf(1, 1, 1, 1));
    // The record draws with its own copies, and the mesh and imposter materials are separate
    // copies again, because the imposter one may switch to the billboard shader that the source
    // shader names as a dependency.
    EXPECT_NE(oak.materials[0], leaves) << "a copy";
    EXPECT_NE(oak.imposterMaterials[0], oak.materials[0]);
    EXPECT_EQ(oak.materials[0]->GetShader(), softOcclusion);
    EXPECT_EQ(oak.imposterMaterials[0]->GetShader(), billboard);
    EXPECT_EQ(oak.imposterMaterials[1]->GetShader(), plain) << "without a billboard shader the copy keeps its own";
    EXPECT_EQ(oak.materials[0]->GetHideFlags(), 13);
    EXPECT_TRUE(oak.IsDrawable());
    // One warning, for the second material, naming the prefab.
    EXPECT_EQ(log.Count("must use the Nature/Soft Occlusion shader"), 1);
    EXPECT_EQ(log.ContextOf("The tree Oak must use the Nature/Soft Occlusion shader. Otherwise billboarding/lighting "
                            "will not work correctly."),
              prefab.GetInstanceID());

    // The record owns its copies: refreshing destroys the old ones.
    const int copyID = oak.materials[0]->GetInstanceID();
    const int imposterID = oak.imposterMaterials[1]->GetInstanceID();
    terrain.GetTreeDatabase().RefreshPrototypes();
    EXPECT_EQ(FindInstanceID(copyID), nullptr);
    EXPECT_EQ(FindInstanceID(imposterID), nullptr);
    const int lastCopyID = terrain.GetTreeDatabase().GetPrototypeData()[0].materials[1]->GetInstanceID();
    DestroySingleObject(&terrain);
    // The terrain was destroyed by hand, so the list is emptied to keep TearDown from destroying
    // it again.
    terrains.clear();
    EXPECT_EQ(FindInstanceID(lastCopyID), nullptr) << "destroyed with the asset";
}

// Five prototypes each lack something different: the prefab itself, a renderer, a mesh, one
// material, or all materials. Four of them are logged against the object a user would have to fix,
// which is the terrain asset for the missing prefab and the prefab itself for the rest.
TEST_F(TreeWorld, BrokenPrefabsAreReportedAndSkipped)
{
    Mesh* mesh = MakeMesh(AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 1)));
    Material* leaves = MakeMaterial(softOcclusion);
    Corva::GameObject& noRenderer = MakePrefab("Bare", mesh, {}, false);
    Corva::GameObject& noMesh = MakePrefab("Hollow", nullptr, {leaves});
    Material* doomed = MakeMaterial(plain);
    Corva::GameObject& missingMaterial = MakePrefab("Patchy", mesh, {leaves, doomed});
    // Taken off the list before it is destroyed, so TearDown does not touch it. The renderer of
    // Patchy keeps an entry whose ID no longer leads to an object, which differs from a renderer
    // with no entries.
    objects.erase(std::find(objects.begin(), objects.end(), doomed));
    DestroySingleObject(doomed);
    Corva::GameObject& noMaterials = MakePrefab("Empty", mesh, {});
    TerrainData& terrain = MakeTerrain("Wood");
    TreePrototype missing;
    // An ID that belongs to no object stands for a reference to a deleted prefab.
    missing.prefab.SetInstanceID(987654);
    terrain.GetTreeDatabase().GetTreePrototypes().push_back(missing);
    AddPrototype(terrain, &noRenderer);
    AddPrototype(terrain, &noMesh);
    AddPrototype(terrain, &missingMaterial);
    AddPrototype(terrain, &noMaterials, 0.5f);

    TerrainTesting::ContextLog log;
    terrain.GetTreeDatabase().RefreshPrototypes();
    EXPECT_EQ(log.ContextOf("A tree couldn't be loaded because the prefab is missing.\nPlease select any instance of "
                            "the Wood asset in a scene and make it reference only tree prefabs that exist."),
              terrain.GetInstanceID());
    EXPECT_EQ(log.ContextOf("The tree Bare couldn't be instanced because the prefab contains no valid mesh renderer"),
              noRenderer.GetInstanceID());
    EXPECT_EQ(log.ContextOf("The tree Hollow couldn't be instanced because the prefab contains no valid mesh renderer"),
              noMesh.GetInstanceID());
    EXPECT_EQ(log.ContextOf("The tree Patchy couldn't be instanced because one of the materials is missing"),
              missingMaterial.GetInstanceID());
    // Four entries for five prototypes: the prefab without materials is not reported.
    EXPECT_EQ(log.Entries().size(), 4u);

    std::vector<TreePrototypeData>& data = terrain.GetTreeDatabase().GetPrototypeData();
    // Broken prototypes keep their place in the list, so record i still belongs to prototype i and
    // the indices stored in tree instances stay valid.
    ASSERT_EQ(data.size(), 5u);
    for (const TreePrototypeData& record : data)
        EXPECT_FALSE(record.IsDrawable());
    EXPECT_EQ(data[0].treeHeight, 1.0f) << "a missing prefab leaves the record reset";
    EXPECT_TRUE(data[1].mesh.IsNull());
    EXPECT_EQ(data[3].mesh.GetInstanceID(), mesh->GetInstanceID()) << "the mesh is kept, the materials are not";
    // No materials at all passes and sets the sizes.
    EXPECT_FLOAT_EQ(data[4].treeHeight, 2.0f);
    // The mesh box has a half height of 1, so the height is 2. The sizes and the bend factor are
    // filled in, yet the record is still not drawable because it has no material to draw with.
    EXPECT_FLOAT_EQ(data[4].bendFactor, 0.5f);
}

TEST_F(TreeWorld, ValidateTreesClampsAndRemovesInvalidIndices)
{
    TerrainData& terrain = MakeTerrain("Check");
    terrain.GetTreeDatabase().GetTreePrototypes().resize(2);
    dynamic_array<TreeInstance>& instances = terrain.GetTreeDatabase().GetInstances();
    // With two prototypes, 0 and 1 are the valid indices. The width scale carries each tree's
    // original place in the list, so the survivors can be recognised: places 0, 2 and 5 remain, in
    // their old order.
    const int indices[] = {0, 7, 1, 7, -1, 1};
    for (size_t i = 0; i < 6; ++i)
    {
        TreeInstance tree;
        // Positions are normalised to the terrain. Here x lies below 0 and z above 1, so they
        // clamp to 0 and 1, while y is within range and stays 0.3.
        tree.position = Vector3f(-0.5f, 0.3f, 1.7f);
        tree.index = indices[i];
        tree.widthScale = (float)i;
        instances.push_back(tree);
    }
    TerrainTesting::ContextLog log;
    terrain.CheckConsistency();
    ASSERT_EQ(instances.size(), 3u);
    EXPECT_EQ(instances[0].widthScale, 0.0f);
    EXPECT_EQ(instances[1].widthScale, 2.0f);
    EXPECT_EQ(instances[2].widthScale, 5.0f);
    EXPECT_EQ(instances[1].position.x, 0.0f);
    EXPECT_FLOAT_EQ(instances[1].position.y, 0.3f);
    EXPECT_EQ(instances[1].position.z, 1.0f);
    // Three trees are removed but two messages appear, one for each distinct bad index. They come
    // in ascending order, so -1 is reported before 7 although a 7 comes first in the list.
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_NE(log.Entries()[0].first.find("Tree removed: invalid prototype index -1"), std::string::npos);
    EXPECT_NE(log.Entries()[1].first.find("Tree removed: invalid prototype index 7"), std::string::npos);
    EXPECT_EQ(log.Entries()[0].second, terrain.GetInstanceID());
}

class TestWind final : public IWindSource
{
public:
    // The same force at any place and time, so the expected result depends on the tree's transform
    // alone. The fourth component is not part of the direction and must arrive unchanged.
    Vector4f ComputeWindForce(const AABB&, float) const override { return Vector4f(1, 0, 0, 0.5f); }
};

TEST_F(TreeWorld, TreeHandsTheWindInItsOwnSpace)
{
    TestWind wind;
    WindSourceNode node;
    node.source = &wind;
    // The list is global while the node lives on this test's stack, so the node has to leave the
    // list before the test returns.
    GetWindSourceList().PushBack(node);

    Corva::GameObject& placed = GameObjectTesting::MakeGameObject("placed tree");
    gameObjects.push_back(&placed);
    MeshRenderer& renderer = AddRenderer(placed);
    const int other = PropertyID("_Other");
    const float otherValue[4] = {9, 9, 9, 9};
    // An entry placed beforehand shows that the tree replaces the block's contents and does not
    // merely add to them.
    renderer.CreateCustomPropertyBlock().AddVector(other, otherValue);
    auto* tree = static_cast<Tree*>(Object::Produce(Tree::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    placed.AddComponentInternal(*tree);
    Transform& transform = GameObjectTesting::TransformOf(placed);
    // Turned 90 degrees about y and scaled by 2: world +x is local +z (or -z), unscaled.
    transform.SetLocalRotation(Quaternionf(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)));
    // The scale exposes a wrong conversion: undoing it as well would shorten the unit wind to 0.5,
    // whereas a direction keeps its length of 1.
    transform.SetLocalScale(Vector3f(2, 2, 2));

    MessageData data;
    tree->HandleMessage(kOnWillRenderObject, data);
    // Asking again hands back the block the tree wrote to, not a fresh one; the checks below
    // depend on that.
    const ShaderPropertyBlock& block = renderer.CreateCustomPropertyBlock();
    EXPECT_EQ(block.GetPropertyCount(), 1) << "other entries removed";
    const float* value = block.FindVector(PropertyID("_Wind"));
    ASSERT_NE(value, nullptr);
    const Vector3f expected = transform.InverseTransformDirection(Vector3f(1, 0, 0));
    EXPECT_NEAR(value[0], expected.x, 1e-6f);
    EXPECT_NEAR(value[1], expected.y, 1e-6f);
    EXPECT_NEAR(value[2], expected.z, 1e-6f);
    // The sign is left open here because the comparison with the transform's own result has
    // already fixed it.
    EXPECT_NEAR(std::fabs(value[2]), 1.0f, 1e-5f) << "turned, not scaled";
    EXPECT_NEAR(value[0], 0.0f, 1e-5f);
    EXPECT_EQ(value[3], 0.5f);
    EXPECT_EQ(block.FindVector(other), nullptr);

    // Without a mesh renderer nothing happens.
    Corva::GameObject& bare = GameObjectTesting::MakeGameObject("bare tree");
    gameObjects.push_back(&bare);
    auto* bareTree = static_cast<Tree*>(Object::Produce(Tree::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    bare.AddComponentInternal(*bareTree);
    // This object has no renderer to receive the wind, so the check is that the message is handled
    // without one.
    bareTree->HandleMessage(kOnWillRenderObject, data);
    GetWindSourceList().Remove(node);
}
} // namespace
