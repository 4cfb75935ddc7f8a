// Bad shader texts with their complete error lists, the parse stack limits, and the corpus
// run that must reduce every rule of the grammar.

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Shaders/Lumacrest/LumacrestScanner.h"
#include "Runtime/Shaders/Lumacrest/ParseContext.h"
#include "Runtime/Shaders/Lumacrest/ParseShader.h"
#include "Runtime/Shaders/Lumacrest/ParserPass.h"
#include "Runtime/Shaders/Lumacrest/Tests/ParseHelpers.h"

using namespace Lumacrest;

namespace
{
const char kSyntaxError[] = "Parse error: syntax error";

// The two expectations are independent: a text can give a shader and still have error entries. The
// list is compared whole, so order and count matter.
struct BadText
{
    std::string text;
    bool parses;
    std::vector<ErrorEntry> errors;
};

std::string Pass(const std::string& body)
{
    return "Shader \"P\" {\nSubShader {\nPass {\n" + body + "\n}\n}\n}\n";
}

std::string Nested(int depth)
{
    std::string text = "Shader \"N\" { ";
    for (int i = 0; i < depth; ++i)
        text += "Category { ";
    text += "SubShader { Pass { } } ";
    for (int i = 0; i < depth; ++i)
        text += "} ";
    return text + "}";
}
} // namespace

TEST(LumacrestParseErrors, BadTextsGiveTheirCompleteErrorList)
{
    const BadText cases[] = {
        {"Shader \"A\" { } }", false, {{kSyntaxError, 1, false}}},
        {"Shader \"A\" { }\nShader \"B\" { }", false, {{kSyntaxError, 2, false}}},
        {"Shader \"A\" { /* open", false,
         {{"Parse error: Block comment not closed (EOF in comment)", 1, false}, {kSyntaxError, 1, false}}},
        {"Shader \"A\" {\n#error broken here\n#warning careful\n}", true,
         {{"broken here", 2, false}, {"careful", 2, true}}},
        {Pass("Program \"xp\" { }"), true, {{"Shader program had errors", 4, false}}},
        {Pass("Program \"vp\" { }\nProgram \"vp\" { }"), true,
         {{"Shader program of type 'vp' already exists", 5, false}}},
        {Pass("BindChannels { Bind \"normal\", texcoord }"), true, {{"Invalid channel binding (1 to 4)", 0, false}}},
        {Pass("BindChannels { Bind \"tangent\", vertex }"), true, {{"Invalid channel binding (5 to 1)", 0, false}}},
        {Pass("BindChannels { Bind \"bogus\", color }"), true, {{"Invalid channel binding (-1 to 2)", 0, false}}},
        {"Shader \"A\" {\n#line 100\n}}", false, {{kSyntaxError, 100, false}}},
        {"Shader \"A\" { #warning\n}", false,
         {{"Parse error: #warning not terminated", 1, false}, {kSyntaxError, 1, false}}},
        {"Shader \"A\" { SubShader { } }", false, {{kSyntaxError, 1, false}}},
        {"Shader \"A\" { BindChannels { } }", false, {{kSyntaxError, 1, false}}},
        {"Shader \"A\" {\nProperties {\n_T (\"T\", 2D) = \"white\"\n_C (\"C\", Color) = (1,1,1,1)\n}\n}", false,
         {{kSyntaxError, 4, false}}},
        {Pass("ColorMask 1"), false, {{kSyntaxError, 4, false}}},
        // A failure after a program block: the filled program slot is released.
        {Pass("Program \"vp\" { SubProgram { \"x\" } }\nColorMask 1"), false, {{kSyntaxError, 5, false}}},
        // A program outside any pass is released when the next pass opens, or at the end.
        {"Shader \"A\" { SubShader { Program \"fp\" { } Pass { } } Category { Program \"vp\" { } } }", true, {}},
        {Pass("Bind \"v\" Vertex"), false, {{kSyntaxError, 4, false}}},
        {"Shader \"A\" { \" }", false, {{kSyntaxError, 1, false}}},
        {"Shader \"A\" { [ }", false, {{kSyntaxError, 1, false}}},
        {std::string("Shader \"A\" {\0}", 14), false, {{kSyntaxError, 1, false}}},
        {"Shader \"A\" { \x80 }", false, {{kSyntaxError, 1, false}}},
        {"Shader \"A", false, {{kSyntaxError, 1, false}}},
        {"", false, {{kSyntaxError, 1, false}}},
        {"\r\r\rShader \"A\" {\r}\r}", false, {{kSyntaxError, 6, false}}},
        // Inside a sub-program, Bind after a SetTexture line is scanned in the texture state.
        {Pass("Program \"vp\" { SubProgram \"gles \" {\nSetTexture 0 [_T] 2D\nBind \"v\" Vertex\n} }"), false,
         {{kSyntaxError, 6, false}}},
        // Numbers a program cannot have are refused at their line.
        {Pass("Program \"vp\" { SubProgram \"gles \" {\nVector -1 [_A]\nVector 0 [_B] 5\nMatrix 0 [_M] 0\n"
              "SetTexture 0 [_T] 2D -2\nConstBuffer \"CB\" -16\nBindCB \"CB\" -1\nSetBuffer -3 [_S]\n"
              "VectorInt 1 [_VI] 0\n} }"),
         true,
         {{"Shader program parameter '_A' has an invalid register index (-1)", 5, false},
          {"Shader program parameter '_B' has an invalid dimension (5)", 6, false},
          {"Shader program parameter '_M' has an invalid row count (0)", 7, false},
          {"Shader program parameter '_T' has an invalid sampler index (-2)", 8, false},
          {"Shader program parameter 'CB' has an invalid size (-16)", 9, false},
          {"Shader program parameter 'CB' has an invalid index (-1)", 10, false},
          {"Shader program parameter '_S' has an invalid register index (-3)", 11, false},
          {"Shader program parameter '_VI' has an invalid dimension (0)", 12, false}}},
    };
    for (const BadText& c : cases)
    {
        // ParseChecked also requires an error for a null shader and unchanged memory totals, so
        // the failing cases test the release of half-built shaders too.
        ParseOutcome parsed = ParseChecked(c.text);
        EXPECT_EQ(parsed.shader != nullptr, c.parses) << c.text;
        EXPECT_EQ(ErrorEntries(parsed.errors), c.errors) << c.text;
    }
}

