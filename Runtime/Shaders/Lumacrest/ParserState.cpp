/*
 * Provides the two starting points of a parsed state: the constructor's plain zeros and the
 * defaults of a shader. SetDefaults overwrites every field, so it can also reset a state already
 * in use. Its fog values refer to properties, while its other settings are literals.
 */
#include "Runtime/Shaders/Lumacrest/ParserState.h"

#include "Runtime/Core/Shaders/ShaderPropertyName.h"

namespace Lumacrest
{
namespace
{
const ParserValue kZero = ParserValue::Literal(0.0f);
const ParserColor kZeroColor = ParserColor::Literal(0, 0, 0, 0);

int PropertyID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}
} // namespace

// The bindings and tags are missing from the list because their own constructors already leave
// them unbound and empty.
ParserState::ParserState()
    : zTest(kZero), zWrite(kZero), alphaTestFunc(kZero), alphaTestRef(kZero), shininess(kZero), cull(kZero),
      offsetFactor(kZero), offsetUnits(kZero), lighting(false), alphaToMask(kZero), blendSrc(kZero), blendDst(kZero),
      blendSrcAlpha(kZero), blendDstAlpha(kZero), blendOp(kZero), blendOpAlpha(kZero), colorMask(kZero),
      color(kZeroColor), diffuse(kZeroColor), ambient(kZeroColor), specular(kZeroColor), emission(kZeroColor),
      separateSpecular(false), stencilPass(kZero), stencilFail(kZero), stencilZFail(kZero), stencilComp(kZero),
      stencilPassFront(kZero), stencilFailFront(kZero), stencilZFailFront(kZero), stencilCompFront(kZero),
      stencilPassBack(kZero), stencilFailBack(kZero), stencilZFailBack(kZero), stencilCompBack(kZero),
      stencilReadMask(kZero), stencilWriteMask(kZero), stencilRef(kZero), fogStart(kZero), fogEnd(kZero),
      fogDensity(kZero), fogColor(kZeroColor), fogMode(0), gpuProgramID(0), colorMaterial(0), lod(0)
{
}

void ParserState::SetDefaults()
{
    // Opaque, unlike the constructor's colours, whose alpha is 0.
    const ParserColor black = ParserColor::Literal(0, 0, 0, 1);
    name.clear();
    zTest = ParserValue::Literal(4);
    zWrite = ParserValue::Literal(1);
    alphaTestFunc = alphaTestRef = shininess = kZero;
    cull = ParserValue::Literal(2);
    offsetFactor = offsetUnits = kZero;
    lighting = false;
    alphaToMask = kZero;
    blendSrc = blendSrcAlpha = ParserValue::Literal(1);
    blendDst = blendDstAlpha = kZero;
    blendOp = blendOpAlpha = kZero;
    colorMask = ParserValue::Literal(15);
    color = diffuse = ambient = specular = emission = black;
    separateSpecular = false;
    // The plain, front and back stencil sets start out alike, so a default changed in one set has
    // to change in the other two to keep them so.
    stencilPass = stencilFail = stencilZFail = kZero;
    stencilPassFront = stencilFailFront = stencilZFailFront = kZero;
    stencilPassBack = stencilFailBack = stencilZFailBack = kZero;
    stencilComp = stencilCompFront = stencilCompBack = ParserValue::Literal(8);
    stencilReadMask = stencilWriteMask = ParserValue::Literal(255);
    stencilRef = kZero;
    // A reference keeps 0 as its number and takes its value from the property when the pass is
    // applied.
    fogStart = ParserValue::Reference(PropertyID("corva_FogStart"));
    fogEnd = ParserValue::Reference(PropertyID("corva_FogEnd"));
    fogDensity = ParserValue::Reference(PropertyID("corva_FogDensity"));
    fogColor = ParserColor::Reference(PropertyID("corva_FogColor"));
    // The constructor leaves the fog mode and program ID at 0, so the two starting points are not
    // interchangeable.
    fogMode = -1;
    gpuProgramID = -1;
    colorMaterial = 0;
    // A fresh record is needed because unbound is -1; zeroed memory would bind each target to
    // source 0.
    bindings = ParserChannelBindings();
    tags.clear();
    lod = 0;
}
} // namespace Lumacrest
