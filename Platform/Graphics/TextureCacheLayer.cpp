/*
 * Holds one process-wide, unowned layer pointer, null until set and without locking.
 */
#include "Platform/Graphics/TextureCacheLayer.h"

namespace
{
TextureCacheLayer* g_Layer = nullptr;
} // namespace

void SetTextureCacheLayer(TextureCacheLayer* layer)
{
    g_Layer = layer;
}

TextureCacheLayer* GetTextureCacheLayer()
{
    return g_Layer;
}