TEST(LumacrestParseErrors, RefusedParametersAreNotStored)
{
    // Two of the four parameters are refused, _A for register -1 and _M for 0 rows, and the shader
    // is still built.
    ParseOutcome parsed = ParseChecked(
        Pass("Program \"vp\" { SubProgram { Vector -1 [_A] Matrix 0 [_M] 9 Vector 2147483648 [_Big] Float 3 [_F] } }"));
    ASSERT_TRUE(parsed.shader);
    // static_cast checks nothing at run time; it holds because the text has a plain Pass block at
    // this place.
    const ParserPass& pass = static_cast<const ParserPass&>(*parsed.shader->subShaders[0]->passes[0]);
    const ParserSubProgram& program = *pass.programs[kParserProgramVertex]->subPrograms[0];
    // 2147483648 saturates to the int range instead of wrapping to a negative register.
    ASSERT_EQ(program.vectorParams.size(), 2u);
    EXPECT_EQ(program.vectorParams[0].name, "_Big");
    EXPECT_EQ(program.vectorParams[0].index, 2147483647);
    // The refused _A leaves no gap, so _F is at index 1, and a Float lands in the same list as the
    // vectors.
    EXPECT_EQ(program.vectorParams[1].name, "_F");
    EXPECT_TRUE(program.matrixParams.empty());
}

TEST(LumacrestParseErrors, NestingBeyondTheParseStackIsMemoryExhausted)
{
    // Both depths are well-formed texts, so only the nesting decides the outcome. This one must
    // still fit the parse stack.
    ParseOutcome deep = ParseChecked(Nested(1000));
    ASSERT_TRUE(deep.shader);
    EXPECT_TRUE(deep.errors.IsEmpty());
    EXPECT_EQ(deep.shader->subShaders.size(), 1u);

    ParseOutcome tooDeep = ParseChecked(Nested(2500));
    EXPECT_FALSE(tooDeep.shader);
    // A single entry is expected: running out of stack adds no syntax error on top.
    EXPECT_EQ(ErrorEntries(tooDeep.errors), (std::vector<ErrorEntry>{{"Parse error: memory exhausted", 1, false}}));
}

TEST(LumacrestParseErrors, ParseShaderTokensReturnsTheParserResult)
{
    ShaderErrors errors;
    // Errors are reported through this global. It has to be set before scanning and cleared before
    // the local list goes out of scope, or it would point to a dead object.
    g_ParseContext.errors = &errors;
    // Without the parse entry there is no shader to fill: only texts that fail before any action.
    BeginScanString("}", 1);
    // As usual for a Bison parser, 1 stands for invalid input; exhausted memory would give 2.
    EXPECT_EQ(ParseShaderTokens(), 1);
    EndScan();
    g_ParseContext.errors = nullptr;
    // ParseShader is bypassed here, so the test ends the scan and drops the temporary strings by
    // hand.
    DestroyTempStrings();
    EXPECT_EQ(ErrorEntries(errors), (std::vector<ErrorEntry>{{kSyntaxError, 1, false}}));
}

