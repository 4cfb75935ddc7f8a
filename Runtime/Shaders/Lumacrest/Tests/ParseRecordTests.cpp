// The parser records of the corpus texts against values worked out by hand from the rules of
// the format.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Shaders/Lumacrest/ParseShader.h"
#include "Runtime/Shaders/Lumacrest/ParserPass.h"
#include "Runtime/Shaders/Lumacrest/ParserShader.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Lumacrest/Tests/ParseHelpers.h"

using namespace Lumacrest;

namespace
{
// Checks both halves of a value, because a right number with a wrong property id is still a wrong
// record. The checks do not stop the test, so one run reports both halves. The failure line lies
// in this helper, so the text in what is the way to tell which field failed.
void ExpectValue(const ParserValue& value, float expected, int propertyID, const char* what)
{
    EXPECT_FLOAT_EQ(value.value, expected) << what;
    EXPECT_EQ(value.propertyID, propertyID) << what;
}

// A literal is marked by property id -1. A field that holds the right number but still points at a
// property therefore fails here.
void ExpectLiteral(const ParserValue& value, float expected, const char* what)
{
    ExpectValue(value, expected, -1, what);
}

// A reference keeps 0 as its number and carries the id of the named property. For ZWrite [_ZWrite]
// the default 1 must be gone from the value, so a parser that sets the id and leaves the old
// number fails.
void ExpectReference(const ParserValue& value, const char* property, const char* what)
{
    ExpectValue(value, 0, PropertyNameID(property), what);
}

// Leaves colorPropertyID to the caller, since a colour taken from a property has four zero
// literals here and its id on the colour as a whole.
void ExpectColorComponents(const ParserColor& color, float r, float g, float b, float a, const char* what)
{
    ExpectLiteral(color.r, r, what);
    ExpectLiteral(color.g, g, what);
    ExpectLiteral(color.b, b, what);
    ExpectLiteral(color.a, a, what);
}

// For colours written as numbers: on top of the components, the colour as a whole must not refer
// to a property.
void ExpectColor(const ParserColor& color, float r, float g, float b, float a, const char* what)
{
    ExpectColorComponents(color, r, g, b, a, what);
    EXPECT_EQ(color.colorPropertyID, -1) << what;
}

// The function returns a reference, so it cannot use the ASSERT macros, which need a void
// function. A bad index is reported but does not stop the access, so index must already be in
// range. The type is checked because the cast holds for normal passes alone.
ParserPass& NormalPass(ParserSubShader& subShader, size_t index)
{
    EXPECT_LT(index, subShader.passes.size());
    EXPECT_EQ(subShader.passes[index]->type, kParserPassNormal);
    return static_cast<ParserPass&>(*subShader.passes[index]);
}

// The state of a pass that writes no commands. Any change to a parser default has to be repeated
// here.
void ExpectDefaultState(const ParserState& state)
{
    EXPECT_EQ(state.name, "");
    ExpectLiteral(state.zTest, 4, "zTest");
    ExpectLiteral(state.zWrite, 1, "zWrite");
    ExpectLiteral(state.alphaTestFunc, 0, "alphaTestFunc");
    ExpectLiteral(state.alphaTestRef, 0, "alphaTestRef");
    ExpectLiteral(state.shininess, 0, "shininess");
    ExpectLiteral(state.cull, 2, "cull");
    ExpectLiteral(state.offsetFactor, 0, "offsetFactor");
    ExpectLiteral(state.offsetUnits, 0, "offsetUnits");
    EXPECT_FALSE(state.lighting);
    ExpectLiteral(state.alphaToMask, 0, "alphaToMask");
    ExpectLiteral(state.blendSrc, 1, "blendSrc");
    ExpectLiteral(state.blendDst, 0, "blendDst");
    ExpectLiteral(state.blendSrcAlpha, 1, "blendSrcAlpha");
    ExpectLiteral(state.blendDstAlpha, 0, "blendDstAlpha");
    ExpectLiteral(state.blendOp, 0, "blendOp");
    ExpectLiteral(state.blendOpAlpha, 0, "blendOpAlpha");
    ExpectLiteral(state.colorMask, 15, "colorMask");
    // These five colours share the default of black with alpha 1. The fog colour is left out
    // because its default is a reference.
    for (const ParserColor* c : {&state.color, &state.diffuse, &state.ambient, &state.specular, &state.emission})
        ExpectColor(*c, 0, 0, 0, 1, "material colour");
    EXPECT_FALSE(state.separateSpecular);
    // Operations exist three times: a shared set, one for front faces and one for back faces. All
    // nine start at 0, and the three comparisons start at 8.
    for (const ParserValue* op : {&state.stencilPass, &state.stencilFail, &state.stencilZFail, &state.stencilPassFront,
                                  &state.stencilFailFront, &state.stencilZFailFront, &state.stencilPassBack,
                                  &state.stencilFailBack, &state.stencilZFailBack})
        ExpectLiteral(*op, 0, "stencil operation");
    for (const ParserValue* comp : {&state.stencilComp, &state.stencilCompFront, &state.stencilCompBack})
        ExpectLiteral(*comp, 8, "stencil comparison");
    ExpectLiteral(state.stencilReadMask, 255, "stencilReadMask");
    ExpectLiteral(state.stencilWriteMask, 255, "stencilWriteMask");
    ExpectLiteral(state.stencilRef, 0, "stencilRef");
    // Fog defaults are references to built-in properties, not numbers, so a pass without fog
    // commands still takes its fog values from those properties.
    ExpectReference(state.fogStart, "corva_FogStart", "fogStart");
    ExpectReference(state.fogEnd, "corva_FogEnd", "fogEnd");
    ExpectReference(state.fogDensity, "corva_FogDensity", "fogDensity");
    // ExpectColor cannot be used here: it demands a colour property id of -1, while the default
    // fog colour carries the id of corva_FogColor.
    ExpectColorComponents(state.fogColor, 0, 0, 0, 0, "fogColor components");
    EXPECT_EQ(state.fogColor.colorPropertyID, PropertyNameID("corva_FogColor"));
    EXPECT_EQ(state.fogMode, -1);
    EXPECT_EQ(state.gpuProgramID, -1);
    EXPECT_EQ(state.colorMaterial, 0);
    // An unbound target holds -1 because 0 is a real source, the vertex position. The record is
    // not completed at parse time; a missing position binding is filled in when programs are
    // built.
    for (int target = 0; target < 29; ++target)
        EXPECT_EQ(state.bindings.sourceOf[target], -1);
    EXPECT_EQ(state.bindings.targetMask, 0u);
    EXPECT_EQ(state.bindings.sourceMask, 0u);
    EXPECT_TRUE(state.tags.empty());
    EXPECT_EQ(state.lod, 0);
}
} // namespace

