// The scanner against tables written from the lexical rules: tokens with their values and the
// scanner state after the text.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "LumacrestGrammar.h"
#include "Runtime/Shaders/Lumacrest/Tests/ParseHelpers.h"
#include "Runtime/Shaders/Lumacrest/Tests/ScanHelpers.h"
#include "Runtime/Shaders/Lumacrest/TokenNames.h"

using namespace Lumacrest;

namespace
{
// One table row: a text, the tokens expected from it and the state the scanner is left in.
struct ScanCase
{
    // Becomes a std::string at the call to ScanAll and so ends at its first NUL. Texts with a NUL
    // inside are tested apart from the tables, with an explicit length.
    const char* text;
    std::vector<std::string> tokens;
    // The state once the input has run out, which shows whether the last word still waits for a
    // value.
    ScannerState state;
};

// Gives each row a scan of its own. The tables rely on a scan starting in SC_INITIAL whatever
// state the row before ended in: a row ending in SC_TEXTURE may be followed by one that expects
// plain identifiers. A failed row prints its text and the rest still run.
void ExpectScans(const std::vector<ScanCase>& cases)
{
    for (const ScanCase& c : cases)
    {
        const ScanResult result = ScanAll(c.text);
        EXPECT_EQ(result.tokens, c.tokens) << "text: " << c.text;
        EXPECT_EQ(result.state, c.state) << "text: " << c.text;
    }
}

// Marks the rows that end in the starting state, either because no word left it or because a
// value, a closing brace or another keyword led back to it.
const ScannerState I = SC_INITIAL;
} // namespace

// The numbers follow from the order of the token list, so a token inserted or moved there shifts
// the ones after it and must be inserted or moved in kOrder too. Kinds below 256 are left to
// single characters.
TEST(LumacrestTokenKinds, AreNumberedFrom258InTheirListOrder)
{
    static const char* const kOrder[] = {
        "SHADER", "PASS", "USEPASS", "GRABPASS", "MATRIX", "ZTEST", "ALPHATEST", "CULL", "BLEND", "BLENDOP",
        "COLORMASK", "SEPARATESPECULAR", "COMBINE", "ONE", "LERP", "DOT3", "DOT3RGBA", "SETTEXTURE", "SUBSHADER",
        "TEXGEN", "LIGHTMAPMODE", "COLOR", "CONSTANTCOLOR", "LIGHTING", "ALPHATOMASK", "MATERIAL", "AMBIENT",
        "DIFFUSE", "SPECULAR", "EMISSION", "SHININESS", "PROPERTIES", "FLOAT", "RANGE", "VECTOR", "COLORMATERIAL",
        "ZWRITE", "QUAD", "DOUBLE", "BINDCHANNELS", "BIND", "TAGS", "FOG", "OFFSET", "NAME", "KEYWORDS", "PROGRAM",
        "CATEGORY", "FALLBACK", "DEPENDENCY", "LOD", "SUBPROGRAM", "CUSTOMEDITOR", "GPUPROGRAMID", "CONSTBUFFER",
        "BINDCB", "SETBUFFER", "VECTORINT", "SCALARINT", "VECTORBOOL", "SCALARBOOL", "DENSITY", "MODE", "ON", "OFF",
        "STENCIL", "REF", "READMASK", "WRITEMASK", "COMP", "STENCILPASS", "FAIL", "ZFAIL", "COMPFRONT", "PASSFRONT",
        "FAILFRONT", "ZFAILFRONT", "COMPBACK", "PASSBACK", "FAILBACK", "ZFAILBACK", "IDENTIFIER", "STRING",
        "BRACKETNAME", "NUMBER", "CULLMODE", "BLENDFACTOR", "BLENDOPVALUE", "COMPAREFUNC", "TEXGENMODE",
        "COLORMASKVALUE", "CHANNEL", "FOGMODE", "COMBINERSOURCE", "TEXTUREDIM", "COLORMATERIALMODE", "STENCILOP",
    };
    // Stops the test before the loop can read past the table. With 97 names the last index is 96
    // and the last kind 258 + 96 = 354.
    ASSERT_EQ(sizeof(kOrder) / sizeof(kOrder[0]), 97u);
    for (int i = 0; i < 97; ++i)
        EXPECT_EQ(std::string("TOK_") + kOrder[i], GetTokenKindName(258 + i));
    EXPECT_EQ(TOK_SHADER, 258);
    EXPECT_EQ(TOK_STENCILOP, 354);
    // The first number past the list has no name, which also catches a token appended to the list
    // but not to kOrder.
    EXPECT_EQ(GetTokenKindName(355), nullptr);
}

