// The world box of what a game object shows, as the particle code and scripts' renderer bounds
// read it: an enabled renderer's box, else the mesh filter's mesh carried to the world, else none.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/ObjectWorldBounds.h"
#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace
{
using namespace MeshRendererTesting;

Mesh& BoxedMesh(const Vector3f& center, const Vector3f& extents)
{
    Mesh& mesh = NewMesh("boxed");
    const Vector3f corners[2] = {center - extents, center + extents};
    mesh.SetVertices(corners, 2);
    mesh.SetBounds(AABB(center, extents));
    return mesh;
}

void ExpectBox(const AABB& box, const Vector3f& center, const Vector3f& extents)
{
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(box.GetCenter()[k], center[k], 1e-5f) << "centre " << k;
        EXPECT_NEAR(box.GetExtent()[k], extents[k], 1e-5f) << "extent " << k;
    }
}

class ObjectWorldBounds : public ::testing::Test
{
protected:
    void SetUp() override { EnsureEngineInitialized(); }
    void TearDown() override
    {
        for (Corva::GameObject* object : m_Roots)
            GameObjectTesting::DestroyHierarchy(*object);
    }
    Corva::GameObject& Root(const char* name)
    {
        Corva::GameObject& object = GameObjectTesting::MakeGameObject(name);
        m_Roots.push_back(&object);
        return object;
    }
    std::vector<Corva::GameObject*> m_Roots;
};

TEST_F(ObjectWorldBounds, ADisabledRendererFallsThroughToTheMeshFilterUnderARotatedParent)
{
    Corva::GameObject& parent = Root("parent");
    // A quarter turn about z and (10, 0, 0): local x is world y, local y world -x.
    parent.GetTransform()->SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    const float halfAngle = 0.7853982f;
    parent.GetTransform()->SetRotation(Quaternionf(0.0f, 0.0f, std::sin(halfAngle), std::cos(halfAngle)));
    Corva::GameObject& child = GameObjectTesting::MakeGameObject("child");
    child.GetTransform()->SetParent(parent.GetTransform());
    // Parenting keeps the world place: the child is put back at the parent's origin.
    child.GetTransform()->SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
    child.GetTransform()->SetLocalRotation(Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
    child.GetTransform()->SetLocalScale(Vector3f(1.0f, 2.0f, 1.0f));
    Mesh& filtered = BoxedMesh(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(1.0f, 2.0f, 3.0f));
    Mesh& drawn = BoxedMesh(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    AddFilter(child, &filtered);
    MeshRenderer& renderer = AddRenderer(child);
    // The renderer draws another mesh than the filter names: the two boxes differ.
    renderer.SetSharedMesh(PPtr<Mesh>(&drawn));

    // The child's matrix M = R(z, 90) x S(1, 2, 1) + (10, 0, 0); world centre M x (1, 0, 0) =
    // (10, 1, 0); world extents |M| x e with |M| rows (0 2 0), (1 0 0), (0 0 1).
    const Matrix4x4f m = child.GetTransform()->GetLocalToWorldMatrix();
    Vector3f expectedExtents;
    const Vector3f e(1.0f, 2.0f, 3.0f);
    for (int row = 0; row < 3; ++row)
        expectedExtents[row] = std::fabs(m.Get(row, 0)) * e.x + std::fabs(m.Get(row, 1)) * e.y +
                               std::fabs(m.Get(row, 2)) * e.z;
    ExpectBox(AABB(m.MultiplyPoint3(Vector3f(1, 0, 0)), expectedExtents), Vector3f(10, 1, 0), Vector3f(4, 1, 3));

    AABB box;
    ASSERT_TRUE(CalculateObjectWorldBounds(child, box));
    // Enabled: the renderer's own box, that of the half-unit cube it draws.
    ExpectBox(box, Vector3f(10, 0, 0), Vector3f(1, 0.5f, 0.5f));

    renderer.SetEnabled(false);
    ASSERT_TRUE(CalculateObjectWorldBounds(child, box));
    ExpectBox(box, Vector3f(10, 1, 0), Vector3f(4, 1, 3));

    DestroySingleObject(&filtered);
    DestroySingleObject(&drawn);
}

TEST_F(ObjectWorldBounds, NoSourceGivesTheZeroBoxAndFalse)
{
    Corva::GameObject& bare = Root("bare");
    AABB box(Vector3f(5, 5, 5), Vector3f(1, 1, 1));
    EXPECT_FALSE(CalculateObjectWorldBounds(bare, box));
    ExpectBox(box, Vector3f(0, 0, 0), Vector3f(0, 0, 0));

    // A filter whose mesh reference is empty is no source either.
    Corva::GameObject& empty = Root("empty filter");
    AddFilter(empty, nullptr);
    box = AABB(Vector3f(5, 5, 5), Vector3f(1, 1, 1));
    EXPECT_FALSE(CalculateObjectWorldBounds(empty, box));
    ExpectBox(box, Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}
} // namespace