TEST(LumacrestRecords, MinimalShader)
{
    ParseOutcome parsed = ParseChecked(ReadCorpusFile("Minimal.shader"));
    // The shader is null when the text could not be parsed, so the test has to stop here before it
    // reads through the pointer. The other tests follow the same order.
    ASSERT_TRUE(parsed.shader);
    EXPECT_TRUE(parsed.errors.IsEmpty());
    EXPECT_EQ(parsed.shader->name, "A");
    // This call takes no record, so it reads what the parse above left behind. Another parse in
    // between would change the answer.
    EXPECT_EQ(GetParsedShaderName(), "A");
    EXPECT_TRUE(parsed.shader->properties.empty());
    EXPECT_TRUE(parsed.shader->subShaders.empty());
    EXPECT_EQ(parsed.shader->fallback, "");
    // The flag is what tells a shader without a Fallback line from one that turns its fallback
    // off.
    EXPECT_FALSE(parsed.shader->fallbackOff);
}

TEST(LumacrestRecords, Properties)
{
    ParseOutcome parsed = ParseChecked(ReadCorpusFile("Properties.shader"));
    ASSERT_TRUE(parsed.shader);
    const std::vector<ParserProperty>& p = parsed.shader->properties;
    // The loop below runs over the parsed list and indexes the expected table with the same
    // number, so a longer list would read past the table. The assertion stops the test first.
    ASSERT_EQ(p.size(), 10u);
    struct Expected
    {
        const char* name;
        const char* description;
        int type;
        unsigned flags;
        std::vector<std::string> attributes;
        float values[4];
    };
    // Rows stand in the order of declaration in the corpus file, because they are matched by index
    // and not by name. _F and _I both expect the float type, so the record makes no difference
    // between them. The texture rows have four zeros, since a texture keeps its default in
    // textureOptions.
    const Expected expected[] = {
        {"_Color", "Main Color", kParserPropertyColor, 1, {"Header"}, {1, 0.5f, 0.25f, 0.75f}},
        {"_V", "v", kParserPropertyVector, 0, {}, {1, 2, 3, 1}},
        {"_Vec", "vec", kParserPropertyVector, 0, {}, {1, 2, 3, 4}},
        {"_Col3", "c3", kParserPropertyColor, 0, {}, {0.5f, 0.5f, 0.5f, 1}},
        {"_F", "f", kParserPropertyFloat, 0, {}, {2.5f, 0, 0, 0}},
        {"_I", "i", kParserPropertyFloat, 0, {}, {3, 0, 0, 0}},
        {"_R", "r", kParserPropertyRange, 2, {}, {1, 0, 2, 0}},
        {"_T", "t", kParserPropertyTexture, 0, {}, {0, 0, 0, 0}},
        {"_Cube", "c", kParserPropertyTexture, 0, {}, {0, 0, 0, 0}},
        {"_Plain", "p", kParserPropertyTexture, 0, {}, {0, 0, 0, 0}},
    };
    for (size_t i = 0; i < p.size(); ++i)
    {
        // Adds the property name to each failure inside the loop, which would otherwise show the
        // same line for all ten rows.
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(p[i].name, expected[i].name);
        EXPECT_EQ(p[i].description, expected[i].description);
        EXPECT_EQ(p[i].type, expected[i].type);
        EXPECT_EQ(p[i].flags, expected[i].flags);
        EXPECT_EQ(p[i].attributes, expected[i].attributes);
        // All four numbers are compared even for types that use fewer. _F must read 2.5, 0, 0, 0,
        // so a leftover in an unused slot fails.
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(p[i].values[c], expected[i].values[c]);
    }
    // Texture options: the declared dimension replaces one written in the block.
    EXPECT_EQ(p[7].textureOptions.defaultTexture, "white");
    // Indexes 7, 8 and 9 are _T, _Cube and _Plain in the table above. A property added before them
    // in the corpus file shifts these checks as well.
    EXPECT_EQ(p[7].textureOptions.dimension, 2);
    EXPECT_EQ(p[7].textureOptions.texGenMode, 4);
    EXPECT_EQ(p[7].textureOptions.matrixName, "");
    EXPECT_EQ(p[8].textureOptions.defaultTexture, "");
    EXPECT_EQ(p[8].textureOptions.dimension, 4);
    EXPECT_EQ(p[8].textureOptions.matrixName, "_M");
    EXPECT_EQ(p[8].textureOptions.texGenMode, 0);
    EXPECT_EQ(p[9].textureOptions.defaultTexture, "black");
    EXPECT_EQ(p[9].textureOptions.dimension, 2);
    // Non-texture properties keep the default options.
    EXPECT_EQ(p[0].textureOptions.dimension, 5);
}

