#pragma once
// The process-wide records of the open static and dynamic batch (at most one of each at a time,
// main thread only).

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"

constexpr uint32_t kStaticBatchIndexLimit = 0xC000;

struct StaticBatchState
{
    uint64_t startTime = 0;
    ShaderChannelBindings channels;
    uint32_t indexCount = 0;
    uint32_t vertexCount = 0;
    int meshCount = 0;
    // What is drawn: quads are gathered as triangles and line strips as lines.
    GfxPrimitiveType topology = kPrimitiveTriangles;
    uint32_t lowestFirstVertex = 0xFFFFFFFFu;
    uint32_t highestEndVertex = 0;
    // kStaticBatchIndexLimit indices, 32-byte aligned, kept until the device goes.
    uint16_t* indices = nullptr;
};

struct DynamicBatchState
{
    uint64_t startTime = 0;
    ShaderChannelBindings channels;
    uint32_t channelMask = 0;
    uint32_t maxVertices = 0;
    uint32_t maxIndices = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    int meshCount = 0;
    // The topology asked for; drawnTopology what the chunk holds (quads as triangles, line strips
    // as lines).
    GfxPrimitiveType topology = kPrimitiveTriangles;
    GfxPrimitiveType drawnTopology = kPrimitiveTriangles;
    uint32_t vertexStride = 0;
    // False when the dynamic buffer gave no chunk: the batch's meshes are skipped.
    bool hasChunk = false;
    uint8_t* vertexWrite = nullptr;
    uint16_t* indexWrite = nullptr;
};

StaticBatchState& GetStaticBatchState();
DynamicBatchState& GetDynamicBatchState();
// Frees the static index buffer (device destruction).
void ReleaseStaticBatchIndexBuffer();
