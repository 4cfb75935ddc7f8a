#pragma once
// Fixed-function state and the chosen GPU programs handed from a shader pass to the device: resolved
// against the property sheet, or, while the device records, as the unresolved values with the sheet.

class GfxDevice;
struct GfxBlendState;
struct ColorRGBAf;

namespace Lumacrest
{
struct ParserValue;
struct ParserColor;
class PropertySheet;
class SubProgram;
} // namespace Lumacrest

// The literal, or the sheet's float property when the value names one.
float ResolveShaderFloatValue(const Lumacrest::ParserValue& value, const Lumacrest::PropertySheet* sheet);
// The literal components, or the sheet's colour (vector) property when the value names one.
ColorRGBAf ResolveShaderColorValue(const Lumacrest::ParserColor& color, const Lumacrest::PropertySheet* sheet);

namespace GraphicsHelper
{
void SetBlendState(const GfxBlendState* state, const Lumacrest::ParserValue& alphaRef,
                   const Lumacrest::PropertySheet* sheet);
void SetMaterial(const Lumacrest::ParserColor& ambient, const Lumacrest::ParserColor& diffuse,
                 const Lumacrest::ParserColor& specular, const Lumacrest::ParserColor& emission,
                 const Lumacrest::ParserValue& shininess, const Lumacrest::PropertySheet* sheet);
void SetColor(const Lumacrest::ParserColor& color, const Lumacrest::PropertySheet* sheet);
void EnableFog(int fogMode, const Lumacrest::ParserValue& start, const Lumacrest::ParserValue& end,
               const Lumacrest::ParserValue& density, const Lumacrest::ParserColor& color,
               const Lumacrest::PropertySheet* sheet);
// The six subprograms chosen for a pass (any may be null) with their parameter values for the sheet.
void SetShaders(GfxDevice& device, Lumacrest::SubProgram* const subprograms[6], const Lumacrest::PropertySheet* sheet);
} // namespace GraphicsHelper