// Keywords match in any mix of case, and several words can share a token: True gives ON, False
// gives OFF, and ConstantColor and ConstantAlpha both give BLENDFACTOR(1). The values run on
// across rows, so LogicalInvert is 10 and LogicalAnd, in the next row, is 11. The longest match
// wins, which is why Passes is one identifier and not PASS followed by a rest. The last rows show
// the same words losing their meaning once SetTexture, Fog or Stencil has changed the state.
TEST(LumacrestScanner, GeneralKeywordsInEveryCaseAndWhereTheyAreActive)
{
    ExpectScans({
        {"SubShader subshader SUBSHADER", {"SUBSHADER", "SUBSHADER", "SUBSHADER"}, I},
        {"Properties Range BindChannels Tags LOD Shader Category Fallback Dependency CustomEditor",
         {"PROPERTIES", "RANGE", "BINDCHANNELS", "TAGS", "LOD", "SHADER", "CATEGORY", "FALLBACK", "DEPENDENCY",
          "CUSTOMEDITOR"},
         I},
        {"SeparateSpecular Offset Name ZWrite AlphaToMask Cull Material Ambient Diffuse Specular Emission",
         {"SEPARATESPECULAR", "OFFSET", "NAME", "ZWRITE", "ALPHATOMASK", "CULL", "MATERIAL", "AMBIENT", "DIFFUSE",
          "SPECULAR", "EMISSION"},
         I},
        {"Shininess Color Lighting GpuProgramID On True Off False",
         {"SHININESS", "COLOR", "LIGHTING", "GPUPROGRAMID", "ON", "ON", "OFF", "OFF"}, I},
        {"Pass GrabPass UsePass Program SubProgram Blend BlendOp",
         {"PASS", "GRABPASS", "USEPASS", "PROGRAM", "SUBPROGRAM", "BLEND", "BLENDOP"}, I},
        {"Front Back", {"CULLMODE(1)", "CULLMODE(2)"}, I},
        {"Zero One DstColor SrcColor OneMinusDstColor SrcAlpha OneMinusSrcColor DstAlpha OneMinusDstAlpha "
         "SrcAlphaSaturate OneMinusSrcAlpha",
         {"BLENDFACTOR(0)", "BLENDFACTOR(1)", "BLENDFACTOR(2)", "BLENDFACTOR(3)", "BLENDFACTOR(4)", "BLENDFACTOR(5)",
          "BLENDFACTOR(6)", "BLENDFACTOR(7)", "BLENDFACTOR(8)", "BLENDFACTOR(9)", "BLENDFACTOR(10)"},
         I},
        {"ConstantColor ConstantAlpha OneMinusConstantColor OneMinusConstantAlpha",
         {"BLENDFACTOR(1)", "BLENDFACTOR(1)", "BLENDFACTOR(0)", "BLENDFACTOR(0)"}, I},
        {"Add Sub RevSub Min Max LogicalClear LogicalSet LogicalCopy LogicalCopyInverted LogicalNoop LogicalInvert",
         {"BLENDOPVALUE(0)", "BLENDOPVALUE(1)", "BLENDOPVALUE(2)", "BLENDOPVALUE(3)", "BLENDOPVALUE(4)",
          "BLENDOPVALUE(5)", "BLENDOPVALUE(6)", "BLENDOPVALUE(7)", "BLENDOPVALUE(8)", "BLENDOPVALUE(9)",
          "BLENDOPVALUE(10)"},
         I},
        {"LogicalAnd LogicalNand LogicalOr LogicalNor LogicalXor LogicalEquiv LogicalAndReverse LogicalAndInverted "
         "LogicalOrReverse LogicalOrInverted",
         {"BLENDOPVALUE(11)", "BLENDOPVALUE(12)", "BLENDOPVALUE(13)", "BLENDOPVALUE(14)", "BLENDOPVALUE(15)",
          "BLENDOPVALUE(16)", "BLENDOPVALUE(17)", "BLENDOPVALUE(18)", "BLENDOPVALUE(19)", "BLENDOPVALUE(20)"},
         I},
        // Not active in the texture, fog and stencil states: there they are identifiers or other keywords.
        {"SetTexture Cull Front Blend", {"SETTEXTURE", "IDENTIFIER(Cull)", "IDENTIFIER(Front)", "IDENTIFIER(Blend)"},
         SC_TEXTURE},
        {"Fog { Cull", {"FOG", "'{'", "IDENTIFIER(Cull)"}, SC_FOG},
        {"Stencil { Cull On", {"STENCIL", "'{'", "IDENTIFIER(Cull)", "IDENTIFIER(On)"}, SC_STENCIL},
        // Keywords followed by word characters are identifiers.
        {"Passes ZWriteX Color0", {"IDENTIFIER(Passes)", "IDENTIFIER(ZWriteX)", "IDENTIFIER(Color0)"}, I},
    });
}

