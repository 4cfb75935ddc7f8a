// The runtime shader model built from shader texts: queues, light modes, paths, LOD, shadow
// passes, each expected value worked out by hand from the queue and light-mode rules.

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Lumacrest/LightModes.h"
#include "Runtime/Shaders/Lumacrest/Pass.h"
#include "Runtime/Shaders/Lumacrest/ShaderTags.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Shaders/Lumacrest/Tests/RuntimeTestSupport.h"

using namespace Lumacrest;
using LumacrestTesting::Build;

namespace
{
// Matches part of a line, so callers need not know what else the log puts around a message.
bool ContainsLine(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}
} // namespace

TEST(RenderQueueText, NamedQueuesWithOffsets)
{
    struct Case
    {
        const char* text;
        bool ok;
        int queue;
    };
    // The base queues are 1000, 2000, 2450, 3000 and 4000, and the signed offset is added to them:
    // "Transparent-100" gives 3000 - 100 = 2900. Spaces before the sign and text after the digits
    // are ignored, but a sign without digits, a bare number or a shortened name fails.
    const Case cases[] = {
        {"Transparent+1", true, 3001}, {"transparent", true, 3000}, {"Geometry+1", true, 2001},
        {"Transparent-100", true, 2900}, {"geometry", true, 2000},  {"Background", true, 1000},
        {"AlphaTest", true, 2450},      {"OVERLAY-1", true, 3999},   {"Geometry  +7x", true, 2007},
        {"Geometry+", false, -5},       {"2000", false, -5},         {"Geom", false, -5},
        {"Queue", false, -5},           {"", false, -5},
    };
    for (const Case& c : cases)
    {
        // A value no case produces, which shows that a failed parse leaves the output as it was.
        int queue = -5;
        EXPECT_EQ(ParseQueue(c.text, queue), c.ok) << c.text;
        EXPECT_EQ(queue, c.queue) << c.text;
    }
}

TEST(LightModeNames, CaseIgnoredAndOrdered)
{
    // Case is ignored, but the whole name has to match: "Forward" alone finds nothing and gives
    // -1. In the other direction, a number without a name gives null.
    EXPECT_EQ(FindLightModeByName("forwardbase"), 4);
    EXPECT_EQ(FindLightModeByName("ShadowCollector"), 9);
    EXPECT_EQ(FindLightModeByName("VertexLMRGBM"), 3);
    EXPECT_EQ(FindLightModeByName("Vertex"), 1);
    EXPECT_EQ(FindLightModeByName("Forward"), -1);
    EXPECT_STREQ(GetLightModeName(7), "PREPASSFINAL");
    EXPECT_EQ(GetLightModeName(10), nullptr);
}

TEST(RuntimeShaderQueue, ActiveSubShaderQueueAndUndefinedQueue)
{
    auto transparentPlus = Build(R"(Shader "Q" { SubShader { Tags { "Queue"="Transparent+1" } Pass { } } })");
    // ASSERT ends the test here if parsing gave no shader; EXPECT would go on and dereference a
    // null pointer.
    ASSERT_TRUE(transparentPlus.shader);
    // The queue, path, shadow and active subshader values in these tests are read after this call,
    // which works them out from the parsed tags.
    transparentPlus.shader->ApplyQueueTags();
    EXPECT_EQ(transparentPlus.shader->GetRenderQueue(), 3001);
    EXPECT_EQ(transparentPlus.shader->GetRenderQueue(0), 3001);

    auto plain = Build(R"(Shader "Q" { SubShader { Tags { "Queue"="transparent" } Pass { } } })");
    plain.shader->ApplyQueueTags();
    EXPECT_EQ(plain.shader->GetRenderQueue(), 3000);

    // Capturing starts before the shader is built, so messages from parsing and from
    // ApplyQueueTags are both caught.
    CoreTesting::LogCapture log;
    auto undefined = Build(R"(Shader "Q" { SubShader { Tags { "Queue"="Later+5" } Pass { } } })");
    undefined.shader->ApplyQueueTags();
    // An unknown queue name discards the offset as well: the result is the default 2000, not 2005.
    EXPECT_EQ(undefined.shader->GetRenderQueue(), 2000);
    // The subshader's own queue stays -1, so the shader's queue is used for it.
    EXPECT_EQ(undefined.shader->GetSubShader(0).renderQueue, -1);
    EXPECT_EQ(undefined.shader->GetRenderQueue(0), 2000);
    EXPECT_TRUE(ContainsLine(log.Lines(), "Undefined Queue: 'Later+5'"));

    // Only the active subshader sets the shader's queue; the second keeps its own.
    auto two = Build(R"(Shader "Q" { SubShader { Pass { } } SubShader { Tags { "Queue"="Overlay" } Pass { } } })");
    two.shader->ApplyQueueTags();
    EXPECT_EQ(two.shader->GetRenderQueue(), 2000);
    // Asking by index gives that subshader's own queue, here 4000 although subshader 1 is not
    // active. Subshader 0 has no queue of its own and falls back to the shader's 2000.
    EXPECT_EQ(two.shader->GetRenderQueue(1), 4000);
    EXPECT_EQ(two.shader->GetRenderQueue(0), 2000);
}

