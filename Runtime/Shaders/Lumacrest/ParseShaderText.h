#pragma once
// The parse driver: turns a shader text into a runtime shader, with fallbacks and UsePass
// references resolved through the caller's resolver and the device's unrunnable subshaders
// filtered out.

#include <cstddef>

namespace Lumacrest
{
class Pass;
class RuntimeShader;
class ShaderErrors;
class ShaderResolver;
class SubShader;
struct ParserBasePass;
struct ParserGrabPass;
struct ParserPass;
struct ParserShader;
struct ParserSubShader;

// Owned runtime shader, or null (the reasons are in errors). outParsed receives the parser
// records whenever the parse made them, also when the result is null; the caller deletes them.
RuntimeShader* ParseShaderText(const char* text, size_t length, ShaderResolver& resolver, ParserShader*& outParsed,
                               ShaderErrors& errors, int rendererType);

RuntimeShader* BuildRuntimeShader(const ParserShader& parsed, ShaderResolver& resolver, ShaderErrors& errors);
// Null when one of its UsePass references supplies no pass.
SubShader* BuildRuntimeSubShader(const ParserSubShader& parsed, ShaderResolver& resolver, ShaderErrors& errors);
Pass* BuildRuntimePass(const ParserPass& parsed, ShaderErrors& errors, SubShader& subShader);
Pass* BuildGrabPass(const ParserGrabPass& parsed);
} // namespace Lumacrest
