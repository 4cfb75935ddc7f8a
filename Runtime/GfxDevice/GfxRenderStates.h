#pragma once
// Render-state descriptions and the immutable state objects a device hands out for them. Descriptions
// are compared as raw bytes, so callers zero-fill one before setting its fields.

#include <cstdint>

// Codes of the engine's enumerations used in the descriptions.
enum CompareFunction
{
    kFuncDisabled = 0,
    kFuncNever = 1,
    kFuncLess = 2,
    kFuncEqual = 3,
    kFuncLEqual = 4,
    kFuncGreater = 5,
    kFuncNotEqual = 6,
    kFuncGEqual = 7,
    kFuncAlways = 8,
    kFuncCount = 9
};

enum BlendFactor
{
    kBlendZero = 0,
    kBlendOne = 1,
    kBlendDstColor = 2,
    kBlendSrcColor = 3,
    kBlendOneMinusDstColor = 4,
    kBlendSrcAlpha = 5,
    kBlendOneMinusSrcColor = 6,
    kBlendDstAlpha = 7,
    kBlendOneMinusDstAlpha = 8,
    kBlendSrcAlphaSaturate = 9,
    kBlendOneMinusSrcAlpha = 10,
    kBlendFactorCount = 11
};

enum BlendOp
{
    kBlendOpAdd = 0,
    kBlendOpSub = 1,
    kBlendOpRevSub = 2,
    kBlendOpMin = 3,
    kBlendOpMax = 4,
    kBlendOpCount = 5
};

enum StencilOp
{
    kStencilOpKeep = 0,
    kStencilOpZero = 1,
    kStencilOpReplace = 2,
    kStencilOpIncrSat = 3,
    kStencilOpDecrSat = 4,
    kStencilOpInvert = 5,
    kStencilOpIncrWrap = 6,
    kStencilOpDecrWrap = 7,
    kStencilOpCount = 8
};

enum CullMode
{
    kCullOff = 0,
    kCullFront = 1,
    kCullBack = 2,
    kCullModeCount = 3
};

struct GfxBlendStateDesc
{
    int32_t srcBlend;
    int32_t dstBlend;
    int32_t srcBlendAlpha;
    int32_t dstBlendAlpha;
    int32_t blendOp;
    int32_t blendOpAlpha;
    // Bits 8 red, 4 green, 2 blue, 1 alpha.
    int32_t writeMask;
    int32_t alphaTest;
    // Part of the key only; no device applies it.
    int32_t reserved;
};

// The descriptions spell their padding out, so that a value-initialised one compares bytewise equal
// to another whatever copies it went through.
struct GfxDepthStateDesc
{
    uint8_t depthWrite;
    uint8_t padding[3];
    int32_t depthFunc;
};

struct GfxStencilStateDesc
{
    uint8_t enabled;
    uint8_t readMask;
    uint8_t writeMask;
    uint8_t padding;
    int32_t stencilFuncFront;
    int32_t stencilPassOpFront;
    int32_t stencilFailOpFront;
    int32_t stencilZFailOpFront;
    int32_t stencilFuncBack;
    int32_t stencilPassOpBack;
    int32_t stencilFailOpBack;
    int32_t stencilZFailOpBack;
};

struct GfxRasterStateDesc
{
    int32_t cullMode;
    int32_t depthBias;
    float slopeScaledDepthBias;
};

struct GfxBlendState
{
    GfxBlendStateDesc sourceState;
};

struct GfxDepthState
{
    GfxDepthStateDesc sourceState;
    uint32_t glFunc;
};

struct GfxStencilState
{
    GfxStencilStateDesc sourceState;
    // In the order glStencilOp takes them: func, fail, depth-fail, pass; front then back.
    uint32_t glFuncFront;
    uint32_t glFailFront;
    uint32_t glDepthFailFront;
    uint32_t glPassFront;
    uint32_t glFuncBack;
    uint32_t glFailBack;
    uint32_t glDepthFailBack;
    uint32_t glPassBack;
};

struct GfxRasterState
{
    GfxRasterStateDesc sourceState;
};