TEST(RuntimeShaderPaths, PathFlagsFromLightModes)
{
    auto forward = Build(R"(Shader "P" { SubShader {
        Pass { Tags { "LightMode"="FORWARDBASE" } }
        Pass { Tags { "LightMode"="FORWARDADD" } } } })");
    ASSERT_TRUE(forward.shader);
    forward.shader->ApplyQueueTags();
    const SubShader& f = forward.shader->GetSubShader(0);
    // Each path has one bit: 1 for vertex, 2 for lightmapped vertex, 4 for forward and 8 for
    // prepass.
    EXPECT_EQ(f.pathFlags, 4u);
    EXPECT_TRUE(f.hasForwardAddPass);
    EXPECT_FALSE(f.forwardAddUsesShadows);

    // A pass without a LightMode counts for the vertex path, and with lighting off for the forward
    // path too: 1 | 4 = 5. With lighting on, as in the next case, only the vertex bit is left.
    auto unlit = Build(R"(Shader "P" { SubShader { Pass { Lighting Off } } })");
    unlit.shader->ApplyQueueTags();
    EXPECT_EQ(unlit.shader->GetSubShader(0).pathFlags, 5u);

    auto lit = Build(R"(Shader "P" { SubShader { Pass { Lighting On } } })");
    lit.shader->ApplyQueueTags();
    EXPECT_EQ(lit.shader->GetSubShader(0).pathFlags, 1u);

    auto mixed = Build(R"(Shader "P" { SubShader {
        Pass { Tags { "LightMode"="forwardbase" } }
        Pass { Tags { "LightMode"="VertexLMRGBM" } }
        Pass { Tags { "LightMode"="PrepassFinal" } }
        Pass { Tags { "LightMode"="ForwardAdd" "ShadowSupport"="x" } }
        Pass { Tags { "LightMode"="Always" } } } })");
    mixed.shader->ApplyQueueTags();
    // The result is 4 | 2 | 8 = 14. Had the last pass counted, the vertex bit would be set as well
    // and give 15.
    const SubShader& m = mixed.shader->GetSubShader(0);
    // An ALWAYS pass only counts when no other path bit was set.
    EXPECT_EQ(m.pathFlags, 4u | 2u | 8u);
    // The tag's value "x" is enough; it does not have to be "true".
    EXPECT_TRUE(m.forwardAddUsesShadows);
    // The light mode sits in the upper 16 bits of the word, and the lower bits hold the required
    // options.
    EXPECT_EQ(m.GetPass(0)->GetLightModeWord(), 4u << 16);
}

TEST(RuntimeShaderPaths, LightModeWordAndInvalidLightMode)
{
    CoreTesting::LogCapture log;
    auto built = Build(R"(Shader "P" { SubShader {
        Pass { Tags { "LightMode"="Sideways" } }
        Pass { Tags { "LightMode"="Vertex" "RequireOptions"="softVegetation" } } } })");
    built.shader->ApplyQueueTags();
    const SubShader& s = built.shader->GetSubShader(0);
    // An unknown light mode is logged and stored as mode 0, so the pass stays in the subshader.
    EXPECT_EQ(s.GetPass(0)->GetLightModeWord(), 0u);
    // Mode 1 in the upper half and the soft vegetation bit in the lower half give 0x10001.
    EXPECT_EQ(s.GetPass(1)->GetLightModeWord(), (1u << 16) | 1u);
    EXPECT_TRUE(ContainsLine(log.Lines(), "Invalid lightMode: Sideways"));
    // The invalid pass counts as ALWAYS, but the vertex pass set a bit already.
    EXPECT_EQ(s.pathFlags, 1u);
}

TEST(RuntimeShaderPaths, PathSubShadersAndLaterPathRule)
{
    auto forwardFirst = Build(R"(Shader "P" {
        SubShader { Pass { Tags { "LightMode"="ForwardBase" } } }
        SubShader { Pass { Tags { "LightMode"="Vertex" } } } })");
    forwardFirst.shader->ApplyQueueTags();
    // Slot n holds the first subshader with path bit 1 << n, or -1 if there is none: slot 0 is
    // vertex, 1 lightmapped vertex, 2 forward.
    EXPECT_EQ(forwardFirst.shader->GetPathSubShader(0), 1);
    EXPECT_EQ(forwardFirst.shader->GetPathSubShader(2), 0);
    EXPECT_EQ(forwardFirst.shader->GetPathSubShader(1), -1);
    EXPECT_EQ(forwardFirst.shader->GetActiveSubShaderIndex(), 0);

    auto vertexFirst = Build(R"(Shader "P" {
        SubShader { Pass { Tags { "LightMode"="Vertex" } } }
        SubShader { Pass { Tags { "LightMode"="ForwardBase" } } } })");
    vertexFirst.shader->ApplyQueueTags();
    EXPECT_EQ(vertexFirst.shader->GetPathSubShader(0), 0);
    // Subshader 1 does have the forward bit, but the vertex path is already served by the earlier
    // subshader 0, so the forward slot is cleared. In the reverse order above both slots stay
    // filled.
    EXPECT_EQ(vertexFirst.shader->GetPathSubShader(2), -1);

    // The lightmapped slot is never cleared, even when an earlier path is served earlier.
    auto lightmapped = Build(R"(Shader "P" {
        SubShader { Pass { Tags { "LightMode"="Vertex" } } }
        SubShader { Pass { Tags { "LightMode"="VertexLM" } } } })");
    lightmapped.shader->ApplyQueueTags();
    EXPECT_EQ(lightmapped.shader->GetPathSubShader(0), 0);
    EXPECT_EQ(lightmapped.shader->GetPathSubShader(1), 1);
}

