/* The grammar of shader text and the actions that build the parser records. There is no error
   recovery: the first syntax error ends the parse. */

%define api.prefix {lumacrest_}
%define parse.error simple
%locations

%code requires {
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Shaders/Lumacrest/ParserValue.h"

namespace Lumacrest
{
struct ParserBasePass;
struct ParserChannelBindings;
struct ParserGrabPass;
struct ParserProgram;
struct ParserSubProgram;
struct ParserTextureOptions;
struct ParserTextureStage;
} // namespace Lumacrest
}

%code top {
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Shaders/Lumacrest/LumacrestScanner.h"
#include "Runtime/Shaders/Lumacrest/ParseContext.h"
#include "Runtime/Shaders/Lumacrest/ParseShader.h"
#include "Runtime/Shaders/Lumacrest/ParserPass.h"
#include "Runtime/Shaders/Lumacrest/ParserProperty.h"
#include "Runtime/Shaders/Lumacrest/ParserShader.h"
#include "Runtime/Shaders/Lumacrest/PlatformPrograms.h"
#include "Runtime/Core/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/Lumacrest/ShaderTags.h"
#include "Runtime/Shaders/Lumacrest/ShaderText.h"

// The parse stacks (200 entries, doubling up to 10,000) come from labelled memory.
#define YYMALLOC LumacrestParserAlloc
#define YYFREE LumacrestParserFree
static void* LumacrestParserAlloc(size_t size)
{
    return MallocWithLabel(size, 16, kMemShader, kAllocateOptionReturnNullIfOutOfMemory, "LumacrestGrammar", 0);
}
static void LumacrestParserFree(void* block)
{
    if (block)
        FreeWithLabel(block, kMemShader);
}

#if LUMACREST_COUNT_REDUCTIONS
// The test build traces the parse and counts the reductions of each rule from the trace.
#define YYDEBUG 1
#define YYFPRINTF LumacrestTrace
static int LumacrestTrace(FILE*, const char* format, ...);
#endif
}

%code {
using namespace Lumacrest;

static int lumacrest_lex();
static void lumacrest_error(const char* message);

namespace
{
ParseContext& g = g_ParseContext;

int ToInt(float value)
{
    return FloatToIntSaturated(value);
}

// The property-name ID of a bracket name; the text goes back to the token allocator.
int PropertyID(char* text)
{
    ShaderPropertyName name;
    name.Init(text);
    FreeTokenText(text);
    return name.index;
}

int TagID(char* text)
{
    const int id = GetShaderTagID(text);
    FreeTokenText(text);
    return id;
}

void AddTags(ParserTagMap& tags, const ParserTagMap* list)
{
    // A key that is already there keeps its value.
    for (const ParserTagMap::value_type& tag : *list)
        tags.insert(tag);
}

ParserState& Enclosing()
{
    return *g.states[g.states.size() - 2];
}

void DeletePasses(std::vector<ParserBasePass*>* passes)
{
    if (!passes)
        return;
    for (ParserBasePass* pass : *passes)
        delete pass;
    delete passes;
}

UInt32 Combiner(int scale, int first, int operation, int second)
{
    return (UInt32)scale << 24 | (UInt32)(first & 0xff) << 16 | (UInt32)(operation & 0xff) << 8 | (UInt32)(second & 0xff);
}

void AddProgram(char* kindText, ParserProgram* program)
{
    const int kind = GetParserProgramKind(kindText);
    if (kind == 0)
    {
        g.errors->Add("Shader program had errors", g_ParseLine, false);
        delete program;
    }
    else
    {
        if (g.programs[kind])
        {
            g.errors->Add(FormatString("Shader program of type '%s' already exists", kindText).c_str(), g_ParseLine,
                          false);
            delete g.programs[kind];
        }
        g.programs[kind] = program;
    }
    FreeTokenText(kindText);
}

void AddVector(ParserSubProgram* program, int kind, float index, char* name, int dimension, int line)
{
    if (program)
        AddVectorParam(*program, kind, ToInt(index), dimension, name, g.errors, line);
    FreeTokenText(name);
}

void AddMatrix(ParserSubProgram* program, float index, char* name, int rows, int line)
{
    if (program)
        AddMatrixParam(*program, ToInt(index), name, rows, g.errors, line);
    FreeTokenText(name);
}

void FreeTexts(char* later, char* earlier)
{
    FreeTokenText(later);
    FreeTokenText(earlier);
}
} // namespace
}

