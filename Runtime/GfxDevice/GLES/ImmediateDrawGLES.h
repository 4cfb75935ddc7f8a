#pragma once
// The draw call of one immediate-mode batch on either GL ES device, once the device has pointed the
// attributes at the batch's vertices (and, for quads, bound its quad-pattern index buffer).

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;

// Draws `vertexCount` vertices as `type`; quads read `quadIndexCount` indices of the bound quad pattern.
// The batch counts as one call with its primitives and vertices in the device's frame statistics.
void DrawImmediateBatchGLES(GfxDevice& device, GfxPrimitiveType type, int vertexCount, int quadIndexCount);
