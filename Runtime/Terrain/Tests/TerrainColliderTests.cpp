// The terrain collider on the real physics kit: its height-field shape and where rays meet it, the
// rebuild after the heights change, transform changes, the asset's messages, tree capsules with
// their sizes and places, a kit that refuses a tree actor, and the texture coordinate of a hit.

#include <cmath>
#include <random>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/Shape.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainModule.h"

using namespace PhysicsTesting;

namespace
{
// Samples along one side, so 64 cells. Level 2, which NewTerrain passes along with it, fits this
// width: 16 x 2^2 + 1 = 65.
const int kSamples = 65;
// x and z are the spacing between neighbouring samples (64 x 2 = 128, 64 x 3 = 192). y is the
// height reached by a stored sample of 32766, not the height of one step.
const Vector3f kScale(2.0f, 40.0f, 3.0f);  // 128 wide, 40 high, 192 long

// The product of sine and cosine stays within -1 and 1, so results lie between -3000 and 21000 and
// fit a SInt16 sample. Hills(0, 0) is 9000. Some samples are negative, so parts of the surface lie
// below the object's own y.
int Hills(int x, int z)
{
    return int(12000 * std::sin(x * 0.21) * std::cos(z * 0.17) + 9000);
}

// Fixture that joins a terrain asset, a collider on a game object and the physics scene. A test
// makes the asset with NewTerrain, adds any trees, then calls NewCollider, because Create reads
// the heights and trees as they are at that moment. RayDown then checks what physics made of them.
class TerrainColliders : public PhysicsWorld
{
protected:
    void SetUp() override
    {
        // Before the classes start: the terrain classes follow physics, as the module order has it.
        RegisterTerrainClasses();
        PhysicsWorld::SetUp();
    }
    void TearDown() override
    {
        // The base teardown runs while the terrain assets still exist, so a collider that goes
        // away in it can still reach the heightmap it is listed in.
        PhysicsWorld::TearDown();
        for (TerrainData* data : assets)
            DestroySingleObject(data);
    }

    // The resolution has to be set before Fill, which writes straight into the sample array and
    // relies on it holding 65 x 65 entries. The fixture keeps the asset and destroys it in
    // TearDown.
    TerrainData& NewTerrain(int (*height)(int, int))
    {
        auto* data = Produce<TerrainData>();
        data->GetHeightmap().SetResolution(kSamples, kSamples, 2, kScale);
        Fill(*data, height);
        assets.push_back(data);
        return *data;
    }
    // Samples along z are neighbours in memory and one step in x skips a whole row of 65: (x 2, z
    // 1) is entry 1 + 2 x 65 = 131. This writes the array and nothing else, so a collider built
    // earlier has to be updated by the caller.
    static void Fill(TerrainData& data, int (*height)(int, int))
    {
        for (int x = 0; x < kSamples; ++x)
            for (int z = 0; z < kSamples; ++z)
                data.GetHeightmap().GetHeights()[(size_t)(z + x * kSamples)] = (SInt16)height(x, z);
    }
    // The asset is assigned before Create, since the shape is built from its heightmap. Tests that
    // change the asset reference or the tree flag later call Create again themselves.
    TerrainCollider& NewCollider(TerrainData& data, const Vector3f& position)
    {
        Corva::GameObject& object = MakeObject("terrain", position);
        TerrainCollider& collider = Add<TerrainCollider>(object);
        collider.SetTerrainData(PPtr<TerrainData>(&data));
        collider.Create(nullptr);
        return collider;
    }
    // A tree prefab (inactive, so that its own collider builds nothing) with a capsule.
    Corva::GameObject& TreePrefab(float radius, float height, const Vector3f& centre, int layer)
    {
        Corva::GameObject& prefab = MakeObject("tree", Vector3f(0, 0, 0), nullptr, false);
        // The layer is expected to come back as the collision group of the tree's shape.
        prefab.SetLayer(layer);
        CapsuleCollider& capsule = Add<CapsuleCollider>(prefab);
        capsule.SetRadius(radius);
        capsule.SetHeight(height);
        capsule.SetCenter(centre);
        return prefab;
    }
    // The ray starts at y 500 and is 1000 long, so it ends at y -500. That covers terrains up to
    // 40 high placed a few units above zero.
    bool RayDown(float x, float z, RaycastHit& hit)
    {
        return manager->Raycast(Vector3f(x, 500, z), Vector3f(0, -1, 0), 1000, hit, -1);
    }