TEST(LumacrestRecords, TagsLodPassesAndShaderOptions)
{
    ParseOutcome parsed = ParseChecked(ReadCorpusFile("Tags.shader"));
    ASSERT_TRUE(parsed.shader);
    ParserShader& shader = *parsed.shader;
    // Subshaders are checked by position below, so the count must be exact before the list is
    // indexed.
    ASSERT_EQ(shader.subShaders.size(), 3u);

    ParserSubShader& first = *shader.subShaders[0];
    // Comparing whole maps makes the order of the tags irrelevant, and it also fails on a tag that
    // should not be there, not just on a missing one.
    typedef std::map<std::string, std::string> Tags;
    EXPECT_EQ(TagTexts(first.tags), (Tags{{"Queue", "Transparent"}, {"LightMode", "Outer"}, {"RenderType", "Opaque"}}));
    // LOD 250 written between the passes changes the subshader-level state.
    EXPECT_EQ(first.lod, 250);
    ASSERT_EQ(first.passes.size(), 2u);
    const ParserPass& base = NormalPass(first, 0);
    EXPECT_EQ(base.state.name, "BASE");
    // The enclosing LightMode keeps its value; the pass's own tag is added.
    EXPECT_EQ(TagTexts(base.state.tags), (Tags{{"Queue", "Transparent"},
                                               {"LightMode", "Outer"},
                                               {"RenderType", "Opaque"},
                                               {"PassOnly", "Y"}}));
    // A pass takes its copy of the surrounding state at the point where it is parsed. The first
    // pass was read while the LOD was 100 and keeps it; LOD 250 comes later and shows in the
    // second pass and in the subshader itself.
    EXPECT_EQ(base.state.lod, 100);
    EXPECT_EQ(NormalPass(first, 1).state.lod, 250);
    // The name belongs to one pass. BASE from the first pass must not carry over into the state
    // the next pass starts from.
    EXPECT_EQ(NormalPass(first, 1).state.name, "");

    // A nested category's subshader lands in the same flat list with the outer tags.
    EXPECT_EQ(TagTexts(shader.subShaders[1]->tags), (Tags{{"Queue", "Transparent"}, {"LightMode", "Outer"}}));
    // The change to 250 stayed inside the first subshader. This one starts again from the 100 of
    // its surroundings.
    EXPECT_EQ(shader.subShaders[1]->lod, 100);

    ParserSubShader& last = *shader.subShaders[2];
    // The tags that the first two subshaders share must not reach this one, so the map has to be
    // empty and not merely lack LightMode.
    EXPECT_TRUE(last.tags.empty());
    EXPECT_EQ(last.lod, 300);
    ASSERT_EQ(last.passes.size(), 4u);
    EXPECT_EQ(last.passes[0]->type, kParserPassNormal);
    // The type must be certain before the cast, since each kind of pass has a record type of its
    // own and the list holds them through a common base.
    ASSERT_EQ(last.passes[1]->type, kParserPassGrab);
    const ParserGrabPass& grab = static_cast<const ParserGrabPass&>(*last.passes[1]);
    EXPECT_EQ(grab.name, "GRAB");
    EXPECT_EQ(grab.textureName, "_Grab");
    EXPECT_EQ(TagTexts(grab.tags), (Tags{{"A", "B"}}));
    const ParserGrabPass& emptyGrab = static_cast<const ParserGrabPass&>(*last.passes[2]);
    EXPECT_EQ(emptyGrab.type, kParserPassGrab);
    EXPECT_EQ(emptyGrab.name, "");
    EXPECT_EQ(emptyGrab.textureName, "");
    // A use pass sits in the same list at the place where it was written and records just the name
    // it refers to. Nothing is looked up at parse time, so no shader called Other is needed.
    ASSERT_EQ(last.passes[3]->type, kParserPassUse);
    EXPECT_EQ(static_cast<const ParserUsePass&>(*last.passes[3]).name, "Other/BASE");

    // The fallback name and the off flag are separate fields. Setting one does not clear the
    // other, so both can be present in one record.
    EXPECT_EQ(shader.fallback, "X");
    EXPECT_TRUE(shader.fallbackOff);
    ASSERT_EQ(shader.dependencies.size(), 1u);
    EXPECT_EQ(shader.dependencies[0].first, "Dep");
    EXPECT_EQ(shader.dependencies[0].second, "Shader/Dep");
    EXPECT_EQ(shader.customEditor, "Ed");
}

