// The parse driver over several shaders: UsePass shares the other shader's pass objects,
// fallbacks append copies after the own subshaders, missing names print their lines, and the
// diagnostics land in the error list.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/TexEnv.h"
#include "Runtime/Shaders/Lumacrest/Pass.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Shaders/Lumacrest/Tests/RuntimeTestSupport.h"

using namespace Lumacrest;
using LumacrestTesting::Build;
using LumacrestTesting::NamedShaders;

namespace
{
// An entry counts only when text, line and warning flag all agree. Other entries in the list do
// not matter, so tests that want nothing else reported check IsEmpty as well.
bool HasMessage(const ShaderErrors& errors, const std::string& message, int line, bool warning)
{
    for (const ShaderError& error : errors.GetErrors())
        if (error.message == message && error.line == line && error.warning == warning)
            return true;
    return false;
}

// The first subshader has two passes that end up with one name, around a third that must not be
// taken. The second subshader repeats the name, so a search that went on past the first one would
// show up as an extra pass.
const char* const kFoo = R"(Shader "Hidden/Foo" {
    SubShader { Pass { Name "Base" Tags { "LightMode"="ForwardBase" } } Pass { Name "Add" } Pass { Name "base" } }
    SubShader { Pass { Name "Base" } } })";
} // namespace

TEST(ParseDriverUsePass, SplitsAtLastSlashAndSharesThePasses)
{
    auto foo = Build(kFoo);
    ASSERT_TRUE(foo.shader);
    // Pass names are stored upper-cased: both "Base" and "base" are "BASE".
    SubShader& fooFirst = foo.shader->GetSubShader(0);
    // Plain pointers, kept for comparing identity later. They hold no reference of their own, so
    // they stay usable only while some subshader still holds the pass.
    Pass* base0 = fooFirst.GetPass(0);
    Pass* base2 = fooFirst.GetPass(2);
    ASSERT_EQ(base0->GetName(), "BASE");
    ASSERT_EQ(base2->GetName(), "BASE");

    NamedShaders named;
    named.shaders["Hidden/Foo"] = foo.shader.get();
    // The reference has two slashes: cut at the last one it gives shader "Hidden/Foo" and pass
    // "BASE", while a cut at the first would ask for "Hidden".
    auto user = Build(R"(Shader "User" { SubShader { Pass { Name "Own" } UsePass "Hidden/Foo/BASE" } })", named);
    ASSERT_TRUE(user.shader);
    EXPECT_EQ(named.lookups, (std::vector<std::string>{"Hidden/Foo"}));
    SubShader& s = user.shader->GetSubShader(0);
    // One own pass plus the two matches gives 3; taking the second subshader's pass too would give
    // 4.
    ASSERT_EQ(s.GetArraySize(), 3);
    EXPECT_EQ(s.GetPassCount(), 3);
    // The same objects, from the first subshader only, one reference more each.
    EXPECT_EQ(s.GetPass(1), base0);
    EXPECT_EQ(s.GetPass(2), base2);
    // One reference comes from Foo's subshader and one from the user's. Foo's pass at index 1 has
    // another name and stays at one.
    EXPECT_EQ(base0->GetRefCount(), 2);
    EXPECT_EQ(fooFirst.GetPass(1)->GetRefCount(), 1);

    // Still alive after their own shader is gone.
    foo.shader.reset();
    // Foo gave back its reference, 2 - 1 = 1, and the one left belongs to the user's subshader.
    EXPECT_EQ(base0->GetRefCount(), 1);
    EXPECT_EQ(s.GetPass(1)->GetName(), "BASE");
}

TEST(ParseDriverUsePass, UnresolvableReferencesDropTheSubShader)
{
    auto foo = Build(kFoo);
    NamedShaders named;
    // The key differs from the name in the text, "Hidden/Foo", so the cases can do with a single
    // slash.
    named.shaders["Foo"] = foo.shader.get();
    named.shaders["Pending"] = nullptr;

    struct Case
    {
        const char* reference;
        bool separationError;
    };
    // separationError tells the two malformed references, which have no shader part before a
    // slash, from the three well-formed ones that merely find no pass.
    const Case cases[] = {
        {"Base", true},          // no slash
        {"/BASE", true},         // slash first
        {"Foo/base", false},     // stored names are upper-case
        {"Missing/BASE", false}, // no such shader
        {"Pending/BASE", false}, // a shader still being parsed supplies nothing
    };
    for (const Case& c : cases)
    {
        // The bad reference sits alone in the first subshader and the second one has a pass of its
        // own, so the result shows whether only the affected subshader goes.
        const std::string text = std::string(R"(Shader "U" { SubShader { UsePass ")") + c.reference +
                                 R"(" } SubShader { Pass { Name "Kept" } } })";
        auto built = Build(text, named);
        const std::string separation =
            std::string("UsePass: unable to separate shader/passname part in '") + c.reference + "'";
        // The message carries -1 in place of a line of the text. Comparing with the flag also
        // proves that the other three cases do not give it.
        EXPECT_EQ(HasMessage(built.errors, separation, -1, false), c.separationError) << c.reference;
        ASSERT_TRUE(built.shader) << c.reference;
        // The dropped subshader leaves no gap: the second one is now at index 0.
        ASSERT_EQ(built.shader->GetSubShaderCount(), 1) << c.reference;
        EXPECT_EQ(built.shader->GetSubShader(0).GetPass(0)->GetName(), "KEPT");
        if (!c.separationError)
        {
            // A well-formed reference that resolves to nothing drops its subshader without leaving
            // any entry in the list.
            EXPECT_TRUE(built.errors.IsEmpty()) << c.reference;
        }
    }
}