    std::vector<TerrainData*> assets;
};

// The position is a fraction of the terrain's size on each axis, not a world position: x 0.25 on a
// terrain 128 wide is 32. The two colours are not set, as the collider tests don't look at them.
TreeInstance Tree(const Vector3f& position, float width, float height, int index)
{
    TreeInstance tree;
    tree.position = position;
    tree.widthScale = width;
    tree.heightScale = height;
    tree.index = index;
    return tree;
}
} // namespace

TEST_F(TerrainColliders, ShapeDescriptionAndRaysStraightDown)
{
    TerrainData& data = NewTerrain(Hills);
    const Vector3f at(10, 1, -5);
    TerrainCollider& collider = NewCollider(data, at);
    PhysicsKit::Shape* shape = collider.GetShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getType(), PhysicsKit::kShapeHeightField);
    // One step of a stored sample is 40 / 32766, about 0.00122 units, so a sample of 32766 stands
    // at the full height of 40.
    EXPECT_FLOAT_EQ(shape->getHeightScale(), 40.0f / 32766);
    EXPECT_FLOAT_EQ(shape->getRowScale(), 2.0f);
    EXPECT_FLOAT_EQ(shape->getColumnScale(), 3.0f);
    EXPECT_EQ(shape->getHoleMaterial(), 1);
    EXPECT_EQ(shape->getMaterialIndexHighBits(), 0);
    EXPECT_FALSE(shape->getActor().isDynamic());
    // Being in the heightmap's list is what lets the asset find its colliders again when the
    // heights change, so building the shape must also register the collider, and just once.
    EXPECT_TRUE(collider.IsInHeightmapList());
    EXPECT_EQ(data.GetHeightmap().GetColliderCount(), 1);
    const PhysicsKit::Pose pose = shape->getGlobalPose();
    EXPECT_EQ(pose.position.x, 10);
    EXPECT_EQ(pose.position.z, -5);

    // The fixed seed gives the same 1000 points on each run, so a failure can be repeated from the
    // fractions it prints.
    std::mt19937 rng(154);
    std::uniform_real_distribution<float> u(0, 1);
    for (int i = 0; i < 1000; ++i)
    {
        const float fx = u(rng), fz = u(rng);
        RaycastHit hit;
        ASSERT_TRUE(RayDown(at.x + fx * 128, at.z + fz * 192, hit)) << fx << ", " << fz;
        EXPECT_EQ(hit.collider, &collider);
        // The tolerance is 0.004 units, about three sample steps. The hills bend within a cell, by
        // up to about 0.1 units between its two diagonals, so agreement this close needs the
        // heightmap's interpolation and the height field to cut the cells into the same triangles.
        EXPECT_NEAR(hit.point.y, at.y + data.GetHeightmap().GetInterpolatedHeight(fx, fz), 1e-4 * kScale.y)
            << fx << ", " << fz;
    }
    RaycastHit hit;
    // x is 9.5 here and the terrain begins at 10, so the ray must pass the edge without touching
    // anything.
    EXPECT_FALSE(RayDown(at.x - 0.5f, at.z + 10, hit)) << "beside the terrain";
}

TEST_F(TerrainColliders, NewHeightsRebuildTheCollidersInTheList)
{
    TerrainData& data = NewTerrain(Hills);
    TerrainCollider& first = NewCollider(data, Vector3f(0, 0, 0));
    // 500 units away is well past the first terrain's width of 128, so a ray meets one terrain and
    // not the other.
    TerrainCollider& second = NewCollider(data, Vector3f(500, 0, 0));
    ASSERT_EQ(data.GetHeightmap().GetColliderCount(), 2);
    // A sloping plane that falls from 30000 at the first corner to 30000 - 6400 - 3200 = 20400 at
    // the far one, within the range of a sample and far from the old hills.
    Fill(data, [](int x, int z) { return 30000 - 100 * x - 50 * z; });
    // Fill changed the array alone. This call has to carry the new heights to both listed
    // colliders.
    data.GetHeightmap().UpdatePhysicsAndColliders();
    ASSERT_NE(first.GetShape(), nullptr);
    ASSERT_NE(second.GetShape(), nullptr);
    // A rebuild takes a collider out of the list and puts it back, or leaves it there. Either way
    // the count must neither shrink nor double.
    EXPECT_EQ(data.GetHeightmap().GetColliderCount(), 2);
    for (float fx : {0.1f, 0.5f, 0.93f})
    {
        RaycastHit hit;
        ASSERT_TRUE(RayDown(fx * 128, 0.3f * 192, hit));
        // For fx 0.5 the ray falls at sample position x 32, z 19.2, so the plane gives 30000 -
        // 3200 - 960 = 25840 and the hit is expected near y 31.5.
        EXPECT_NEAR(hit.point.y, data.GetHeightmap().GetInterpolatedHeight(fx, 0.3f), 1e-4 * kScale.y);
        ASSERT_TRUE(RayDown(500 + fx * 128, 0.3f * 192, hit));
        EXPECT_EQ(hit.collider, &second);
        EXPECT_NEAR(hit.point.y, data.GetHeightmap().GetInterpolatedHeight(fx, 0.3f), 1e-4 * kScale.y);
    }
}

