// The camera's serialized bytes and type tree against a fixture written by hand from the file
// layout.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Tests/CameraTestWorld.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

namespace
{
using Bytes = SerializeTesting::FixtureBytes;

using SerializeTesting::ReadObjectFromBytes;
using SerializeTesting::WriteObjectToBytes;

// A camera's bytes after the Behaviour fields (game object reference, enabled byte, alignment).
Bytes Fixture(int gameObjectID)
{
    // The calls append in stream order, so reordering any of them changes the layout. Fields next
    // to each other mostly hold different values, so a reader that swaps two neighbours fails a
    // check.
    Bytes b;
    // An object reference takes two 32-bit words, the instance ID and then a zero, which are the 8
    // bytes the type tree test expects of a PPtr.
    b.u32((UInt32)gameObjectID).u32(0).u8(1).align();
    b.u32(2);                                    // m_ClearFlags
    b.f32(0.25f).f32(0.5f).f32(0.75f).f32(1.0f); // m_BackGroundColor
    // The four floats are x, y, width and height, not two corners: the rectangle runs from 0.1 to
    // 0.6 across and from 0.2 to 0.8 up.
    b.f32(0.1f).f32(0.2f).f32(0.5f).f32(0.6f);   // m_NormalizedViewPortRect
    b.f32(0.7f).f32(300.0f).f32(45.0f);          // near, far, field of view
    b.u8(1).align();                             // orthographic
    b.f32(7.5f).f32(-3.0f);                      // orthographic size, m_Depth
    // With its bytes reversed this pattern would read as 0xFF00FF00, so a wrong byte order shows.
    b.u32(0x00FF00FFu);                          // m_CullingMask.m_Bits
    b.u32(1);                                    // m_RenderingPath
    b.u32(0).u32(0);                             // m_TargetTexture
    b.u32(0);                                    // m_TargetDisplay
    // The two flags share one alignment after the second. They hold opposite values, so exchanging
    // them is noticed.
    b.u8(1).u8(0).align();                       // m_HDR, m_OcclusionCulling
    b.f32(12.0f).f32(0.05f);                     // convergence, separation
    return b;
}

class CameraFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCameraTestWorld();
        CreateRenderManager();
        gameObject = &GameObjectTesting::MakeGameObject("file", false);
        camera = static_cast<Camera*>(Object::Produce(Camera::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        camera->ResetToDefaults();
        gameObject->AddComponentInternal(*camera);
    }
    void TearDown() override
    {
        // The camera goes with its game object and is not destroyed separately; the render manager
        // still exists while that happens.
        GameObjectTesting::DestroyHierarchy(*gameObject);
        DestroyRenderManager();
    }

    Corva::GameObject* gameObject = nullptr;
    Camera* camera = nullptr;
};
} // namespace

TEST_F(CameraFile, ReadingTheFixtureSetsEveryFieldAndWritingGivesItBack)
{
    // The reference must hold the live object's ID, because the camera writes its own game object
    // back and the bytes are compared at the end.
    const Bytes fixture = Fixture(gameObject->GetInstanceID());
    ASSERT_TRUE(ReadObjectFromBytes(*camera, fixture.out));
    EXPECT_EQ(2u, camera->GetClearFlags());
    // Only the first and last channels are checked here; green and blue are covered by the byte
    // comparison below.
    EXPECT_FLOAT_EQ(0.25f, camera->GetBackgroundColor().r);
    EXPECT_FLOAT_EQ(1.0f, camera->GetBackgroundColor().a);
    EXPECT_EQ(Rectf(0.1f, 0.2f, 0.5f, 0.6f), camera->GetNormalizedViewportRect());
    EXPECT_FLOAT_EQ(0.7f, camera->GetNear());
    EXPECT_FLOAT_EQ(300.0f, camera->GetFar());
    EXPECT_FLOAT_EQ(45.0f, camera->GetFov());
    EXPECT_TRUE(camera->GetOrthographic());
    EXPECT_FLOAT_EQ(7.5f, camera->GetOrthographicSize());
    EXPECT_FLOAT_EQ(-3.0f, camera->GetDepth());
    EXPECT_EQ(0x00FF00FFu, camera->GetCullingMask());
    EXPECT_EQ(1, camera->GetRenderingPathSetting());
    EXPECT_EQ(0, camera->GetTargetTextureID());
    EXPECT_EQ(0u, camera->GetTargetDisplay());
    EXPECT_TRUE(camera->GetHDR());
    EXPECT_FALSE(camera->GetOcclusionCulling());
    EXPECT_FLOAT_EQ(12.0f, camera->GetStereoConvergence());
    EXPECT_FLOAT_EQ(0.05f, camera->GetStereoSeparation());
    // This also covers what has no check above, such as the enabled byte, the padding and the
    // order of the fields when writing.
    EXPECT_EQ(fixture.out, WriteObjectToBytes(*camera));
}

