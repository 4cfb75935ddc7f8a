#pragma once
// Fixed-function state and the chosen GPU programs handed from a shader pass to the device: resolved
// against the property sheet, or, while the device records, as the unresolved values with the sheet.

#include <cstdint>

class GfxDevice;
class GpuProgramParameters;
struct GfxBlendState;
struct ColorRGBAf;
struct TextureCombiners;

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
// What SetShaders handed a threadable device: the drawn subprogram (null for none) and its parameter
// set; whether the values came from the subprogram's kept buffer, and whether issuing the same again
// is right while the sheets keep their versions (no value came from the device's built-ins). Other
// devices are never reusable.
struct IssuedShaders
{
    Lumacrest::SubProgram* subprogram = nullptr;
    GpuProgramParameters* params = nullptr;
    bool keptValues = false;
    bool reusable = false;
};
// The six subprograms chosen for a pass (any may be null) with their parameter values for the sheet.
void SetShaders(GfxDevice& device, Lumacrest::SubProgram* const subprograms[6], const Lumacrest::PropertySheet* sheet,
                IssuedShaders* issued = nullptr);
// A pass's combiner record applied with the textures and constant colours of the sheet (the global
// sheet when none).
void SetTextureCombiners(GfxDevice& device, TextureCombiners* combiners, const Lumacrest::PropertySheet* sheet);
// The parameter set's values as read from the sheet (the global sheet when none), written at buffer
// (at most its values size); answers the end of what was written.
uint8_t* PrepareProgramValues(GpuProgramParameters& set, const Lumacrest::PropertySheet* sheet, uint8_t* buffer);
} // namespace GraphicsHelper