%union {
    int intValue;
    float floatValue;
    char* text;
    UInt32 combiner;
    Lumacrest::ParserValue value;
    Lumacrest::ParserColor color;
    float vector4[4];
    std::map<int, int>* tags;
    std::vector<std::string>* names;
    Lumacrest::ParserTextureOptions* textureOptions;
    Lumacrest::ParserChannelBindings* bindings;
    Lumacrest::ParserProgram* program;
    Lumacrest::ParserSubProgram* subProgram;
    Lumacrest::ParserGrabPass* grabPass;
    Lumacrest::ParserBasePass* pass;
    std::vector<Lumacrest::ParserBasePass*>* passes;
    Lumacrest::ParserTextureStage* stage;
    std::vector<Lumacrest::ParserTextureStage>* stages;
}

/* Declared in this order so that they are numbered 258 to 354. */
%token TOK_SHADER TOK_PASS TOK_USEPASS TOK_GRABPASS TOK_MATRIX TOK_ZTEST TOK_ALPHATEST TOK_CULL TOK_BLEND
%token TOK_BLENDOP TOK_COLORMASK TOK_SEPARATESPECULAR TOK_COMBINE TOK_ONE TOK_LERP TOK_DOT3 TOK_DOT3RGBA
%token TOK_SETTEXTURE TOK_SUBSHADER TOK_TEXGEN TOK_LIGHTMAPMODE TOK_COLOR TOK_CONSTANTCOLOR TOK_LIGHTING
%token TOK_ALPHATOMASK TOK_MATERIAL TOK_AMBIENT TOK_DIFFUSE TOK_SPECULAR TOK_EMISSION TOK_SHININESS
%token TOK_PROPERTIES TOK_FLOAT TOK_RANGE TOK_VECTOR TOK_COLORMATERIAL TOK_ZWRITE TOK_QUAD TOK_DOUBLE
%token TOK_BINDCHANNELS TOK_BIND TOK_TAGS TOK_FOG TOK_OFFSET TOK_NAME TOK_KEYWORDS TOK_PROGRAM TOK_CATEGORY
%token TOK_FALLBACK TOK_DEPENDENCY TOK_LOD TOK_SUBPROGRAM TOK_CUSTOMEDITOR TOK_GPUPROGRAMID TOK_CONSTBUFFER
%token TOK_BINDCB TOK_SETBUFFER TOK_VECTORINT TOK_SCALARINT TOK_VECTORBOOL TOK_SCALARBOOL TOK_DENSITY TOK_MODE
%token TOK_ON TOK_OFF TOK_STENCIL TOK_REF TOK_READMASK TOK_WRITEMASK TOK_COMP TOK_STENCILPASS TOK_FAIL
%token TOK_ZFAIL TOK_COMPFRONT TOK_PASSFRONT TOK_FAILFRONT TOK_ZFAILFRONT TOK_COMPBACK TOK_PASSBACK
%token TOK_FAILBACK TOK_ZFAILBACK
%token <text> TOK_IDENTIFIER TOK_STRING TOK_BRACKETNAME
%token <floatValue> TOK_NUMBER
%token <intValue> TOK_CULLMODE TOK_BLENDFACTOR TOK_BLENDOPVALUE TOK_COMPAREFUNC TOK_TEXGENMODE
%token <intValue> TOK_COLORMASKVALUE TOK_CHANNEL TOK_FOGMODE TOK_COMBINERSOURCE TOK_TEXTUREDIM
%token <intValue> TOK_COLORMATERIALMODE TOK_STENCILOP

%type <names> attributes keyword_list
%type <textureOptions> texture_options
%type <vector4> vector
%type <tags> tag_list
%type <bindings> bind_list
%type <program> subprograms
%type <subProgram> subprogram_items
%type <grabPass> grab_items
%type <pass> pass
%type <passes> pass_list
%type <stage> stage stage_items
%type <stages> stages
%type <combiner> combiner
%type <intValue> comb_source comb_op comb_scale switch
%type <value> value blend_factor blend_op compare stencil_op cull color_mask switch_value
%type <color> color

%destructor { FreeTokenText($$); } <text>
%destructor { delete $$; } <names> <textureOptions> <tags> <bindings> <program> <subProgram> <grabPass> <pass>
%destructor { delete $$; } <stage> <stages>
%destructor { DeletePasses($$); } <passes>

%start shader

%%

shader:
    TOK_SHADER TOK_STRING set_name '{' properties props_done shader_body '}'   { FreeTokenText($2); }
    ;

set_name:
    %empty                                  { g.shader->name = $<text>0; g.shaderName = $<text>0; }
    ;

props_done:
    %empty                                  { /* the properties went straight into the shader */ }
    ;

shader_body:
    %empty
    | shader_body category
    | shader_body subshader
    | shader_body shader_option
    | shader_body custom_editor
    ;

category:
    TOK_CATEGORY '{' category_open states shader_body '}'   { g.PopState(); }
    ;

category_open:
    %empty                                  { g.PushState(); }
    ;

