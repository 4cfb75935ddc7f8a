/*
 * Checks what a procedural material does by itself: clamping and setting inputs, sharing linked
 * data, advancing animated time, pairing alpha sources, and being cloned. Most tests build a small
 * material by hand, make one call and read back its flags, inputs or outputs. Where a call submits
 * the material for generation, the result is seen in the queue of the fixture's system, so tests
 * remove the material before going on. Functions installed on the material class are shared by all
 * tests and must be cleared again.
 */
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Graphics/Procedural/Tests/ProceduralTestSupport.h"
#include "Runtime/GfxDevice/TextureFormat.h"

namespace
{
class ProceduralMaterialTest : public ProceduralFixture
{
};

// Checks the value of an input after clamping, by internal type. Types 4 and 8 hold one and two
// whole numbers, types 0 and 3 one and four floats, and type 5 an image, whose scalars are left
// alone.
TEST_F(ProceduralMaterialTest, ClampingTable)
{
    ProceduralMaterial* material = MakeMaterial();
    // An enum value is cut to a whole number only for the comparison. 7.4 matches 7 and stays 7.4,
    // while 6.6 is compared as 6, matches nothing and becomes the first listed value, 3.
    SubstanceInput enumInput = MakeInput("e", 4);
    enumInput.type = 7;
    enumInput.enumValues = {{3, "three"}, {7, "seven"}};
    SubstanceInput clamped = MakeInput("i", 4);
    clamped.flags |= SubstanceInput::kClamp;
    clamped.minimum = 0.0f;
    clamped.maximum = 10.0f;
    // Whole numbers are rounded by adding 0.5 and cutting toward zero, so negatives do not mirror
    // positives: 2.5 gives 3, but -2.5 gives -2, and -2.7 becomes -2.2 and then -2.
    SubstanceInput rounded = MakeInput("r", 4);
    SubstanceInput floatClamped = MakeInput("f", 0);
    floatClamped.flags |= SubstanceInput::kClamp;
    floatClamped.minimum = -1.0f;
    floatClamped.maximum = 1.0f;
    SubstanceInput floats = MakeInput("g", 3);
    SubstanceInput ints2 = MakeInput("v", 8);
    SubstanceInput image = MakeInput("img", 5);
    const struct
    {
        const SubstanceInput* input;
        float given[4];
        float expected[4];
    } cases[] = {
        {&enumInput, {5.0f}, {3.0f}},
        {&enumInput, {7.4f}, {7.4f}},
        {&enumInput, {-3.2f}, {3.0f}},
        {&enumInput, {6.6f}, {3.0f}},
        {&enumInput, {3.9f}, {3.9f}},
        {&clamped, {12.6f}, {10.0f}},
        {&clamped, {-0.7f}, {0.0f}},
        {&clamped, {4.4f}, {4.0f}},
        {&rounded, {2.5f}, {3.0f}},
        {&rounded, {-2.5f}, {-2.0f}},
        {&rounded, {-2.7f, 9.9f}, {-2.0f, 9.9f}},
        {&floatClamped, {1.5f, 7.0f}, {1.0f, 7.0f}},
        {&floatClamped, {-1.5f}, {-1.0f}},
        {&floatClamped, {0.3f}, {0.3f}},
        {&floats, {2.5f, -2.5f, 1.7f, 1.7f}, {2.5f, -2.5f, 1.7f, 1.7f}},
        {&ints2, {1.6f, -1.6f, 2.6f}, {2.0f, -1.0f, 2.6f}},
        {&image, {1.6f}, {1.6f}},
    };
    for (const auto& c : cases)
    {
        SubstanceValue value;
        // Scalars not written out in a row are 0 in both arrays, so all four can be compared.
        std::copy(c.given, c.given + 4, value.scalar);
        material->ClampInputValue(*c.input, value);
        // Goes past the width of the input on purpose: in the row for v the third scalar, 2.6,
        // must stay unrounded because type 8 has only two.
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(value.scalar[i], c.expected[i]) << c.input->name << " " << c.given[0] << " component " << i;
    }
}

// The input is marked only if its value really differs. The material's own flag follows for
// behaviours 4 and 5, but not for 1 and 3.
TEST_F(ProceduralMaterialTest, SettingAnInputMarksItChangedAndTheMaterialWithBehaviourFourOrFive)
{
    const struct
    {
        int behavior;
        bool materialFlag;
    } cases[] = {{1, false}, {3, false}, {4, true}, {5, true}};
    for (const auto& c : cases)
    {
        ProceduralMaterial* material = MakeMaterial();
        material->SetLoadingBehavior(c.behavior);
        material->GetInputs().push_back(MakeInput("colour", 2));
        // Equal to the value the input already holds, so setting it must leave the changed flag
        // clear.
        SubstanceValue same;
        material->SetInputWithSpecials("colour", same);
        EXPECT_EQ(material->FindInput("colour")->flags & SubstanceInput::kValueChanged, 0u) << "nothing changed";
        SubstanceValue value;
        value.scalar[0] = 0.5f;
        value.scalar[2] = 0.25f;
        // Lies beyond the three components of type 2 and must be dropped, not stored.
        value.scalar[3] = 9.0f;
        material->SetInputWithSpecials("colour", value);
        const SubstanceInput* input = material->FindInput("colour");
        EXPECT_NE(input->flags & SubstanceInput::kValueChanged, 0u);
        EXPECT_EQ(input->value.scalar[2], 0.25f);
        EXPECT_EQ(input->value.scalar[3], 0.0f) << "three components only";
        EXPECT_EQ((material->GetSubstanceFlags() & ProceduralMaterial::kInputChangedAtRuntime) != 0, c.materialFlag)
            << c.behavior;
        // A name without an input has to be ignored; reaching the next case is the check.
        material->SetInputWithSpecials("missing", value);
    }
}

// While size and seed are linked in as constants, a new value for either cannot take effect in the
// existing link. Setting one must drop the linked data and clear the flag, whereas any other input
// keeps both.
TEST_F(ProceduralMaterialTest, SizeOrSeedLinkedAsConstantsReleasesTheLinkedData)
{
    for (const char* name : {"$outputsize", "$randomseed"})
    {
        ProceduralMaterial* material = MakeMaterial();
        material->GetInputs().push_back(MakeInput(name, 8));
        material->GetInputs().push_back(MakeInput("other", 0));
        material->SetSubstanceFlags(ProceduralMaterial::kConstantSizeAndSeed);
        // Starts with two references although only one material holds the data. The release then
        // leaves one, so the data is still alive for the checks.
        SubstanceLinkedData* data = MakeLinkedData(2);
        material->SetLinkedData(data);
        SubstanceValue value;
        material->SetInputWithSpecials("other", value);
        EXPECT_EQ(material->GetLinkedData(), data) << "an ordinary input keeps the link";
        // Packed again alone, against the engine's kit, which has no procedural system.
        CoreTesting::LogCapture log;
        material->SetInputWithSpecials(name, value);
        EXPECT_TRUE(log.Contains("Failed to initialize substance linker"));
        EXPECT_TRUE(material->IsBroken());
        EXPECT_EQ(material->GetLinkedData(), nullptr) << name;
        EXPECT_EQ(material->GetSubstanceFlags() & ProceduralMaterial::kConstantSizeAndSeed, 0u);
        EXPECT_EQ(data->referenceCount, 1);
        // No material holds the remaining reference, so the test frees the bytes and then the
        // struct that points to them.
        FreeWithLabel(data->linkedData, kMemSubstance);
        FreeWithLabel(data, kMemSubstance);
    }
}

// SetLinkedData does not raise the count: it starts at 2 for the two holders, and one release
// brings it to 1.
TEST_F(ProceduralMaterialTest, LinkedDataHoldersAreCountedAndRefreshTheInputs)
{
    SubstanceLinkedData* data = MakeLinkedData(2);
    ProceduralMaterial* a = MakeMaterial();
    ProceduralMaterial* b = MakeMaterial();
    a->GetInputs().push_back(MakeInput("x", 0));
    // Cleared so that the comparison after the release shows kRefresh to be the only flag added.
    a->GetInputs()[0].flags = 0;
    a->SetLinkedData(data);
    b->SetLinkedData(data);
    a->ReleaseLinkedData();
    EXPECT_EQ(a->GetLinkedData(), nullptr);
    EXPECT_EQ(data->referenceCount, 1);
    EXPECT_EQ(a->GetInputs()[0].flags, SubstanceInput::kRefresh);
    // The last holder frees it (the leak checker and ASan see the rest).
    b->ReleaseLinkedData();
    EXPECT_EQ(b->GetLinkedData(), nullptr);

    // Data the package owns stays with it.
    SubstanceLinkedData* owned = MakeLinkedData(1);
    // Fetched before the release, because dropping the last reference frees the struct but, with
    // kLinkedDataOfPackage set, not the bytes it points to.
    void* packageData = owned->linkedData;
    ProceduralMaterial* c = MakeMaterial();
    c->SetSubstanceFlags(ProceduralMaterial::kLinkedDataOfPackage);
    c->SetLinkedData(owned);
    c->ReleaseLinkedData();
    EXPECT_EQ(c->GetLinkedData(), nullptr);
    // The package frees its own data; freed twice under the address sanitizer otherwise.
    FreeWithLabel(packageData, kMemSubstance);
}

// The rate is compared in thousandths of the time unit. From 1.0, a step to 1.03 is 30 and too
// short for 42, while 1.05 is 50 and advances. A time before the last one advances at once, and a
// rate of 0 or less never does, even after a step of 4.
TEST_F(ProceduralMaterialTest, AnimationAdvancesTimeAfterTheUpdateRateOrBackwards)
{
    const struct
    {
        int rate;
        float time;
        bool advances;
    } cases[] = {
        {42, 1.03f, false}, {42, 1.05f, true}, {42, 0.5f, true}, {42, 1.0f, false}, {0, 5.0f, false}, {-1, 5.0f, false},
    };
    for (const auto& c : cases)
    {
        ProceduralMaterial* material = MakeMaterial();
        material->GetInputs().push_back(MakeInput("$time", 0));
        material->SetAnimationUpdateRate(c.rate);
        material->SetLastAnimationTime(1.0f);
        material->UpdateAnimatedTime(c.time);
        EXPECT_EQ(material->FindInput("$time")->value.scalar[0], c.advances ? c.time : 0.0f) << c.rate << " " << c.time;
        // The last time moves only together with the input. If it moved on a skipped step, short
        // steps would never add up to the rate.
        EXPECT_EQ(material->GetLastAnimationTime(), c.advances ? c.time : 1.0f);
        if (c.advances)
        {
            EXPECT_EQ(system.GetQueueSize(), 1u) << "and rebuilt";
        }
        // Drops the queued rebuild so that the next advancing case again finds exactly one entry.
        system.RemoveMaterial(*material);
    }
}
}

