#pragma once
// The parse driver: turns a shader text into a runtime shader, with fallbacks and UsePass
// references resolved through the caller's resolver and the device's unrunnable subshaders
// filtered out.

#include <cstddef>
#include <string>

class Shader;
class UsedPropertyNameSet;

namespace Lumacrest
{
class Pass;
class Program;
class SubProgram;
struct ParserProgram;
struct ParserSubProgram;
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
// owner is the shader asset being built (null in tests).
Pass* BuildRuntimePass(const ParserPass& parsed, ShaderErrors& errors, SubShader& subShader, const Shader* owner);
Pass* BuildGrabPass(const ParserGrabPass& parsed);

// One program kind of a pass, with one reference: per keyword mask (in order of first
// appearance) the variants the device can use, else the others; variants of other devices and,
// without native shadow maps, those for SHADOWS_NATIVE are never built.
Program* BuildProgram(const ParserProgram& parsed, int kind, int gpuProgramID, ShaderErrors& errors,
                      UsedPropertyNameSet& passUses, int rendererType);
SubProgram* BuildSubProgram(const ParserSubProgram& parsed, ShaderErrors& errors, UsedPropertyNameSet& passUses);
// Whether the device of that renderer type can run a program text (every text for type 4).
bool DetectProgramKind(const std::string& source, int rendererType);
} // namespace Lumacrest
