// Building a pass's GPU programs from the parsed variants: which variants are built and kept,
// constant buffers announced with their rounded sizes, property uses recorded.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/UsedPropertyNameSet.h"
#include "Runtime/Shaders/Lumacrest/ParseShaderText.h"
#include "Runtime/Shaders/Lumacrest/ParserProgram.h"
#include "Runtime/Shaders/Lumacrest/Program.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Shaders/Lumacrest/ShaderErrors.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Lumacrest/SubProgram.h"
#include "Runtime/Shaders/Lumacrest/Tests/RuntimeTestSupport.h"

using namespace Lumacrest;

namespace
{
using LumacrestTesting::ProgramDevice;
using LumacrestTesting::TextProgram;

class ProgramBuilding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Caps = GetGraphicsCaps();
        GetGraphicsCaps().hasNativeShadowMap = false;
        SetGfxDevice(&device);
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_Caps;
        for (ParserSubProgram* sub : parsed.subPrograms)
            delete sub;
        parsed.subPrograms.clear();
    }
    ParserSubProgram& Add(const std::string& source, const std::vector<std::string>& keywords = {})
    {
        auto* sub = new ParserSubProgram();
        sub->source = source;
        SetKeywords(*sub, keywords);
        parsed.subPrograms.push_back(sub);
        return *sub;
    }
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

int ID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}
} // namespace

TEST_F(ProgramBuilding, UsableVariantsOfAMaskWinOverUnusableOnes)
{
    Add("!!GLES broken A");
    Add("!!GLES good A");
    Add("!!GLES good B", {"SPOT"});
    Add("!!GLES3 other device");
    Program* program = BuildProgram(parsed, kProgramVertex, 7, errors, uses, 8);
    // The unusable variant of mask 0 never reaches the program (which would drop it and count
    // itself invalid); the ES 3.0 text is never built for renderer type 8.
    EXPECT_EQ(KeptSources(*program), (std::vector<std::string>{"!!GLES good A", "!!GLES good B"}));
    EXPECT_TRUE(program->IsValid());
    EXPECT_EQ(program->GetKeywordMaskAt(1), (UInt64)1 << ShaderKeywordMap::Create("SPOT"));
    EXPECT_EQ(program->GetGpuProgramID(), 7);
    EXPECT_EQ(program->GetKind(), kProgramVertex);
    program->Release();
}

TEST_F(ProgramBuilding, NativeShadowVariantsNeedNativeShadowMaps)
{
    Add("!!GLES plain");
    Add("!!GLES native", {"SHADOWS_NATIVE"});
    Program* without = BuildProgram(parsed, kProgramFragment, -1, errors, uses, 8);
    EXPECT_EQ(KeptSources(*without), (std::vector<std::string>{"!!GLES plain"}));
    without->Release();

    GetGraphicsCaps().hasNativeShadowMap = true;
    Program* with = BuildProgram(parsed, kProgramFragment, -1, errors, uses, 8);
    EXPECT_EQ(KeptSources(*with), (std::vector<std::string>{"!!GLES plain", "!!GLES native"}));
    with->Release();

    // Renderer type 4 builds every variant.
    GetGraphicsCaps().hasNativeShadowMap = false;
    Program* every = BuildProgram(parsed, kProgramFragment, -1, errors, uses, 4);
    EXPECT_EQ(KeptSources(*every).size(), 2u);
    every->Release();
}

TEST_F(ProgramBuilding, ConstantBuffersRoundedAndUsesRecorded)
{
    ParserSubProgram& sub = Add("!!GLES buffers");
    AddVectorParam(sub, 0, 0, 4, "_Tint", &errors, 1);
    AddConstantBuffer(sub, "Globals", 20, &errors, 1);
    AddVectorParam(sub, 0, 0, 4, "_InBuffer", &errors, 1);
    AddConstantBuffer(sub, "Exact", 32, &errors, 1);
    BindConstantBuffer(sub, "Globals", 2, &errors, 1);
    AddTextureParam(sub, "_MainTex", 2, &errors, 1);
    ASSERT_FALSE(errors.HasErrors());
    Program* program = BuildProgram(parsed, kProgramVertex, -1, errors, uses, 8);
    EXPECT_EQ(device.buffers,
              (std::vector<std::pair<std::string, int>>{{"Globals", 32}, {"Exact", 32}}));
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
    const UInt32 position = 1u << 0, normal = 1u << 1, color = 1u << 2, uv = 1u << 3;
    const Case cases[] = {
        {"unlit", "Pass { Lighting Off }", position},
        {"lit", "Pass { Lighting On }", position | normal},
        {"colour material", "Pass { Lighting On ColorMaterial AmbientAndDiffuse }", position | normal | color},
        {"fragment program sampling a texture", R"(Pass { Program "fp" { SubProgram "gles " {
            SetTexture 0 [_MainTex] 2D 0 "!!GLES f" } } })", position | uv},
        {"texture parameter index past the last input", R"(Pass { Program "fp" { SubProgram "gles " {
            SetTexture 30 [_MainTex] 2D 0 "!!GLES f" } } })", position},
    };
    for (const Case& c : cases)
    {
        auto built = LumacrestTesting::Build(std::string("Shader \"C\" { SubShader { ") + c.pass + " } }");
        ASSERT_TRUE(built.shader) << c.what;
        EXPECT_EQ(built.shader->GetSubShader(0).requiredChannels, c.channels) << c.what;
    }
}