TEST(ParseDriverFallback, AppendedAfterOwnSubShadersAndChained)
{
    NamedShaders named;
    // The order is C, then B, then A, because a fallback is looked up among the shaders already
    // put into the map.
    auto c = Build(R"(Shader "C" { SubShader { Pass { Name "C1" } } })", named);
    named.shaders["C"] = c.shader.get();
    auto b = Build(R"(Shader "B" { SubShader { Pass { Name "B1" } } Fallback "C" })", named);
    named.shaders["B"] = b.shader.get();
    auto a = Build(R"(Shader "A" { SubShader { Pass { Name "A1" } } SubShader { Pass { Name "A2" } } Fallback "B" })",
                   named);
    ASSERT_TRUE(a.shader);
    // Two own subshaders plus B's two, of which the second is B's copy from C: A names only B and
    // still gets C1.
    ASSERT_EQ(a.shader->GetSubShaderCount(), 4);
    const char* expected[] = {"A1", "A2", "B1", "C1"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a.shader->GetSubShader(i).GetPass(0)->GetName(), expected[i]);
    // The copy shares the pass: C's pass is held by C, B's copy and A's copy.
    EXPECT_EQ(a.shader->GetSubShader(3).GetPass(0), c.shader->GetSubShader(0).GetPass(0));
    EXPECT_EQ(c.shader->GetSubShader(0).GetPass(0)->GetRefCount(), 3);
    // Only the name written in A is kept, not the end of the chain.
    EXPECT_EQ(a.shader->fallbackName, "B");
}

TEST(ParseDriverFallback, CopiedSubShaderKeepsTagsAndIndicesButNotFlags)
{
    NamedShaders named;
    auto b = Build(R"(Shader "B" { SubShader { LOD 150 Tags { "Queue"="Overlay" }
        Pass { Tags { "LightMode"="ForwardBase" } } Pass { Tags { "LightMode"="ShadowCaster" } } } })", named);
    // Run on B before the copy is made, so that the source has its flags and queue set. Without it
    // the 0 and -1 below would prove nothing about the copy.
    b.shader->ApplyQueueTags();
    named.shaders["B"] = b.shader.get();
    auto a = Build(R"(Shader "A" { SubShader { Pass { } } Fallback "B" })", named);
    ASSERT_EQ(a.shader->GetSubShaderCount(), 2);
    SubShader& copy = a.shader->GetSubShader(1);
    EXPECT_EQ(copy.lod, 150);
    // ShadowCaster is the second of the two passes, hence index 1. The index counts within its
    // subshader, so appending the copy after A's own subshader does not shift it.
    EXPECT_EQ(copy.shadowCasterPass, 1);
    EXPECT_EQ(copy.pathFlags, 0u);
    EXPECT_EQ(copy.renderQueue, -1);
    EXPECT_EQ(copy.GetPassCount(), 2);
    EXPECT_TRUE(copy.GetUsedPropertyIDs().empty());
    // The copied tags and shared passes are enough to work both values out again: the ForwardBase
    // pass gives 1 << 2 = 4, kPathForward, and the Overlay queue gives 4000.
    a.shader->ApplyQueueTags();
    EXPECT_EQ(copy.pathFlags, 4u);
    EXPECT_EQ(a.shader->GetRenderQueue(1), 4000);
}

