#pragma once
// Shaders and materials that the GL tests make from texts for the device under test: each shader is
// parsed for that device, so a text it cannot run fails the test where it is made, and everything
// made joins the test's list of objects, which the test destroys before its device goes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace ShaderTesting
{
inline Shader& MakeDeviceShader(const std::string& text, std::vector<Object*>& owned)
{
    auto* shader = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
    owned.push_back(shader);
    EXPECT_TRUE(shader->SetScriptText(text, true)) << "the shader runs on this device";
    return *shader;
}

// A material of a shader made as above.
inline Corva::Material& MakeDeviceMaterial(const std::string& text, std::vector<Object*>& owned)
{
    Corva::Material* material = Corva::Material::CreateMaterial(MakeDeviceShader(text, owned), 0);
    owned.push_back(material);
    return *material;
}
} // namespace ShaderTesting