shader_option:
    TOK_FALLBACK TOK_STRING                 { g.shader->fallback = $2; FreeTokenText($2); }
    | TOK_FALLBACK TOK_STRING ',' TOK_NUMBER  { g.shader->fallback = $2; FreeTokenText($2); }
    | TOK_FALLBACK TOK_OFF                  { g.shader->fallbackOff = true; }
    | TOK_DEPENDENCY TOK_STRING '=' TOK_STRING
                                            {
                                                g.shader->dependencies.emplace_back($2, $4);
                                                FreeTexts($4, $2);
                                            }
    ;

custom_editor:
    TOK_CUSTOMEDITOR TOK_STRING             { g.shader->customEditor = $2; FreeTokenText($2); }
    ;

subshader:
    TOK_SUBSHADER '{' subshader_open pass_list '}'
                                            {
                                                ParserSubShader* subShader = new ParserSubShader;
                                                subShader->tags = g.Back().tags;
                                                subShader->lod = g.Back().lod;
                                                subShader->passes.swap(*$4);
                                                delete $4;
                                                g.PopState();
                                                g.shader->subShaders.push_back(subShader);
                                            }
    ;

subshader_open:
    %empty                                  { g.PushState(); }
    ;

pass_list:
    states pass                             { $$ = new std::vector<ParserBasePass*>(1, $2); }
    | pass_list states pass                 { $$ = $1; $$->push_back($3); }
    ;

pass:
    TOK_PASS '{' pass_open states stages '}'
                                            {
                                                ParserPass* pass = new ParserPass(g.Back());
                                                for (int kind = 0; kind < kParserProgramSlotCount; ++kind)
                                                {
                                                    pass->programs[kind] = g.programs[kind];
                                                    g.programs[kind] = nullptr;
                                                }
                                                pass->stages.swap(*$5);
                                                delete $5;
                                                g.PopState();
                                                $$ = pass;
                                            }
    | TOK_GRABPASS '{' grab_items '}'       { $$ = $3; }
    | TOK_USEPASS TOK_STRING                { $$ = new ParserUsePass($2); FreeTokenText($2); }
    ;

pass_open:
    %empty                                  { g.PushState(); g.ClearPrograms(); }
    ;

grab_items:
    %empty                                  { $$ = new ParserGrabPass; }
    | grab_items TOK_TAGS '{' tag_list '}'  { $$ = $1; AddTags($$->tags, $4); delete $4; }
    | grab_items TOK_NAME TOK_STRING        { $$ = $1; $$->name = ToUpperASCII($3); FreeTokenText($3); }
    | grab_items TOK_STRING                 { $$ = $1; $$->textureName = $2; FreeTokenText($2); }
    ;

properties:
    %empty
    | TOK_PROPERTIES '{' property_list '}'
    ;

attributes:
    %empty                                  { $$ = nullptr; }
    | attributes TOK_BRACKETNAME            {
                                                $$ = $1 ? $1 : new ParserAttributeList;
                                                $$->push_back($2);
                                                FreeTokenText($2);
                                            }
    ;

property_list:
    %empty
    | property_list attributes TOK_IDENTIFIER '(' TOK_STRING ',' TOK_COLOR ')' '=' vector
                                            {
                                                AddProperty(*g.shader, $3, $5, $2, kParserPropertyColor, $10);
                                                FreeTexts($5, $3);
                                                delete $2;
                                            }
    | property_list attributes TOK_IDENTIFIER '(' TOK_STRING ',' TOK_FLOAT ')' '=' vector
                                            {
                                                AddProperty(*g.shader, $3, $5, $2, kParserPropertyVector, $10);
                                                FreeTexts($5, $3);
                                                delete $2;
                                            }
    | property_list attributes TOK_IDENTIFIER '(' TOK_STRING ',' TOK_VECTOR ')' '=' vector
                                            {
                                                AddProperty(*g.shader, $3, $5, $2, kParserPropertyVector, $10);
                                                FreeTexts($5, $3);
                                                delete $2;
                                            }
    | property_list attributes TOK_IDENTIFIER '(' TOK_STRING ',' TOK_FLOAT ')' '=' TOK_NUMBER
                                            {
                                                AddProperty(*g.shader, $3, $5, $2, kParserPropertyFloat, &$10);
                                                FreeTexts($5, $3);
                                                delete $2;
                                            }
    | property_list attributes TOK_IDENTIFIER '(' TOK_STRING ',' TOK_RANGE '(' TOK_NUMBER ',' TOK_NUMBER ')' ')' '=' TOK_NUMBER
                                            {
                                                const float values[3] = {$15, $9, $11};
                                                AddProperty(*g.shader, $3, $5, $2, kParserPropertyRange, values);
                                                FreeTexts($5, $3);
                                                delete $2;
                                            }
    | property_list attributes TOK_IDENTIFIER '(' TOK_STRING ',' TOK_TEXTUREDIM ')' '=' TOK_STRING
                                            {
                                                ParserTextureOptions options;
                                                options.defaultTexture = $10;
                                                options.dimension = $7;
                                                AddProperty(*g.shader, $3, $5, $2, options);
                                                FreeTexts($10, $5);
                                                FreeTokenText($3);
                                                delete $2;
                                            }
    | property_list attributes TOK_IDENTIFIER '(' TOK_STRING ',' TOK_TEXTUREDIM ')' '=' TOK_STRING '{' texture_options '}'
                                            {
                                                $12->defaultTexture = $10;
                                                $12->dimension = $7;
                                                AddProperty(*g.shader, $3, $5, $2, *$12);
                                                FreeTexts($10, $5);
                                                FreeTokenText($3);
                                                delete $12;
                                                delete $2;
                                            }
    ;