// A dimension word such as 2D or cube switches to the texture state even without SetTexture before
// it, and 2D must win over the number 2. The same word can differ by state: One is BLENDFACTOR(1)
// at the start but ONE after SetTexture. A combiner source followed by one space and Alpha is a
// single token whose value is 4 higher, so Primary is 3 and Primary Alpha is 7. TexGen waits for
// its mode and then returns to the texture state, while a closing brace returns to SC_INITIAL.
TEST(LumacrestScanner, TextureProgramAndCombinerGroups)
{
    ExpectScans({
        {"Matrix Vector Keywords ConstBuffer BindCB SetBuffer VectorInt ScalarInt VectorBool ScalarBool Float Int",
         {"MATRIX", "VECTOR", "KEYWORDS", "CONSTBUFFER", "BINDCB", "SETBUFFER", "VECTORINT", "SCALARINT",
          "VECTORBOOL", "SCALARBOOL", "FLOAT", "FLOAT"},
         I},
        {"SetTexture Matrix Float", {"SETTEXTURE", "MATRIX", "FLOAT"}, SC_TEXTURE},
        {"2D", {"TEXTUREDIM(2)"}, SC_TEXTURE},
        {"Rect", {"TEXTUREDIM(2)"}, SC_TEXTURE},
        {"3D", {"TEXTUREDIM(3)"}, SC_TEXTURE},
        {"cube", {"TEXTUREDIM(4)"}, SC_TEXTURE},
        {"ANY", {"TEXTUREDIM(5)"}, SC_TEXTURE},
        // The combiner group only in the texture state.
        {"Combine One Quad Double lerp dot3 dot3rgba LightmapMode ConstantColor",
         {"IDENTIFIER(Combine)", "BLENDFACTOR(1)", "IDENTIFIER(Quad)", "IDENTIFIER(Double)", "IDENTIFIER(lerp)",
          "IDENTIFIER(dot3)", "IDENTIFIER(dot3rgba)", "IDENTIFIER(LightmapMode)", "BLENDFACTOR(1)"},
         I},
        {"SetTexture combine one quad double LERP DOT3 DOT3RGBA lightmapmode constantcolor",
         {"SETTEXTURE", "COMBINE", "ONE", "QUAD", "DOUBLE", "LERP", "DOT3", "DOT3RGBA", "LIGHTMAPMODE",
          "CONSTANTCOLOR"},
         SC_TEXTURE},
        {"SetTexture Previous Texture Constant Primary",
         {"SETTEXTURE", "COMBINERSOURCE(0)", "COMBINERSOURCE(1)", "COMBINERSOURCE(2)", "COMBINERSOURCE(3)"},
         SC_TEXTURE},
        {"SetTexture Previous Alpha Texture Alpha Constant Alpha Primary Alpha",
         {"SETTEXTURE", "COMBINERSOURCE(4)", "COMBINERSOURCE(5)", "COMBINERSOURCE(6)", "COMBINERSOURCE(7)"},
         SC_TEXTURE},
        // Two words are one source only with exactly one space.
        {"SetTexture Previous  Alpha", {"SETTEXTURE", "COMBINERSOURCE(0)", "IDENTIFIER(Alpha)"}, SC_TEXTURE},
        {"SetTexture Texture\tAlpha", {"SETTEXTURE", "COMBINERSOURCE(1)", "IDENTIFIER(Alpha)"}, SC_TEXTURE},
        {"SetTexture [_T] { combine texture * one - previous }",
         {"SETTEXTURE", "BRACKETNAME(_T)", "'{'", "COMBINE", "COMBINERSOURCE(1)", "'*'", "ONE", "'-'",
          "COMBINERSOURCE(0)", "'}'"},
         I},
        // Bind keeps the texture state; Color is an identifier there.
        {"SetTexture Bind \"v\" Vertex Color",
         {"SETTEXTURE", "BIND", "STRING(v)", "IDENTIFIER(Vertex)", "IDENTIFIER(Color)"}, SC_TEXTURE},
        // The texture-generation modes after TexGen, back to the texture state.
        {"SetTexture TexGen", {"SETTEXTURE", "TEXGEN"}, SC_TEXGEN},
        {"SetTexture TexGen SphereMap", {"SETTEXTURE", "TEXGEN", "TEXGENMODE(1)"}, SC_TEXTURE},
        {"SetTexture TexGen ObjectLinear", {"SETTEXTURE", "TEXGEN", "TEXGENMODE(2)"}, SC_TEXTURE},
        {"SetTexture TexGen EyeLinear", {"SETTEXTURE", "TEXGEN", "TEXGENMODE(3)"}, SC_TEXTURE},
        {"SetTexture TexGen CubeReflect", {"SETTEXTURE", "TEXGEN", "TEXGENMODE(4)"}, SC_TEXTURE},
        {"SetTexture TexGen CubeNormal", {"SETTEXTURE", "TEXGEN", "TEXGENMODE(5)"}, SC_TEXTURE},
        {"CubeNormal", {"IDENTIFIER(CubeNormal)"}, I},
        // General keywords stay active while a texgen mode is awaited.
        {"SetTexture TexGen ZWrite", {"SETTEXTURE", "TEXGEN", "ZWRITE"}, SC_TEXGEN},
        {"SetTexture }", {"SETTEXTURE", "'}'"}, I},
    });
}

