// Procedural materials and textures in files: bytes and type trees against fixtures written by
// hand from the file layout, and the rules the reading pass applies.

#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Graphics/Procedural/Tests/ProceduralTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/Transfers/PPtrRemapTransfer.h"
#include "Runtime/Serialize/Transfers/TransferFlags.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

namespace
{
using Bytes = SerializeTesting::FixtureBytes;

// Writes a string as the files hold it: length word, characters, padding to four bytes. "three"
// takes 4 + 5 + 3 = 12 bytes, "Rock" takes 8, and an empty string is just its zero length.
Bytes& Str(Bytes& b, const std::string& s)
{
    b.u32((UInt32)s.size());
    for (char c : s)
        b.u8((UInt8)c);
    return b.align();
}

// What a material file may vary between the cases below.
struct MaterialFile
{
    // The defaults pass through reading almost unchanged: the prototype name is not empty and the
    // identifiers are already ascending. The input flags are the exception, as reading adds 0x8 to
    // them.
    UInt32 flags = 0x4;
    std::string prototype = "rock";
    std::vector<UInt32> altered = {5, 9, 12};
    UInt32 inputFlags = 0x12;
    int textureID = 0;
    int packageID = 0;
};

// The Material fields of an unnamed shaderless material, then the procedural ones.
Bytes MaterialFixture(const MaterialFile& f)
{
    // The order here is the file layout itself. The count test further down adds up the sizes of
    // these fields, so a change here moves its offsets too.
    Bytes b;
    Str(b, "Rock");
    b.u32(0).u32(0);             // m_Shader
    b.u32(0);                    // m_ShaderKeywords
    b.u32(2450);                 // m_CustomRenderQueue
    b.u32(0).u32(0).u32(0);      // m_SavedProperties: texture environments, floats, colours
    b.u32(10).u32(11);           // m_Width, m_Height
    b.u8(0).align();             // m_GenerateMipmaps
    // One reference, whose first word is the instance ID of an object in memory; reading gives
    // that same ID back.
    b.u32(1).u32((UInt32)f.textureID).u32(0); // m_Textures
    b.u32(f.flags);              // m_Flags
    b.u32(2);                    // m_LoadingBehavior
    b.u32((UInt32)f.packageID).u32(0); // m_SubstancePackage
    b.u32(1);                    // m_Inputs: one
    Str(b, "gain");
    Str(b, "Gain");
    Str(b, "");
    b.u32(1);                                         // type
    // Four floats and a texture reference of two words, 24 bytes in all.
    b.f32(0.25f).f32(0.5f).f32(0.0f).f32(0.0f).u32(0).u32(0); // value
    b.u32(1).u32(7).u32(99);                          // internalType, internalIndex, internalIdentifier
    b.u32(2);
    Str(b, "x");
    Str(b, "y");                                      // componentLabels
    b.f32(0.0f).f32(1.0f).f32(0.125f);                // minimum, maximum, step
    b.u32(f.inputFlags);                              // flags
    b.u32((UInt32)f.altered.size());
    for (UInt32 id : f.altered)
        b.u32(id);                                    // alteredTexturesUID
    b.u32(1).u32(3);
    Str(b, "three");                                  // enumValues
    Str(b, f.prototype);                              // m_PrototypeName
    b.u32(25);                                        // m_AnimationUpdateRate
    for (int i = 0; i < 16; ++i)
        b.u8((UInt8)(3 * i + 1));                     // m_Hash
    return b;
}

class ProceduralFileTest : public ProceduralFixture
{
};

// Starts from a file that breaks each reading rule at once, checks the object in memory, and then
// compares what is written with a second fixture holding the corrected values. The written bytes
// therefore differ from the ones read.
TEST_F(ProceduralFileTest, MaterialFixtureReadsEveryFieldAndWritesBackWithTheReadingRules)
{
    ProceduralMaterial* material = MakeMaterial();
    ProceduralTexture* texture = MakeTexture();
    SubstanceArchive* package = MakePackage();
    MaterialFile file;
    file.textureID = texture->GetInstanceID();
    file.packageID = package->GetInstanceID();
    // The oldest loading bit and the run-time change bit, input flags 0x4 and 0x8 set, the
    // identifiers out of order and no prototype name.
    file.flags = 0x10000 | 0x4 | 0x1;
    file.inputFlags = 0x10 | 0x4 | 0x2;
    file.altered = {12, 5, 9};
    file.prototype = "";
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(*material, MaterialFixture(file).out, true));