TEST(LumacrestParseErrors, LargeInputs)
{
    // A 1 MB program string goes past the token allocator's block into its overflow.
    const std::string big(1 << 20, 'x');
    // ParseChecked parses the text three times and measures memory around the second, so overflow
    // memory that is not given back fails the test here.
    ParseOutcome parsed = ParseChecked(Pass("Program \"vp\" { SubProgram { \"" + big + "\" } }"));
    ASSERT_TRUE(parsed.shader);
    const ParserPass& pass = static_cast<const ParserPass&>(*parsed.shader->subShaders[0]->passes[0]);
    EXPECT_EQ(pass.programs[kParserProgramVertex]->subPrograms[0]->source.size(), big.size());

    // The 5000 passes form one long list instead of deep nesting, and their number must not use up
    // the parse stack.
    std::string many = "Shader \"M\" { SubShader {";
    for (int i = 0; i < 5000; ++i)
        many += " Pass { ZWrite Off }";
    many += " } }";
    ParseOutcome passes = ParseChecked(many);
    ASSERT_TRUE(passes.shader);
    EXPECT_EQ(passes.shader->subShaders[0]->passes.size(), 5000u);

    // An unterminated string runs to the end of a large text.
    ParseOutcome open = ParseChecked("Shader \"A\" { Fallback \"" + big);
    // Reaching the end of the text inside the string fails the parse; it does not give a shader
    // with a cut fallback name.
    EXPECT_FALSE(open.shader);
}

TEST(LumacrestCorpus, ParsesEveryTextAndReducesEveryRule)
{
    std::vector<std::string> files;
    // If the directory cannot be opened the list stays empty, and the size check below then fails
    // the test.
    if (DIR* dir = opendir(LUMACREST_CORPUS_DIR))
    {
        while (dirent* entry = readdir(dir))
        {
            const std::string name = entry->d_name;
            // The suffix has 7 characters. Testing the size first keeps size() - 7 from wrapping
            // around, and a file named only ".shader" is left out.
            if (name.size() > 7 && name.substr(name.size() - 7) == ".shader")
                files.push_back(name);
        }
        closedir(dir);
    }
    // readdir promises no order; sorting makes runs and their messages repeatable.
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 9u);
    for (const std::string& file : files)
    {
        ParseOutcome parsed = ParseChecked(ReadCorpusFile(file));
        EXPECT_TRUE(parsed.shader) << file;
        EXPECT_FALSE(parsed.errors.HasErrors()) << file;
        // This file is let off the empty-list check only; the check for errors above still applies
        // to it.
        if (file != "Warnings.shader")
        {
            EXPECT_TRUE(parsed.errors.IsEmpty()) << file;
        }
    }
    // Only the corpus counts: the reductions of the other tests are forgotten first.
    ResetGrammarReductions();
    for (const std::string& file : files)
    {
        ShaderErrors errors;
        const std::string text = ReadCorpusFile(file);
        // Only the reduction counts matter here, so the result is deleted at once; deleting a null
        // pointer does nothing.
        delete ParseShader(text.data(), text.size(), 8, errors);
    }
    // EXPECT goes on after a failure, so one run lists every rule in this range that the corpus
    // does not reach.
    for (int rule = 1; rule < GetGrammarRuleCount(); ++rule)
        EXPECT_GT(GetGrammarReductions(rule), 0) << "rule " << rule << " (LumacrestGrammar.y line "
                                                 << GetGrammarRuleLine(rule) << ") was never reduced";
}

TEST(LumacrestParseErrors, ScannerOutOfMemoryFailsTheParseWithoutEndingTheProcess)
{
    const std::string text = "Shader \"A\" { }";
    {
        // A first parse fills the name tables, whose memory would otherwise count as a leak in the
        // comparison at the end.
        ShaderErrors warmUp;
        delete ParseShader(text.data(), text.size(), 8, warmUp);
    }
    const size_t before = LabelledMemoryTotal();
    {
        ShaderErrors errors;
        // The copy of the text is refused.
        FailScannerAllocation(1);
        // ParseChecked would parse three times, while the refusal has to cover this one call and
        // is lifted with -1 before the checks.
        ParserShader* shader = ParseShader(text.data(), text.size(), 8, errors);
        FailScannerAllocation(-1);
        EXPECT_EQ(shader, nullptr);
        // The refused copy is reported first, and the syntax error of the parse that follows comes
        // second.
        EXPECT_EQ(ErrorEntries(errors),
                  (std::vector<ErrorEntry>{{"Parse error: out of dynamic memory in yy_scan_bytes()", 1, false},
                                           {kSyntaxError, 1, false}}));
        EXPECT_TRUE(g_ParseContext.states.empty());
    }
    // Read after the inner block, when the error list has been destroyed; its entries could
    // otherwise count as a leak.
    EXPECT_EQ(LabelledMemoryTotal(), before);
}
