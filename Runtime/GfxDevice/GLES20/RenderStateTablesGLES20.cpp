/*
 * Turns the engine's integer render-state codes into GL enumerants by direct table lookup, and
 * repairs descriptions so that those lookups stay in range. The order matters: a description goes
 * through its sanitizer first, and the codes it then holds index the tables without a further
 * check. Nothing here calls GL, and the sanitizers share CheckCode, which reports a bad code
 * through the engine log and carries on with a replacement.
 */
#include "Runtime/GfxDevice/GLES20/RenderStateTablesGLES20.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"

namespace
{
// The position in the table is the engine code, so a new code needs its entry at the matching
// place. Codes 0 and 8 both give GL_ALWAYS.
constexpr uint32_t kCompareFunctions[kFuncCount] = {GL_ALWAYS,   GL_NEVER,    GL_LESS,
                                                    GL_EQUAL,    GL_LEQUAL,   GL_GREATER,
                                                    GL_NOTEQUAL, GL_GEQUAL,   GL_ALWAYS};
constexpr uint32_t kBlendFactors[kBlendFactorCount] = {
    GL_ZERO,      GL_ONE,       GL_DST_COLOR,           GL_SRC_COLOR,
    GL_ONE_MINUS_DST_COLOR,     GL_SRC_ALPHA,           GL_ONE_MINUS_SRC_COLOR,
    GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,               GL_SRC_ALPHA_SATURATE,
    GL_ONE_MINUS_SRC_ALPHA};
// ES 2.0 core has add and the two subtractions; the last two equations need GL_EXT_blend_minmax on
// the device.
constexpr uint32_t kBlendEquations[kBlendOpCount] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT,
                                                     GL_MIN_EXT, GL_MAX_EXT};
constexpr uint32_t kStencilOps[kStencilOpCount] = {GL_KEEP,   GL_ZERO,   GL_REPLACE,   GL_INCR,
                                                   GL_DECR,   GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};

// Keeps `value` when it is below `count`, otherwise logs and stores `neutral`.
void CheckCode(const char* kind, const char* field, int32_t& value, int count, int neutral)
{
    if (value >= 0 && value < count)
        return;
    // A writeMask of 31 checked against 16 logs "Blend state: writeMask 31 is not a known code (0
    // to 15); using 15".
    std::string message = std::string(kind) + " state: " + field + " " + std::to_string(value) +
                          " is not a known code (0 to " + std::to_string(count - 1) + "); using " +
                          std::to_string(neutral);
    LogEngineMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0, 0);
    value = neutral;
}
} // namespace

uint32_t GLCompareFunction(int code) { return kCompareFunctions[code]; }
uint32_t GLBlendFactor(int code) { return kBlendFactors[code]; }
uint32_t GLBlendEquation(int code) { return kBlendEquations[code]; }
uint32_t GLStencilOp(int code) { return kStencilOps[code]; }

void SanitizeBlendStateDesc(GfxBlendStateDesc& desc)
{
    // Fields are replaced one by one. Source factor one, destination factor zero and add together
    // write the source colour unchanged.
    CheckCode("Blend", "srcBlend", desc.srcBlend, kBlendFactorCount, kBlendOne);
    CheckCode("Blend", "dstBlend", desc.dstBlend, kBlendFactorCount, kBlendZero);
    CheckCode("Blend", "srcBlendAlpha", desc.srcBlendAlpha, kBlendFactorCount, kBlendOne);
    CheckCode("Blend", "dstBlendAlpha", desc.dstBlendAlpha, kBlendFactorCount, kBlendZero);
    CheckCode("Blend", "blendOp", desc.blendOp, kBlendOpCount, kBlendOpAdd);
    CheckCode("Blend", "blendOpAlpha", desc.blendOpAlpha, kBlendOpCount, kBlendOpAdd);
    CheckCode("Blend", "alphaTest", desc.alphaTest, kFuncCount, kFuncDisabled);
    // The mask is a set of four bits, not a table index. A value with other bits is replaced
    // whole, not trimmed: 16 becomes 15, not 0.
    if ((desc.writeMask & ~15) != 0)
        CheckCode("Blend", "writeMask", desc.writeMask, 16, 15);
}

void SanitizeDepthStateDesc(GfxDepthStateDesc& desc)
{
    CheckCode("Depth", "depthFunc", desc.depthFunc, kFuncCount, kFuncDisabled);
}

void SanitizeStencilStateDesc(GfxStencilStateDesc& desc)
{
    // Always with keep lets the fragment pass and leaves the stencil buffer as it was.
    CheckCode("Stencil", "stencilFuncFront", desc.stencilFuncFront, kFuncCount, kFuncAlways);
    CheckCode("Stencil", "stencilPassOpFront", desc.stencilPassOpFront, kStencilOpCount, kStencilOpKeep);
    CheckCode("Stencil", "stencilFailOpFront", desc.stencilFailOpFront, kStencilOpCount, kStencilOpKeep);
    CheckCode("Stencil", "stencilZFailOpFront", desc.stencilZFailOpFront, kStencilOpCount, kStencilOpKeep);
    CheckCode("Stencil", "stencilFuncBack", desc.stencilFuncBack, kFuncCount, kFuncAlways);
    CheckCode("Stencil", "stencilPassOpBack", desc.stencilPassOpBack, kStencilOpCount, kStencilOpKeep);
    CheckCode("Stencil", "stencilFailOpBack", desc.stencilFailOpBack, kStencilOpCount, kStencilOpKeep);
    CheckCode("Stencil", "stencilZFailOpBack", desc.stencilZFailOpBack, kStencilOpCount, kStencilOpKeep);
}

void SanitizeRasterStateDesc(GfxRasterStateDesc& desc)
{
    CheckCode("Raster", "cullMode", desc.cullMode, kCullModeCount, kCullOff);
}
