#pragma once
// Shader assets in tests: the classes registered once, a script mapper in its slot, shaders made
// from texts and destroyed at the end of each test.

#include <string>
#include <vector>

#include <gtest/gtest.h>

class ScriptMapper;
class Shader;

namespace ShaderTesting
{
void EnsureShaderClassesRegistered();

class ShaderWorld : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Created, parsed and entered in the script mapper under its parsed name.
    Shader* MakeShader(const std::string& text);
    // As a shader read on the loading thread: text set, not parsed, entered under name.
    Shader* MakeUnparsedShader(const std::string& name, const std::string& text);
    void Destroy(Shader* shader);

    ScriptMapper* mapper = nullptr;
    std::vector<Shader*> shaders;
};
} // namespace ShaderTesting