texture_options:
    %empty                                  { $$ = new ParserTextureOptions; }
    | texture_options TOK_TEXTUREDIM        { $$ = $1; $$->dimension = $2; }
    | texture_options TOK_TEXGEN TOK_TEXGENMODE  { $$ = $1; $$->texGenMode = $3; }
    | texture_options TOK_MATRIX TOK_BRACKETNAME { $$ = $1; $$->matrixName = $3; FreeTokenText($3); }
    | texture_options TOK_LIGHTMAPMODE      { $$ = $1; }
    ;

vector:
    '(' TOK_NUMBER ',' TOK_NUMBER ',' TOK_NUMBER ',' TOK_NUMBER ')'
                                            { $$[0] = $2; $$[1] = $4; $$[2] = $6; $$[3] = $8; }
    | '(' TOK_NUMBER ',' TOK_NUMBER ',' TOK_NUMBER ')'
                                            { $$[0] = $2; $$[1] = $4; $$[2] = $6; $$[3] = 1.0f; }
    ;

tag_list:
    %empty                                  { $$ = new ParserTagMap; }
    | tag_list TOK_IDENTIFIER '=' TOK_IDENTIFIER
                                            { $$ = $1; const int value = TagID($4); (*$$)[TagID($2)] = value; }
    | tag_list TOK_STRING '=' TOK_STRING    { $$ = $1; const int value = TagID($4); (*$$)[TagID($2)] = value; }
    ;

