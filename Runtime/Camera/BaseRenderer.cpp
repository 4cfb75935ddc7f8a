/*
 * Keeps the state renderers share: world bounds refreshed on demand, a lightmap index packed into
 * one byte, and a cached hash of the property overrides.
 */
#include "Runtime/Camera/BaseRenderer.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"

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
    // One refresh recomputes both the matrix and the bounds, so it answers both flags. They are
    // cleared after it, and later calls return the stored box.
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
    // The unsigned cast turns other negatives into huge values, so -2 is refused like 256. An
    // index of 255 passes and reads back as none.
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
    // The length is in bytes, four for each value.
    m_CustomPropertiesHash = MurmurHash2A(m_CustomProperties->GetValuesBegin(),
                                          4u * static_cast<size_t>(m_CustomProperties->GetValueCount()),
                                          kCustomPropertiesHashSeed);
    return m_CustomPropertiesHash;
}
