// The navigation layers: reset values, the cost lookup and the serialized layout.

#include <gtest/gtest.h>

#include <cstdio>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/Tests/NavigationTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

namespace
{
// The object is registered but not reset here, so a test that relies on defaults calls
// ResetToDefaults itself, and each caller must end with DestroySingleObject.
NavMeshLayers& MakeLayers()
{
    NavigationTesting::EnsureNavigationEngine();
    return *static_cast<NavMeshLayers*>(Object::Produce(NavMeshLayers::ClassID, 0, kMemBaseObject, kCreateAndRegister));
}
} // namespace

TEST(NavMeshLayers, ResetSetsBuiltInLayersAndKeepsUserNames)
{
    NavMeshLayers& layers = MakeLayers();
    // All 32 slots first get values that differ from the defaults, so a field that the reset skips
    // shows up as 7, 9 or "named i".
    for (int i = 0; i < 32; ++i)
    {
        layers.GetLayer(i).name = "named " + std::to_string(i);
        layers.GetLayer(i).cost = 7;
        layers.GetLayer(i).editType = 9;
    }
    layers.ResetToDefaults();
    struct Expected
    {
        const char* name;
        float cost;
        int editType;
    };
    const Expected builtIn[] = {{"Default", 1, 2}, {"Not Walkable", 1, 0}, {"Jump", 2, 2}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(layers.GetLayer(i).name, builtIn[i].name);
        EXPECT_EQ(layers.GetLayerCost(i), builtIn[i].cost);
        EXPECT_EQ(layers.GetLayer(i).editType, builtIn[i].editType);
    }
    // The 29 user layers keep their names, while their cost goes from 7 back to 1 and their edit
    // type from 9 to 3.
    for (int i = 3; i < 32; ++i)
    {
        EXPECT_EQ(layers.GetLayer(i).name, "named " + std::to_string(i));
        EXPECT_EQ(layers.GetLayerCost(i), 1.0f);
        EXPECT_EQ(layers.GetLayer(i).editType, 3);
    }
    // The capture starts just before the two bad lookups. 32 is the first index past the end and
    // -1 lies below the start; each returns 0 and logs one message, hence the count of 2.
    CoreTesting::LogCapture log;
    EXPECT_EQ(layers.GetLayerCost(32), 0.0f);
    EXPECT_EQ(layers.GetLayerCost(-1), 0.0f);
    EXPECT_EQ(log.Count("Index out of bounds"), 2);
    DestroySingleObject(&layers);
}

TEST(NavMeshLayers, TypeTreeNamesLayersAndFlagsWhatMayNotBeEdited)
{
    NavMeshLayers& layers = MakeLayers();
    layers.ResetToDefaults();
    TypeTree tree;
    BuildTypeTreeForObject(layers, tree, 0);
    EXPECT_EQ(tree.m_Type, "NavMeshLayers");
    ASSERT_EQ(tree.m_Children.size(), 32u);
    // Each group counts from zero: index 3 is the first user layer and becomes "User Layer 0", and
    // index 31 becomes 31 - 3 = 28.
    EXPECT_EQ(tree.m_Children[0]->m_Name, "Built-in Layer 0");
    EXPECT_EQ(tree.m_Children[2]->m_Name, "Built-in Layer 2");
    EXPECT_EQ(tree.m_Children[3]->m_Name, "User Layer 0");
    EXPECT_EQ(tree.m_Children[31]->m_Name, "User Layer 28");
    // Meta flags by edit type: name, cost, edit type.
    const UInt32 expected[3][3] = {{0x10, 0, 0x11}, {0x10, 0x10, 0x11}, {0x10, 0, 0x11}};
    // Going up to 3 covers the three built-in layers and the first user layer, which have
    // different flags.
    for (int i = 0; i < 4; ++i)
    {
        const TypeTree& layer = *tree.m_Children[i];
        EXPECT_EQ(layer.m_Type, "NavMeshLayerData");
        ASSERT_EQ(layer.m_Children.size(), 3u);
        EXPECT_EQ(layer.m_Children[0]->m_Name, "name");
        EXPECT_EQ(layer.m_Children[0]->m_Type, "string");
        EXPECT_EQ(layer.m_Children[1]->m_Type, "float");
        EXPECT_EQ(layer.m_Children[2]->m_Name, "editType");
        EXPECT_EQ(layer.m_Children[2]->m_Type, "int");
        for (int f = 0; f < 3; ++f)
        {
            // A user layer has neither bit on its name and cost, but both on its edit type. The
            // mask 0x11 leaves other meta flags out of the comparison.
            const UInt32 want = i < 3 ? expected[i][f] : (f == 2 ? 0x11u : 0u);
            EXPECT_EQ(layer.m_Children[f]->m_MetaFlag & 0x11, want) << i << " " << f;
        }
    }

    // Written per layer: the name with its length, aligned, the cost, the edit type.
    layers.GetLayer(5).name = "Water";
    layers.GetLayer(5).cost = 4.5f;
    // Layer 5 holds a name and cost that no reset produces, so finding them in the copy proves
    // that they came through the bytes.
    const std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(layers);
    NavMeshLayers& copy = MakeLayers();
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(copy, bytes, true));
    EXPECT_EQ(copy.GetLayer(5).name, "Water");
    EXPECT_EQ(copy.GetLayerCost(5), 4.5f);
    EXPECT_EQ(copy.GetLayer(1).name, "Not Walkable");
    // "Default" (4 + 7 bytes, aligned to 12), cost, edit type, then the next layer.
    SInt32 length = 0;
    // The values are copied out with memcpy because the byte buffer promises no alignment for
    // them. Layer 0 takes 12 + 4 + 4 = 20 bytes, so layer 1 starts at offset 20.
    std::memcpy(&length, bytes.data(), 4);
    EXPECT_EQ(length, 7);
    float cost = 0;
    std::memcpy(&cost, bytes.data() + 12, 4);
    EXPECT_EQ(cost, 1.0f);
    SInt32 editType = 0;
    std::memcpy(&editType, bytes.data() + 16, 4);
    EXPECT_EQ(editType, 2);
    DestroySingleObject(&layers);
    DestroySingleObject(&copy);
}