    EXPECT_EQ(std::string(material->GetName()), "Rock");
    EXPECT_EQ(material->GetCustomRenderQueue(), 2450) << "the material's own fields come first";
    EXPECT_EQ(material->GetWidth(), 10);
    EXPECT_EQ(material->GetHeight(), 11);
    EXPECT_FALSE(material->GetGenerateMipmaps());
    ASSERT_EQ(material->GetTextureReferences().size(), 1u);
    EXPECT_EQ(material->GetTextureReferences()[0].GetInstanceID(), texture->GetInstanceID());
    // The file holds 0x10005; taking away 0x10000 and 0x1 leaves 0x4.
    EXPECT_EQ(material->GetSubstanceFlags(), 0x4u) << "0x10000 and the old 0x1 cleared in memory";
    EXPECT_EQ(material->GetLoadingBehavior(), 2) << "the field overrides the old bit";
    EXPECT_EQ(material->GetPackageReference().GetInstanceID(), package->GetInstanceID());
    EXPECT_EQ(material->GetPrototypeName(), "Rock") << "an empty prototype name is the object's name";
    EXPECT_EQ(material->GetAnimationUpdateRate(), 25);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(material->GetHash()[i], 3 * i + 1);
    ASSERT_EQ(material->GetInputs().size(), 1u);
    const SubstanceInput& input = material->GetInputs()[0];
    EXPECT_EQ(input.name, "gain");
    EXPECT_EQ(input.label, "Gain");
    EXPECT_EQ(input.group, "");
    EXPECT_EQ(input.type, 1);
    EXPECT_EQ(input.value.scalar[0], 0.25f);
    EXPECT_EQ(input.value.scalar[1], 0.5f);
    EXPECT_EQ(input.internalType, 1);
    EXPECT_EQ(input.internalIndex, 7u);
    EXPECT_EQ(input.internalIdentifier, 99u);
    EXPECT_EQ(input.componentLabels, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(input.maximum, 1.0f);
    EXPECT_EQ(input.step, 0.125f);
    // The file holds 0x16. Without 0x4 that is 0x12, and with 0x8 added it is 0x1a.
    EXPECT_EQ(input.flags, 0x10u | 0x2u | 0x8u) << "0x4 dropped, 0x8 set on reading";
    // The file order was 12, 5, 9. A set keeps its elements sorted, which is also why they are
    // written back ascending.
    EXPECT_EQ(input.alteredTexturesUID, (std::set<UInt32>{5, 9, 12}));
    ASSERT_EQ(input.enumValues.size(), 1u);
    EXPECT_EQ(input.enumValues[0].value, 3);
    EXPECT_EQ(input.enumValues[0].text, "three");

    // Written as held: the flags without the cleared bits, the identifiers ascending.
    MaterialFile written = file;
    written.flags = 0x4;
    written.inputFlags = 0x10 | 0x2 | 0x8;
    written.altered = {5, 9, 12};
    written.prototype = "Rock";
    EXPECT_EQ(SerializeTesting::WriteObjectToBytes(*material), MaterialFixture(written).out);
}

// The order inside the write matters: the bytes still carry 0x10000, while the object no longer
// has it afterwards. Comparing only one of the two would miss a clear done too early or not at
// all.
TEST_F(ProceduralFileTest, WritingClearsTheRunTimeChangeBitAfterWritingIt)
{
    ProceduralMaterial* material = MakeMaterial();
    material->SetName("Rock");
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(*material, MaterialFixture(MaterialFile()).out, true));
    material->SetSubstanceFlags(0x10000 | 0x4);
    MaterialFile expected;
    expected.flags = 0x10000 | 0x4;
    // The default 0x12 came through a read, which added 0x8, so 0x1a is written.
    expected.inputFlags = 0x12 | 0x8;
    EXPECT_EQ(SerializeTesting::WriteObjectToBytes(*material), MaterialFixture(expected).out);
    EXPECT_EQ(material->GetSubstanceFlags(), 0x4u);
}

