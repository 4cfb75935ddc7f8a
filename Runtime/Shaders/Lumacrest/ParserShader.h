#pragma once
// The records one parse produces: the shader with its properties and its flat list of
// subshaders (those written inside Category blocks included), each with its passes.

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Shaders/Lumacrest/ParserProperty.h"
#include "Runtime/Shaders/Lumacrest/ParserState.h"

namespace Lumacrest
{
struct ParserBasePass;

struct ParserSubShader
{
    std::vector<ParserBasePass*> passes;
    ParserTagMap tags;
    int lod = 0;

    ParserSubShader() = default;
    ParserSubShader(const ParserSubShader&) = delete;
    ParserSubShader& operator=(const ParserSubShader&) = delete;
    ~ParserSubShader();
};

struct ParserShader
{
    std::vector<ParserProperty> properties;
    std::vector<ParserSubShader*> subShaders;
    std::string name;
    std::string customEditor;
    std::string fallback;
    // (dependency name, shader name), in text order.
    std::vector<std::pair<std::string, std::string>> dependencies;
    bool fallbackOff = false;

    ParserShader() = default;
    ParserShader(const ParserShader&) = delete;
    ParserShader& operator=(const ParserShader&) = delete;
    ~ParserShader();
};
} // namespace Lumacrest