// The collider follows the position of its object but ignores rotation and scale, so the shape
// stays aligned to the axes and keeps the size given by the heightmap.
TEST_F(TerrainColliders, MovingMovesTheShapeTurningAndScalingDoNot)
{
    // Half of 32766, which puts the flat surface 20 units above the object.
    TerrainData& data = NewTerrain([](int, int) { return 16383; });
    TerrainCollider& collider = NewCollider(data, Vector3f(0, 0, 0));
    Transform& transform = *collider.GetGameObject()->GetTransform();
    transform.SetPosition(Vector3f(-20, 3, 7));
    PhysicsKit::Pose pose = collider.GetShape()->getGlobalPose();
    EXPECT_FLOAT_EQ(pose.position.x, -20);
    EXPECT_FLOAT_EQ(pose.position.y, 3);
    EXPECT_FLOAT_EQ(pose.position.z, 7);
    RaycastHit hit;
    // One unit inside the moved corner. Had the shape stayed at the origin, x -19 would lie beside
    // it and the ray would miss.
    ASSERT_TRUE(RayDown(-20 + 1, 7 + 1, hit));
    // The quotient is 1, so the surface is expected at 3 + 20 = 23.
    EXPECT_NEAR(hit.point.y, 3 + 20.0f * 16383 / 16383.0f, 1e-3);
    // Sine and cosine of 45 degrees, which make the quaternion below a quarter turn about y with
    // unit length.
    const float s = std::sqrt(0.5f);
    transform.SetRotation(Quaternionf(0, s, 0, s));
    transform.SetLocalScale(Vector3f(3, 3, 3));
    pose = collider.GetShape()->getGlobalPose();
    // An identity rotation, even though the object has just been turned.
    EXPECT_EQ(pose.rotation.w, 1);
    EXPECT_EQ(pose.rotation.y, 0);
    EXPECT_FLOAT_EQ(pose.position.x, -20);
    // The spacing would be 6 if the object's scale of 3 had reached the shape.
    EXPECT_FLOAT_EQ(collider.GetShape()->getRowScale(), 2.0f);
}

TEST_F(TerrainColliders, TheAssetsMessages)
{
    TerrainData& data = NewTerrain(Hills);
    TerrainCollider& collider = NewCollider(data, Vector3f(0, 0, 0));
    // Kept to compare pointers after the first message: the same shape afterwards means that the
    // collider was not built anew.
    PhysicsKit::Shape* shape = collider.GetShape();
    MessageData loaded;
    loaded.type = kParamInt;
    loaded.value = kTerrainChangedLoaded;
    collider.GetGameObject()->SendMessage(kOnTerrainChanged, loaded);
    EXPECT_EQ(collider.GetShape(), shape) << "8 changes nothing";
    MessageData going;
    going.type = kParamInt;
    going.value = kTerrainChangedWillBeDestroyed;
    // Only the message is sent and the asset itself lives on, so the checks below show that the
    // collider lets go on hearing it: it drops its shape and leaves the heightmap's list.
    collider.GetGameObject()->SendMessage(kOnTerrainChanged, going);
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_FALSE(collider.IsInHeightmapList());
    EXPECT_EQ(data.GetHeightmap().GetColliderCount(), 0);
    EXPECT_TRUE(collider.GetTreeShapes().empty());
}