TEST_F(CameraFile, TypeTreeNamesTypesAndVersions)
{
    TypeTree tree;
    BuildTypeTreeForObject(*camera, tree, 0);
    EXPECT_EQ("Camera", tree.m_Type);
    EXPECT_EQ(2, tree.m_Version);
    // One expected direct child of the camera's root node, with its own size, excluding any
    // padding after it.
    struct Field
    {
        const char* name;
        const char* type;
        int byteSize;
        bool aligned;
    };
    // Rows follow the order of the bytes in Fixture, and the three aligned rows match its three
    // align calls. The sizes add up to 96 bytes, the fixture's length before padding.
    const Field fields[] = {
        {"m_GameObject", "PPtr<GameObject>", 8, false},
        {"m_Enabled", "UInt8", 1, true},
        {"m_ClearFlags", "unsigned int", 4, false},
        {"m_BackGroundColor", "ColorRGBA", 16, false},
        {"m_NormalizedViewPortRect", "Rectf", 16, false},
        {"near clip plane", "float", 4, false},
        {"far clip plane", "float", 4, false},
        {"field of view", "float", 4, false},
        {"orthographic", "bool", 1, true},
        {"orthographic size", "float", 4, false},
        {"m_Depth", "float", 4, false},
        {"m_CullingMask", "BitField", 4, false},
        {"m_RenderingPath", "int", 4, false},
        {"m_TargetTexture", "PPtr<RenderTexture>", 8, false},
        {"m_TargetDisplay", "unsigned int", 4, false},
        {"m_HDR", "bool", 1, false},
        {"m_OcclusionCulling", "bool", 1, true},
        {"m_StereoConvergence", "float", 4, false},
        {"m_StereoSeparation", "float", 4, false},
    };
    // A wrong count ends the test here, since the loop and the fixed indices below would otherwise
    // reach past the children.
    ASSERT_EQ(std::size(fields), tree.m_Children.size());
    for (size_t i = 0; i < std::size(fields); ++i)
    {
        const TypeTree& node = *tree.m_Children[i];
        SCOPED_TRACE(fields[i].name);
        EXPECT_EQ(fields[i].name, node.m_Name);
        EXPECT_EQ(fields[i].type, node.m_Type);
        EXPECT_EQ(fields[i].byteSize, node.m_ByteSize);
        // Only the alignment bit is compared; other flags on the node do not matter.
        EXPECT_EQ(fields[i].aligned, (node.m_MetaFlag & kMetaAlignBytes) != 0);
    }
    // Index 11 is the m_CullingMask row counted from zero, so a field inserted before it moves
    // this index too. The mask has a version of its own and wraps its bits in one child.
    const TypeTree& mask = *tree.m_Children[11];
    EXPECT_EQ(2, mask.m_Version);
    ASSERT_EQ(1u, mask.m_Children.size());
    EXPECT_EQ("m_Bits", mask.m_Children[0]->m_Name);
    EXPECT_EQ("unsigned int", mask.m_Children[0]->m_Type);
    // Index 4 is the m_NormalizedViewPortRect row; its four children account for the 16 bytes
    // given in the table.
    const TypeTree& rect = *tree.m_Children[4];
    const char* names[] = {"x", "y", "width", "height"};
    ASSERT_EQ(4u, rect.m_Children.size());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(names[i], rect.m_Children[(size_t)i]->m_Name);
}