// Damages one count at a time in an otherwise valid file. The read must fail and the list behind
// the count must stay empty, so the count has to be compared with the bytes left before memory is
// reserved for it.
TEST_F(ProceduralFileTest, CountsBeyondTheBytesLeftAllocateNothing)
{
    // Offsets of the counts in the default fixture, found by walking its layout.
    const Bytes base = MaterialFixture(MaterialFile());
    // Name 8, shader 8, keywords 4, queue 4, saved properties 12, width and height 8, mipmap flag
    // with padding 4: the count is at byte 48.
    const size_t texturesCount = 4 + 4 + 8 + 4 + 4 + 12 + 8 + 4;
    // Past the textures (count and one reference, 12), flags, loading behaviour and package
    // reference, at byte 76.
    const size_t inputsCount = texturesCount + 12 + 4 + 4 + 8;
    // Past the input count, the strings "gain", "Gain" and "", the type, the 24-byte value and
    // three internal words, at byte 140.
    const size_t componentLabelsCount = inputsCount + 4 + 8 + 8 + 4 + 4 + 24 + 12;
    // Past two labels of 8 bytes each, three floats and the flags, at byte 176. The enum count
    // follows the three identifiers, at byte 192.
    const size_t alteredCount = componentLabelsCount + 4 + 8 + 8 + 12 + 4;
    const size_t enumCount = alteredCount + 4 + 12;
    struct Case
    {
        const char* what;
        size_t offset;
        UInt32 count;
        UInt32 original;
    };
    // A count a byte per element would allow but a whole element each would not.
    const UInt32 bytesLeftAtInputs = (UInt32)(base.out.size() - inputsCount - 4);
    // The large counts also test the multiplication: 0x40000000 identifiers of four bytes are
    // 0x100000000 bytes, which would be 0 in 32-bit arithmetic and look like a fit.
    const Case cases[] = {
        {"m_Textures", texturesCount, 0x10000000u, 1},
        {"m_Inputs", inputsCount, 0x7fffffffu, 1},
        {"m_Inputs by element size", inputsCount, bytesLeftAtInputs / 2, 1},
        {"componentLabels", componentLabelsCount, 0x20000000u, 2},
        {"alteredTexturesUID", alteredCount, 0x40000000u, 3},
        {"enumValues", enumCount, 0x08000000u, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<UInt8> bytes = base.out;
        UInt32 original = 0;
        std::memcpy(&original, &bytes[c.offset], 4);
        // Guards the sums above: if the layout changes, the test stops here and does not overwrite
        // some unrelated field.
        ASSERT_EQ(original, c.original) << "the offset lands on the count";
        std::memcpy(&bytes[c.offset], &c.count, 4);
        ProceduralMaterial* material = MakeMaterial();
        SerializeTesting::ScopedLogCapture log;
        EXPECT_FALSE(SerializeTesting::ReadObjectFromBytes(*material, bytes, true));
        const std::string name = c.what;
        if (name == "m_Textures")
        {
            EXPECT_TRUE(material->GetTextureReferences().empty());
        }
        else if (name.rfind("m_Inputs", 0) == 0)
        {
            EXPECT_TRUE(material->GetInputs().empty());
        }
        else
        {
            // The counts left are inside the input, so the input itself exists and only its inner
            // list is empty.
            ASSERT_EQ(material->GetInputs().size(), 1u);
            const SubstanceInput& input = material->GetInputs()[0];
            if (name == "componentLabels")
            {
                EXPECT_TRUE(input.componentLabels.empty());
            }
            if (name == "alteredTexturesUID")
            {
                EXPECT_TRUE(input.alteredTexturesUID.empty());
            }
            if (name == "enumValues")
            {
                EXPECT_TRUE(input.enumValues.empty());
            }
        }
    }
}

struct Field
{
    const char* name;
    const char* type;
};

// Compares the children of a node from index first on with the given list, in order. The total
// must match as well, so an extra field fails as surely as a missing one. A failed size check
// returns before an index could run past the children.
void ExpectFields(const TypeTree& node, size_t first, const std::vector<Field>& fields)
{
    ASSERT_EQ(node.m_Children.size(), first + fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
    {
        SCOPED_TRACE(fields[i].name);
        EXPECT_EQ(node.m_Children[first + i]->m_Name, fields[i].name);
        EXPECT_EQ(node.m_Children[first + i]->m_Type, fields[i].type);
    }
}

TEST_F(ProceduralFileTest, MaterialTypeTreeNamesTheFieldsAfterTheMaterialsOwn)
{
    ProceduralMaterial* material = MakeMaterial();
    material->GetInputs().push_back(MakeInput("gain", 0));
    TypeTree tree;
    BuildTypeTreeForObject(*material, tree, 0);
    EXPECT_EQ(tree.m_Type, "ProceduralMaterial");
    // m_Name, m_Shader, m_ShaderKeywords, m_CustomRenderQueue, m_SavedProperties.
    const size_t materialFields = 5;
    ExpectFields(tree, materialFields,
                 {{"m_Width", "int"}, {"m_Height", "int"}, {"m_GenerateMipmaps", "bool"}, {"m_Textures", "vector"},
                  {"m_Flags", "unsigned int"}, {"m_LoadingBehavior", "int"},
                  {"m_SubstancePackage", "PPtr<SubstanceArchive>"}, {"m_Inputs", "vector"},
                  {"m_PrototypeName", "string"}, {"m_AnimationUpdateRate", "int"}, {"m_Hash", "Hash128"}});
    EXPECT_NE(tree.m_Children[materialFields + 2]->m_MetaFlag & kMetaAlignBytes, 0u) << "aligned after the bool";

    const TypeTree& hash = *tree.m_Children.back();
    ASSERT_EQ(hash.m_Children.size(), 16u);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(hash.m_Children[(size_t)i]->m_Name, "bytes[" + std::to_string(i) + "]");
        EXPECT_EQ(hash.m_Children[(size_t)i]->m_Type, "UInt8");
    }

    // The input element: vector > Array > (size, data).
    const TypeTree& inputs = *tree.m_Children[materialFields + 7];
    ASSERT_EQ(inputs.m_Children.size(), 1u);
    ASSERT_EQ(inputs.m_Children[0]->m_Children.size(), 2u);
    // The first child is the Array node; its child 0 is the size and its child 1 describes one
    // element.
    const TypeTree& input = *inputs.m_Children[0]->m_Children[1];
    EXPECT_EQ(input.m_Type, "SubstanceInput");
    ExpectFields(input, 0,
                 {{"name", "string"}, {"label", "string"}, {"group", "string"}, {"type", "int"},
                  {"value", "SubstanceValue"}, {"internalType", "int"}, {"internalIndex", "unsigned int"},
                  {"internalIdentifier", "unsigned int"}, {"componentLabels", "vector"}, {"minimum", "float"},
                  {"maximum", "float"}, {"step", "float"}, {"flags", "unsigned int"},
                  {"alteredTexturesUID", "set"}, {"enumValues", "vector"}});
    // Child 4 of the input is its value, counted from name at 0. The enumValues used below is
    // child 14 of the same list.
    ExpectFields(*input.m_Children[4], 0,
                 {{"scalar[0]", "float"}, {"scalar[1]", "float"}, {"scalar[2]", "float"}, {"scalar[3]", "float"},
                  {"texture", "PPtr<Texture2D>"}});
    const TypeTree& enums = *input.m_Children[14];
    ASSERT_EQ(enums.m_Children.size(), 1u);
    ASSERT_EQ(enums.m_Children[0]->m_Children.size(), 2u);
    ExpectFields(*enums.m_Children[0]->m_Children[1], 0, {{"value", "int"}, {"text", "string"}});
    EXPECT_EQ(material->GetPrototypeName(), "") << "an unnamed object has nothing to give";
}

// Filling in the name is a side effect of the transfer, so even building a type tree changes the
// object. The prototype is emptied again before each further pass; otherwise the name left by the
// pass before would satisfy the check.
TEST_F(ProceduralFileTest, EveryPassGivesAnEmptyPrototypeTheObjectsName)
{
    ProceduralMaterial* material = MakeMaterial();
    material->SetName("Moss");
    TypeTree tree;
    BuildTypeTreeForObject(*material, tree, 0);
    EXPECT_EQ(material->GetPrototypeName(), "Moss") << "type tree";
    material->SetPrototypeName("");
    PPtrRemapTransfer remap(0, false);
    material->RemapReferences(remap);
    EXPECT_EQ(material->GetPrototypeName(), "Moss") << "remap";
    material->SetPrototypeName("");
    SerializeTesting::WriteObjectToBytes(*material);
    EXPECT_EQ(material->GetPrototypeName(), "Moss") << "write";
}

// A texture after the named object's fields.
struct TextureFile
{
    // Five baked bytes are not a multiple of four, so the padding behind them is exercised too.
    int format = 1;
    std::vector<UInt8> baked = {1, 2, 3, 4, 5};
    int materialID = 0;
};

Bytes TextureFixture(const TextureFile& f)
{
    Bytes b;
    Str(b, "Albedo");
    b.u32((UInt32)f.materialID).u32(0);      // m_SubstanceMaterial
    // Low word 6 and high word 5 make 0x0000000500000006, and the alpha identifier below is built
    // the same way. Different halves reveal swapped words.
    b.u32(0x00000006u).u32(0x00000005u);      // m_SubstanceTextureUID, low word first
    b.u32(2).u32(3);                          // Type, AlphaSource
    b.u32(0x00000016u).u32(0x00000015u);      // m_AlphaSourceUID
    b.u8(0).align();                          // AlphaSourceIsGrayscale
    // The cast lets a negative format through: -1 goes into the file as 0xffffffff and is read
    // back as -1 before the range rule applies.
    b.u32(4).u32((UInt32)f.format);           // m_Mipmaps, Format
    b.u32(2).u32(3).f32(0.5f).u32(1);         // m_TextureSettings: filter, aniso, bias, wrap
    b.u32((UInt32)f.baked.size());
    for (UInt8 v : f.baked)
        b.u8(v);
    b.align();                                // m_BakedData
    b.u32(1).u32(1).u32(1).u32(5);            // m_BakedParameters
    b.u32(3).u32(1);                          // m_LightmapFormat, m_ColorSpace
    return b;
}

// Unlike the material's fixture, this one holds values that reading leaves alone, so the same
// bytes are expected back from the write.
TEST_F(ProceduralFileTest, TextureFixtureReadsEveryFieldAndWritesItBack)
{
    ProceduralTexture* texture = MakeTexture();
    ProceduralMaterial* material = MakeMaterial();
    TextureFile file;
    file.materialID = material->GetInstanceID();
    const Bytes fixture = TextureFixture(file);
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(*texture, fixture.out, true));
    EXPECT_EQ(std::string(texture->GetName()), "Albedo");
    EXPECT_EQ(texture->GetOwnerReference().GetInstanceID(), material->GetInstanceID());
    EXPECT_EQ(texture->GetSubstanceTextureUID(), 0x0000000500000006ull);
    EXPECT_EQ(texture->GetType(), 2);
    EXPECT_EQ(texture->GetAlphaSource(), 3);
    EXPECT_EQ(texture->GetAlphaSourceUID(), 0x0000001500000016ull);
    EXPECT_FALSE(texture->GetAlphaSourceIsGrayscale());
    EXPECT_EQ(texture->GetMipmaps(), 4);
    EXPECT_EQ(texture->GetFormat(), 1);
    EXPECT_EQ(texture->GetSettings().m_FilterMode, 2);
    EXPECT_EQ(texture->GetSettings().m_Aniso, 3);
    EXPECT_EQ(texture->GetSettings().m_MipBias, 0.5f);
    EXPECT_EQ(texture->GetSettings().m_WrapMode, 1);
    // The bytes are still here because only the fields were read. The upload that drops them
    // belongs to OnAfterLoad, which this test does not call.
    EXPECT_EQ(texture->GetBakedData(), file.baked);
    EXPECT_EQ(texture->GetBakedParameters().width, 1);
    EXPECT_EQ(texture->GetBakedParameters().textureFormat, 5);
    EXPECT_EQ(texture->GetLightmapFormat(), 3);
    EXPECT_EQ(texture->GetStoredColorSpace(), 1);
    EXPECT_EQ(SerializeTesting::WriteObjectToBytes(*texture), fixture.out);

    TypeTree tree;
    BuildTypeTreeForObject(*texture, tree, 0);
    EXPECT_EQ(tree.m_Type, "ProceduralTexture");
    // One child, the object's name, comes before the texture's own fields.
    ExpectFields(tree, 1,
                 {{"m_SubstanceMaterial", "PPtr<ProceduralMaterial>"}, {"m_SubstanceTextureUID", "UInt64"},
                  {"Type", "int"}, {"AlphaSource", "int"}, {"m_AlphaSourceUID", "UInt64"},
                  {"AlphaSourceIsGrayscale", "bool"}, {"m_Mipmaps", "int"}, {"Format", "int"},
                  {"m_TextureSettings", "GLTextureSettings"}, {"m_BakedData", "vector"},
                  {"m_BakedParameters", "TextureParameters"}, {"m_LightmapFormat", "int"}, {"m_ColorSpace", "int"}});
    // Child 11 is m_BakedParameters, counting the name as child 0.
    ExpectFields(*tree.m_Children[11], 0,
                 {{"width", "int"}, {"height", "int"}, {"mipLevels", "int"}, {"textureFormat", "int"}});
}