states:
    %empty
    | states TOK_LOD TOK_NUMBER             { g.Back().lod = ToInt($3); }
    | states TOK_NAME TOK_STRING            { g.Back().name = ToUpperASCII($3); FreeTokenText($3); }
    | states TOK_TAGS '{' tag_list '}'      { AddTags(g.Back().tags, $4); delete $4; }
    | states TOK_BINDCHANNELS '{' bind_list '}'
                                            { MergeChannelBindings(g.Back().bindings, *$4); delete $4; }
    | states TOK_MATERIAL '{' material_items '}'
                                            {
                                                const ParserState& inner = g.Back();
                                                ParserState& outer = Enclosing();
                                                outer.ambient = inner.ambient;
                                                outer.diffuse = inner.diffuse;
                                                outer.specular = inner.specular;
                                                outer.emission = inner.emission;
                                                outer.shininess = inner.shininess;
                                                g.PopState();
                                            }
    | states TOK_FOG '{' fog_items '}'      {
                                                const ParserState& inner = g.Back();
                                                ParserState& outer = Enclosing();
                                                outer.fogColor = inner.fogColor;
                                                outer.fogMode = inner.fogMode;
                                                outer.fogDensity = inner.fogDensity;
                                                outer.fogStart = inner.fogStart;
                                                outer.fogEnd = inner.fogEnd;
                                                g.PopState();
                                            }
    | states TOK_COLOR color                { g.Back().color = $3; }
    | states TOK_LIGHTING switch            { g.Back().lighting = $3 != 0; }
    | states TOK_SEPARATESPECULAR switch    { g.Back().separateSpecular = $3 != 0; }
    | states TOK_ALPHATOMASK switch_value   { g.Back().alphaToMask = $3; }
    | states TOK_ZWRITE switch_value        { g.Back().zWrite = $3; }
    | states TOK_ZTEST compare              { g.Back().zTest = $3; }
    | states TOK_ZTEST TOK_ON               { g.Back().zTest = ParserValue::Literal(4); }
    | states TOK_ZTEST TOK_OFF              { g.Back().zTest = ParserValue::Literal(0); }
    | states TOK_ALPHATEST compare value    { g.Back().alphaTestFunc = $3; g.Back().alphaTestRef = $4; }
    | states TOK_ALPHATEST TOK_ON value     { g.Back().alphaTestFunc = ParserValue::Literal(4); g.Back().alphaTestRef = $4; }
    | states TOK_ALPHATEST TOK_OFF          { g.Back().alphaTestFunc = ParserValue::Literal(0); }
    | states TOK_CULL cull                  { g.Back().cull = $3; }
    | states TOK_CULL TOK_OFF               { g.Back().cull = ParserValue::Literal(0); }
    | states TOK_COLORMASK color_mask       { g.Back().colorMask = $3; }
    | states TOK_COLORMATERIAL TOK_COLORMATERIALMODE   { g.Back().colorMaterial = $3; }
    | states TOK_BLEND blend_factor blend_factor ',' blend_factor blend_factor
                                            {
                                                ParserState& state = g.Back();
                                                state.blendSrc = $3;
                                                state.blendDst = $4;
                                                state.blendSrcAlpha = $6;
                                                state.blendDstAlpha = $7;
                                            }
    | states TOK_BLEND blend_factor blend_factor
                                            {
                                                ParserState& state = g.Back();
                                                state.blendSrc = state.blendSrcAlpha = $3;
                                                state.blendDst = state.blendDstAlpha = $4;
                                            }
    | states TOK_BLEND TOK_OFF              {
                                                ParserState& state = g.Back();
                                                state.blendSrc = state.blendSrcAlpha = ParserValue::Literal(1);
                                                state.blendDst = state.blendDstAlpha = ParserValue::Literal(0);
                                            }
    | states TOK_BLENDOP blend_op ',' blend_op  { g.Back().blendOp = $3; g.Back().blendOpAlpha = $5; }
    | states TOK_BLENDOP blend_op           { g.Back().blendOp = g.Back().blendOpAlpha = $3; }
    | states TOK_STENCIL '{' stencil_items '}'
                                            {
                                                const ParserState& inner = g.Back();
                                                ParserState& outer = Enclosing();
                                                outer.stencilPass = inner.stencilPass;
                                                outer.stencilFail = inner.stencilFail;
                                                outer.stencilZFail = inner.stencilZFail;
                                                outer.stencilComp = inner.stencilComp;
                                                outer.stencilPassFront = inner.stencilPassFront;
                                                outer.stencilFailFront = inner.stencilFailFront;
                                                outer.stencilZFailFront = inner.stencilZFailFront;
                                                outer.stencilCompFront = inner.stencilCompFront;
                                                outer.stencilPassBack = inner.stencilPassBack;
                                                outer.stencilFailBack = inner.stencilFailBack;
                                                outer.stencilZFailBack = inner.stencilZFailBack;
                                                outer.stencilCompBack = inner.stencilCompBack;
                                                outer.stencilReadMask = inner.stencilReadMask;
                                                outer.stencilWriteMask = inner.stencilWriteMask;
                                                outer.stencilRef = inner.stencilRef;
                                                g.PopState();
                                            }
    | states TOK_OFFSET value ',' value     { g.Back().offsetFactor = $3; g.Back().offsetUnits = $5; }
    | states TOK_GPUPROGRAMID TOK_NUMBER    { g.Back().gpuProgramID = ToInt($3); }
    | states TOK_PROGRAM TOK_STRING '{' subprograms '}'   { AddProgram($3, $5); }
    ;

fog_items:
    %empty                                  { g.PushState(); }
    | fog_items TOK_COLOR color             { g.Back().fogColor = $3; }
    | fog_items TOK_MODE TOK_FOGMODE        { g.Back().fogMode = $3; }
    | fog_items TOK_DENSITY value           { g.Back().fogDensity = $3; }
    | fog_items TOK_RANGE value ',' value   { g.Back().fogStart = $3; g.Back().fogEnd = $5; }
    ;

material_items:
    %empty                                  { g.PushState(); }
    | material_items TOK_AMBIENT color      { g.Back().ambient = $3; }
    | material_items TOK_DIFFUSE color      { g.Back().diffuse = $3; }
    | material_items TOK_SPECULAR color     { g.Back().specular = $3; }
    | material_items TOK_EMISSION color     { g.Back().emission = $3; }
    | material_items TOK_SHININESS value    { g.Back().shininess = $3; }
    ;

stencil_items:
    %empty                                  { g.PushState(); }
    | stencil_items TOK_REF value           { g.Back().stencilRef = $3; }
    | stencil_items TOK_READMASK value      { g.Back().stencilReadMask = $3; }
    | stencil_items TOK_WRITEMASK value     { g.Back().stencilWriteMask = $3; }
    | stencil_items TOK_COMP compare        { g.Back().stencilComp = $3; }
    | stencil_items TOK_STENCILPASS stencil_op   { g.Back().stencilPass = $3; }
    | stencil_items TOK_FAIL stencil_op     { g.Back().stencilFail = $3; }
    | stencil_items TOK_ZFAIL stencil_op    { g.Back().stencilZFail = $3; }
    | stencil_items TOK_COMPFRONT compare   { g.Back().stencilCompFront = $3; }
    | stencil_items TOK_PASSFRONT stencil_op     { g.Back().stencilPassFront = $3; }
    | stencil_items TOK_FAILFRONT stencil_op     { g.Back().stencilFailFront = $3; }
    | stencil_items TOK_ZFAILFRONT stencil_op    { g.Back().stencilZFailFront = $3; }
    | stencil_items TOK_COMPBACK compare    { g.Back().stencilCompBack = $3; }
    | stencil_items TOK_PASSBACK stencil_op { g.Back().stencilPassBack = $3; }
    | stencil_items TOK_FAILBACK stencil_op { g.Back().stencilFailBack = $3; }
    | stencil_items TOK_ZFAILBACK stencil_op     { g.Back().stencilZFailBack = $3; }
    ;

