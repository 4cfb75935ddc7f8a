/*
 * Tests the lightmap manager: its mode and flag, its list of lightmap sets with a limit of 254,
 * and its serialized form. Beside the list the manager keeps a table of texture IDs, three per
 * set, which has to follow each change made by setting, appending or loading. Each test works on a
 * freshly produced manager, and the fixture destroys the textures a test made before it destroys
 * that manager.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace
{
class LightmapSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs before each test but classes are registered once per process, so the work
        // sits in the initializer of a static. The register calls come before
        // InitializeAllClasses, and all of it before Produce.
        static const bool registered = [] {
            RegisterLightmapSettingsClass();
            RegisterTextureClasses();
            RegisterEngineClassCallbacks();
            Object::InitializeAllClasses();
            return true;
        }();
        (void)registered;
        settings = static_cast<LightmapSettings*>(
            Object::Produce(LightmapSettings::ClassID, 0, kMemManager, kCreateAndRegister));
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override
    {
        for (Object* object : objects)
            DestroySingleObject(object);
        DestroySingleObject(settings);
    }
    // The fixture owns the texture: it is remembered here and destroyed in TearDown, so a test
    // must not destroy it itself.
    Texture2D* MakeTexture()
    {
        Texture2D* texture = CreateTexture2D(kMemTexture);
        objects.push_back(texture);
        return texture;
    }

    LightmapSettings* settings = nullptr;
    std::vector<Object*> objects;
};

// The sets refer to no textures. That is enough for the limit, which counts sets and not textures.
std::vector<LightmapData> Sets(int count)
{
    return std::vector<LightmapData>(count);
}

using Bytes = SerializeTesting::FixtureBytes;

using SerializeTesting::WriteObjectToBytes;

bool Read(Object& object, const std::vector<UInt8>& bytes)
{
    return SerializeTesting::ReadObjectFromBytes(object, bytes, true);
}

TEST_F(LightmapSettingsTest, NewManagerDefaults)
{
    EXPECT_TRUE(settings->GetLightmaps().empty());
    EXPECT_EQ(settings->GetLightmapTextureCount(), 0);
    EXPECT_EQ(settings->GetLightmapsMode(), 1);
    EXPECT_EQ(settings->GetBakedColorSpace(), 0);
    EXPECT_FALSE(settings->GetUseDualLightmapsInForwardFlag());
    EXPECT_EQ(settings->GetLightProbes(), nullptr);
}

TEST_F(LightmapSettingsTest, DualLightmapsInForwardOnlyInDualMode)
{
    settings->SetUseDualLightmapsInForwardFlag(true);
    // The flag alone is not enough: it takes effect in mode 1 and is ignored, though kept, in
    // modes 0 and 2.
    const struct
    {
        int mode;
        bool expected;
    } cases[] = {{0, false}, {1, true}, {2, false}};
    for (const auto& c : cases)
    {
        settings->SetLightmapsMode(c.mode);
        EXPECT_EQ(settings->UseDualLightmapsInForward(), c.expected) << "mode " << c.mode;
    }
    settings->SetLightmapsMode(1);
    settings->SetUseDualLightmapsInForwardFlag(false);
    EXPECT_FALSE(settings->UseDualLightmapsInForward());
}

TEST_F(LightmapSettingsTest, AppendingStopsAtTheLimit)
{
    const struct
    {
        int present, appended, expectedCount;
        const char* message;
    } cases[] = {
        {250, 10, 254,
         "Can't append 10 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 4 lightmaps. "
         "Objects that use lightmaps past that limit won't get proper lightmaps."},
        {254, 3, 254,
         "Can't append 3 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 0 lightmaps. "
         "Objects that use lightmaps past that limit won't get proper lightmaps."},
        {250, 5, 254,
         "Can't append 5 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 4 lightmaps. "
         "Objects that use lightmaps past that limit won't get proper lightmaps."},
        {5, 0, 5, nullptr},
        {250, 4, 254, nullptr},
    };
    for (const auto& c : cases)
    {
        // The trace packs both counts into one number: 250 present and 10 appended reads 250010.
        SCOPED_TRACE(c.present * 1000 + c.appended);
        settings->SetLightmaps(Sets(c.present));
        // The capture begins after SetLightmaps, so the lines counted below come from the append
        // alone.
        CoreTesting::LogCapture log;
        settings->AppendLightmaps(Sets(c.appended));
        EXPECT_EQ((int)settings->GetLightmaps().size(), c.expectedCount);
        EXPECT_EQ(settings->GetLightmapTextureCount(), c.expectedCount);
        const std::vector<std::string> lines = log.Lines();
        if (c.message)
        {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
        }
        else
            EXPECT_TRUE(lines.empty());
    }
}

TEST_F(LightmapSettingsTest, TextureIDTableFollowsTheReferences)
{
    Texture2D* a = MakeTexture();
    Texture2D* b = MakeTexture();
    Texture2D* c = MakeTexture();
    std::vector<LightmapData> first(1);
    first[0].m_Lightmap = a;
    first[0].m_IndirectLightmap = b;
    settings->SetLightmaps(first);
    // The first appended set stays empty on purpose: it must still occupy its three table entries,
    // or the IDs of the next set would move up.
    std::vector<LightmapData> more(2);
    more[1].m_Lightmap = c;
    more[1].m_ThirdLightmap = a;
    settings->AppendLightmaps(more);
    // The count is in sets, so 3 here stands for nine IDs.
    ASSERT_EQ(settings->GetLightmapTextureCount(), 3);
    const TextureID* ids = settings->GetLightmapTextureIDs();
    // Set i starts at entry 3 * i, in the order lightmap, indirect, third. Set 2 has c and a,
    // which puts them at entries 6 and 8 with a 0 between them.
    const TextureID expected[9] = {a->GetTextureID(), b->GetTextureID(), TextureID(0), TextureID(0), TextureID(0),
                                   TextureID(0), c->GetTextureID(), TextureID(0), a->GetTextureID()};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(ids[i].m_ID, expected[i].m_ID) << i;
    // Guards the comparison above, which would also pass if all textures had the ID 0.
    EXPECT_NE(a->GetTextureID().m_ID, 0);
}

TEST_F(LightmapSettingsTest, SerializedLayoutRoundTripWithoutTheThirdReference)
{
    // Object fields are none; then probes, two sets of two references, mode, colour space, flag, alignment.
    Bytes fixture;
    // A null reference takes two 32-bit zeros. The probes therefore use 8 bytes, the list 4 + 2 *
    // 2 * 8 = 36, and mode, colour space and the padded flag 12 more, 56 in all.
    fixture.u32(0).u32(0);
    fixture.u32(2).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    fixture.u32(2).u32(1).u8(1).u8(0).u8(0).u8(0);
    ASSERT_TRUE(Read(*settings, fixture.out));
    settings->OnAfterLoad(0);
    EXPECT_EQ(settings->GetLightmaps().size(), 2u);
    EXPECT_EQ(settings->GetLightmapsMode(), 2);
    EXPECT_EQ(settings->GetBakedColorSpace(), 1);
    EXPECT_TRUE(settings->GetUseDualLightmapsInForwardFlag());
    ASSERT_EQ(settings->GetLightmapTextureCount(), 2);
    // Two sets give six IDs although the file holds just four references; the third entry of each
    // set has no counterpart there.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(settings->GetLightmapTextureIDs()[i].m_ID, 0) << "null references give ID 0";

    // A third reference set at run time never reaches the file.
    std::vector<LightmapData> sets = settings->GetLightmaps();
    sets[0].m_ThirdLightmap = MakeTexture();
    settings->SetLightmaps(sets);
    // The other references are still null, so the output must equal the input byte for byte.
    EXPECT_EQ(WriteObjectToBytes(*settings), fixture.out);
}

TEST_F(LightmapSettingsTest, ACountBeyondTheBytesLeftAllocatesNothing)
{
    CoreTesting::LogCapture log;
    Bytes fixture;
    // The list claims 2^30 sets and the data ends right there. The count has to be compared with
    // the remaining bytes before memory is reserved for it.
    fixture.u32(0).u32(0).u32(0x40000000);
    EXPECT_FALSE(Read(*settings, fixture.out));
    EXPECT_TRUE(settings->GetLightmaps().empty());
}
} // namespace
