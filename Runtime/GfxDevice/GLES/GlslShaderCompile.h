#pragma once
// Compiling GLSL shaders and binding vertex attributes by name, with the driver's log printed on failure.

#include <string>
#include <utility>
#include <vector>

class ShaderChannelBindings;

enum GlslObjectKind
{
    kGlslVertexShader = 0,
    kGlslFragmentShader = 1,
    kGlslProgram = 2,
};

bool CompileShaderSource(unsigned shader, int kind, const std::string& source);
// Prints the info log of the shader (kinds 0, 1) or program (kind 2); with a source, the shader name,
// what failed and the whole source line by line come first. An empty log prints nothing.
void PrintGlslLog(unsigned object, int kind, const std::string* source);

// Binds each table attribute the source mentions to its location and records its channel; a tangent
// ("TANGENT" at least twice) takes the first free texture-coordinate target. False, at the first
// attribute whose location the device lacks.
// Each binding made is added to `made` (name, location), when given.
using AttributeBindings = std::vector<std::pair<std::string, int>>;
bool BindAttributesFromSource(const std::string& vertexSource, ShaderChannelBindings& channels, unsigned program,
                              AttributeBindings* made = nullptr);
// Binds every active attribute of `source` to the location it has there.
void CopyAttributeBindings(unsigned destination, unsigned source, AttributeBindings* made = nullptr);
// Whether every attribute the linked program has active sits where the bindings put it.
bool AttributesSitWhereBound(unsigned program, const AttributeBindings& bindings);