TEST(RuntimeShaderPaths, LODLimit)
{
    auto built = Build(R"(Shader "L" {
        SubShader { LOD 400 Tags { "Queue"="Overlay" } Pass { Tags { "LightMode"="ForwardBase" } } }
        SubShader { LOD 200 Tags { "IgnoreProjector"="true" } Pass { Tags { "LightMode"="Vertex" } } } })");
    // The limit of 300 rules out the LOD 400 subshader entirely: its forward pass fills no slot
    // and its Overlay queue is not used. Queue and projector setting come from subshader 1.
    built.shader->maximumLOD = 300;
    built.shader->ApplyQueueTags();
    EXPECT_EQ(built.shader->GetActiveSubShaderIndex(), 1);
    EXPECT_EQ(built.shader->GetPathSubShader(2), -1);
    EXPECT_EQ(built.shader->GetPathSubShader(0), 1);
    EXPECT_EQ(built.shader->GetRenderQueue(), 2000);
    EXPECT_TRUE(built.shader->GetIgnoreProjector());

    // 100 is below both LOD values, so no subshader qualifies. The new limit is followed by
    // another ApplyQueueTags, which replaces the earlier results.
    built.shader->maximumLOD = 100;
    built.shader->ApplyQueueTags();
    EXPECT_EQ(built.shader->GetActiveSubShaderIndex(), 0);
    for (int path = 0; path < 4; ++path)
        EXPECT_EQ(built.shader->GetPathSubShader(path), -1);
    // With no qualifying subshader subshader 0 is active, and its queue is the shader's.
    EXPECT_EQ(built.shader->GetRenderQueue(), 4000);
    EXPECT_FALSE(built.shader->GetIgnoreProjector());
}

TEST(RuntimeShaderShadows, ShadowPassIndicesAndCasting)
{
    auto built = Build(R"(Shader "S" {
        SubShader { Tags { "ForceNoShadowCasting"="true" }
            Pass { Tags { "LightMode"="ForwardBase" } }
            Pass { Tags { "LightMode"="shadowcaster" } }
            Pass { Tags { "LightMode"="ShadowCollector" } }
            Pass { Tags { "LightMode"="ShadowCaster" } } }
        SubShader { Pass { } } })");
    built.shader->ApplyQueueTags();
    const SubShader& first = built.shader->GetSubShader(0);
    // The first match wins, so this is pass 1 and not the second caster at index 3.
    EXPECT_EQ(first.shadowCasterPass, 1);
    EXPECT_EQ(first.shadowCollectorPass, 2);
    // The tag turns casting off but does not remove the caster pass, whose index is still
    // recorded; code that draws shadows has to look at both.
    EXPECT_FALSE(first.castsShadows);
    const SubShader& second = built.shader->GetSubShader(1);
    EXPECT_EQ(second.shadowCasterPass, -1);
    EXPECT_EQ(second.shadowCollectorPass, -1);
    // Casting is on by default, even for a subshader without a caster pass.
    EXPECT_TRUE(second.castsShadows);
    EXPECT_EQ(first.FindPassByLightMode(kLightModeForwardAdd), -1);
}

TEST(RuntimeShaderTags, TagLookupsActiveOnlyOrFirst)
{
    auto built = Build(R"(Shader "T" {
        SubShader { LOD 500 Pass { } }
        SubShader { Tags { "RenderType"="Opaque" } Pass { } } })");
    built.shader->maximumLOD = 300;
    built.shader->ApplyQueueTags();
    const int renderType = GetShaderTagID("RenderType");
    // Tag values are numbered in the same table as tag names, so GetTag returns an ID. Passing
    // true looks only at the active subshader, while false accepts a match from another one. Here
    // subshader 1 is active, because LOD 500 exceeds 300, so both agree.
    EXPECT_EQ(built.shader->GetTag(renderType, false), GetShaderTagID("Opaque"));
    EXPECT_EQ(built.shader->GetTag(renderType, true), GetShaderTagID("Opaque"));
    // Subshader 0 is active after this change. It has no RenderType, so the lookup limited to the
    // active subshader gives -1 although subshader 1 still carries the tag.
    built.shader->maximumLOD = -1;
    built.shader->ApplyQueueTags();
    EXPECT_EQ(built.shader->GetTag(renderType, true), -1);
}
