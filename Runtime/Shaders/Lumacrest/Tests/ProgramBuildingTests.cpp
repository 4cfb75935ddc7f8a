// Building a pass's GPU programs from the parsed variants: which variants are built and kept,
// constant buffers announced with their rounded sizes, property uses recorded; the hash of a pass
// over its programs' parameter values.

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/UsedPropertyNameSet.h"
#include "Runtime/Shaders/Lumacrest/ParseShaderText.h"
#include "Runtime/Shaders/Lumacrest/ParserProgram.h"
#include "Runtime/Shaders/Lumacrest/Pass.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/Program.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Core/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Lumacrest/SubProgram.h"
#include "Runtime/Shaders/Lumacrest/Tests/RuntimeTestSupport.h"

using namespace Lumacrest;

namespace
{
using LumacrestTesting::ProgramDevice;
using LumacrestTesting::TextProgram;

// Each test fills the parsed variants by hand, without the text parser, and then builds a program
// from them. The device, the error list and the set of used properties are shared by all builds in
// one test.
class ProgramBuilding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Caps = GetGraphicsCaps();
        // Starts without native shadow maps whatever the machine offers; the test that needs them
        // switches them on itself.
        GetGraphicsCaps().hasNativeShadowMap = false;
        SetGfxDevice(&device);
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_Caps;
        // The list holds plain pointers made by Add, so the fixture frees them and then empties
        // the list to leave no dangling entries.
        for (ParserSubProgram* sub : parsed.subPrograms)
            delete sub;
        parsed.subPrograms.clear();
    }
    // The returned reference stays valid when more variants are added, because the vector stores
    // pointers and just those move when it grows.
    ParserSubProgram& Add(const std::string& source, const std::vector<std::string>& keywords = {})
    {
        auto* sub = new ParserSubProgram();
        sub->source = source;
        SetKeywords(*sub, keywords);
        parsed.subPrograms.push_back(sub);
        return *sub;
    }
    // The sources tell which variants were kept and in which order. The cast relies on the device
    // of the fixture, which makes TextProgram objects.
    std::vector<std::string> KeptSources(Program& program)
    {
        std::vector<std::string> sources;
        for (size_t i = 0; i < program.GetSubProgramCount(); ++i)
            sources.push_back(static_cast<TextProgram*>(program.GetSubProgramAt(i)->GetGpuProgram())->source);
        return sources;
    }

    ProgramDevice device{8};
    ParserProgram parsed;
    ShaderErrors errors;
    UsedPropertyNameSet uses;
    GraphicsCaps m_Caps;
};

// Gives the same index for a name as the code under test uses, so it can be looked up in the set
// of uses and written to a property sheet.
int ID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}
} // namespace

TEST_F(ProgramBuilding, UsableVariantsOfAMaskWinOverUnusableOnes)
{
    // The first two variants have no keywords and so share mask 0. The unusable one comes first on
    // purpose of the case: taking simply the first would be wrong.
    Add("!!GLES broken A");
    Add("!!GLES good A");
    Add("!!GLES good B", {"SPOT"});
    Add("!!GLES3 other device");
    Program* program = BuildProgram(parsed, kProgramVertex, 7, errors, uses, 8);
    // The unusable variant of mask 0 never reaches the program (which would drop it and count
    // itself invalid); the ES 3.0 text is never built for renderer type 8.
    EXPECT_EQ(KeptSources(*program), (std::vector<std::string>{"!!GLES good A", "!!GLES good B"}));
    EXPECT_TRUE(program->IsValid());
    // Index 1 is the SPOT variant, so masks stay in step with the sources listed above. The shift
    // is done in 64 bits because the keyword may get a bit of 32 or more.
    EXPECT_EQ(program->GetKeywordMaskAt(1), (UInt64)1 << ShaderKeywordMap::Create("SPOT"));
    EXPECT_EQ(program->GetGpuProgramID(), 7);
    EXPECT_EQ(program->GetKind(), kProgramVertex);
    program->Release();
}

TEST_F(ProgramBuilding, NativeShadowVariantsNeedNativeShadowMaps)
{
    Add("!!GLES plain");
    Add("!!GLES native", {"SHADOWS_NATIVE"});
    // The same parsed variants are built three times in this test. Building leaves them unchanged,
    // so the differences come from the capability and the renderer type alone.
    Program* without = BuildProgram(parsed, kProgramFragment, -1, errors, uses, 8);
    EXPECT_EQ(KeptSources(*without), (std::vector<std::string>{"!!GLES plain"}));
    without->Release();

    GetGraphicsCaps().hasNativeShadowMap = true;
    Program* with = BuildProgram(parsed, kProgramFragment, -1, errors, uses, 8);
    EXPECT_EQ(KeptSources(*with), (std::vector<std::string>{"!!GLES plain", "!!GLES native"}));
    with->Release();

    // Renderer type 4 builds every variant.
    GetGraphicsCaps().hasNativeShadowMap = false;
    // The capability is off again, yet both variants are kept for this renderer type.
    Program* every = BuildProgram(parsed, kProgramFragment, -1, errors, uses, 4);
    EXPECT_EQ(KeptSources(*every).size(), 2u);
    every->Release();
}

