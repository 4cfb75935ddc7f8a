#pragma once
// One block of fixed-function state while a shader is parsed: every Category, SubShader, Pass,
// Fog, Material and Stencil block works on a copy of the enclosing block's state.

#include <map>
#include <string>

#include "Runtime/Shaders/Lumacrest/ParserChannelBindings.h"
#include "Runtime/Shaders/Lumacrest/ParserValue.h"

namespace Lumacrest
{
// Tag-name ID to tag-value ID (GetShaderTagID).
typedef std::map<int, int> ParserTagMap;

struct ParserState
{
    std::string name;
    ParserValue zTest, zWrite, alphaTestFunc, alphaTestRef, shininess, cull, offsetFactor, offsetUnits;
    bool lighting;
    ParserValue alphaToMask, blendSrc, blendDst, blendSrcAlpha, blendDstAlpha, blendOp, blendOpAlpha, colorMask;
    ParserColor color, diffuse, ambient, specular, emission;
    bool separateSpecular;
    ParserValue stencilPass, stencilFail, stencilZFail, stencilComp;
    ParserValue stencilPassFront, stencilFailFront, stencilZFailFront, stencilCompFront;
    ParserValue stencilPassBack, stencilFailBack, stencilZFailBack, stencilCompBack;
    ParserValue stencilReadMask, stencilWriteMask, stencilRef;
    ParserValue fogStart, fogEnd, fogDensity;
    ParserColor fogColor;
    int fogMode;
    int gpuProgramID;
    int colorMaterial;
    ParserChannelBindings bindings;
    ParserTagMap tags;
    int lod;

    // Every value pair 0 with no property, no channel bound, no tags.
    ParserState();
    // The state every shader starts from; looks up the built-in fog properties each time.
    void SetDefaults();
};
} // namespace Lumacrest