bind_list:
    TOK_BIND TOK_STRING ',' TOK_CHANNEL     {
                                                $$ = new ParserChannelBindings;
                                                AddChannelBinding(*$$, GetShaderChannelFromName($2), $4, true, g.errors);
                                                FreeTokenText($2);
                                            }
    | bind_list TOK_BIND TOK_STRING ',' TOK_CHANNEL
                                            {
                                                $$ = $1;
                                                AddChannelBinding(*$$, GetShaderChannelFromName($3), $5, true, g.errors);
                                                FreeTokenText($3);
                                            }
    ;

value:
    TOK_NUMBER                              { $$ = ParserValue::Literal($1); }
    | TOK_BRACKETNAME                       { $$ = ParserValue::Reference(PropertyID($1)); }
    ;

blend_factor:
    TOK_BRACKETNAME                         { $$ = ParserValue::Reference(PropertyID($1)); }
    | TOK_BLENDFACTOR                       { $$ = ParserValue::Literal((float)$1); }
    ;

blend_op:
    TOK_BRACKETNAME                         { $$ = ParserValue::Reference(PropertyID($1)); }
    | TOK_BLENDOPVALUE                      { $$ = ParserValue::Literal((float)$1); }
    ;

compare:
    TOK_BRACKETNAME                         { $$ = ParserValue::Reference(PropertyID($1)); }
    | TOK_COMPAREFUNC                       { $$ = ParserValue::Literal((float)$1); }
    ;

stencil_op:
    TOK_BRACKETNAME                         { $$ = ParserValue::Reference(PropertyID($1)); }
    | TOK_STENCILOP                         { $$ = ParserValue::Literal((float)$1); }
    ;

cull:
    TOK_BRACKETNAME                         { $$ = ParserValue::Reference(PropertyID($1)); }
    | TOK_CULLMODE                          { $$ = ParserValue::Literal((float)$1); }
    ;

color_mask:
    TOK_BRACKETNAME                         { $$ = ParserValue::Reference(PropertyID($1)); }
    | TOK_COLORMASKVALUE                    { $$ = ParserValue::Literal((float)$1); }
    | TOK_OFF                               { $$ = ParserValue::Literal(0); }
    ;

switch_value:
    TOK_BRACKETNAME                         { $$ = ParserValue::Reference(PropertyID($1)); }
    | TOK_ON                                { $$ = ParserValue::Literal(1); }
    | TOK_OFF                               { $$ = ParserValue::Literal(0); }
    ;

switch:
    TOK_ON                                  { $$ = 1; }
    | TOK_OFF                               { $$ = 0; }
    ;

color:
    '(' value ',' value ',' value ',' value ')'   { $$ = ParserColor{$2, $4, $6, $8, -1}; }
    | '(' value ',' value ',' value ')'     { $$ = ParserColor{$2, $4, $6, ParserValue::Literal(1), -1}; }
    | TOK_BRACKETNAME                       { $$ = ParserColor::Reference(PropertyID($1)); }
    ;

stages:
    %empty                                  { $$ = new std::vector<ParserTextureStage>; }
    | stages stage                          { $$ = $1; $$->push_back(*$2); delete $2; }
    ;

stage:
    TOK_SETTEXTURE TOK_BRACKETNAME          { $$ = new ParserTextureStage; $$->texturePropertyID = PropertyID($2); }
    | TOK_SETTEXTURE TOK_BRACKETNAME '{' stage_items '}'
                                            { $$ = $4; $$->texturePropertyID = PropertyID($2); }
    ;

stage_items:
    %empty                                  { $$ = new ParserTextureStage; }
    | stage_items TOK_CONSTANTCOLOR color   {
                                                $$ = $1;
                                                $$->constantColor[0] = $3.r;
                                                $$->constantColor[1] = $3.g;
                                                $$->constantColor[2] = $3.b;
                                                $$->constantColor[3] = $3.a;
                                                $$->constantColorPropertyID = $3.colorPropertyID;
                                                $$->hasConstantColor = true;
                                            }
    | stage_items TOK_COMBINE combiner      { $$ = $1; $$->rgbCombiner = $$->alphaCombiner = $3; }
    | stage_items TOK_COMBINE combiner ',' combiner
                                            { $$ = $1; $$->rgbCombiner = $3; $$->alphaCombiner = $5 | kAlphaCombinerSources; }
    | stage_items TOK_MATRIX TOK_BRACKETNAME  { $$ = $1; $$->matrixPropertyID = PropertyID($3); }
    ;

