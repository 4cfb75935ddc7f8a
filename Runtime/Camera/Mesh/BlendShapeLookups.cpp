/*
 * Linear searches over a mesh's channels in stored order, so the lowest index wins among
 * duplicates.
 */
#include "Runtime/Camera/Mesh/BlendShapeLookups.h"

#include "Runtime/Camera/Mesh/BlendShapeData.h"

std::string GetBlendShapeName(const BlendShapeData& data, int index)
{
    if (index < 0 || (size_t)index >= data.channels.size())
        return std::string();
    return data.channels[(size_t)index].name;
}

int GetBlendShapeIndex(const BlendShapeData& data, const std::string& name)
{
    for (size_t i = 0; i < data.channels.size(); ++i)
        if (data.channels[i].name == name)
            return (int)i;
    return -1;
}

int GetBlendShapeIndexByHash(const BlendShapeData& data, unsigned hash)
{
    // Only the stored hashes are compared, never the names, so two names with the same hash both
    // give the first channel.
    for (size_t i = 0; i < data.channels.size(); ++i)
        if (data.channels[i].nameHash == hash)
            return (int)i;
    return -1;
}
