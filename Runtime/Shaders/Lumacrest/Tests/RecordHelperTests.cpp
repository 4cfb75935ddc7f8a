// The error list, the keyword map, tag IDs, the platform test, channel bindings and property
// records on their own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Shaders/Lumacrest/ParserChannelBindings.h"
#include "Runtime/Shaders/Lumacrest/ParserProperty.h"
#include "Runtime/Shaders/Lumacrest/PlatformPrograms.h"
#include "Runtime/Core/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Lumacrest/ShaderTags.h"
#include "Runtime/Shaders/Lumacrest/Tests/ParseHelpers.h"

using namespace Lumacrest;

TEST(LumacrestShaderErrors, OrderedAndDeduplicated)
{
    ShaderErrors errors;
    EXPECT_FALSE(errors.HasErrors());
    errors.Add("A", 3, false);
    errors.Add("A", 3, false);
    errors.Add("A", 3, true);
    errors.Add("w", 1, true);
    errors.Add("e", 9, false);
    errors.Add("B", -1, false);
    errors.Add("A", 9, false);
    EXPECT_EQ(ErrorEntries(errors), (std::vector<ErrorEntry>{{"B", -1, false},
                                                             {"A", 3, false},
                                                             {"A", 9, false},
                                                             {"e", 9, false},
                                                             {"w", 1, true},
                                                             {"A", 3, true}}));
    EXPECT_TRUE(errors.HasErrors());
    errors.Clear();
    EXPECT_TRUE(errors.IsEmpty());
    // HasErrors ignores warnings, so a list can be non-empty and still report no errors.
    errors.Add("only a warning", 1, true);
    EXPECT_FALSE(errors.HasErrors());
    // Messages compare in byte order.
    errors.Add("\xc3", 1, true);
    errors.Add("z", 1, true);
    EXPECT_EQ(std::get<0>(ErrorEntries(errors).back()), "\xc3");
}

TEST(LumacrestKeywords, BuiltinIndicesThenOrderOfFirstUseUpTo64)
{
    // The map is shared state, so names added by other tests would shift the indices expected
    // below. Destroying it here and again at the end keeps the tests independent.
    ShaderKeywordMap::Destroy();
    const char* const builtins[] = {"SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE",
                                    "SHADOWS_OFF", "SHADOWS_DEPTH", "SHADOWS_SCREEN", "SHADOWS_CUBE",
                                    "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE", "LIGHTMAP_OFF",
                                    "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DIRLIGHTMAP_ON", "VERTEXLIGHT_ON",
                                    "SOFTPARTICLES_ON", "HDR_LIGHT_PREPASS_ON"};
    EXPECT_EQ(ShaderKeywordMap::Create("SPOT"), 0);
    // The built-in names hold 0 to 18 from the start, including those not asked for yet, so the
    // first new name gets 19.
    EXPECT_EQ(ShaderKeywordMap::Create("FIRST_NEW"), 19);
    EXPECT_EQ(ShaderKeywordMap::Create("FIRST_NEW"), 19);
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(ShaderKeywordMap::Create(builtins[i]), i) << builtins[i];
    // With the 19 built-ins and FIRST_NEW in place, these 44 names take up the remaining indices
    // 20 to 63.
    for (int i = 20; i < 64; ++i)
        EXPECT_EQ(ShaderKeywordMap::Create(("K" + std::to_string(i)).c_str()), i);
    // 64 is the answer for a new name once the map is full. The name is not stored, while names
    // already present, such as K63, are still found.
    EXPECT_EQ(ShaderKeywordMap::Create("ONE_TOO_MANY"), 64);
    EXPECT_EQ(ShaderKeywordMap::Create("ONE_TOO_MANY"), 64);
    EXPECT_EQ(ShaderKeywordMap::Create("K63"), 63);
    ShaderKeywordMap::Destroy();
    EXPECT_EQ(ShaderKeywordMap::Create("SHADOWS_CUBE"), 8);
    EXPECT_EQ(ShaderKeywordMap::Create("ONE_TOO_MANY"), 19);
    ShaderKeywordMap::Destroy();

    ShaderKeywordSet set;
    set.Enable(0);
    // Index 33 is bit 1 of the second 32-bit word (33 - 32 = 1), hence the value 2. Index 64, the
    // result of Create on a full map, sets no bit in either word.
    set.Enable(33);
    set.Enable(64);
    EXPECT_EQ(set.words[0], 1u);
    EXPECT_EQ(set.words[1], 2u);
    EXPECT_EQ(set.GetMask(), (UInt64)1 << 33 | 1);
    EXPECT_TRUE(set.IsEnabled(33));
    set.Disable(33);
    EXPECT_FALSE(set.IsEnabled(33));
    // The local set must not write through to the global one. This also relies on no earlier test
    // leaving a global keyword enabled.
    EXPECT_EQ(g_ShaderKeywords.GetMask(), 0u);
}