TEST_F(ProgramBuilding, ConstantBuffersRoundedAndUsesRecorded)
{
    ParserSubProgram& sub = Add("!!GLES buffers");
    // Order matters in this block: _Tint is added before any buffer is open and belongs to the
    // subprogram, while _InBuffer comes after Globals and goes into that buffer.
    AddVectorParam(sub, 0, 0, 4, "_Tint", &errors, 1);
    AddConstantBuffer(sub, "Globals", 20, &errors, 1);
    AddVectorParam(sub, 0, 0, 4, "_InBuffer", &errors, 1);
    AddConstantBuffer(sub, "Exact", 32, &errors, 1);
    BindConstantBuffer(sub, "Globals", 2, &errors, 1);
    AddTextureParam(sub, "_MainTex", 2, &errors, 1);
    // The calls above report problems through the error list, so a bad setup is caught here and
    // not mistaken for a building error.
    ASSERT_FALSE(errors.HasErrors());
    Program* program = BuildProgram(parsed, kProgramVertex, -1, errors, uses, 8);
    // The declared 20 bytes are announced as 32, while the buffer of 32 keeps its size. Rounding
    // must not add another step to a size that already fits.
    EXPECT_EQ(device.buffers,
              (std::vector<std::pair<std::string, int>>{{"Globals", 32}, {"Exact", 32}}));
    // A property counts as used wherever it is read: as a plain parameter, inside a buffer or as a
    // texture.
    EXPECT_TRUE(uses.Contains(ID("_Tint")));
    EXPECT_TRUE(uses.Contains(ID("_InBuffer")));
    EXPECT_TRUE(uses.Contains(ID("_MainTex")));
    // Without Bind lines the position feeds the position input.
    const ShaderChannelBindings& channels = program->GetSubProgramAt(0)->GetChannels();
    EXPECT_EQ(channels.GetSourceForTarget(1), 0);
    program->Release();
}

TEST_F(ProgramBuilding, RequiredChannelsOfPassesFromTheirState)
{
    struct Case
    {
        const char* what;
        const char* pass;
        UInt32 channels;
    };
    // One bit for each source channel, so a position with texture coordinates is 1 + 8 = 9.
    const UInt32 position = 1u << 0, normal = 1u << 1, color = 1u << 2, uv = 1u << 3;
    // The position is needed in every row; the others add to it. An explicit BindChannels block
    // replaces what would be derived: the last row has a texture stage but no uv bit, because the
    // block binds vertex and color alone. A texture index of 30 has no matching input and adds
    // nothing.
    const Case cases[] = {
        {"unlit", "Pass { Lighting Off }", position},
        {"lit", "Pass { Lighting On }", position | normal},
        {"colour material", "Pass { Lighting On ColorMaterial AmbientAndDiffuse }", position | normal | color},
        {"fragment program sampling a texture", R"(Pass { Program "fp" { SubProgram "gles " {
            SetTexture 0 [_MainTex] 2D 0 "!!GLES f" } } })", position | uv},
        {"texture parameter index past the last input", R"(Pass { Program "fp" { SubProgram "gles " {
            SetTexture 30 [_MainTex] 2D 0 "!!GLES f" } } })", position},
        {"texture stage", "Pass { SetTexture [_MainTex] { combine texture } }", position | uv},
        {"sphere-mapped stage reads normals", "Pass { SetTexture [_Sphere] { combine texture } }", position | normal},
        {"object-linear stage reads nothing more", "Pass { SetTexture [_Object] { combine texture } }", position},
        {"BindChannels", R"(Pass { BindChannels { Bind "vertex", vertex Bind "color", color }
            SetTexture [_MainTex] { combine texture } })", position | color},
    };
    // The generation mode sits on the property and not on the stage, so the same combine line
    // gives different channels depending on which texture it names.
    const char* properties = R"(Properties { _MainTex ("m", 2D) = "white" { }
        _Sphere ("s", 2D) = "white" { TexGen SphereMap } _Object ("o", 2D) = "white" { TexGen ObjectLinear } })";
    for (const Case& c : cases)
    {
        auto built = LumacrestTesting::Build(std::string("Shader \"C\" { ") + properties + " SubShader { " + c.pass +
                                             " } }");
        ASSERT_TRUE(built.shader) << c.what;
        EXPECT_EQ(built.shader->GetSubShader(0).requiredChannels, c.channels) << c.what;
    }
}

