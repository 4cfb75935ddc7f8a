#pragma once
// One vertex of laid-out text and of GUI quads, in the order the device's streaming buffer takes
// the position, colour and first-uv channels.

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"

struct UIVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(UIVertex) == 24, "UIVertex is 24 bytes");

// The channels of a UIVertex: position, colour, uv 0.
constexpr unsigned kUIVertexChannelMask = 13;
