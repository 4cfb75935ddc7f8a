/*
 * These tests drive a ShaderState against a fake graphics device and compare what it builds and
 * issues: clamped state descriptions, property hashes, collected property IDs, support checks and
 * the order of device calls. The usual path is to fill a PropertySheet, set state fields to
 * literals or property references, prepare states with EnsureDeviceStates, then call Apply and
 * look at what the device logged. Keywords, capabilities, the stencil switch and the error shader
 * hook are process-wide, so a test that changes one of them sets it back before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Lumacrest/Program.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/RuntimeTests/ShaderTestDevice.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Lumacrest/ShaderState.h"
#include "Runtime/Shaders/Lumacrest/SubProgram.h"

namespace
{
using namespace Lumacrest;

// Sheets and state fields are both keyed by this index and not by the name, so a test takes it
// once and uses it on both sides.
int ID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

// A property ID of -1 marks the number itself as the value; with Ref the number is ignored and the
// value comes from the sheet.
ShaderValue Lit(float v) { return ShaderValue{v, -1}; }
ShaderValue Ref(int id) { return ShaderValue{0.0f, id}; }

// Owns the one reference that creating the sheet gives and drops it through Release. Declared
// after the device in the tests, so the sheet goes before the device is torn down.
struct SheetHolder
{
    PropertySheet* sheet = new PropertySheet();
    ~SheetHolder() { sheet->Release(); }
    PropertySheet* operator->() { return sheet; }
};

// One property feeds five fields, so each row holds a single float against five ranges. For
// example 12.5 truncates to 12, which stands as a blend operation and as a mask, but is cut to 2
// for cull, 10 for a blend factor and 8 for the compare function. NaN has to end up as 0 in every
// field.
TEST(ShaderState, IntegerSettingsTruncateAndClampIntoTheirRanges)
{
    ScopedShaderTestDevice device;
    SheetHolder sheet;
    const int cullID = ID("_Cull");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float value;
        int cull, blend, op, mask, func;
    };
    // Cull 0..2, blend factors 0..10, operations 0..20, colour mask 0..15, compare 0..8.
    const Case cases[] = {
        {2.7f, 2, 2, 2, 2, 2},    {-1.0f, 0, 0, 0, 0, 0},   {5.0f, 2, 5, 5, 5, 5},   {0.99f, 0, 0, 0, 0, 0},
        {12.5f, 2, 10, 12, 12, 8}, {1e30f, 2, 10, 20, 15, 8}, {-1e30f, 0, 0, 0, 0, 0}, {nan, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        sheet->SetFloat(cullID, c.value);
        ShaderState state;
        state.cullMode = Ref(cullID);
        state.srcBlend = Ref(cullID);
        state.blendOp = Ref(cullID);
        state.colorMask = Ref(cullID);
        state.depthTest = Ref(cullID);
        GfxBlendStateDesc blend;
        GfxDepthStateDesc depth;
        GfxRasterStateDesc raster;
        state.BuildBlendDesc(sheet.sheet, blend);
        state.BuildDepthDesc(sheet.sheet, depth);
        state.BuildRasterDesc(sheet.sheet, raster);
        EXPECT_EQ(raster.cullMode, c.cull) << "value " << c.value;
        EXPECT_EQ(blend.srcBlend, c.blend) << "value " << c.value;
        EXPECT_EQ(blend.blendOp, c.op) << "value " << c.value;
        EXPECT_EQ(blend.writeMask, c.mask) << "value " << c.value;
        EXPECT_EQ(depth.depthFunc, c.func) << "value " << c.value;
    }

    // Literals; offset units unclamped but saturating, the factor as given, masks cut to a byte.
    ShaderState state;
    // This field is an on/off switch: truncation would turn 0.5 into 0, yet the description must
    // hold 1.
    state.depthWrite = Lit(0.5f);
    // Truncation goes toward zero, so -3.9 becomes -3 and not -4.
    state.offsetUnits = Lit(-3.9f);
    state.offsetFactor = Lit(-1.25f);
    // 0x1F0 is 496. Keeping the low byte gives 0xF0, whereas a clamp to 255 would give 0xFF, so
    // the expected value tells the two apart.
    state.stencilReadMask = Lit(0x1F0);
    state.stencilWriteMask = Lit(nan);
    state.alphaToMask = Lit(2);
    GfxBlendStateDesc blend;
    GfxDepthStateDesc depth;
    GfxRasterStateDesc raster;
    GfxStencilStateDesc stencil;
    // No sheet is needed here, because the fields under test hold literals.
    state.BuildBlendDesc(nullptr, blend);
    state.BuildDepthDesc(nullptr, depth);
    state.BuildRasterDesc(nullptr, raster);
    state.BuildStencilDesc(nullptr, 0, stencil);
    EXPECT_EQ(depth.depthWrite, 1);
    EXPECT_EQ(raster.depthBias, -3);
    EXPECT_FLOAT_EQ(raster.slopeScaledDepthBias, -1.25f);
    EXPECT_EQ(stencil.readMask, 0xF0);
    EXPECT_EQ(stencil.writeMask, 0);
    EXPECT_EQ(blend.reserved, 1) << "alpha to mask";
    // 1e20 does not fit an int, and a plain cast of it is undefined in C++, so the conversion has
    // to stop at the largest int.
    state.offsetUnits = Lit(1e20f);
    state.BuildRasterDesc(nullptr, raster);
    EXPECT_EQ(raster.depthBias, 2147483647);
}

// The general set is copied to a face only if the cull mode leaves that face drawn: cull 2 leaves
// the front, 1 the back and 0 both. The other face keeps operation 0.
TEST(ShaderState, GeneralStencilSetFillsTheFacesThatAreDrawn)
{
    ScopedShaderTestDevice device;
    ShaderState state;
    // The first value comes out as the compare function (8) and the second as the pass operation
    // (2).
    state.stencil[ShaderState::kStencilGeneral] = StencilOperations{Lit(8), Lit(2), Lit(0), Lit(0)}; // Always, Replace
    struct Case
    {
        int cull;
        bool front, back;
    };
    const Case cases[] = {{2, true, false}, {1, false, true}, {0, true, true}};
    for (const Case& c : cases)
    {
        GfxStencilStateDesc desc;
        state.BuildStencilDesc(nullptr, c.cull, desc);
        EXPECT_EQ(desc.enabled, 1) << "cull " << c.cull;
        EXPECT_EQ(desc.stencilPassOpFront, c.front ? 2 : 0) << "cull " << c.cull;
        EXPECT_EQ(desc.stencilPassOpBack, c.back ? 2 : 0) << "cull " << c.cull;
        // The function is 8 on both faces whatever the cull mode, so a face that is not drawn
        // still gets 8 and differs only in its operation.
        EXPECT_EQ(desc.stencilFuncFront, 8);
        EXPECT_EQ(desc.stencilFuncBack, 8);
        EXPECT_EQ(desc.readMask, 255);
        EXPECT_EQ(desc.writeMask, 255);
    }
    ShaderState plain;
    GfxStencilStateDesc desc;
    plain.BuildStencilDesc(nullptr, 0, desc);
    EXPECT_EQ(desc.enabled, 0) << "only default sets";
    // A set that names a property is not a default set, whatever the property holds.
    plain.stencil[ShaderState::kStencilBack].function = Ref(ID("_StencilComp"));
    // Without a sheet the reference resolves to 0. The back function therefore comes out as 0, and
    // still the stencil must be enabled, since the decision rests on the reference and not on its
    // value.
    plain.BuildStencilDesc(nullptr, 0, desc);
    EXPECT_EQ(desc.enabled, 1);
    EXPECT_EQ(desc.stencilFuncBack, 0);
    EXPECT_EQ(desc.stencilPassOpFront, 0);
}

// The hash runs over the raw bytes of the resolved floats in the order of the IDs, so both the
// order and the exact bit patterns matter to the key.
TEST(ShaderState, PropertyHashIsMurmurOfTheResolvedFloats)
{
    ScopedShaderTestDevice device;
    SheetHolder sheet;
    const int a = ID("_SrcBlend"), b = ID("_DstBlend"), c = ID("_Undeclared");
    sheet->SetFloat(a, 5);
    sheet->SetFloat(b, 10);
    const int ids[] = {a, b, c};
    // The third ID is never set on the sheet. It has to add four bytes of 0.0f instead of being
    // skipped, which makes 3 * 4 = 12 bytes.
    const float values[] = {5, 10, 0};
    uint8_t buffer[12];
    std::memcpy(buffer, values, sizeof(values));
    EXPECT_EQ(ShaderState::ComputePropertiesHash(ids, 3, sheet.sheet), MurmurHash2A(buffer, 12, 0x9747b28c));
    // An empty ID list must give exactly 0, whatever the sheet holds.
    EXPECT_EQ(ShaderState::ComputePropertiesHash(ids, 0, sheet.sheet), 0u);

    // Past 124 blocks the buffer leaves the stack; the result is the same function of the values.
    std::vector<int> many(600, a);
    // 600 IDs make 2400 bytes. They all name one property, so this also shows that repeated IDs
    // are hashed each time and not folded into one.
    std::vector<float> manyValues(600, 5.0f);
    EXPECT_EQ(ShaderState::ComputePropertiesHash(many.data(), many.size(), sheet.sheet),
              MurmurHash2A(manyValues.data(), 600 * 4, 0x9747b28c));
}

// A property counts as declared if the defaults sheet has it. Two fields naming the same property
// must give one entry, and the shader-wide list passed in grows only by IDs it does not hold yet.
TEST(ShaderState, CollectsSheetPropertyIDsOnceAndNotesUndeclaredOnes)
{
    ScopedShaderTestDevice device;
    SheetHolder defaults;
    const int declared = ID("_Declared"), undeclared = ID("_Undeclared");
    defaults->SetFloat(declared, 1);
    ShaderState state;
    state.srcBlend = Ref(declared);
    state.dstBlend = Ref(declared);
    state.cullMode = Ref(0x40000001); // built-in: skipped
    state.alphaTestRef = Ref(undeclared); // read at every apply: not collected
    dynamic_array<int> shaderIDs;
    shaderIDs.push_back(declared);
    state.CollectPropertyIDs(*defaults.sheet, shaderIDs);
    ASSERT_EQ(state.GetReferencedPropertyIDs().size(), 1u);
    EXPECT_EQ(state.GetReferencedPropertyIDs()[0], declared);
    EXPECT_FALSE(state.DependsOnUndeclaredProperties());
    EXPECT_EQ(shaderIDs.size(), 1u);
    // The same ID was passed over in alphaTestRef, but a stencil operation is part of a prepared
    // device state, so here it is collected and sets the undeclared flag.
    state.stencil[ShaderState::kStencilBack].depthFail = Ref(undeclared);
    // Collecting a second time must not list the first ID again: the result is two entries, not
    // three.
    state.CollectPropertyIDs(*defaults.sheet, shaderIDs);
    EXPECT_EQ(state.GetReferencedPropertyIDs().size(), 2u);
    EXPECT_TRUE(state.DependsOnUndeclaredProperties());
    EXPECT_EQ(shaderIDs.size(), 2u);
}

// Each row is checked with all five blend capabilities on, then with just the one it needs off.
// The row with nullptr needs none of them and is only checked for support.
TEST(ShaderState, SupportFollowsTheBlendCapabilities)
{
    ScopedShaderTestDevice device;
    // A full copy, because the loop below leaves flags changed in the global capabilities.
    const GraphicsCaps saved = GetGraphicsCaps();
    struct Case
    {
        float src, dst, srcAlpha, dstAlpha, op, opAlpha;
        // A pointer to member lets a row name the flag that is to be switched off.
        bool GraphicsCaps::*needed;
    };
    // Colour and alpha use the same factors except in the fifth row, where 5, 10 against 1, 0
    // brings in the separate alpha capability. Operation 1 depends on subtract, 4 on min/max and 7
    // on the advanced operations.
    const Case cases[] = {
        {3, 0, 3, 0, 0, 0, &GraphicsCaps::hasBlendColorFactors},
        {6, 0, 6, 0, 0, 0, &GraphicsCaps::hasBlendColorFactors},
        {1, 2, 1, 2, 0, 0, &GraphicsCaps::hasBlendColorFactors},
        {1, 4, 1, 4, 0, 0, &GraphicsCaps::hasBlendColorFactors},
        {5, 10, 1, 0, 0, 0, &GraphicsCaps::hasSeparateAlphaBlend},
        {1, 1, 1, 1, 1, 1, &GraphicsCaps::hasBlendSubtract},
        {1, 1, 1, 1, 0, 0, nullptr},
        {1, 1, 1, 1, 4, 4, &GraphicsCaps::hasBlendMinMax},
        {1, 1, 1, 1, 7, 7, &GraphicsCaps::hasBlendAdvancedOps},
    };
    for (const Case& c : cases)
    {
        ShaderState state;
        state.srcBlend = Lit(c.src);
        state.dstBlend = Lit(c.dst);
        state.srcBlendAlpha = Lit(c.srcAlpha);
        state.dstBlendAlpha = Lit(c.dstAlpha);
        state.blendOp = Lit(c.op);
        state.blendOpAlpha = Lit(c.opAlpha);
        state.EnsureDeviceStates(0, nullptr);
        GetGraphicsCaps().hasBlendColorFactors = GetGraphicsCaps().hasSeparateAlphaBlend = true;
        GetGraphicsCaps().hasBlendSubtract = GetGraphicsCaps().hasBlendMinMax = true;
        GetGraphicsCaps().hasBlendAdvancedOps = true;
        EXPECT_TRUE(state.IsSupported()) << c.src << " " << c.dst << " op " << c.op;
        if (c.needed)
        {
            // The states are not rebuilt between the two checks, so IsSupported has to read the
            // capabilities at the time of the call.
            GetGraphicsCaps().*c.needed = false;
            EXPECT_FALSE(state.IsSupported()) << c.src << " " << c.dst << " op " << c.op;
        }
    }
    GetGraphicsCaps() = saved;


    {
        // The same kind of variant is accepted under renderer type 4 in
        // ApplyHandsTheStateOverInOrder. Under type 8 SetProgram must refuse it: it returns 0,
        // keeps no pointer and leaves the state marked with an error.
        device->SetRendererType(8);
        Program* invalid = new Program(1, kProgramVertex);
        invalid->AddSubProgram(new SubProgram("x", 1, nullptr), 0, 0);
        ShaderState state;
        EXPECT_EQ(state.SetProgram(kProgramVertex, invalid, nullptr), 0u);
        EXPECT_TRUE(state.HasProgramErrors());
        EXPECT_FALSE(state.IsSupported());
        EXPECT_EQ(state.GetProgram(kProgramVertex), nullptr);
        // The refused program was not taken over, so the test still has its own reference to drop.
        invalid->Release();
    }
}

TEST(ShaderState, ApplyHandsTheStateOverInOrder)
{
    ScopedShaderTestDevice device;
    device->SetRendererType(4);
    SheetHolder sheet;
    const int refID = ID("_Cutoff"), stencilID = ID("_Stencil");
    sheet->SetFloat(refID, 0.25f);
    sheet->SetFloat(stencilID, 3.7f);
    Program* program = new Program(1, kProgramVertex);
    program->AddSubProgram(new SubProgram("x", 1, nullptr), 0, 0);
    ShaderState state;
    state.SetProgram(kProgramVertex, program, nullptr);
    // Creation counts as one reference and SetProgram adds another, so after this release the
    // count is back at 1 and the pointer may still be read.
    program->Release();
    EXPECT_EQ(program->GetRefCount(), 1) << "the state holds the reference";
    state.fogMode = 2;
    state.alphaTestRef = Ref(refID);
    state.stencilRef = Ref(stencilID);
    state.color = ShaderColorValue::Literal(1, 0.5f, 0.25f, 1);
    // Prepares the entry that Apply binds. The key 0 here is the one passed as the first argument
    // of Apply below.
    state.EnsureDeviceStates(0, nullptr);

    const ShaderChannelBindings* channels = state.Apply(0, sheet.sheet, nullptr);
    ASSERT_NE(channels, nullptr) << "the vertex variant's bindings";
    // The vertex variant reaches the device as a null program, yet its presence brings in
    // SetMaterial: lighting is off, and the second list, made without the program, has no such
    // call.
    const std::vector<std::string> expected = {"EnableFog 2",   "SetShaderProgram none", "SetFFLighting 0 0 0",
                                               "SetMaterial",   "SetColor",              "SetBlendState",
                                               "SetDepthState", "SetRasterState",        "SetStencilState"};
    EXPECT_EQ(device->calls, expected);
    EXPECT_FLOAT_EQ(device->alphaRef, 0.25f);
    // The stencil reference is truncated from 3.7 to 3, while the alpha reference above stays a
    // float.
    EXPECT_EQ(device->stencilRef, 3);
    EXPECT_FLOAT_EQ(device->color[1], 0.5f);

    // Global fog mode, stencil use switched off, no vertex program: no material.
    device->calls.clear();
    state.fogMode = -1;
    state.ReleasePrograms();
    SetStencilUseAllowed(false);
    EXPECT_EQ(state.Apply(0, sheet.sheet, nullptr), nullptr);
    // Switched back right after the apply, because the flag is global and later tests expect
    // SetStencilState.
    SetStencilUseAllowed(true);
    const std::vector<std::string> second = {"DisableFog",    "SetShaderProgram none", "SetFFLighting 0 0 0",
                                             "SetColor",      "SetBlendState",         "SetDepthState",
                                             "SetRasterState"};
    EXPECT_EQ(device->calls, second);
}

// The variant drawn is the one the keyword set of this apply selects, also when the same pass was
// applied under other keywords or with another program just before.
TEST(ShaderState, ApplyDrawsTheVariantOfTheCurrentKeywordsAndPrograms)
{
    ScopedShaderTestDevice device;
    device->SetRendererType(4);
    SheetHolder sheet;
    const int keyword = ShaderKeywordMap::Create("CHOICE_FOLLOWS_KEYWORDS");
    // The keyword mask has 64 bits, and a shift by 64 or more would be undefined.
    ASSERT_LT(keyword, 64);
    const UInt64 bit = 1ull << keyword;
    Program* program = new Program(2, kProgramVertex);
    SubProgram* plain = new SubProgram("plain", 5, nullptr);
    SubProgram* keyed = new SubProgram("keyed", 5, nullptr);
    program->AddSubProgram(plain, 0, 0);
    // The mask is passed as its low and high halves. Keyword 35, for example, gives 0 in the low
    // half and 8 in the high one.
    program->AddSubProgram(keyed, (uint32_t)bit, (uint32_t)(bit >> 32));
    ShaderState state;
    state.SetProgram(kProgramVertex, program, nullptr);
    program->Release();
    state.EnsureDeviceStates(0, nullptr);

    const ShaderKeywordSet saved = g_ShaderKeywords;
    struct Step
    {
        bool keywordOn;
        SubProgram* expected;
    };
    // Each setting is applied twice before it changes, so a choice kept from the last apply gets
    // used and must then be dropped when the keyword flips. The last step returns to the first
    // variant.
    const Step steps[] = {{false, plain}, {false, plain}, {true, keyed}, {true, keyed}, {false, plain}};
    for (const Step& step : steps)
    {
        g_ShaderKeywords.SetMask(step.keywordOn ? bit : 0);
        // Each variant has its own channel bindings, so the returned address tells which one was
        // chosen.
        EXPECT_EQ(state.Apply(0, sheet.sheet, nullptr), &step.expected->GetChannels())
            << "keyword " << (step.keywordOn ? "on" : "off");
    }

    // A program set after the choice was made is the one drawn.
    Program* other = new Program(1, kProgramVertex);
    SubProgram* replacement = new SubProgram("other", 5, nullptr);
    other->AddSubProgram(replacement, 0, 0);
    // The keyword is still off from the last step, so the new program is the only thing that can
    // bring about a new choice.
    state.SetProgram(kProgramVertex, other, nullptr);
    other->Release();
    EXPECT_EQ(state.Apply(0, sheet.sheet, nullptr), &replacement->GetChannels());
    g_ShaderKeywords = saved;
}

TEST(ShaderState, UndeclaredPropertiesRehashAtEveryApply)
{
    ScopedShaderTestDevice device;
    SheetHolder defaults, sheet;
    const int blendID = ID("_Blend");
    ShaderState state;
    state.srcBlend = Ref(blendID);
    dynamic_array<int> shaderIDs;
    // The defaults sheet is empty, which is what makes the property undeclared.
    state.CollectPropertyIDs(*defaults.sheet, shaderIDs);
    ASSERT_TRUE(state.DependsOnUndeclaredProperties());
    // Prepares entry 0 under key 0. The apply below passes key 0 as well, but must work out its
    // own key from the sheet and add entry 1.
    state.EnsureDeviceStates(0, defaults.sheet);
    sheet->SetFloat(blendID, 5);
    state.Apply(0, sheet.sheet, nullptr);
    ASSERT_EQ(state.GetDeviceStates().size(), 2u);
    EXPECT_EQ(state.GetDeviceStates()[1].blend->sourceState.srcBlend, 5);
    const int ids[] = {blendID};
    EXPECT_EQ(state.GetDeviceStates()[1].key, ShaderState::ComputePropertiesHash(ids, 1, sheet.sheet));
    state.Apply(0, sheet.sheet, nullptr);
    EXPECT_EQ(state.GetDeviceStates().size(), 2u) << "same values, same key";
    // A new value means a new key and so a third entry; the earlier ones stay in the list.
    sheet->SetFloat(blendID, 1);
    state.Apply(0, sheet.sheet, nullptr);
    EXPECT_EQ(state.GetDeviceStates().size(), 3u);
}

// An apply in the same circumstances issues what the last one resolved: a caller's other property key
// on the same sheet takes that key's states, and states made for a key afterwards are taken from then on.
TEST(ShaderState, AKeptApplyFollowsThePropertyKeyAndStatesMadeLater)
{
    ScopedShaderTestDevice device;
    // The first two sheets serve only to build states. The sheet that is applied stays empty, so
    // the blend state bound can only come from the key.
    SheetHolder first, second, sheet;
    const int blendID = ID("_KeyBlend");
    first->SetFloat(blendID, 1);
    second->SetFloat(blendID, 5);
    ShaderState state;
    state.srcBlend = Ref(blendID);
    state.EnsureDeviceStates(1, first.sheet);
    const GfxBlendState* one = state.GetDeviceStates()[0].blend;
    state.Apply(1, sheet.sheet, nullptr);
    // Applied twice so that the second call can reuse what the first resolved.
    state.Apply(1, sheet.sheet, nullptr);
    EXPECT_EQ(device->blend, one);
    // No states for key 2 yet: the first prepared ones.
    state.Apply(2, sheet.sheet, nullptr);
    EXPECT_EQ(device->blend, one);
    // The fallback just used for key 2 must not stick: once the key has states of its own, the
    // next apply has to take them.
    state.EnsureDeviceStates(2, second.sheet);
    ASSERT_EQ(state.GetDeviceStates().size(), 2u);
    const GfxBlendState* five = state.GetDeviceStates()[1].blend;
    ASSERT_EQ(five->sourceState.srcBlend, 5);
    // Keys alternate for two rounds, so each apply follows one with the other key.
    for (int i = 0; i < 2; ++i)
    {
        state.Apply(2, sheet.sheet, nullptr);
        EXPECT_EQ(device->blend, five) << "key 2, apply " << i;
        state.Apply(1, sheet.sheet, nullptr);
        EXPECT_EQ(device->blend, one) << "key 1, apply " << i;
    }
}

TEST(ShaderState, RecordingDeviceGetsTheUnresolvedValuesAndTheSheet)
{
    ScopedShaderTestDevice device;
    SheetHolder sheet;
    const int refID = ID("_Cutoff");
    sheet->SetFloat(refID, 0.75f);
    ShaderState state;
    state.alphaTestRef = Ref(refID);
    state.fogMode = 1;
    // Lighting brings in the material call, although this state has no program.
    state.lighting = true;
    state.EnsureDeviceStates(0, nullptr);
    state.Apply(0, sheet.sheet, nullptr);
    EXPECT_FLOAT_EQ(device->alphaRef, 0.75f) << "resolved for a device that does not record";

    device->SetRecording(true);
    device->calls.clear();
    // State, sheet and key are the same as before, so only the change of device mode can make the
    // apply record instead of issuing resolved values.
    state.Apply(0, sheet.sheet, nullptr);
    // The ID arrives in place of 0.75, along with the sheet to look it up in.
    EXPECT_EQ(device->recordedAlphaRefID, refID);
    EXPECT_EQ(device->recordedSheet, sheet.sheet);
    // Fog, material, colour and blend have recording forms, as they carry property values; the
    // other calls are the same on both kinds of device.
    const std::vector<std::string> expected = {"RecordEnableFog 1",   "SetShaderProgram none", "SetFFLighting 1 0 0",
                                               "RecordSetMaterial",   "RecordSetColor",        "RecordSetBlendState",
                                               "SetDepthState",       "SetRasterState",        "SetStencilState"};
    EXPECT_EQ(device->calls, expected);
    device->SetRecording(false);
}
} // namespace

namespace
{
// The hook has no parameter for test data, so it passes its results, and gets the variant to hand
// out, through these globals.
const void* g_FailedShader = nullptr;
Lumacrest::SubProgram* g_ErrorVertex = nullptr;

int g_Substitutions = 0;

// All six slots are written, because they arrive holding the variants chosen before; a slot left
// alone would mix the failed shader with the error shader.
void SubstituteErrorShader(const Shader* failed, Lumacrest::SubProgram* out[6])
{
    ++g_Substitutions;
    g_FailedShader = failed;
    for (int i = 0; i < 6; ++i)
        out[i] = nullptr;
    out[Lumacrest::kProgramVertex] = g_ErrorVertex;
}

TEST(ShaderState, FragmentOnlyVariantOfType6IsReplacedByTheErrorShader)
{
    using namespace Lumacrest;
    ScopedShaderTestDevice device;
    Program* fragment = new Program(1, kProgramFragment);
    fragment->AddSubProgram(new SubProgram("type=6", 6, nullptr), 0, 0);
    ASSERT_TRUE(fragment->IsValid());
    ShaderState state;
    state.SetProgram(kProgramFragment, fragment, nullptr);
    fragment->Release();
    SubProgram errorVertex("type=1", 6, nullptr);
    g_ErrorVertex = &errorVertex;
    SubProgram* chosen[6];
    // Just an identity to compare: the hook stores the pointer and never reads through it.
    const Shader* shader = reinterpret_cast<const Shader*>(0x1234);
    state.SelectSubPrograms(shader, chosen);
    EXPECT_NE(chosen[kProgramFragment], nullptr) << "no hook installed: the variants stay";
    SetErrorShaderSubstitution(SubstituteErrorShader);
    state.SelectSubPrograms(shader, chosen);
    EXPECT_EQ(chosen[kProgramVertex], &errorVertex);
    EXPECT_EQ(chosen[kProgramFragment], nullptr);
    EXPECT_EQ(g_FailedShader, static_cast<const void*>(shader));

    // Every apply substitutes again and records the shader that failed at that apply, also once the
    // substituted program's layout is ready (an apply that could be kept).
    errorVertex.GetParams(0).MakeReady();
    // The direct SelectSubPrograms call above has already counted one substitution.
    g_Substitutions = 0;
    state.EnsureDeviceStates(0, nullptr);
    // A second address, so that a failed shader remembered from the first apply would show up.
    const Shader* later = reinterpret_cast<const Shader*>(0x5678);
    EXPECT_EQ(state.Apply(0, nullptr, shader), &errorVertex.GetChannels());
    EXPECT_EQ(state.Apply(0, nullptr, later), &errorVertex.GetChannels());
    EXPECT_EQ(g_Substitutions, 2);
    EXPECT_EQ(g_FailedShader, static_cast<const void*>(later));
    // The hook hands out a pointer to a local variable, so it is removed before that variable
    // goes.
    SetErrorShaderSubstitution(nullptr);
    // Drops the last reference to the fragment program. Its GPU program is the one made through
    // the device, hence the count of 1.
    state.ReleasePrograms();
    EXPECT_EQ(device->destroyedPrograms, 1) << "the fragment program left through the device";
}
} // namespace