TEST(LumacrestTags, NumberedInOrderOfFirstUseAndExact)
{
    // Tag IDs come from a shared table too, so the numbers below hold only after a clear.
    ClearShaderTags();
    EXPECT_EQ(GetShaderTagID("Queue"), 0);
    EXPECT_EQ(GetShaderTagID("queue"), 1);
    EXPECT_EQ(GetShaderTagID("Queue"), 0);
    EXPECT_EQ(GetShaderTagID(""), 2);
    EXPECT_STREQ(GetShaderTagName(1), "queue");
    // IDs 0 to 2 have been handed out, so 3 is the first one without a name; the lookup answers
    // with a placeholder instead of null.
    EXPECT_STREQ(GetShaderTagName(3), "<unknown tag>");
    ClearShaderTags();
    EXPECT_STREQ(GetShaderTagName(0), "<unknown tag>");
    // Numbering restarts after a clear: "queue" had ID 1 and now gets 0. An ID kept across a clear
    // may therefore name another tag.
    EXPECT_EQ(GetShaderTagID("queue"), 0);
    ClearShaderTags();
}

TEST(LumacrestPlatforms, OtherPlatformPrograms)
{
    struct PlatformCase
    {
        int type;
        const char* text;
        // True when the text does not belong to the given renderer type.
        bool other;
    };
    // For type 8 the name counts only with its trailing space and in lower case, but anywhere in
    // the text. That space keeps "glesdesktop " from passing as "gles ". Null text is never
    // foreign for type 8, and types such as 4 or 11 accept whatever they are given here.
    const PlatformCase cases[] = {
        {8, "gles ", false},         {8, "d3d9 gles ", false}, {8, "glesdesktop ", true}, {8, "gles", true},
        {8, "GLES ", true},          {8, nullptr, false},      {10, "glesdesktop ", false}, {10, "gles ", true},
        {11, "d3d9 ", false},        {11, "anything", false},  {4, "x", false},           {5, "x", false},
        {7, "x", false},             {15, "x", false},         {-1, "x", false},          {0, "opengl", false},
        {0, "d3d9", true},           {1, "d3d9", false},       {2, "d3d11", false},        {3, "ps3", false},
        {6, "xbox360", false},       {9, "flash", false},      {12, "psp2", false},        {13, "ps4", false},
        {14, "xboxone", false},      {14, "xbox360", true},
    };
    for (const PlatformCase& c : cases)
        EXPECT_EQ(IsOtherPlatformProgram(c.type, c.text), c.other) << c.type << " " << (c.text ? c.text : "null");
}

