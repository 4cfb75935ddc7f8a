// The small functions the render loops use beside the render manager.
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Lumacrest/Pass.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// The low half of a pass's light-mode word holds the options it requires; bit 0 is soft vegetation.
constexpr UInt32 kRequirementMask = 0xFFFF;
constexpr UInt32 kRequiresSoftVegetation = 1;
} // namespace

void SetupObjectMatrix(const Matrix4x4f& matrix, int transformType)
{
    GetGfxDevice().SetWorldMatrixAndType(matrix.m_Data, transformType);
}

bool GetSoftVegetationEnabled()
{
    const QualitySettings* settings = GetQualitySettingsPtr();
    return settings != nullptr && settings->GetCurrent().softVegetation;
}

bool ShaderPassRequirementsMet(int passIndex, const Corva::Material* material)
{
    const Shader* shader = material ? material->GetShader() : nullptr;
    const Lumacrest::RuntimeShader* runtime = shader ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return false;
    const int active = runtime->GetActiveSubShaderIndex();
    if (active < 0 || active >= runtime->GetSubShaderCount())
        return false;
    const Lumacrest::SubShader& subShader = runtime->GetSubShader(active);
    // A pass index the subshader does not have names no pass that could be drawn.
    if (passIndex < 0 || passIndex >= subShader.GetArraySize())
        return false;
    UInt32 available = kRequirementMask;
    if (GetSoftVegetationEnabled())
        available &= ~kRequiresSoftVegetation;
    return (subShader.GetPass(passIndex)->GetLightModeWord() & available) == 0;
}