TEST(LumacrestRecords, DefaultStateAndRenderStateCommands)
{
    ParseOutcome parsed = ParseChecked(ReadCorpusFile("RenderState.shader"));
    ASSERT_TRUE(parsed.shader);
    ASSERT_EQ(parsed.shader->subShaders.size(), 1u);
    ParserSubShader& subShader = *parsed.shader->subShaders[0];
    ASSERT_EQ(subShader.passes.size(), 2u);
    // The first pass writes no state commands and must show the plain defaults. It also proves
    // that the commands of the second pass do not leak back into a pass that was parsed earlier.
    ExpectDefaultState(NormalPass(subShader, 0).state);
    EXPECT_TRUE(NormalPass(subShader, 0).stages.empty());

    const ParserPass& pass = NormalPass(subShader, 1);
    const ParserState& s = pass.state;
    ExpectLiteral(s.cull, 1, "cull");
    // Most state fields can be a number or a property. The expectations below mix both forms on
    // purpose of coverage: here a reference, and a literal on the next line.
    ExpectReference(s.zWrite, "_ZWrite", "zWrite");
    ExpectLiteral(s.zTest, 5, "zTest");
    ExpectLiteral(s.alphaTestFunc, 7, "alphaTestFunc");
    ExpectReference(s.alphaTestRef, "_Cutoff", "alphaTestRef");
    // Colour and alpha factors are separate fields. The expected pairs differ, 1 and 1 against 0
    // and 1, so a parser that copies the colour pair over the alpha pair fails.
    ExpectLiteral(s.blendSrc, 1, "blendSrc");
    ExpectLiteral(s.blendDst, 1, "blendDst");
    ExpectLiteral(s.blendSrcAlpha, 0, "blendSrcAlpha");
    ExpectLiteral(s.blendDstAlpha, 1, "blendDstAlpha");
    ExpectLiteral(s.blendOp, 2, "blendOp");
    ExpectLiteral(s.blendOpAlpha, 4, "blendOpAlpha");
    // 14 is binary 1110, so one of the four bits of the default mask 15 is cleared.
    ExpectLiteral(s.colorMask, 14, "colorMask");
    // The value here is a real -1. It is unrelated to the -1 in the property id, which marks the
    // field as a literal.
    ExpectLiteral(s.offsetFactor, -1, "offsetFactor");
    ExpectReference(s.offsetUnits, "_Units", "offsetUnits");
    // Lighting and separate specular are plain flags and not values, so they cannot refer to a
    // property.
    EXPECT_TRUE(s.lighting);
    EXPECT_TRUE(s.separateSpecular);
    ExpectLiteral(s.alphaToMask, 1, "alphaToMask");
    ExpectColor(s.color, 1, 0.5f, 0, 1, "color");
    EXPECT_EQ(s.colorMaterial, 2);
    EXPECT_EQ(s.gpuProgramID, 7);
    // Material block.
    ExpectColorComponents(s.diffuse, 0, 0, 0, 0, "diffuse components");
    // The id belongs to the colour as a whole; its components were expected as zero literals
    // above, which also replaces the default alpha of 1.
    EXPECT_EQ(s.diffuse.colorPropertyID, PropertyNameID("_Color"));
    ExpectColor(s.ambient, 0.1f, 0.2f, 0.3f, 0.4f, "ambient");
    ExpectColor(s.specular, 1, 1, 1, 1, "specular");
    // Alpha 0 differs from the default alpha 1, which shows that the block really wrote this
    // colour.
    ExpectColor(s.emission, 0, 0, 0, 0, "emission");
    ExpectReference(s.shininess, "_Shin", "shininess");
    // Fog block.
    EXPECT_EQ(s.fogMode, 1);
    // The fog fields start as references to built-in properties. Writing numbers has to reset the
    // ids to -1 as well, or the built-in property would still be named beside the new numbers.
    ExpectColor(s.fogColor, 0.5f, 0.5f, 0.5f, 1, "fogColor");
    ExpectLiteral(s.fogDensity, 0.1f, "fogDensity");
    ExpectLiteral(s.fogStart, 1, "fogStart");
    ExpectLiteral(s.fogEnd, 10, "fogEnd");
    // Stencil block.
    ExpectLiteral(s.stencilRef, 2, "stencilRef");
    ExpectLiteral(s.stencilReadMask, 7, "stencilReadMask");
    ExpectReference(s.stencilWriteMask, "_WM", "stencilWriteMask");
    // The shared, front and back sets use different numbers for each field: the comparison is 3, 2
    // and 1, the pass operation 2, 0 and 3. A command that lands in the wrong set is therefore
    // noticed.
    ExpectLiteral(s.stencilComp, 3, "stencilComp");
    ExpectLiteral(s.stencilPass, 2, "stencilPass");
    ExpectLiteral(s.stencilFail, 1, "stencilFail");
    ExpectLiteral(s.stencilZFail, 6, "stencilZFail");
    ExpectLiteral(s.stencilCompFront, 2, "stencilCompFront");
    ExpectLiteral(s.stencilPassFront, 0, "stencilPassFront");
    ExpectLiteral(s.stencilFailFront, 5, "stencilFailFront");
    ExpectLiteral(s.stencilZFailFront, 4, "stencilZFailFront");
    ExpectLiteral(s.stencilCompBack, 1, "stencilCompBack");
    ExpectLiteral(s.stencilPassBack, 3, "stencilPassBack");
    ExpectLiteral(s.stencilFailBack, 7, "stencilFailBack");
    ExpectLiteral(s.stencilZFailBack, 1, "stencilZFailBack");
    // BindChannels: Vertex (0) to vertex (1), texcoord (3) to texcoord0 (5), normal (1) to normal (3).
    int words[31];
    // The array is laid out as 29 source entries, one for each target, then the target mask at
    // index 29 and the source mask at index 30.
    for (int t = 0; t < 29; ++t)
        words[t] = -1;
    // The index is the target and the stored number is the source, the reverse of the order in
    // which a Bind line names them.
    words[1] = 0;
    words[5] = 3;
    words[3] = 1;
    // One bit for each bound target: 2 + 32 + 8 = 42. The source mask in the next line counts
    // sources instead: 1 + 8 + 2 = 11. Mixing up the two directions would swap the masks.
    words[29] = (1 << 1) | (1 << 5) | (1 << 3);
    words[30] = (1 << 0) | (1 << 3) | (1 << 1);
    for (int t = 0; t < 29; ++t)
        EXPECT_EQ(s.bindings.sourceOf[t], words[t]) << "target " << t;
    EXPECT_EQ(s.bindings.targetMask, (UInt32)words[29]);
    EXPECT_EQ(s.bindings.sourceMask, (UInt32)words[30]);

    ASSERT_EQ(pass.stages.size(), 3u);
    EXPECT_EQ(pass.stages[0].texturePropertyID, PropertyNameID("_MainTex"));
    // From the top byte down: scale 2, first source texture (1), operation 1 for a product, second
    // source primary (3). The alpha word is the same because no separate alpha part was given.
    EXPECT_EQ(pass.stages[0].rgbCombiner, 0x02010103u);
    EXPECT_EQ(pass.stages[0].alphaCombiner, 0x02010103u);
    // No matrix is marked by -1, as with other property ids, whereas the constant colour has a
    // flag of its own.
    EXPECT_EQ(pass.stages[0].matrixPropertyID, -1);
    EXPECT_FALSE(pass.stages[0].hasConstantColor);
    const ParserTextureStage& second = pass.stages[1];
    EXPECT_EQ(second.texturePropertyID, PropertyNameID("_Second"));
    // previous (0) * one - texture (1 + 8): scale 1, operation 1.
    EXPECT_EQ(second.rgbCombiner, 0x01000109u);
    // The alpha word stands apart from the colour word: scale 1, texture (1) plus 4 for its alpha
    // channel, operation 0, and 0 plus 4 as the unused second source.
    EXPECT_EQ(second.alphaCombiner, 0x01050004u);
    EXPECT_TRUE(second.hasConstantColor);
    ExpectLiteral(second.constantColor[0], 1, "constant r");
    ExpectLiteral(second.constantColor[1], 0, "constant g");
    ExpectLiteral(second.constantColor[2], 0, "constant b");
    ExpectLiteral(second.constantColor[3], 1, "constant a");
    // The constant was written as numbers, so the id for the colour as a whole stays -1 while the
    // flag above says that a constant exists.
    EXPECT_EQ(second.constantColorPropertyID, -1);
    EXPECT_EQ(second.matrixPropertyID, PropertyNameID("_TexMat"));
    EXPECT_EQ(pass.stages[2].texturePropertyID, PropertyNameID("_Third"));
    EXPECT_EQ(pass.stages[2].rgbCombiner, 0x01010000u);
    EXPECT_EQ(pass.stages[2].alphaCombiner, 0x01050004u);
}