TEST_F(TerrainColliders, NoAssetOrAnotherClassGivesNoShape)
{
    TerrainData& data = NewTerrain(Hills);
    TerrainCollider& collider = NewCollider(data, Vector3f(0, 0, 0));
    // The collider must start with a shape, as otherwise the null results below would say nothing
    // about its release.
    ASSERT_NE(collider.GetShape(), nullptr);
    // A reference to an object of another class resolves to none.
    collider.SetTerrainData(PPtr<TerrainData>(collider.GetGameObject()->GetInstanceID()));
    // Create has to clear away the old shape and list entry even when the new reference gives it
    // nothing to build from.
    collider.Create(nullptr);
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_FALSE(collider.IsInHeightmapList());
    // An empty reference takes the same path as one of the wrong class.
    collider.SetTerrainData(PPtr<TerrainData>());
    collider.Create(nullptr);
    EXPECT_EQ(collider.GetShape(), nullptr);
}

TEST_F(TerrainColliders, TreeCapsulesStandWhereTheTreesAre)
{
    // A flat surface at height zero, so the trees' heights come from their own positions and the
    // object's y alone.
    TerrainData& data = NewTerrain([](int, int) { return 0; });
    Corva::GameObject& pine = TreePrefab(0.5f, 2.0f, Vector3f(0.2f, 1.0f, -0.4f), 9);
    Corva::GameObject& stub = TreePrefab(1.0f, 1.0f, Vector3f(0, 0, 0), 4);
    Corva::GameObject& bare = MakeObject("bare", Vector3f(0, 0, 0), nullptr, false);
    TreeDatabase& trees = data.GetTreeDatabase();
    // One slot for each kind of tree: a slim capsule, one wider than it is tall, and a prefab
    // without a capsule.
    trees.GetTreePrototypes().resize(3);
    trees.GetTreePrototypes()[0].prefab = PPtr<Corva::GameObject>(&pine);
    trees.GetTreePrototypes()[1].prefab = PPtr<Corva::GameObject>(&stub);
    trees.GetTreePrototypes()[2].prefab = PPtr<Corva::GameObject>(&bare);
    // The first tree is scaled unevenly, 1.5 in width and 2 in height, so that a mix-up of the two
    // would show in its radius, height or offset.
    trees.GetInstances().push_back(Tree(Vector3f(0.25f, 0.0f, 0.5f), 1.5f, 2.0f, 0));
    trees.GetInstances().push_back(Tree(Vector3f(0.5f, 0.1f, 0.5f), 1.0f, 1.0f, 1));
    trees.GetInstances().push_back(Tree(Vector3f(0.5f, 0.0f, 0.25f), 1.0f, 1.0f, 2));   // no capsule
    trees.GetInstances().push_back(Tree(Vector3f(0.5f, 0.0f, 0.75f), 1.0f, 1.0f, 7));   // past the prototypes
    trees.GetInstances().push_back(Tree(Vector3f(0.75f, 0.0f, 0.5f), -1.0f, 1.0f, 0));  // negative width
    const Vector3f origin(100, 2, 50);
    TerrainCollider& collider = NewCollider(data, origin);
    // Three of the five trees get a shape. The skipped ones leave no empty slot, so the fifth
    // tree's shape is entry 2 and indices here don't match those of the instances.
    ASSERT_EQ(collider.GetTreeShapes().size(), 3u);

    PhysicsKit::Shape* first = collider.GetTreeShapes()[0];
    EXPECT_FLOAT_EQ(first->getRadius(), 0.75f);
    // The kit's capsule height leaves out the two round ends: 2 x 2 is 4 overall, less twice the
    // radius of 0.75, gives 2.5.
    EXPECT_FLOAT_EQ(first->getHeight(), 2.5f);
    // The group is the prefab's layer, not that of the terrain object.
    EXPECT_EQ(first->getGroup(), 9);
    EXPECT_FALSE(first->getActor().isDynamic());
    // position × size + origin + (w × centre.x, h × centre.y, w × centre.z)
    const Vector3f expected(0.25f * 128 + 100 + 1.5f * 0.2f, 0 + 2 + 2.0f * 1.0f, 0.5f * 192 + 50 - 1.5f * 0.4f);
    PhysicsKit::Pose pose = first->getGlobalPose();
    // Traced through: x is 32 + 100 + 0.3 = 132.3, y is 0 + 2 + 2 = 4 and z is 96 + 50 - 0.6 =
    // 145.4.
    EXPECT_NEAR(pose.position.x, expected.x, 1e-4);
    EXPECT_NEAR(pose.position.y, expected.y, 1e-4);
    EXPECT_NEAR(pose.position.z, expected.z, 1e-4);
    EXPECT_EQ(pose.rotation.w, 1);
    // A ray along x meets the upright capsule at its radius.
    RaycastHit hit;
    ASSERT_TRUE(manager->Raycast(Vector3f(expected.x - 10, expected.y, expected.z), Vector3f(1, 0, 0), 100, hit, -1));
    // Starting 10 units before the axis, the ray should stop at 132.3 - 0.75 = 131.55. This would
    // fail for a capsule lying along x.
    EXPECT_NEAR(hit.point.x, expected.x - 0.75f, 1e-4);

    PhysicsKit::Shape* stubShape = collider.GetTreeShapes()[1];
    EXPECT_FLOAT_EQ(stubShape->getRadius(), 1.0f);
    // The radius of 1 already takes up more than the height of 1, so the straight part would be
    // -1. The small lower bound keeps it positive and leaves nearly a sphere.
    EXPECT_FLOAT_EQ(stubShape->getHeight(), 1e-5f) << "max(1e-5, 1 - 2)";
    EXPECT_NEAR(stubShape->getGlobalPose().position.y, 0.1f * 40 + 2, 1e-4);

    // The negative width gives a positive radius and moves by the negated centre offset.
    PhysicsKit::Shape* mirrored = collider.GetTreeShapes()[2];
    EXPECT_FLOAT_EQ(mirrored->getRadius(), 0.5f);
    EXPECT_NEAR(mirrored->getGlobalPose().position.x, 0.75f * 128 + 100 - 0.2f, 1e-4);
    EXPECT_NEAR(mirrored->getGlobalPose().position.z, 0.5f * 192 + 50 + 0.4f, 1e-4);

    // Without tree colliders a rebuild releases them and makes none.
    PhysicsKit::Scene* scene = GetDynamicsScene();
    // Counted with the terrain's actor and three tree actors in the scene.
    const int actors = scene->getNbActors();
    collider.SetCreateTreeColliders(false);
    collider.Create(nullptr);
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    // The terrain's own actor is replaced one for one, so the difference is the three tree actors.
    EXPECT_EQ(scene->getNbActors(), actors - 3);
}