TEST(LumacrestChannelBindings, ValidationAddAndMerge)
{
    // Accepted pairs: target 0 or 13-28 with anything, (0,1), (1,3), (2,2), sources 3-5 with targets 4-12.
    for (int source = -1; source <= 6; ++source)
    {
        for (int target = 0; target <= 28; ++target)
        {
            const bool valid = target == 0 || target >= 13 || (source == 0 && target == 1) ||
                               (source == 1 && target == 3) || (source == 2 && target == 2) ||
                               (source >= 3 && source <= 5 && target >= 4 && target <= 12);
            // A fresh list for each pair, so that an error from an earlier pair cannot make
            // IsEmpty fail for a valid one.
            ShaderErrors errors;
            EXPECT_EQ(ValidateChannelBinding(source, target, &errors), valid) << source << " to " << target;
            EXPECT_EQ(errors.IsEmpty(), valid);
        }
    }
    ShaderErrors errors;
    ParserChannelBindings record;
    AddChannelBinding(record, 1, 4, true, &errors);
    EXPECT_EQ(ErrorEntries(errors), (std::vector<ErrorEntry>{{"Invalid channel binding (1 to 4)", 0, false}}));
    EXPECT_EQ(record.targetMask, 0u);
    EXPECT_EQ(record.sourceMask, 0u);
    // Target 0 is accepted but never recorded as bound: only the source bit is set, and
    // sourceOf[0] stays -1.
    AddChannelBinding(record, 5, 0, true, &errors);
    EXPECT_EQ(record.targetMask, 0u);
    EXPECT_EQ(record.sourceMask, 1u << 5);
    EXPECT_EQ(record.sourceOf[0], -1);
    AddChannelBinding(record, 3, 5, true, &errors);
    // The pair refused above goes in when the fourth argument is false, which skips validation;
    // the error list may then be null.
    AddChannelBinding(record, 1, 4, false, nullptr);
    EXPECT_EQ(record.sourceOf[5], 3);
    EXPECT_EQ(record.sourceOf[4], 1);
    EXPECT_EQ(record.targetMask, (1u << 5) | (1u << 4));
    EXPECT_EQ(record.sourceMask, (1u << 5) | (1u << 3) | (1u << 1));

    ParserChannelBindings dest;
    AddChannelBinding(dest, 0, 1, true, nullptr);
    AddChannelBinding(dest, 4, 5, true, nullptr);
    // Bindings in the merged record win: target 5 changes from source 4 to source 3, target 4 is
    // added, and target 1 keeps source 0. Source bit 4 stays set although no target reads source 4
    // any more.
    MergeChannelBindings(dest, record);
    EXPECT_EQ(dest.sourceOf[1], 0);
    EXPECT_EQ(dest.sourceOf[5], 3);
    EXPECT_EQ(dest.sourceOf[4], 1);
    EXPECT_EQ(dest.targetMask, (1u << 1) | (1u << 4) | (1u << 5));
    // The merge rebuilds source bits from the bound targets only (source 5 went to target 0).
    EXPECT_EQ(dest.sourceMask, (1u << 0) | (1u << 4) | (1u << 3) | (1u << 1));

    EXPECT_EQ(GetShaderChannelFromName("vertex"), 0);
    EXPECT_EQ(GetShaderChannelFromName("Normal"), 1);
    EXPECT_EQ(GetShaderChannelFromName("COLOR"), 2);
    EXPECT_EQ(GetShaderChannelFromName("texcoord"), 3);
    EXPECT_EQ(GetShaderChannelFromName("TexCoord1"), 4);
    EXPECT_EQ(GetShaderChannelFromName("tangent"), 5);
    // Names match in any case but must be exact; the first texture coordinate is plain "texcoord",
    // without a digit.
    EXPECT_EQ(GetShaderChannelFromName("texcoord0"), -1);
}

TEST(LumacrestProperties, AttributeFlags)
{
    // Two of these names are recognised in any case and become flag bits, 1 | 2 = 3; the repeated
    // one sets the same bit again. Recognised names leave the list, and the others keep their
    // order.
    const ParserAttributeList attributes = {"HideInInspector", "Header", "perrendererdata", "hideininspector", "X"};
    const ParserProperty property("_P", "P", kParserPropertyFloat, &attributes);
    EXPECT_EQ(property.flags, 3u);
    EXPECT_EQ(property.attributes, (ParserAttributeList{"Header", "X"}));
    // A null attribute list is allowed and means no flags.
    const ParserProperty plain("_Q", "Q", kParserPropertyTexture, nullptr);
    EXPECT_EQ(plain.flags, 0u);
    EXPECT_EQ(plain.textureOptions.dimension, 5);
    EXPECT_EQ(plain.textureOptions.texGenMode, 0);
    for (float v : plain.values)
        EXPECT_EQ(v, 0.0f);
}
