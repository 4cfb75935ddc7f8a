#pragma once
// The draw call of one immediate-mode batch on either GL ES device, once the device has pointed the
// attributes at the batch's vertices (and, for quads, bound its quad-pattern index buffer).

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;

// Draws `vertexCount` vertices as `type`; quads read six indices of the bound quad pattern per whole quad,
// so the vertices of a quad left unfinished at the end of the batch are not drawn.
// The batch counts as one call with its primitives and vertices in the device's frame statistics.
void DrawImmediateBatchGLES(GfxDevice& device, GfxPrimitiveType type, int vertexCount);