TEST(ParseDriverFallback, SelfFallbackOffAndMissingNames)
{
    auto self = Build(R"(Shader "Self" { SubShader { Pass { } } Fallback "Self" })");
    ASSERT_TRUE(self.shader);
    EXPECT_TRUE(HasMessage(self.errors, "can't fallback to the same shader name 'Self'", 0, true));
    EXPECT_EQ(self.shader->fallbackName, "");

    // The capture starts after the first build, so that it holds only the lines of the second.
    CoreTesting::LogCapture console;
    NamedShaders named;
    auto missing = Build(R"(Shader "M" { SubShader { Pass { } } Fallback "Gone"
        Dependency "BaseMap" = "Hidden/Gone" })", named);
    ASSERT_TRUE(missing.shader);
    EXPECT_EQ(missing.shader->GetSubShaderCount(), 1);
    const std::vector<std::string> lines = console.Take();
    // The whole output is compared, which fixes the order too: the fallback first, then the
    // dependency, one line each.
    EXPECT_EQ(lines, (std::vector<std::string>{"Shader 'M': fallback shader 'Gone' not found\n",
                                               "Shader 'M': dependency 'BaseMap' shader 'Hidden/Gone' not found\n"}));
    // The dependency stays recorded although its shader was not found, and the lookup tells upper
    // from lower case.
    ASSERT_NE(missing.shader->FindDependency("BaseMap"), nullptr);
    EXPECT_EQ(*missing.shader->FindDependency("BaseMap"), "Hidden/Gone");
    EXPECT_EQ(missing.shader->FindDependency("basemap"), nullptr);
}

TEST(ParseDriverFallback, NoRunnableSubShaderWarnsUnlessFallbackOff)
{
    // Every subshader dropped by an unresolvable UsePass.
    auto warned = Build(R"(Shader "N" { SubShader { UsePass "X/Y" } })");
    EXPECT_FALSE(warned.shader);
    EXPECT_TRUE(HasMessage(warned.errors, "No subshaders can run on this graphics card", -1, true));
    // The name is available from the result even though there is no shader to ask for it.
    EXPECT_EQ(warned.name, "N");

    // Fallback Off takes away the warning, not the outcome: there is still no shader.
    auto off = Build(R"(Shader "N" { SubShader { UsePass "X/Y" } Fallback Off })");
    EXPECT_FALSE(off.shader);
    EXPECT_TRUE(off.errors.IsEmpty());
}

TEST(ParseDriverErrors, ParseErrorsGiveNoShaderWarningsDoNot)
{
    auto broken = Build(R"(Shader "E" { SubShader { Pass { ) } })");
    EXPECT_FALSE(broken.shader);
    EXPECT_TRUE(broken.errors.HasErrors());

    auto warnings = Build("#warning careful\nShader \"W\" { SubShader { Pass { } } }");
    ASSERT_TRUE(warnings.shader);
    // HasErrors looks at errors alone while IsEmpty also counts warnings, so the two together show
    // that the list holds warnings only.
    EXPECT_FALSE(warnings.errors.HasErrors());
    EXPECT_FALSE(warnings.errors.IsEmpty());
}

TEST(ParseDriverProperties, DefaultSheetFromTheDeclaredProperties)
{
    auto built = Build(R"(Shader "Props" {
        Properties {
            _Color ("Main Color", Color) = (1, 0.5, 0.25, 0.75)
            _Vec ("vec", Vector) = (1,2,3,4)
            _F ("f", Float) = 2.5
            _R ("r", Range(0, 2)) = 1.5
            _T ("t", 2D) = "white" { TexGen CubeReflect }
        }
        SubShader { Pass { } } })");
    ASSERT_TRUE(built.shader);
    ASSERT_NE(built.shader->defaultProperties, nullptr);
    const PropertySheet& sheet = *built.shader->defaultProperties;
    // Turns a property name into the index that the sheet's lookups take as their key.
    auto id = [](const char* name) {
        ShaderPropertyName property;
        property.Init(name);
        return property.index;
    };
    // Colours and vectors are both read through GetVectors below; this query is what still tells
    // them apart.
    EXPECT_TRUE(sheet.IsColorProperty(id("_Color")));
    EXPECT_FALSE(sheet.IsColorProperty(id("_Vec")));
    // Reads four floats from the address of x, which relies on the four components lying next to
    // each other in memory.
    const float* color = &sheet.GetVectors().at(id("_Color")).x;
    EXPECT_EQ(std::vector<float>(color, color + 4), (std::vector<float>{1, 0.5f, 0.25f, 0.75f}));
    const float* vec = &sheet.GetVectors().at(id("_Vec")).x;
    EXPECT_EQ(std::vector<float>(vec, vec + 4), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(sheet.GetFloats().at(id("_F")), 2.5f);
    // A range keeps its default, not its limits.
    EXPECT_EQ(sheet.GetFloats().at(id("_R")), 1.5f);
    const TexEnv* env = sheet.FindTexEnv(id("_T"));
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->GetTexGen(), 4);
}

