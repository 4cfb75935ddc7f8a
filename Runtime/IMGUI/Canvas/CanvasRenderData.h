#pragma once
// What a canvas keeps of the renderers below it: one entry per registration (a renderer's own
// slot or the undo slot that closes a mask) and one per nested canvas, in collection order, with
// the flags that say when to collect again and when to rebuild the batches.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Text/UIVertex.h"

namespace UI
{
struct CanvasRenderData;

// Mask modes of an entry.
enum CanvasMaskMode
{
    kCanvasMaskNone = 0,
    kCanvasMaskWrite = 1,
    kCanvasMaskUndo = 2,
};

struct CanvasRendererEntry
{
    int32_t material = 0;
    int32_t texture = 0;
    Matrix4x4f matrix;
    Vector3f boundsMin{0.0f, 0.0f, 0.0f};
    Vector3f boundsMax{0.0f, 0.0f, 0.0f};
    Rectf canvasRect{0.0f, 0.0f, 0.0f, 0.0f};
    ColorRGBA32 color{255, 255, 255, 255};
    const UIVertex* vertices = nullptr;
    int32_t vertexCount = 0;
    int32_t maskMode = kCanvasMaskNone;
    bool nestedCanvas = false;
    // The nested canvas an entry stands for (its instance ID), 0 for renderers.
    int32_t nestedCanvasID = 0;
};

// A renderer's registration in a canvas: the render data and the index of its entry.
struct CanvasSlot
{
    CanvasRenderData* data = nullptr;
    int index = -1;
    bool IsRegistered() const { return data != nullptr; }
};

struct CanvasRenderData
{
    Matrix4x4f worldToLocal;
    std::vector<CanvasSlot*> registrations;
    dynamic_array<CanvasRendererEntry> entries{kMemRenderer};
    bool rebuild = true;
    bool recollect = true;

    CanvasRenderData() { worldToLocal.SetIdentity(); }
    // Adds an entry for the slot and records the registration.
    CanvasRendererEntry& Register(CanvasSlot& slot);
    CanvasRendererEntry& AppendNested();
    // Every registration pointing here is reset to (none, -1); the arrays are emptied.
    void Clear();
};
} // namespace UI
