#pragma once
// The engine's render-state codes as GL enumerants, and the check of a description's codes before a
// state object is built from it (descriptions come from shader text, so a code may be out of range).

#include <cstdint>

struct GfxBlendStateDesc;
struct GfxDepthStateDesc;
struct GfxStencilStateDesc;
struct GfxRasterStateDesc;

// The code must be in range (SanitizeXxx has run).
uint32_t GLCompareFunction(int code);
uint32_t GLBlendFactor(int code);
uint32_t GLBlendEquation(int code);
uint32_t GLStencilOp(int code);

// Each replaces a code outside its table by the field's neutral value, logging an error that names the
// field and the value.
void SanitizeBlendStateDesc(GfxBlendStateDesc& desc);
void SanitizeDepthStateDesc(GfxDepthStateDesc& desc);
void SanitizeStencilStateDesc(GfxStencilStateDesc& desc);
void SanitizeRasterStateDesc(GfxRasterStateDesc& desc);
