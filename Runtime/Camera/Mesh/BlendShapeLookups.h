#pragma once
// Looking up a mesh's blend-shape channels by index and by name.

#include <string>

struct BlendShapeData;

// The channel's name when 0 <= index < channel count, else the empty string.
std::string GetBlendShapeName(const BlendShapeData& data, int index);
// The first channel whose name equals the text byte for byte, -1 when none.
int GetBlendShapeIndex(const BlendShapeData& data, const std::string& name);
// The first channel whose name hash equals the value, -1 when none.
int GetBlendShapeIndexByHash(const BlendShapeData& data, unsigned hash);