TEST(LumacrestRecords, CombinerEncodings)
{
    // One combine line with the packed word it must give for colour and for alpha.
    struct CombinerCase
    {
        const char* combine;
        UInt32 rgb;
        UInt32 alpha;
    };
    // Bytes from the top: scale, first source, operation, second source. Sources are previous 0,
    // texture 1, constant 2, primary 3; add 4 for alpha and 8 for one minus, so one - texture
    // alpha is 1 + 8 + 4 = 0x0D. Three-source forms set the top bit of the operation byte and put
    // the middle source in its low bits: 0xA3 is product plus sum with primary. Without a comma
    // alpha repeats the colour word; after one, its sources gain 4 and its scale is separate.
    const CombinerCase cases[] = {
        {"texture", 0x01010000, 0x01010000},
        {"texture * primary DOUBLE", 0x02010103, 0x02010103},
        {"texture * primary DOUBLE, texture", 0x02010103, 0x01050004},
        {"previous * one - texture", 0x01000109, 0x01000109},
        {"previous + texture", 0x01000201, 0x01000201},
        {"previous + - texture Quad", 0x04000301, 0x04000301},
        {"previous - texture", 0x01000401, 0x01000401},
        {"previous dot3 constant", 0x01000602, 0x01000602},
        {"previous dot3rgba primary", 0x01000703, 0x01000703},
        {"texture lerp(previous alpha) previous", 0x01018400, 0x01018400},
        {"texture * primary + previous", 0x0101A300, 0x0101A300},
        {"texture * primary + - previous", 0x0101C300, 0x0101C300},
        {"texture * constant - previous Double", 0x0201E200, 0x0201E200},
        {"one - texture alpha", 0x010D0000, 0x010D0000},
        {"texture, previous * constant", 0x01010000, 0x01040106},
    };
    // Each line is put into the smallest shader that can hold a texture stage, so the encoding is
    // tested through the full parser and not through a helper.
    for (const CombinerCase& c : cases)
    {
        ParseOutcome parsed = ParseChecked(std::string("Shader \"C\" { SubShader { Pass { SetTexture [_T] { combine ") +
                                           c.combine + " } } } }");
        ASSERT_TRUE(parsed.shader) << c.combine;
        const ParserPass& pass = NormalPass(*parsed.shader->subShaders[0], 0);
        // The stage is read by index below, so exactly one must have been recorded.
        ASSERT_EQ(pass.stages.size(), 1u);
        EXPECT_EQ(pass.stages[0].rgbCombiner, c.rgb) << c.combine;
        EXPECT_EQ(pass.stages[0].alphaCombiner, c.alpha) << c.combine;
    }
}