namespace
{
// The high word of a texture UID names the output. An alpha source UID whose high word is 0 gets
// it from the first output of the wanted type and keeps its own low word: B from the second output
// and 5 from the first texture give 0x0000000B00000005.
TEST_F(ProceduralMaterialTest, AlphaSourcesTakeTheFirstOutputOfTheirTypeIntoTheHighWord)
{
    ProceduralMaterial* material = MakeMaterial();
    const struct
    {
        int type, alphaSource;
        UInt64 uid, alphaUid, expectedAlphaUid;
    } outputs[] = {
        {1, 2, 0x0000000A00000001ull, 0x0000000000000005ull, 0x0000000B00000005ull},  // takes the first type 2
        {2, 0, 0x0000000B00000002ull, 0x0000000000000007ull, 0x0000000000000007ull},  // no alpha source
        {2, 1, 0x0000000C00000003ull, 0x0000000D00000009ull, 0x0000000D00000009ull},  // high word already set
        {3, 9, 0x0000000E00000004ull, 0x0000000000000006ull, 0x0000000000000006ull},  // no output of type 9
    };
    std::vector<ProceduralTexture*> textures;
    for (const auto& o : outputs)
    {
        ProceduralTexture* texture = MakeTexture();
        texture->SetType(o.type);
        texture->SetAlphaSource(o.alphaSource);
        texture->SetSubstanceTextureUID(o.uid);
        texture->SetAlphaSourceUID(o.alphaUid);
        material->AddOutputTexture(texture);
        textures.push_back(texture);
    }
    // Runs after all outputs have been added, since the first one finds its source later in the
    // list.
    material->ResolveAlphaSources();
    for (size_t i = 0; i < textures.size(); ++i)
        EXPECT_EQ(textures[i]->GetAlphaSourceUID(), outputs[i].expectedAlphaUid) << i;
}
}