combiner:
    comb_source comb_scale                  { $$ = Combiner($2, $1, 0, 0); }
    | comb_source comb_op comb_source comb_scale   { $$ = Combiner($4, $1, $2, $3); }
    | comb_source '*' comb_source comb_scale       { $$ = Combiner($4, $1, 1, $3); }
    | comb_source '*' comb_source '+' comb_source comb_scale      { $$ = Combiner($6, $1, 0xA0 + $3, $5); }
    | comb_source '*' comb_source '+' '-' comb_source comb_scale  { $$ = Combiner($7, $1, 0xC0 + $3, $6); }
    | comb_source '*' comb_source '-' comb_source comb_scale      { $$ = Combiner($6, $1, 0xE0 + $3, $5); }
    ;

comb_source:
    TOK_COMBINERSOURCE                      { $$ = $1; }
    | TOK_ONE '-' TOK_COMBINERSOURCE        { $$ = $3 + 8; }
    ;

comb_op:
    '+'                                     { $$ = 2; }
    | '+' '-'                               { $$ = 3; }
    | '-'                                   { $$ = 4; }
    | TOK_DOT3                              { $$ = 6; }
    | TOK_DOT3RGBA                          { $$ = 7; }
    | TOK_LERP '(' TOK_COMBINERSOURCE ')'   { $$ = 0x80 + $3; }
    ;

comb_scale:
    %empty                                  { $$ = 1; }
    | TOK_DOUBLE                            { $$ = 2; }
    | TOK_QUAD                              { $$ = 4; }
    ;

subprograms:
    %empty                                  { $$ = new ParserProgram; }
    | subprograms TOK_SUBPROGRAM TOK_STRING '{' subprogram_open subprogram_items '}'
                                            {
                                                $$ = $1;
                                                if ($6)
                                                    $$->subPrograms.push_back($6);
                                                g.skipSubProgram = false;
                                                FreeTokenText($3);
                                            }
    | subprograms TOK_SUBPROGRAM '{' subprogram_items '}'
                                            {
                                                $$ = $1;
                                                if ($4)
                                                    $$->subPrograms.push_back($4);
                                                g.skipSubProgram = false;
                                            }
    ;

subprogram_open:
    %empty                                  { g.skipSubProgram = IsOtherPlatformProgram(g.targetPlatform, $<text>-1); }
    ;