TEST(LumacrestRecords, ProgramsSubProgramsAndParameters)
{
    // The second argument is the renderer type. It decides which platform strings are accepted,
    // and with them the counts expected below.
    ParseOutcome parsed = ParseChecked(ReadCorpusFile("Programs.shader"), 8);
    ASSERT_TRUE(parsed.shader);
    EXPECT_TRUE(parsed.errors.IsEmpty());
    const ParserPass& pass = NormalPass(*parsed.shader->subShaders[0], 0);
    // The array is indexed by program kind. Slot 0 and the kinds after fragment have no program in
    // this pass and must stay null.
    EXPECT_EQ(pass.programs[0], nullptr);
    ASSERT_NE(pass.programs[kParserProgramVertex], nullptr);
    ASSERT_NE(pass.programs[kParserProgramFragment], nullptr);
    for (int kind = 3; kind < 6; ++kind)
        EXPECT_EQ(pass.programs[kind], nullptr);

    // "d3d9 " is another platform's on renderer type 8; the form without a string never skips.
    const ParserProgram& vp = *pass.programs[kParserProgramVertex];
    // The count is fixed before indexing because a variant skipped for its platform leaves no gap:
    // the text without a platform moves up to index 1.
    ASSERT_EQ(vp.subPrograms.size(), 2u);
    const ParserSubProgram& gles = *vp.subPrograms[0];
    EXPECT_EQ(gles.source, "!!GLES\nvoid main() {}");
    // Create gives the bit number of a keyword. The number depends on what was registered before,
    // so it is asked for here and not written as a constant. The cast to 64 bits comes before the
    // shift because a bit number may be 32 or more.
    EXPECT_EQ(gles.keywordMask, (UInt64)1 << 0 | (UInt64)1 << ShaderKeywordMap::Create("CORPUS_KEYWORD"));
    EXPECT_EQ(gles.bindings.sourceOf[1], 0);
    EXPECT_EQ(gles.bindings.sourceOf[3], 1);
    EXPECT_EQ(gles.bindings.targetMask, (1u << 1) | (1u << 3));
    // 3 is bits 0 and 1, the two sources that feed targets 1 and 3.
    EXPECT_EQ(gles.bindings.sourceMask, 3u);

    // A flat copy of the parameter fields under test, so that the expected list can be written as
    // a plain table.
    struct Vector
    {
        std::string name;
        int kind, index, dimension;
    };
    std::vector<Vector> vectors;
    for (const ParserVectorParam& p : gles.vectorParams)
        vectors.push_back({p.name, p.kind, p.index, p.dimension});
    // Indexes run from 4 to 10 in the order of declaration. The kind is 0 for the first three, 1
    // from _SI and 2 from _SB, and it is independent of the dimension: _F, _SI and _SB all have
    // dimension 1 with three different kinds.
    const std::vector<Vector> expectedVectors = {{"_Color", 0, 4, 4}, {"_V3", 0, 5, 3}, {"_F", 0, 6, 1},
                                                 {"_SI", 1, 7, 1},    {"_VI", 1, 8, 2}, {"_SB", 2, 9, 1},
                                                 {"_VB", 2, 10, 4}};
    ASSERT_EQ(vectors.size(), expectedVectors.size());
    for (size_t i = 0; i < vectors.size(); ++i)
    {
        EXPECT_EQ(vectors[i].name, expectedVectors[i].name);
        EXPECT_EQ(vectors[i].kind, expectedVectors[i].kind) << vectors[i].name;
        EXPECT_EQ(vectors[i].index, expectedVectors[i].index) << vectors[i].name;
        EXPECT_EQ(vectors[i].dimension, expectedVectors[i].dimension) << vectors[i].name;
    }
    ASSERT_EQ(gles.matrixParams.size(), 1u);
    EXPECT_EQ(gles.matrixParams[0].name, "glstate_matrix_mvp");
    EXPECT_EQ(gles.matrixParams[0].index, 0);
    EXPECT_EQ(gles.matrixParams[0].rows, 4);
    // Parameters after ConstBuffer go into the buffer.
    ASSERT_EQ(gles.constantBuffers.size(), 1u);
    const ParserConstantBuffer& cb = gles.constantBuffers[0];
    EXPECT_EQ(cb.name, "CB0");
    EXPECT_EQ(cb.size, 64);
    // _InCB is absent from the seven parameters checked above. A parameter goes to the buffer or
    // to the subprogram, not to both.
    ASSERT_EQ(cb.vectorParams.size(), 1u);
    EXPECT_EQ(cb.vectorParams[0].name, "_InCB");
    EXPECT_EQ(cb.vectorParams[0].index, 0);
    EXPECT_EQ(cb.vectorParams[0].dimension, 4);
    ASSERT_EQ(cb.matrixParams.size(), 1u);
    EXPECT_EQ(cb.matrixParams[0].name, "_MatInCB");
    EXPECT_EQ(cb.matrixParams[0].index, 1);
    EXPECT_EQ(cb.matrixParams[0].rows, 3);
    // The binding is a record of its own, tied to the buffer by name. The declaration gives size
    // and contents, the binding gives the index, here 1.
    ASSERT_EQ(gles.constantBufferBindings.size(), 1u);
    EXPECT_EQ(gles.constantBufferBindings[0].name, "CB0");
    EXPECT_EQ(gles.constantBufferBindings[0].index, 1);
    ASSERT_EQ(gles.bufferParams.size(), 1u);
    EXPECT_EQ(gles.bufferParams[0].name, "_Buf");
    EXPECT_EQ(gles.bufferParams[0].index, 2);
    EXPECT_TRUE(gles.textureParams.empty());

    // Nothing of the first subprogram may carry over: this one must have no keyword bits and no
    // bindings.
    const ParserSubProgram& plain = *vp.subPrograms[1];
    EXPECT_EQ(plain.source, "no platform");
    EXPECT_EQ(plain.keywordMask, 0u);
    EXPECT_EQ(plain.bindings.targetMask, 0u);

    // "glesdesktop " does not contain "gles ": skipped on type 8.
    const ParserProgram& fp = *pass.programs[kParserProgramFragment];
    ASSERT_EQ(fp.subPrograms.size(), 1u);
    const ParserSubProgram& frag = *fp.subPrograms[0];
    EXPECT_EQ(frag.source, "!!GLES fragment");
    ASSERT_EQ(frag.textureParams.size(), 3u);
    // The columns are index, dimension and sampler. _Other and _Auto share index 2, so rows are
    // told apart by name and position and not by index.
    const int expectedTextures[3][3] = {{0, 2, 1}, {2, 3, 2}, {2, 4, 2}};
    const char* names[3] = {"_MainTex", "_Other", "_Auto"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(frag.textureParams[i].name, names[i]);
        EXPECT_EQ(frag.textureParams[i].index, expectedTextures[i][0]) << names[i];
        EXPECT_EQ(frag.textureParams[i].dimension, expectedTextures[i][1]) << names[i];
        EXPECT_EQ(frag.textureParams[i].sampler, expectedTextures[i][2]) << names[i];
    }
}