// Inside the braces words take the meaning of their group: Pass in a stencil block is STENCILPASS,
// and Zero is STENCILOP(1) instead of BLENDFACTOR(0). The closing brace ends both the fog and the
// stencil state. ColorMaterial ends its state with the first mode it finds, so in "ColorMaterial
// Emission Emission" the second word is the ordinary EMISSION keyword. The skipping needs no word
// boundary: in xEmission the x is dropped and Emission still matches, while Ambient alone is no
// mode and is skipped to the end.
TEST(LumacrestScanner, FogStencilAndColorMaterialStates)
{
    ExpectScans({
        {"Fog { Mode Density Color Range", {"FOG", "'{'", "MODE", "DENSITY", "COLOR", "RANGE"}, SC_FOG},
        {"Fog { Off Linear Exp Exp2 Global }",
         {"FOG", "'{'", "FOGMODE(0)", "FOGMODE(1)", "FOGMODE(2)", "FOGMODE(3)", "FOGMODE(-1)", "'}'"}, I},
        {"Mode Density Linear", {"IDENTIFIER(Mode)", "IDENTIFIER(Density)", "IDENTIFIER(Linear)"}, I},
        {"Stencil { Ref ReadMask WriteMask Comp Pass Fail ZFail",
         {"STENCIL", "'{'", "REF", "READMASK", "WRITEMASK", "COMP", "STENCILPASS", "FAIL", "ZFAIL"}, SC_STENCIL},
        {"Stencil { CompFront PassFront FailFront ZFailFront CompBack PassBack FailBack ZFailBack }",
         {"STENCIL", "'{'", "COMPFRONT", "PASSFRONT", "FAILFRONT", "ZFAILFRONT", "COMPBACK", "PASSBACK", "FAILBACK",
          "ZFAILBACK", "'}'"},
         I},
        {"Stencil { Keep Zero Replace IncrSat DecrSat Invert IncrWrap DecrWrap",
         {"STENCIL", "'{'", "STENCILOP(0)", "STENCILOP(1)", "STENCILOP(2)", "STENCILOP(3)", "STENCILOP(4)",
          "STENCILOP(5)", "STENCILOP(6)", "STENCILOP(7)"},
         SC_STENCIL},
        // Comparison functions in the stencil group keep the state.
        {"Stencil { Never Less Equal LEqual Greater NotEqual GEqual Always",
         {"STENCIL", "'{'", "COMPAREFUNC(1)", "COMPAREFUNC(2)", "COMPAREFUNC(3)", "COMPAREFUNC(4)",
          "COMPAREFUNC(5)", "COMPAREFUNC(6)", "COMPAREFUNC(7)", "COMPAREFUNC(8)"},
         SC_STENCIL},
        {"Ref Keep Replace", {"IDENTIFIER(Ref)", "IDENTIFIER(Keep)", "IDENTIFIER(Replace)"}, I},
        {"ColorMaterial AmbientAndDiffuse", {"COLORMATERIAL", "COLORMATERIALMODE(2)"}, I},
        {"ColorMaterial Emission Emission", {"COLORMATERIAL", "COLORMATERIALMODE(1)", "EMISSION"}, I},
        // Everything else is skipped one character at a time, line breaks uncounted.
        {"ColorMaterial { 12 \"x\" [y] xEmission", {"COLORMATERIAL", "COLORMATERIALMODE(1)"}, I},
        {"ColorMaterial Ambient", {"COLORMATERIAL"}, SC_COLORMATERIAL},
    });
    // The three breaks before Emission are skipped without counting. Emission returns the scanner
    // to SC_INITIAL, where the last break counts, so the line is 1 + 1 = 2.
    const ScanResult skipped = ScanAll("ColorMaterial\n\n\nEmission\n");
    EXPECT_EQ(skipped.line, 2);
}