namespace
{
// A clone takes over settings, inputs and references, but not the linked data. It shares the
// output textures at first and is flagged to replace them on its first rebuild.
TEST_F(ProceduralMaterialTest, InstancingClonesWithOwnTexturesOnRebuildAndPackageData)
{
    ProceduralMaterial::InstallInstancingCopy();
    ProceduralMaterial* source = ProceduralMaterial::Create(0, kMemSubstance);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetClassID(), 185);
    source->SetName("Rock");
    source->SetPrototypeName("rock");
    source->SetLoadingBehavior(4);
    source->SetAnimationUpdateRate(17);
    SubstanceArchive* package = MakePackage();
    source->SetPackage(package);
    ProceduralTexture* texture = MakeTexture();
    source->AddOutputTexture(texture);
    SubstanceInput input = MakeInput("gain", 0);
    input.value.scalar[0] = 0.5f;
    source->GetInputs().push_back(input);
    // kConstantSizeAndSeed is set to show that it is not copied: the clone has no linked data for
    // it to describe. The other two flags must survive.
    source->SetSubstanceFlags(ProceduralMaterial::kAnimated | ProceduralMaterial::kConstantSizeAndSeed |
                              ProceduralMaterial::kKeepGeneratedPixels);

    Corva::Material* instanced = Corva::Material::GetInstantiatedMaterial(source, 1234, true);
    ASSERT_NE(instanced, nullptr);
    // Checked before the cast below, which is valid only for a procedural material.
    ASSERT_EQ(instanced->GetClassID(), 185) << "copied as a procedural material";
    auto* copy = static_cast<ProceduralMaterial*>(instanced);
    EXPECT_EQ(copy->GetSubstanceFlags(), ProceduralMaterial::kAnimated | ProceduralMaterial::kKeepGeneratedPixels |
                                             ProceduralMaterial::kOwnTexturesOnRebuild |
                                             ProceduralMaterial::kLinkedDataOfPackage);
    EXPECT_EQ(copy->GetPrototypeName(), "rock");
    EXPECT_EQ(copy->GetLoadingBehavior(), 4);
    EXPECT_EQ(copy->GetAnimationUpdateRate(), 17);
    ASSERT_EQ(copy->GetOutputTextures().size(), 1u);
    EXPECT_EQ(copy->GetOutputTextures()[0], texture) << "shared until the first rebuild";
    ASSERT_EQ(copy->GetInputs().size(), 1u);
    EXPECT_EQ(copy->GetInputs()[0].value.scalar[0], 0.5f);
    EXPECT_EQ(copy->GetLinkedData(), nullptr);
    EXPECT_EQ(copy->GetPackage(), package) << "resolved from the copied reference";
    EXPECT_EQ(std::string(copy->GetName()), "Rock (Instance)");
    // Clears the copy function for the tests that follow. Clone and source are destroyed by hand.
    Corva::Material::SetProceduralCopyFunction(nullptr);
    DestroySingleObject(copy);
    DestroySingleObject(source);
}
}