// The range rule is applied while reading, so GetFormat already returns 0 for 7, 4 and -1, and the
// upload format follows from that. Formats 2 and 3 pass through unchanged.
TEST_F(ProceduralFileTest, FormatsOutsideTheFourReadAsTheFirstAndGenerateInIt)
{
    const struct
    {
        int inFile, format, upload;
    } cases[] = {{7, 0, 33}, {4, 0, 33}, {-1, 0, 33}, {2, 2, 32}, {3, 3, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.inFile);
        ProceduralTexture* texture = MakeTexture();
        TextureFile file;
        file.format = c.inFile;
        ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(*texture, TextureFixture(file).out, true));
        EXPECT_EQ(texture->GetFormat(), c.format);
        // This is the step that turns the fixture's m_LightmapFormat of 3 into 4; the plain read
        // in the test above leaves it at 3.
        texture->OnAfterLoadThreaded();
        EXPECT_EQ(texture->GetUploadFormat(), c.upload);
        EXPECT_EQ(texture->GetLightmapFormat(), 4) << "usage mode 3 becomes 4 on the loading thread";
    }
}

TEST_F(ProceduralFileTest, BakedDataCountBeyondTheBytesLeftAllocatesNothing)
{
    ProceduralTexture* texture = MakeTexture();
    std::vector<UInt8> bytes = TextureFixture(TextureFile()).out;
    // Name 12, material 8, texture identifier 8, type and alpha source 8, alpha identifier 8,
    // padded bool 4, mipmaps and format 8, settings 16: the count is at byte 72.
    const size_t bakedCount = 12 + 8 + 8 + 8 + 8 + 4 + 8 + 16;
    UInt32 original = 0;
    std::memcpy(&original, &bytes[bakedCount], 4);
    // Reading back the fixture's own 5 confirms that the offset still lands on the count before it
    // is overwritten.
    ASSERT_EQ(original, 5u);
    // Still positive as a signed 32-bit number, so a test for negative counts alone would let it
    // pass. It has to be compared with the bytes left.
    const UInt32 huge = 0x7ffffff0u;
    std::memcpy(&bytes[bakedCount], &huge, 4);
    SerializeTesting::ScopedLogCapture log;
    EXPECT_FALSE(SerializeTesting::ReadObjectFromBytes(*texture, bytes, true));
    EXPECT_TRUE(texture->GetBakedData().empty());
}
} // namespace