// A keyword that needs a value holds its state until a fitting one arrives; other tokens, such as
// the 1 in "ColorMask 1", come out but do not end the wait. After [_ZTest] the words ZWrite and
// Off keep SC_COMPARE, and it is Blend that returns to SC_INITIAL. Mask letters combine as bits, R
// 8, G 4, B 2 and A 1, so rbrb0 is 8 + 2 = 10 and repeats add nothing. Numbered channels count up
// from a base: TEXCOORD7 is 5 + 7 = 12 and ATTR15 is 13 + 15 = 28, while TexCoord8 and ATTR16 are
// out of range and stay identifiers.
TEST(LumacrestScanner, StatesThatWaitForAValue)
{
    ExpectScans({
        {"ZTest", {"ZTEST"}, SC_COMPARE},
        {"AlphaTest", {"ALPHATEST"}, SC_COMPARE},
        {"ZTest Never", {"ZTEST", "COMPAREFUNC(1)"}, I},
        {"ZTest Less", {"ZTEST", "COMPAREFUNC(2)"}, I},
        {"ZTest Equal", {"ZTEST", "COMPAREFUNC(3)"}, I},
        {"ZTest LEqual", {"ZTEST", "COMPAREFUNC(4)"}, I},
        {"AlphaTest Greater", {"ALPHATEST", "COMPAREFUNC(5)"}, I},
        {"ZTest NotEqual", {"ZTEST", "COMPAREFUNC(6)"}, I},
        {"ZTest GEqual", {"ZTEST", "COMPAREFUNC(7)"}, I},
        {"ZTest Always", {"ZTEST", "COMPAREFUNC(8)"}, I},
        {"Less Always", {"IDENTIFIER(Less)", "IDENTIFIER(Always)"}, I},
        // A bracket name in place of the value leaves the state; general keywords still work.
        {"ZTest [_ZTest] ZWrite Off", {"ZTEST", "BRACKETNAME(_ZTest)", "ZWRITE", "OFF"}, SC_COMPARE},
        {"ZTest [_ZTest] ZWrite Off Blend", {"ZTEST", "BRACKETNAME(_ZTest)", "ZWRITE", "OFF", "BLEND"}, I},
        {"ColorMask RGB", {"COLORMASK", "COLORMASKVALUE(14)"}, I},
        {"ColorMask A", {"COLORMASK", "COLORMASKVALUE(1)"}, I},
        {"ColorMask 0", {"COLORMASK", "COLORMASKVALUE(0)"}, I},
        {"ColorMask RGBA", {"COLORMASK", "COLORMASKVALUE(15)"}, I},
        {"ColorMask rbrb0", {"COLORMASK", "COLORMASKVALUE(10)"}, I},
        {"ColorMask 1", {"COLORMASK", "NUMBER(1)"}, SC_COLORMASK},
        {"ColorMask Off", {"COLORMASK", "OFF"}, SC_COLORMASK},
        {"ColorMask RGBX", {"COLORMASK", "IDENTIFIER(RGBX)"}, SC_COLORMASK},
        {"RGB", {"IDENTIFIER(RGB)"}, I},
        {"Bind", {"BIND"}, SC_CHANNEL},
        {"Bind \"x\", Color", {"BIND", "STRING(x)", "','", "CHANNEL(2)"}, I},
        {"Bind \"x\", Color0", {"BIND", "STRING(x)", "','", "CHANNEL(2)"}, I},
        {"Bind \"x\", Vertex", {"BIND", "STRING(x)", "','", "CHANNEL(1)"}, I},
        {"Bind \"x\", Normal", {"BIND", "STRING(x)", "','", "CHANNEL(3)"}, I},
        {"Bind \"x\", TexCoord", {"BIND", "STRING(x)", "','", "CHANNEL(4)"}, I},
        {"Bind \"x\", texcoord0", {"BIND", "STRING(x)", "','", "CHANNEL(5)"}, I},
        {"Bind \"x\", TEXCOORD7", {"BIND", "STRING(x)", "','", "CHANNEL(12)"}, I},
        {"Bind \"x\", ATTR0", {"BIND", "STRING(x)", "','", "CHANNEL(13)"}, I},
        {"Bind \"x\", attr9", {"BIND", "STRING(x)", "','", "CHANNEL(22)"}, I},
        {"Bind \"x\", ATTR10", {"BIND", "STRING(x)", "','", "CHANNEL(23)"}, I},
        {"Bind \"x\", ATTR15", {"BIND", "STRING(x)", "','", "CHANNEL(28)"}, I},
        {"Bind \"x\", Tangent", {"BIND", "STRING(x)", "','", "IDENTIFIER(Tangent)"}, SC_CHANNEL},
        {"Bind \"x\", TexCoord8", {"BIND", "STRING(x)", "','", "IDENTIFIER(TexCoord8)"}, SC_CHANNEL},
        {"Bind \"x\", ATTR16", {"BIND", "STRING(x)", "','", "IDENTIFIER(ATTR16)"}, SC_CHANNEL},
        {"Vertex Normal", {"IDENTIFIER(Vertex)", "IDENTIFIER(Normal)"}, I},
        {"Color", {"COLOR"}, I},
    });
}

