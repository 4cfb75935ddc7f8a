// The cloth renderer through the real GL ES 2.0 device on Mesa, pixels read back: a cloth hanging
// from a pole, drawn with positions and colours and no colours of its own, is opaque white on
// exactly the pixels its triangles cover as projected here from the cloth's own positions (the
// pixels within one of the outline's edges left out), and black elsewhere.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Tests/PhysicsEngineSupport.h"

using namespace PhysicsTesting;

namespace
{
void RegisterClasses()
{
    Mesh::RegisterClassCallbacks();
    RegisterRendererClasses();
}

EngineExtensionRegistrar g_Classes(&RegisterClasses, nullptr);

const float kBlack[4] = {0, 0, 0, 1};

// Puts a time manager and a physics manager into their global slots on top of the GL device
// fixture. A test adds each game object and mesh it makes to the two lists, because TearDown
// destroys only what it finds there.
class ClothRendererGLTest : public GfxDeviceGLTest
{
protected:
    void SetUp() override
    {
        GfxDeviceGLTest::SetUp();
        EnsurePhysicsEngine();
        time = Produce<TimeManager>();
        // The time manager is in its slot, with its step set, before the physics manager is
        // produced and loaded.
        SetGlobalManager(kTimeManagerSlot, time);
        time->SetFixedDeltaTime(0.02f);
        manager = Produce<PhysicsManager>();
        SetGlobalManager(kPhysicsManagerSlot, manager);
        manager->OnAfterLoad(0);
    }
    void TearDown() override
    {
        // Objects go first, while the meshes their cloths use and both managers still exist. Each
        // manager then leaves its slot before it is destroyed, so the slot never holds a dangling
        // pointer.
        for (Corva::GameObject* gameObject : objects)
            GameObjectTesting::DestroyHierarchy(*gameObject);
        for (Mesh* mesh : meshes)
            DestroySingleObject(mesh);
        SetGlobalManager(kPhysicsManagerSlot, nullptr);
        DestroySingleObject(manager);
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DestroySingleObject(time);
        GfxDeviceGLTest::TearDown();
    }
    template <class T>
    T& Add(Corva::GameObject& gameObject)
    {
        return GameObjectTesting::AddWithDefaults(gameObject, Produce<T>());
    }
    TimeManager* time = nullptr;
    PhysicsManager* manager = nullptr;
    std::vector<Corva::GameObject*> objects;
    std::vector<Mesh*> meshes;
};

// Tests which side of each edge the point lies on, in x and y only. Mixed signs mean outside, so
// either winding works, and a zero (a point on an edge) counts as inside. For (0,0), (1,0), (0,1),
// the point (0.25, 0.25) gives 0.25, 0.5, 0.25 and is inside; (1, 1) gives 1, -1, 1 and is
// outside.
bool Inside(const Vector3f& a, const Vector3f& b, const Vector3f& c, float x, float y)
{
    auto side = [](const Vector3f& p, const Vector3f& q, float px, float py) {
        return (q.x - p.x) * (py - p.y) - (q.y - p.y) * (px - p.x);
    };
    float d1 = side(a, b, x, y), d2 = side(b, c, x, y), d3 = side(c, a, x, y);
    bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

float SegmentDistance(const Vector3f& a, const Vector3f& b, float x, float y)
{
    float dx = b.x - a.x, dy = b.y - a.y;
    // Position of the nearest point along the line, 0 at a and 1 at b. From (0,0) to (2,0), the
    // point (3,1) gives 6 / 4 = 1.5, which the clamp turns into 1, so the distance is measured to
    // b.
    float t = ((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy);
    // If both ends coincide, t is 0 / 0; fmin and fmax pass over a NaN operand, so t becomes 1 and
    // the result is the distance to that one point.
    t = std::fmax(0.0f, std::fmin(1.0f, t));
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}
} // namespace

TEST_F(ClothRendererGLTest, AHangingClothDrawsWhiteOnThePixelsOfItsTriangles)
{
    CORVA_DEVICE_TEST_READY();
    MakeBackBuffer(64, 64);
    // A 4 x 4 cell sheet in the x-y plane (clip space: the scene state's matrices are the
    // identity), hanging from a box along its top edge.
    const int n = 5;
    std::vector<Vector3f> points;
    std::vector<UInt16> indices;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            points.push_back(Vector3f(-0.6f + 1.2f * c / (n - 1), 0.6f - 1.2f * r / (n - 1), 0));
    for (int r = 0; r + 1 < n; ++r)
        for (int c = 0; c + 1 < n; ++c)
        {
            // The first cell has a, b, d, e = 0, 1, 5, 6 and gives the triangles 0 5 1 and 1 5 6,
            // which share the diagonal 1-5. The 16 cells make 96 indices.
            UInt16 a = UInt16(r * n + c), b = UInt16(a + 1), d = UInt16(a + n), e = UInt16(d + 1);
            indices.insert(indices.end(), {a, d, b, b, d, e});
        }
    Mesh* mesh = Produce<Mesh>();
    meshes.push_back(mesh);
    mesh->SetName("sheet");
    mesh->SetVertices(points.data(), UInt32(points.size()));
    std::vector<Vector3f> normals(points.size(), Vector3f(0, 0, 1));
    mesh->SetNormals(normals.data(), UInt32(normals.size()));
    mesh->SetSubMeshCount(1);
    mesh->SetIndexData(0, UInt32(indices.size()), indices.data(), kTopologyTriangles, kIndices16Bit);

    Corva::GameObject& pole = MakeGameObject("pole", Vector3f(0, 0.6f, 0));
    objects.push_back(&pole);
    BoxCollider& box = Add<BoxCollider>(pole);
    // Rows are 0.3 apart, so the thin box around y = 0.6 reaches only the top row, and it is wider
    // than the sheet's 1.2.
    box.SetSize(Vector3f(1.4f, 0.05f, 0.05f));
    Corva::GameObject& flag = MakeGameObject("flag");
    objects.push_back(&flag);
    auto& cloth = Add<Corva::InteractiveCloth>(flag);
    cloth.SetMesh(PPtr<Mesh>(mesh));
    // The attachment has to be listed before OnAfterLoad, after which the kit cloth is expected to
    // exist.
    cloth.GetAttachedColliders().push_back(ClothAttachment{PPtr<Collider>(&box), false, false});
    cloth.OnAfterLoad(0);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    ClothRenderer& renderer = Add<ClothRenderer>(flag);
    renderer.OnAfterLoad(0);
    // 25 steps of 0.02 make half a second of simulated time.
    for (int i = 0; i < 25; ++i)
    {
        GetFixedBehaviourManager().Update();
        manager->FixedUpdate();
    }

    BeginFrame();
    ResetSceneState(*device, width, height);
    device->Clear(kGfxClearAll, kBlack, 1.0f, 0);
    ShaderChannelBindings channels;
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelColor, 2);
    renderer.Render(0, channels);
    const std::vector<uint8_t> pixels = ReadBackBuffer();

    // Where the cloth is now: its positions as the renderer drew them.
    const Vector3f* p = cloth.GetCurrentPositions();
    const UInt16* drawn = cloth.GetCurrentIndices();
    const UInt32 count = cloth.GetRenderIndexCount();
    ASSERT_EQ(count, indices.size());
    EXPECT_LT(p[n * n - 1].y, 0.6f - 1.2f + 1e-3f) << "the bottom edge hangs at least as low as it started";
    // The outline: edges of one triangle only.
    std::map<std::pair<UInt16, UInt16>, int> uses;
    for (UInt32 t = 0; t < count; t += 3)
        for (int k = 0; k < 3; ++k)
        {
            UInt16 a = drawn[t + UInt32(k)], b = drawn[t + UInt32((k + 1) % 3)];
            // Ordering the pair lets both directions of an edge share one key: 5-1 in the first
            // triangle and 1-5 in the second both count for {1, 5}, which ends at 2 and is no
            // outline.
            ++uses[{std::min(a, b), std::max(a, b)}];
        }
    // Clip space is 2 wide, so a pixel of the 64 is 0.03125. The same size serves for y because
    // the buffer is square.
    const float pixel = 2.0f / float(width);
    int white = 0, black = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Pixel centres, with row 0 at the bottom as GL reads back: pixel 0 lies at -0.984375.
            const float cx = (float(x) + 0.5f) * pixel - 1, cy = (float(y) + 0.5f) * pixel - 1;
            float nearest = 1e9f;
            for (const auto& [edge, times] : uses)
                if (times == 1)
                    nearest = std::fmin(nearest, SegmentDistance(p[edge.first], p[edge.second], cx, cy));
            // Coverage right at the outline depends on rasterizer rounding. Edges between two
            // triangles are not left out, so a crack inside the sheet would fail.
            if (nearest < pixel)
                continue;
            bool inside = false;
            for (UInt32 t = 0; t < count && !inside; t += 3)
                inside = Inside(p[drawn[t]], p[drawn[t + 1]], p[drawn[t + 2]], cx, cy);
            const uint8_t* rgba = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            const int expected = inside ? 255 : 0;
            EXPECT_EQ(rgba[0], expected) << x << ", " << y;
            EXPECT_EQ(rgba[1], expected) << x << ", " << y;
            EXPECT_EQ(rgba[2], expected) << x << ", " << y;
            (inside ? white : black)++;
        }
    // Both counts must be large, so that the comparison can't pass with the sheet out of view or
    // filling the buffer. The sheet at rest spans about 38 x 38 of the 4096 pixels.
    EXPECT_GT(white, 400);
    EXPECT_GT(black, 400);
}