// A BindChannels block is copied into the pass and completed for the way the pass draws: the source
// bound to all texture coordinates feeds each stage whose texture is not generated, the position feeds
// the position input; with a vertex program the all-coordinates binding is dropped.
TEST_F(ProgramBuilding, BindChannelsBlockIsCompletedForThePass)
{
    // _B generates its coordinates and is used by the middle stage, so a gap must appear between
    // the two stages that take theirs from the mesh.
    const char* properties = R"(Properties { _A ("a", 2D) = "white" { } _B ("b", 2D) = "white" { TexGen EyeLinear }
        _C ("c", 2D) = "white" { } })";
    auto fixed = LumacrestTesting::Build(std::string("Shader \"B\" { ") + properties +
                                         R"( SubShader { Pass { BindChannels { Bind "texcoord1", texcoord }
        SetTexture [_A] { combine texture } SetTexture [_B] { combine texture } SetTexture [_C] { combine texture }
        } } })");
    ASSERT_TRUE(fixed.shader);
    const ShaderChannelBindings& channels = fixed.shader->GetSubShader(0).GetPass(0)->GetFixedFunctionChannels();
    // The block binds texcoord1 alone; the position was added when the pass was completed.
    EXPECT_EQ(channels.GetSourceForTarget(1), kShaderChannelVertex);
    // Here an unbound target reads as 255, where the parser record uses -1. Target 4 stands for
    // all coordinates and targets 5, 6 and 7 for the three stages.
    EXPECT_EQ(channels.GetSourceForTarget(4), 255) << "all-coordinates binding replaced";
    EXPECT_EQ(channels.GetSourceForTarget(5), kShaderChannelTexCoord1);
    EXPECT_EQ(channels.GetSourceForTarget(6), 255) << "eye-linear stage generates its coordinates";
    EXPECT_EQ(channels.GetSourceForTarget(7), kShaderChannelTexCoord1);
    // Bit 0 is the position and bit 4 is texcoord1: 1 + 16 = 17. The source counts once although
    // two stages read it.
    EXPECT_EQ(fixed.shader->GetSubShader(0).requiredChannels, (1u << 0) | (1u << 4));

    auto programmed = LumacrestTesting::Build(std::string("Shader \"P\" { ") + properties +
                                              R"( SubShader { Pass { BindChannels { Bind "vertex", vertex
        Bind "texcoord", texcoord } Program "vp" { SubProgram "gles " { "!!GLES vp" } } } } })");
    ASSERT_TRUE(programmed.shader);
    const ShaderChannelBindings& kept = programmed.shader->GetSubShader(0).GetPass(0)->GetFixedFunctionChannels();
    EXPECT_EQ(kept.GetSourceForTarget(1), kShaderChannelVertex);
    EXPECT_EQ(kept.GetSourceForTarget(4), 255) << "a vertex program brings its own coordinates";
}