// A bracket name is one token only if its content fits: a leading space, a digit in front or a
// minus inside breaks it into single tokens. A minus directly before the digits belongs to the
// number but a plus does not, and there are no exponents, so 1e5 is 1 and then e5. A backslash in
// a string is an ordinary character and does not escape the quote after it. Block comments nest,
// so Cull in the second comment row is still inside the outer one.
TEST(LumacrestScanner, CommonRules)
{
    ExpectScans({
        {"[_Main Tex] [_A.b] [#x(1,2)]", {"BRACKETNAME(_Main Tex)", "BRACKETNAME(_A.b)", "BRACKETNAME(#x(1,2))"}, I},
        {"[ _MainTex]", {"'['", "IDENTIFIER(_MainTex)", "']'"}, I},
        {"[1]", {"'['", "NUMBER(1)", "']'"}, I},
        {"[a-b]", {"'['", "IDENTIFIER(a)", "'-'", "IDENTIFIER(b)", "']'"}, I},
        {"[]", {"'['", "']'"}, I},
        {"[_X", {"'['", "IDENTIFIER(_X)"}, I},
        {"12 -1.5 3. .5 -.25 -0.5 2.", {"NUMBER(12)", "NUMBER(-1.5)", "NUMBER(3)", "NUMBER(0.5)", "NUMBER(-0.25)",
                                        "NUMBER(-0.5)", "NUMBER(2)"}, I},
        {"+1", {"'+'", "NUMBER(1)"}, I},
        {"1e5", {"NUMBER(1)", "IDENTIFIER(e5)"}, I},
        {"- 1", {"'-'", "NUMBER(1)"}, I},
        {"_a #b c1_#", {"IDENTIFIER(_a)", "IDENTIFIER(#b)", "IDENTIFIER(c1_#)"}, I},
        {"\"a b\" \"\" \"x\\\"", {"STRING(a b)", "STRING()", "STRING(x\\)"}, I},
        {"\"unterminated", {"'\"'", "IDENTIFIER(unterminated)"}, I},
        {"{ } ( ) = , * + - ; ]", {"'{'", "'}'", "'('", "')'", "'='", "','", "'*'", "'+'", "'-'", "';'", "']'"}, I},
        {"a // Shader\nb", {"IDENTIFIER(a)", "IDENTIFIER(b)"}, I},
        {"a /* Shader /* Pass */ Cull */ b", {"IDENTIFIER(a)", "IDENTIFIER(b)"}, I},
        {"a /* x **/ b", {"IDENTIFIER(a)", "IDENTIFIER(b)"}, I},
        {"a /**/ b", {"IDENTIFIER(a)", "IDENTIFIER(b)"}, I},
        {"a / b", {"IDENTIFIER(a)", "'/'", "IDENTIFIER(b)"}, I},
        {"#line1 #linex", {"IDENTIFIER(#line1)", "IDENTIFIER(#linex)"}, I},
        {"\x80\xff", {"CHAR(128)", "CHAR(255)"}, I},
    });
    // A NUL byte is an ordinary character, never the end of the input.
    const ScanResult nul = ScanAll(std::string("a\0b \"x\0y\" //\0z\nc", 16));
    // The text has 16 characters with its NULs, hence the explicit length. Outside strings and
    // comments a NUL comes back as 257, because 0 would end the loop in ScanAll. The string shows
    // only the part before its NUL, and the NUL in the line comment does not stop the comment from
    // running to the line break.
    EXPECT_EQ(nul.tokens, (std::vector<std::string>{"IDENTIFIER(a)", "CHAR(257)", "IDENTIFIER(b)", "STRING(x)",
                                                    "IDENTIFIER(c)"}));
}

