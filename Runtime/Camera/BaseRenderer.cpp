#include "Runtime/Camera/BaseRenderer.h"

#include "Runtime/Camera/CustomPropertiesRestore.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
const uint32_t kCustomPropertiesHashSeed = 0x9747b28c;
}

BaseRenderer::BaseRenderer(uint8_t rendererType)
    : m_LightmapTilingOffset(1.0f, 1.0f, 0.0f, 0.0f), m_RendererType(rendererType)
{
}

BaseRenderer::~BaseRenderer() = default;

void BaseRenderer::GetWorldAABB(AABB& out)
{
    if (m_TransformDirty || m_BoundsDirty)
    {
        RefreshTransformInfo();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
    out = m_WorldAABB;
}

int BaseRenderer::GetLightmapIndexInt() const
{
    return m_LightmapIndex == kNoLightmapIndex ? -1 : m_LightmapIndex;
}

void BaseRenderer::SetLightmapIndex(int index)
{
    if (index == -1)
    {
        m_LightmapIndex = kNoLightmapIndex;
        return;
    }
    if (static_cast<uint32_t>(index) >= 256u)
    {
        m_LightmapIndex = kNoLightmapIndex;
        ErrorString("Lightmap index must be less than 256");
        return;
    }
    m_LightmapIndex = static_cast<uint8_t>(index);
}

uint32_t BaseRenderer::GetCustomPropertiesHash()
{
    if (!m_CustomProperties)
    {
        m_CustomPropertiesHash = 0;
        return 0;
    }
    m_CustomPropertiesHash = MurmurHash2A(m_CustomProperties->GetValuesBegin(),
                                          4u * static_cast<size_t>(m_CustomProperties->GetValueCount()),
                                          kCustomPropertiesHashSeed);
    return m_CustomPropertiesHash;
}

void BaseRenderer::ApplyCustomProperties(Corva::Material& material, Shader* shader, int subShaderIndex,
                                         CustomPropertiesRestore& restore) const
{
    if (m_CustomProperties == nullptr || shader == nullptr || shader->GetRuntimeShader() == nullptr)
        return;
    Lumacrest::RuntimeShader& runtime = *shader->GetRuntimeShader();
    if (subShaderIndex < 0 || subShaderIndex >= runtime.GetSubShaderCount())
        return;
    const dynamic_array<int>& used = runtime.GetSubShader(subShaderIndex).GetUsedPropertyIDs();
    const int count = m_CustomProperties->GetPropertyCount();
    if (used.empty() || count == 0)
        return;
    const ShaderPropertyBlock::Property* entries = m_CustomProperties->GetPropertiesBegin();
    const float* values = m_CustomProperties->GetValuesBegin();
    for (int i = 0; i < count; ++i)
    {
        const ShaderPropertyBlock::Property& entry = entries[i];
        bool isUsed = false;
        for (int id : used)
            if (id == entry.nameIndex)
            {
                isUsed = true;
                break;
            }
        // Texture entries hold a texture ID, not a value the sheet could take as a number.
        if (!isUsed || entry.texDim != 0)
            continue;
        // Vectors are already in the active colour space: written as they are.
        CustomPropertiesRestore::Kind kind;
        if (entry.rows == 1 && entry.cols == 4)
            kind = CustomPropertiesRestore::kVector;
        else if (entry.rows == 1 && entry.cols == 1)
            kind = CustomPropertiesRestore::kFloat;
        else if (entry.rows == 4 && entry.cols == 4)
            kind = CustomPropertiesRestore::kMatrix;
        else
            continue;
        restore.Override(material, entry.nameIndex, kind, values + entry.startOffset);
    }
}