TEST(ParseDriverStages, TextureStagesCopiedWithTheirPropertyUses)
{
    auto ID = [](const char* name) {
        ShaderPropertyName property;
        property.Init(name);
        return property.index;
    };
    // Each stage takes a different path: a constant from a property, a matrix with a separate
    // alpha part, a literal constant, and no block at all, which must yield the default combiners.
    auto built = Build(R"(Shader "Stages" { SubShader { Pass {
        SetTexture [_MainTex] { constantColor [_Tint] combine texture * constant - previous Double }
        SetTexture [_Detail] { matrix [_DetailMatrix] combine texture, previous * constant }
        SetTexture [_Glow] { constantColor (0.5, 0.25, 1, 1) combine previous + texture }
        SetTexture [_Plain]
    } } })");
    ASSERT_TRUE(built.shader);
    const Pass& pass = *built.shader->GetSubShader(0).GetPass(0);
    const dynamic_array<ParserTextureStage>& stages = pass.GetTextureStages();
    // Asserted rather than expected, since the loop below indexes four entries without checking.
    ASSERT_EQ(stages.size(), 4u);

    struct Expected
    {
        int texture, matrix;
        UInt32 rgb, alpha;
        bool hasConstant;
        int constantID;
    };
    // Combiner words: scale << 24 | first source << 16 | operation << 8 | second source, the separately
    // written alpha combiner reading both sources' alpha.
    const Expected expected[] = {
        {ID("_MainTex"), -1, 0x0201E200, 0x0201E200, true, ID("_Tint")},
        {ID("_Detail"), ID("_DetailMatrix"), 0x01010000, 0x01040106, false, -1},
        {ID("_Glow"), -1, 0x01000201, 0x01000201, true, -1},
        {ID("_Plain"), -1, 0x01010000, 0x01050004, false, -1},
    };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(stages[i].texturePropertyID, expected[i].texture) << "stage " << i;
        EXPECT_EQ(stages[i].matrixPropertyID, expected[i].matrix) << "stage " << i;
        // In _Glow, "previous + texture" has scale 1, first source 0 (previous), operation 2 (+)
        // and second source 1 (texture), which gives 0x01000201.
        EXPECT_EQ(stages[i].rgbCombiner, expected[i].rgb) << "stage " << i;
        // Without a comma the alpha word equals the colour word. In _Detail the part after the
        // comma gives 4 (alpha of previous), operation 1 (*) and 6 (alpha of constant), so
        // 0x01040106.
        EXPECT_EQ(stages[i].alphaCombiner, expected[i].alpha) << "stage " << i;
        // True only when the stage sets constantColor. _Detail reads constant in its combiner but
        // sets none, and _Glow sets a literal, so its ID below stays -1.
        EXPECT_EQ(stages[i].hasConstantColor, expected[i].hasConstant) << "stage " << i;
        EXPECT_EQ(stages[i].constantColorPropertyID, expected[i].constantID) << "stage " << i;
    }
    // A whole-colour reference keeps only its ID; literal components are kept one by one.
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_EQ(stages[0].constantColor[c].propertyID, -1);
        EXPECT_EQ(stages[0].constantColor[c].value, 0.0f);
    }
    EXPECT_EQ(stages[2].constantColor[0].value, 0.5f);
    EXPECT_EQ(stages[2].constantColor[1].value, 0.25f);

    // Over what the render state of a pass without stages reads: four textures of 80 bytes, one
    // texture matrix of 64, one colour of 16.
    auto bare = Build(R"(Shader "NoStages" { SubShader { Pass { } } })");
    ASSERT_TRUE(bare.shader);
    // The baseline is measured rather than written down, so the expected difference does not
    // depend on how many properties the render state reads.
    const UsedPropertyNameSet& stateUses = bare.shader->GetSubShader(0).GetPass(0)->GetUsedProperties();
    const UsedPropertyNameSet& uses = pass.GetUsedProperties();
    for (const char* name : {"_MainTex", "_Detail", "_Glow", "_Plain", "_DetailMatrix", "_Tint"})
        EXPECT_TRUE(uses.Contains(ID(name))) << name;
    // Four textures, one matrix and one colour make 6. The literal colour of _Glow adds nothing,
    // as it names no property.
    EXPECT_EQ(uses.size(), stateUses.size() + 6u);
    EXPECT_EQ(uses.byteTotal, stateUses.byteTotal + 4u * 80u + 64u + 16u);
    // The subshader's list grows by the same six, as its only pass is the one that uses them.
    EXPECT_EQ(built.shader->GetSubShader(0).GetUsedPropertyIDs().size(),
              bare.shader->GetSubShader(0).GetUsedPropertyIDs().size() + 6u);
}