TEST(LumacrestScanner, CountsEachKindOfLineBreakOnce)
{
    struct LineCase
    {
        const char* text;
        int line;
    };
    const LineCase cases[] = {
        {"a", 1},
        {"a\nb", 2},
        {"a\r\nb", 2},
        {"a\n\rb", 2},
        {"a\rb", 2},
        {"a\r\r\nb", 3},
        {"a\n\nb", 3},
        {"a\r\n\r\nb", 3},
        {"a\n\r\nb", 3},
        {"\"x\ny\r\"", 2},
        {"// c\r\nb", 2},
        {"/* \n \r\n \n\r \r */ b", 5},
        {"/* \n /* \n */ \n */", 4},
        {"#line 100\nb", 100},
        {"#line 100\r\nb", 101},
        {"#line 7", 7},
        {"#line\tx", 0},
        {"#line 40 b", 40},
        {"#line 99999999999999999999\n", 2147483647},
        {"#line 2147483647\n\n\n", 2147483647},
        {"#warning w\nb", 1},
        {"#warning w\r\nb", 2},
    };
    // The line is the one reached at the end of the text, not the line of the last token.
    for (const LineCase& c : cases)
        EXPECT_EQ(ScanAll(c.text).line, c.line) << "text: " << c.text;

    // #line reads at most 255 digits and consumes the character after them.
    const ScanResult longLine = ScanAll("#line " + std::string(256, '1') + "2 x");
    EXPECT_EQ(longLine.line, 2147483647);
    // Of the 256 ones, 255 are read as digits and the last is the consumed character, so scanning
    // goes on at the 2.
    EXPECT_EQ(longLine.tokens, (std::vector<std::string>{"NUMBER(2)", "IDENTIFIER(x)"}));
}