TEST_F(TerrainColliders, ARefusedTreeActorReleasesTheTreesMadeSoFar)
{
    // Capturing starts before the collider is made, since the error is reported during Create.
    CoreTesting::LogCapture log;
    TerrainData& data = NewTerrain([](int, int) { return 0; });
    Corva::GameObject& pine = TreePrefab(0.5f, 2.0f, Vector3f(0, 1, 0), 0);
    TreeDatabase& trees = data.GetTreeDatabase();
    trees.GetTreePrototypes().resize(1);
    trees.GetTreePrototypes()[0].prefab = PPtr<Corva::GameObject>(&pine);
    trees.GetInstances().push_back(Tree(Vector3f(0.2f, 0, 0.2f), 1, 1, 0));
    trees.GetInstances().push_back(Tree(Vector3f(0.4f, 0, 0.4f), 1, 1, 0));
    // The kit refuses an actor whose pose is not finite.
    trees.GetInstances().push_back(Tree(Vector3f(NAN, 0, 0.6f), 1, 1, 0));
    trees.GetInstances().push_back(Tree(Vector3f(0.8f, 0, 0.8f), 1, 1, 0));
    PhysicsKit::Scene* scene = GetDynamicsScene();
    // Taken before the collider exists, so that the later difference counts what Create left
    // behind.
    const int before = scene->getNbActors();
    // Two trees succeed, the third is refused because its NaN passes through position times size,
    // and the fourth is sound. The result is all or nothing: no tree shape is kept, neither those
    // before the refusal nor the one after it.
    TerrainCollider& collider = NewCollider(data, Vector3f(0, 0, 0));
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    ASSERT_NE(collider.GetShape(), nullptr) << "the height-field shape stays";
    EXPECT_EQ(scene->getNbActors(), before + 1) << "only the terrain's own actor";
    // The comparison below gives 0 or 1 per line, so the sum is the number of lines with the
    // message. One is expected for the whole set of trees.
    int errors = 0;
    for (const std::string& line : log.Lines())
        errors += line.find("Could not create tree colliders. Maybe there are more Trees then PhysX can handle?") !=
                  std::string::npos;
    EXPECT_EQ(errors, 1);
}