// The same text as in the previous test. Type 8 left two vertex variants and one fragment variant;
// type 11 keeps three and two, because no platform string makes it skip one.
TEST(LumacrestRecords, RendererType11KeepsEveryPlatformsSubPrograms)
{
    ParseOutcome parsed = ParseChecked(ReadCorpusFile("Programs.shader"), 11);
    ASSERT_TRUE(parsed.shader);
    const ParserPass& pass = NormalPass(*parsed.shader->subShaders[0], 0);
    ASSERT_EQ(pass.programs[kParserProgramVertex]->subPrograms.size(), 3u);
    // The variant stands at index 1, between the two that type 8 kept, so the written order is
    // preserved.
    EXPECT_EQ(pass.programs[kParserProgramVertex]->subPrograms[1]->source, "d3d9 program");
    // Just bit 0 is set, without the second keyword that the first vertex variant has.
    EXPECT_EQ(pass.programs[kParserProgramVertex]->subPrograms[1]->keywordMask, 1u);
    ASSERT_EQ(pass.programs[kParserProgramFragment]->subPrograms.size(), 2u);
    EXPECT_EQ(pass.programs[kParserProgramFragment]->subPrograms[1]->source, "desktop");
}

TEST(LumacrestRecords, ByteOrderMarkIsSkipped)
{
    const std::string bom = ReadCorpusFile("Bom.shader");
    // Makes sure that the corpus file still starts with the three mark bytes. If an editor had
    // removed them, the rest of the test would pass without testing the mark.
    ASSERT_EQ(bom.substr(0, 3), "\xef\xbb\xbf");
    ParseOutcome parsed = ParseChecked(bom);
    ASSERT_TRUE(parsed.shader);
    EXPECT_EQ(parsed.shader->name, "Corpus/Bom");
    const ParserState& state = NormalPass(*parsed.shader->subShaders[0], 0).state;
    // On gives comparison 4 for both commands. That is already the default for ZTest, but
    // AlphaTest starts at 0, so the next line is the one that shows the word being read.
    ExpectLiteral(state.zTest, 4, "ZTest On");
    ExpectLiteral(state.alphaTestFunc, 4, "AlphaTest On");
    ExpectLiteral(state.alphaTestRef, 0.5f, "AlphaTest On 0.5");
    // Two bytes of a mark are not stripped: the text is then not a shader.
    ParseOutcome shortText = ParseChecked("\xef\xbb");
    EXPECT_FALSE(shortText.shader);
}