subprogram_items:
    %empty                                  { $$ = g.skipSubProgram ? nullptr : new ParserSubProgram; }
    | subprogram_items TOK_STRING           { $$ = $1; if ($$) $$->source = $2; FreeTokenText($2); }
    | subprogram_items TOK_BIND TOK_STRING TOK_CHANNEL
                                            {
                                                $$ = $1;
                                                if ($$)
                                                    AddChannelBinding($$->bindings, GetShaderChannelFromName($3), $4, false, nullptr);
                                                FreeTokenText($3);
                                            }
    | subprogram_items TOK_FLOAT TOK_NUMBER TOK_BRACKETNAME             { $$ = $1; AddVector($$, 0, $3, $4, 1, @2.first_line); }
    | subprogram_items TOK_VECTOR TOK_NUMBER TOK_BRACKETNAME            { $$ = $1; AddVector($$, 0, $3, $4, 4, @2.first_line); }
    | subprogram_items TOK_VECTOR TOK_NUMBER TOK_BRACKETNAME TOK_NUMBER { $$ = $1; AddVector($$, 0, $3, $4, ToInt($5), @2.first_line); }
    | subprogram_items TOK_SCALARINT TOK_NUMBER TOK_BRACKETNAME         { $$ = $1; AddVector($$, 1, $3, $4, 1, @2.first_line); }
    | subprogram_items TOK_VECTORINT TOK_NUMBER TOK_BRACKETNAME TOK_NUMBER  { $$ = $1; AddVector($$, 1, $3, $4, ToInt($5), @2.first_line); }
    | subprogram_items TOK_SCALARBOOL TOK_NUMBER TOK_BRACKETNAME        { $$ = $1; AddVector($$, 2, $3, $4, 1, @2.first_line); }
    | subprogram_items TOK_VECTORBOOL TOK_NUMBER TOK_BRACKETNAME TOK_NUMBER { $$ = $1; AddVector($$, 2, $3, $4, ToInt($5), @2.first_line); }
    | subprogram_items TOK_MATRIX TOK_NUMBER TOK_BRACKETNAME            { $$ = $1; AddMatrix($$, $3, $4, 4, @2.first_line); }
    | subprogram_items TOK_MATRIX TOK_NUMBER TOK_BRACKETNAME TOK_NUMBER { $$ = $1; AddMatrix($$, $3, $4, ToInt($5), @2.first_line); }
    | subprogram_items TOK_SETTEXTURE TOK_NUMBER TOK_BRACKETNAME TOK_TEXTUREDIM TOK_NUMBER
                                            {
                                                $$ = $1;
                                                if ($$)
                                                    AddTextureParam(*$$, ToInt($3), $4, $5, ToInt($6), g.errors, @2.first_line);
                                                FreeTokenText($4);
                                            }
    | subprogram_items TOK_SETTEXTURE TOK_NUMBER TOK_BRACKETNAME TOK_TEXTUREDIM
                                            {
                                                $$ = $1;
                                                if ($$)
                                                    AddTextureParam(*$$, ToInt($3), $4, $5, ToInt($3), g.errors, @2.first_line);
                                                FreeTokenText($4);
                                            }
    | subprogram_items TOK_SETTEXTURE TOK_BRACKETNAME TOK_TEXTUREDIM
                                            {
                                                $$ = $1;
                                                if ($$)
                                                    AddTextureParam(*$$, $3, $4, g.errors, @2.first_line);
                                                FreeTokenText($3);
                                            }
    | subprogram_items TOK_KEYWORDS '{' keyword_list '}'
                                            { $$ = $1; if ($$) SetKeywords(*$$, *$4); delete $4; }
    | subprogram_items TOK_CONSTBUFFER TOK_STRING TOK_NUMBER
                                            {
                                                $$ = $1;
                                                if ($$)
                                                    AddConstantBuffer(*$$, $3, ToInt($4), g.errors, @2.first_line);
                                                FreeTokenText($3);
                                            }
    | subprogram_items TOK_BINDCB TOK_STRING TOK_NUMBER
                                            {
                                                $$ = $1;
                                                if ($$)
                                                    BindConstantBuffer(*$$, $3, ToInt($4), g.errors, @2.first_line);
                                                FreeTokenText($3);
                                            }
    | subprogram_items TOK_SETBUFFER TOK_NUMBER TOK_BRACKETNAME
                                            {
                                                $$ = $1;
                                                if ($$)
                                                    AddBufferParam(*$$, $4, ToInt($3), g.errors, @2.first_line);
                                                FreeTokenText($4);
                                            }
    ;

keyword_list:
    %empty                                  { $$ = new std::vector<std::string>; }
    | keyword_list TOK_STRING               { $$ = $1; $$->push_back($2); FreeTokenText($2); }
    ;

%%

static int lumacrest_lex()
{
    const int kind = ScanToken();
    // The line a token ends on, for messages about the items it belongs to.
    lumacrest_lloc.first_line = lumacrest_lloc.last_line = g_ParseLine;
    lumacrest_lloc.first_column = lumacrest_lloc.last_column = 0;
    switch (kind)
    {
        case TOK_IDENTIFIER:
        case TOK_STRING:
        case TOK_BRACKETNAME:
            lumacrest_lval.text = TokenValue.text;
            break;
        case TOK_NUMBER:
            lumacrest_lval.floatValue = TokenValue.floatValue;
            break;
        default:
            lumacrest_lval.intValue = TokenValue.intValue;
            break;
    }
    return kind;
}

static void lumacrest_error(const char* message)
{
    ReportParseError(message);
}

#if LUMACREST_COUNT_REDUCTIONS
#include <cstdarg>

namespace
{
int s_Reductions[YYNRULES + 1];
}

static int LumacrestTrace(FILE*, const char* format, ...)
{
    static const char kReducing[] = "Reducing stack by rule %d";
    if (strncmp(format, kReducing, sizeof(kReducing) - 1) != 0)
        return 0;
    va_list args;
    va_start(args, format);
    const int rule = va_arg(args, int);
    va_end(args);
    if (rule >= 0 && rule <= YYNRULES)
        ++s_Reductions[rule];
    return 0;
}

namespace Lumacrest
{
int GetGrammarRuleCount()
{
    return YYNRULES;
}

int GetGrammarReductions(int rule)
{
    return rule >= 0 && rule <= YYNRULES ? s_Reductions[rule] : 0;
}

void ResetGrammarReductions()
{
    for (int& count : s_Reductions)
        count = 0;
}

int GetGrammarRuleLine(int rule)
{
    // The trace numbers rules from 0 ($accept); the line table has an unused entry in front.
    return rule >= 0 && rule < YYNRULES ? yyrline[rule + 1] : 0;
}
} // namespace Lumacrest
#endif

namespace Lumacrest
{
int ParseShaderTokens()
{
#if LUMACREST_COUNT_REDUCTIONS
    lumacrest_debug = 1;
#endif
    return lumacrest_parse();
}
} // namespace Lumacrest