namespace
{
// Behaviours 0, 1 and 5 replace the shared texture by a new one with the same settings; behaviour
// 3 keeps it. Only 0 and 5 also get kQueuedWhilePlaying.
TEST_F(ProceduralMaterialTest, FirstRebuildOfACloneMakesTexturesOfItsOwn)
{
    const struct
    {
        int behavior;
        bool cloned;
        bool flagged;
    } cases[] = {{1, true, false}, {0, true, true}, {5, true, true}, {3, false, false}};
    for (const auto& c : cases)
    {
        ProceduralMaterial* material = MakeMaterial();
        material->SetLoadingBehavior(c.behavior);
        material->SetPackage(MakePackage());
        ProceduralTexture* shared = MakeTexture();
        shared->SetName("Albedo");
        shared->SetSubstanceTextureUID(0x0000000500000006ull);
        shared->SetType(2);
        shared->SetFormat(2);
        shared->SetMipmaps(4);
        shared->SetLightmapFormat(3);
        material->AddOutputTexture(shared);
        material->GetInputs().push_back(MakeInput("gain", 0));
        // Cleared so that the exact comparison with kRefresh further down shows that the rebuild
        // marked the input for the new textures.
        material->GetInputs()[0].flags = 0;
        material->SetSubstanceFlags(ProceduralMaterial::kOwnTexturesOnRebuild);
        material->RebuildTextures();
        // Cleared even when nothing was cloned, so the replacement is considered once and later
        // rebuilds keep the textures.
        EXPECT_EQ(material->GetSubstanceFlags() & ProceduralMaterial::kOwnTexturesOnRebuild, 0u) << c.behavior;
        EXPECT_EQ((material->GetSubstanceFlags() & ProceduralMaterial::kQueuedWhilePlaying) != 0, c.flagged);
        ProceduralTexture* own = material->GetOutputTextures()[0];
        if (!c.cloned)
        {
            EXPECT_EQ(own, shared) << "baked materials keep their textures while playing";
            continue;
        }
        ASSERT_NE(own, shared);
        EXPECT_EQ(own->GetOwner(), material);
        // The reference has to follow the pointer; otherwise a later resolution would bring back
        // the shared texture.
        EXPECT_EQ(material->GetTextureReferences()[0].GetInstanceID(), own->GetInstanceID());
        EXPECT_FALSE(material->IsBroken());
        EXPECT_EQ(own->GetSubstanceTextureUID(), 0x0000000500000006ull);
        EXPECT_EQ(own->GetType(), 2);
        EXPECT_EQ(own->GetUploadFormat(), kTexFormatPVRTC_RGB4);
        EXPECT_EQ(own->GetMipmaps(), 4);
        EXPECT_EQ(own->GetLightmapFormat(), 3);
        EXPECT_EQ(std::string(own->GetName()), "Albedo");
        // The new texture remembers the device ID of the one it replaces, and the flag checked
        // next marks material properties that still need to be switched over.
        EXPECT_EQ(own->GetSourceTextureID().m_ID, shared->GetTextureID().m_ID);
        EXPECT_NE(own->GetTextureFlags() & ProceduralTexture::kFixMaterialProperties, 0u);
        EXPECT_EQ(material->GetInputs()[0].flags, SubstanceInput::kRefresh);
        EXPECT_TRUE(system.GetQueueSize() > 0) << "submitted for generation";
        // The material leaves the queue before its texture is destroyed, so no queued entry is
        // left with an output that is gone.
        system.RemoveMaterial(*material);
        DestroySingleObject(own);
    }
}
}