TEST(LumacrestScanner, DirectivesAndUnclosedComments)
{
    struct DirectiveCase
    {
        // A std::string and not a pointer, so that the row with a NUL keeps its full length of 13.
        std::string text;
        std::vector<std::string> tokens;
        // (message, line, warning) in list order.
        std::vector<std::tuple<std::string, int, bool>> errors;
    };
    const DirectiveCase cases[] = {
        {"a\n#warning  \tthis is it \nb", {"IDENTIFIER(a)", "IDENTIFIER(b)"}, {{"this is it ", 2, true}}},
        {"#error bad\rb", {"IDENTIFIER(b)"}, {{"bad", 1, false}}},
        {"#WARNING w\n#Error e\n", {}, {{"e", 1, false}, {"w", 1, true}}},
        {"a #warning\nb", {"IDENTIFIER(a)"}, {{"Parse error: #warning not terminated", 1, false}}},
        {"#error   ", {}, {{"Parse error: #error not terminated", 1, false}}},
        {"#warning text", {}, {{"Parse error: #warning not terminated", 1, false}}},
        {std::string("#error te\0xt\n", 13), {}, {{"Parse error: #error not terminated", 1, false}}},
        {"a\n/* b /* c */\n", {"IDENTIFIER(a)"}, {{"Parse error: Block comment not closed (EOF in comment)", 3, false}}},
        {"/*/", {}, {{"Parse error: Block comment not closed (EOF in comment)", 1, false}}},
    };
    for (const DirectiveCase& c : cases)
    {
        const ScanResult result = ScanAll(c.text);
        EXPECT_EQ(result.tokens, c.tokens) << "text: " << c.text;
        // Copied into tuples so that message, line and kind are compared together, and a missing
        // or extra error fails too.
        std::vector<std::tuple<std::string, int, bool>> errors;
        for (const ShaderError& e : result.errors.GetErrors())
            errors.emplace_back(e.message, e.line, e.warning);
        EXPECT_EQ(errors, c.errors) << "text: " << c.text;
    }
    // A NUL inside a comment does not end it.
    EXPECT_EQ(ScanAll(std::string("/* \0 */ a", 9)).tokens, (std::vector<std::string>{"IDENTIFIER(a)"}));
}

// Fails each of the three allocations in turn and checks that the scan ends without tokens,
// reports one matching error, leaks nothing and leaves the scanner usable.
TEST(LumacrestScanner, RunningOutOfMemoryReportsAParseErrorAndEndsTheScan)
{
    // The scanner's first three allocations: its buffer stack, the copy of the text and the
    // buffer record.
    const char* const messages[] = {
        "Parse error: out of dynamic memory in yyensure_buffer_stack()",
        "Parse error: out of dynamic memory in yy_scan_bytes()",
        "Parse error: out of dynamic memory in yy_scan_buffer()",
    };
    // Whatever a first scan leaves allocated is then already part of the total taken below.
    ScanAll("Shader");
    for (int i = 0; i < 3; ++i)
    {
        // Nothing of the failed start stays behind.
        const size_t before = LabelledMemoryTotal();
        {
            // The index counts from 0 in the order of the messages.
            FailScannerAllocation(i);
            const ScanResult failed = ScanAll("Shader \"A\" { }");
            // Switches the failure off again, or it could hit a later scan.
            FailScannerAllocation(-1);
        }
        EXPECT_EQ(LabelledMemoryTotal(), before) << "allocation " << i << " failing leaked";

        // The same failure once more, this time outside the measured block so that the result can
        // be examined.
        FailScannerAllocation(i);
        const ScanResult result = ScanAll("Shader \"A\" { }");
        FailScannerAllocation(-1);
        EXPECT_TRUE(result.tokens.empty());
        // Must stop the test on a wrong size, as the next line reads the first error.
        ASSERT_EQ(result.errors.GetErrors().size(), 1u);
        EXPECT_EQ(result.errors.GetErrors().begin()->message, messages[i]);
        // And the next scan works again.
        EXPECT_EQ(ScanAll("Shader").tokens, (std::vector<std::string>{"SHADER"}));
    }
}