TEST(LumacrestRecords, OnlyWarningsStillParse)
{
    ParseOutcome parsed = ParseChecked(ReadCorpusFile("Warnings.shader"));
    ASSERT_TRUE(parsed.shader);
    // HasErrors leaves warnings out, whereas IsEmpty would be false here because the two warnings
    // are entries too.
    EXPECT_FALSE(parsed.errors.HasErrors());
    EXPECT_EQ(ErrorEntries(parsed.errors),
              (std::vector<ErrorEntry>{{"first warning", 3, true}, {"second warning", 4, true}}));
    // The fallback was still recorded, so the warnings did not stop the parser from filling in the
    // record.
    EXPECT_EQ(parsed.shader->fallback, "Plain");
}

TEST(LumacrestRecords, QuotedCommands)
{
    ParseOutcome parsed = ParseChecked(ReadCorpusFile("QuotedExamples.shader"));
    ASSERT_TRUE(parsed.shader);
    EXPECT_TRUE(parsed.errors.IsEmpty());
    ParserSubShader& s = *parsed.shader->subShaders[0];
    // Passes are addressed by their position in the corpus file. A new example belongs at the end,
    // or the numbers below have to move with it.
    ASSERT_EQ(s.passes.size(), 19u);
    // The return type is spelled out because a plain lambda would drop the reference and return a
    // copy of the whole state on each call.
    auto state = [&](size_t i) -> const ParserState& { return NormalPass(s, i).state; };
    // One pair of factors sets both halves: alpha gets the same 5 and 10 as colour when no second
    // pair is written.
    ExpectLiteral(state(0).blendSrc, 5, "SrcAlpha");
    ExpectLiteral(state(0).blendSrcAlpha, 5, "SrcAlpha for alpha");
    ExpectLiteral(state(0).blendDst, 10, "OneMinusSrcAlpha");
    ExpectLiteral(state(0).blendDstAlpha, 10, "OneMinusSrcAlpha for alpha");
    // ConstantColor is not kept as a factor of its own; the record holds 1, the same number as
    // One.
    ExpectLiteral(state(2).blendSrc, 1, "ConstantColor as One");
    ExpectLiteral(state(2).blendDst, 0, "Zero");
    ExpectReference(state(3).zWrite, "_ZWrite", "ZWrite [_ZWrite]");
    ExpectLiteral(state(4).zWrite, 1, "ZWrite On");
    ExpectLiteral(state(5).zTest, 4, "ZTest On");
    ExpectLiteral(state(6).alphaTestFunc, 5, "AlphaTest Greater");
    ExpectReference(state(6).alphaTestRef, "_Cutoff", "AlphaTest threshold");
    // Three numbers are enough for a colour; the missing alpha becomes 1.
    ExpectColor(state(7).color, 1, 0.5f, 0, 1, "Color (1, 0.5, 0)");
    ExpectColorComponents(state(8).color, 0, 0, 0, 0, "Color [_Color]");
    EXPECT_EQ(state(8).color.colorPropertyID, PropertyNameID("_Color"));
    EXPECT_EQ(state(9).fogMode, -1);
    // Range changes start and end to literals and touches nothing else, so the density still
    // refers to its built-in property.
    ExpectLiteral(state(10).fogStart, 1, "Fog Range start");
    ExpectLiteral(state(10).fogEnd, 10, "Fog Range end");
    ExpectReference(state(10).fogDensity, "corva_FogDensity", "density keeps the built-in");
    // The at call throws when the tag is missing, which fails the test and adds no empty entry to
    // the map.
    EXPECT_EQ(TagTexts(state(11).tags).at("LightMode"), "Sub");
    EXPECT_EQ(state(12).name, "BASE");
    // In this pass target 1 stays unbound, while in the next one it is fed by source 0. The pair
    // keeps unbound and source 0 apart.
    EXPECT_EQ(state(15).bindings.sourceOf[1], -1);
    EXPECT_EQ(state(16).bindings.sourceOf[1], 0);
    EXPECT_EQ(state(16).bindings.sourceOf[5], 3);
    // After the closing bracket the next command must still be recognised. If the parser took too
    // much with the name, zWrite would keep its default 1.
    ExpectReference(state(17).zTest, "_ZTest", "ZTest [_ZTest]");
    ExpectLiteral(state(17).zWrite, 0, "ZWrite Off after a bracket name");
    // combine texture * one - previous: second source previous + 8.
    EXPECT_EQ(NormalPass(s, 18).stages[0].rgbCombiner, 0x01010108u);
}