TEST_F(ProgramBuilding, ProgramParamsHashCoversThePassTheMaskAndTheParameterValues)
{
    // The seed is part of the expected result and must equal the one that the pass uses.
    constexpr uint32_t kSeed = 0x9747b28c;
    // Both halves are set and differ, low word 3 and high word 5, so swapped or dropped words
    // change the hash.
    const UInt64 mask = 0x0000000500000003ull;
    // A pass without programs hashes its 32-bit address and the mask's low and high words.
    auto plain = LumacrestTesting::Build("Shader \"P\" { SubShader { Pass { } } }");
    ASSERT_TRUE(plain.shader);
    Pass* bare = plain.shader->GetSubShader(0).GetPass(0);
    // The header is three 32-bit words, 12 bytes. On a 64-bit build the cast keeps the low half of
    // the address, so the expected value must be computed at run time.
    const uint32_t header[3] = {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bare)), 3u, 5u};
    EXPECT_EQ(bare->ComputeProgramParamsHash(mask, nullptr), MurmurHash2A(header, 12, kSeed));

    auto built = LumacrestTesting::Build(R"(Shader "V" { SubShader { Pass { Program "vp" { SubProgram "gles " {
        Vector 0 [_Tint] "!!GLES vp" } } } } })");
    ASSERT_TRUE(built.shader);
    Pass* pass = built.shader->GetSubShader(0).GetPass(0);
    PropertySheet* sheet = new PropertySheet();
    sheet->SetVector(ID("_Tint"), 0.25f, 0.5f, 0.75f, 1.0f);

    // The values follow the header, as the vertex subprogram's first parameter set prepares them.
    Program* vp = pass->GetState().GetProgram(kProgramVertex);
    ASSERT_NE(vp, nullptr);
    GpuProgramParameters& set = vp->GetSubProgramAt(0)->GetParams(0);
    ASSERT_GT(set.GetValuesSize(), 0);
    // The 16 bytes at the end are spare room and are not hashed; the length passed on is 12 plus
    // the size of the values.
    std::vector<uint8_t> bytes(12 + (size_t)set.GetValuesSize() + 16, 0);
    const uint32_t passHeader[3] = {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pass)), 3u, 5u};
    std::memcpy(bytes.data(), passHeader, 12);
    std::vector<uint8_t> values((size_t)set.GetValuesSize() + 16, 0);
    // The test uses the same helper that prepares values for drawing, so the expected bytes follow
    // its layout and no layout is written down here.
    GraphicsHelper::PrepareProgramValues(set, sheet, values.data());
    std::memcpy(bytes.data() + 12, values.data(), (size_t)set.GetValuesSize());
    const uint32_t expected = MurmurHash2A(bytes.data(), 12 + (size_t)set.GetValuesSize(), kSeed);
    EXPECT_EQ(pass->ComputeProgramParamsHash(mask, sheet), expected);

    const uint32_t before = pass->ComputeProgramParamsHash(mask, sheet);
    // Bit 40 is bit 8 of the high word, which turns 5 into 0x105 and leaves the low word at 3.
    EXPECT_NE(pass->ComputeProgramParamsHash(mask ^ (1ull << 40), sheet), before) << "high mask word";
    sheet->SetVector(ID("_Tint"), 0.25f, 0.5f, 0.75f, 0.5f);
    EXPECT_NE(pass->ComputeProgramParamsHash(mask, sheet), before) << "a parameter value";
    sheet->SetVector(ID("_Tint"), 0.25f, 0.5f, 0.75f, 1.0f);
    // Going back to the first values must give the first hash, so it depends on the current
    // contents and not on how often the sheet was written.
    EXPECT_EQ(pass->ComputeProgramParamsHash(mask, sheet), before) << "the same values again";
    sheet->Release();
}

TEST_F(ProgramBuilding, ProgramParamsHashOfValuesPastTheStackBufferUsesAHeapBlock)
{
    // 130 vectors of 16 bytes and the 12-byte header take more than 124 blocks of 16 bytes.
    std::string params;
    // Each vector has its own property and index, so none of the 130 can be merged with another.
    for (int i = 0; i < 130; ++i)
        params += "Vector " + std::to_string(i) + " [_Many" + std::to_string(i) + "]\n";
    auto built = LumacrestTesting::Build("Shader \"Many\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles \" {\n" +
                                         params + "\"!!GLES vp\" } } } } }");
    ASSERT_TRUE(built.shader);
    Pass* pass = built.shader->GetSubShader(0).GetPass(0);
    GpuProgramParameters& set = pass->GetState().GetProgram(kProgramVertex)->GetSubProgramAt(0)->GetParams(0);
    // Guards the point of the test: 124 blocks are 1984 bytes, and 130 vectors with the header
    // take 2092. If the values shrank below that limit, the heap path would no longer be reached.
    ASSERT_GE(12 + set.GetValuesSize(), 124 * 16 + 1);
    PropertySheet* sheet = new PropertySheet();
    // The first component is the number of the vector, so values that end up in a different order
    // or are cut off change the hash.
    for (int i = 0; i < 130; ++i)
        sheet->SetVector(ID(("_Many" + std::to_string(i)).c_str()), (float)i, 1.0f, 2.0f, 3.0f);

    std::vector<uint8_t> bytes(12 + (size_t)set.GetValuesSize() + 16, 0);
    // Mask 9 fits into the low word, which leaves 0 for the high word.
    const uint32_t header[3] = {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pass)), 9u, 0u};
    std::memcpy(bytes.data(), header, 12);
    std::vector<uint8_t> values((size_t)set.GetValuesSize() + 16, 0);
    GraphicsHelper::PrepareProgramValues(set, sheet, values.data());
    std::memcpy(bytes.data() + 12, values.data(), (size_t)set.GetValuesSize());
    EXPECT_EQ(pass->ComputeProgramParamsHash(9, sheet),
              MurmurHash2A(bytes.data(), 12 + (size_t)set.GetValuesSize(), 0x9747b28c));
    sheet->Release();
}
