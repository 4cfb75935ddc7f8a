#include "Runtime/Shaders/BuiltinDiffuseShader.h"

#include <cstddef>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Shaders/EmbeddedShader.h"
#include "Runtime/Shaders/Shader.h"

extern "C" const unsigned char corva_builtin_diffuse_shader[];
extern "C" const size_t corva_builtin_diffuse_shader_size;

namespace
{
// The instance ID of the shader made last; main thread only, like the shaders themselves.
int s_BuiltinDiffuse = 0;
} // namespace

Shader* GetBuiltinDiffuseShader()
{
    if (Shader* existing = PPtr<Shader>(s_BuiltinDiffuse).Resolve())
        return existing;
    Shader* shader = CreateEmbeddedShader(corva_builtin_diffuse_shader, corva_builtin_diffuse_shader_size);
    if (shader == nullptr)
        return nullptr;
    s_BuiltinDiffuse = shader->GetInstanceID();
    return shader;
}