// The collider's fields after the collider base's, without a material: the asset reference and
// the tree flag, one byte with no alignment after it.
TEST_F(TerrainColliders, TypeTree)
{
    Corva::GameObject& object = MakeObject("terrain");
    TerrainCollider& collider = Add<TerrainCollider>(object);
    // The flag is on by default. The tests above rely on this, as they get tree shapes without
    // setting it.
    EXPECT_TRUE(collider.GetCreateTreeColliders());
    TypeTree tree;
    BuildTypeTreeForObject(collider, tree, 0);
    // Fields are addressed from the end, so the test doesn't depend on how many the base classes
    // put in front.
    const size_t n = tree.m_Children.size();
    // Stops here for a shorter tree, where n - 4 would wrap round to a huge index.
    ASSERT_GE(n, 4u);
    for (const auto& child : tree.m_Children)
        EXPECT_NE(child->m_Name, "m_Material");
    EXPECT_EQ(tree.m_Children[n - 4]->m_Name, "m_IsTrigger");
    EXPECT_EQ(tree.m_Children[n - 3]->m_Name, "m_Enabled");
    const TypeTree& data = *tree.m_Children[n - 2];
    EXPECT_EQ(data.m_Name, "m_TerrainData");
    EXPECT_EQ(data.m_Type, "PPtr<TerrainData>");
    ASSERT_EQ(data.m_Children.size(), 2u);
    EXPECT_EQ(data.m_Children[0]->m_Name, "m_FileID");
    EXPECT_EQ(data.m_Children[0]->m_Type, "int");
    EXPECT_EQ(data.m_Children[1]->m_Name, "m_PathID");
    const TypeTree& flag = *tree.m_Children[n - 1];
    EXPECT_EQ(flag.m_Name, "m_CreateTreeColliders");
    EXPECT_EQ(flag.m_Type, "bool");
    EXPECT_EQ(flag.m_ByteSize, 1);
    EXPECT_EQ(flag.m_MetaFlag & 0x4000u, 0u) << "no alignment after the flag";
    EXPECT_NE(tree.m_Children[n - 3]->m_MetaFlag & 0x4000u, 0u) << "the base aligns after m_Enabled";
}

// A ray onto a moved terrain: ((x − position.x) / width, (z − position.z) / length); other kinds
// and no collider answer (0, 0).
TEST_F(TerrainColliders, TextureCoordinateOfARayHit)
{
    TerrainData& data = NewTerrain(Hills);
    const Vector3f at(-40, 2, 25);
    // Built at the origin and moved afterwards, so the coordinate must follow the object's present
    // position and not the one at creation.
    TerrainCollider& collider = NewCollider(data, Vector3f(0, 0, 0));
    collider.GetGameObject()->GetTransform()->SetPosition(at);
    const float points[][2] = {{0.5f, 0.5f}, {0.1f, 0.9f}, {0.999f, 0.001f}};
    for (const auto& p : points)
    {
        RaycastHit hit;
        ASSERT_TRUE(RayDown(at.x + p[0] * 128, at.z + p[1] * 192, hit));
        ASSERT_EQ(hit.collider, &collider);
        Vector2f uv = RaycastHit::CalculateRaycastTexCoord(hit.collider, hit.barycentric, hit.point, hit.faceID, 0);
        // The tight bound checks the formula on the point that was hit. The looser one below
        // compares with the aimed fraction and leaves room for rounding in the ray cast. For {0.1,
        // 0.9} the hit is near x -27.2, z 197.8, giving 12.8 / 128 and 172.8 / 192.
        EXPECT_NEAR(uv.x, (hit.point.x - at.x) / 128.0f, 1e-6);
        EXPECT_NEAR(uv.y, (hit.point.z - at.z) / 192.0f, 1e-6);
        EXPECT_NEAR(uv.x, p[0], 1e-4);
        EXPECT_NEAR(uv.y, p[1], 1e-4);
    }
    // Far outside the terrain, which ends at x 88 and z 217, so the ray can meet nothing but the
    // box.
    BoxCollider& box = Add<BoxCollider>(MakeObject("crate", Vector3f(1000, 0, 1000)));
    RaycastHit hit;
    ASSERT_TRUE(RayDown(1000, 1000, hit));
    ASSERT_EQ(hit.collider, &box);
    // The barycentric values are not zero, so a result of zero can't be the input handed back.
    Vector2f uv = RaycastHit::CalculateRaycastTexCoord(hit.collider, Vector2f(0.3f, 0.3f), hit.point, 0, 0);
    EXPECT_EQ(uv.x, 0);
    EXPECT_EQ(uv.y, 0);
    uv = RaycastHit::CalculateRaycastTexCoord(nullptr, Vector2f(0.3f, 0.3f), Vector3f(1, 2, 3), 0, 0);
    EXPECT_EQ(uv.x, 0);
    EXPECT_EQ(uv.y, 0);
}
