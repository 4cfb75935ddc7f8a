/*
 * Keeps running totals of draws and batches, a frame timer and an estimate of screen memory. Draws
 * given as indices pass through GetPrimitiveCount first, while callers that know their primitive
 * count add it directly. Batches go to counters of their own and leave the plain draw totals
 * alone. BeginFrame has to precede EndFrame, which measures from the start time it stored.
 */
#include "Runtime/GfxDevice/GfxDeviceStats.h"

#include <algorithm>
#include <ctime>

#include "Platform/System/TimeSinceStartup.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

uint64_t GetGfxStatsTicks()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds are widened to 64 bits before multiplying, so 2 s and 5 ns give 2000000005 without
    // overflow. Only differences between two readings carry meaning.
    return (uint64_t)now.tv_sec * 1000000000ull + (uint64_t)now.tv_nsec;
}

int GetPrimitiveCount(int indexCount, GfxPrimitiveType topology)
{
    switch (topology)
    {
    case kPrimitiveTriangles: return indexCount / 3;
    case kPrimitiveTriangleStripDeprecated: return indexCount - 2;
    // Each whole quad counts as two triangles. Dividing first drops a partial quad: 10 indices
    // give 10 / 4 * 2 = 4, not 5.
    case kPrimitiveQuads: return indexCount / 4 * 2;
    case kPrimitiveLines: return indexCount / 2;
    case kPrimitiveLineStrip: return indexCount - 1;
    case kPrimitivePoints: return indexCount;
    }
    // A topology outside the enumeration counts as nothing.
    return 0;
}

GfxDeviceStats::GfxDeviceStats()
{
    // The starting estimate is 64 * 64 * (4 + 1 * (4 + 4)) = 49152 bytes.
    SetScreenParams(64, 64, 4, 4, 4, 0);
    m_RenderTextureBytes = 0;
}

void GfxDeviceStats::SetScreenParams(int width, int height, int backBytesPerPixel, int frontBytesPerPixel,
                                     int depthBytesPerPixel, int samples)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    // A negative argument here or below keeps the stored value, so a caller can change the size
    // alone.
    if (backBytesPerPixel >= 0)
        m_ScreenBackBPP = backBytesPerPixel;
    if (frontBytesPerPixel >= 0)
        m_ScreenFrontBPP = frontBytesPerPixel;
    if (depthBytesPerPixel >= 0)
        m_ScreenDepthBPP = depthBytesPerPixel;
    if (samples >= 0)
        m_Samples = samples;
    // Only the back and depth buffers are multiplied by the sample count, and 0 samples count as
    // 1. At 100 by 100 with 4 bytes each and 4 samples this is 10000 * (4 + 4 * 8) = 360000.
    m_ScreenBytes = width * height * (m_ScreenFrontBPP + std::max(m_Samples, 1) * (m_ScreenBackBPP + m_ScreenDepthBPP));
}

void GfxDeviceStats::AddDrawCall(int indexCount, int vertexCount, int topology, uint64_t ticks)
{
    AddDrawCallPrimitives(GetPrimitiveCount(indexCount, (GfxPrimitiveType)topology), vertexCount, ticks);
}

void GfxDeviceStats::AddDrawCallPrimitives(int primitives, int vertexCount, uint64_t ticks)
{
    ++m_Draw.calls;
    m_Draw.vertices += vertexCount;
    // Lines and points land in the triangle totals too, as whatever GetPrimitiveCount made of
    // them.
    m_Draw.triangles += primitives;
    m_Draw.trianglesCounted += primitives;
    m_Draw.drawTicks += ticks;
}

void GfxDeviceStats::AddBatch(int meshCount, int indexCount, int vertexCount, int topology, uint64_t ticks)
{
    ++m_Draw.batches;
    m_Draw.batchedCalls += meshCount;
    m_Draw.batchedTriangles += GetPrimitiveCount(indexCount, (GfxPrimitiveType)topology);
    m_Draw.batchedVertices += vertexCount;
    m_Draw.batchTicks += ticks;
}

void GfxDeviceStats::AddBatchingStats(int triangles, int vertices, int objects)
{
    ++m_Draw.batches;
    m_Draw.batchedTriangles += triangles;
    m_Draw.batchedVertices += vertices;
    m_Draw.batchedCalls += objects;
}

void GfxDeviceStats::BeginFrame()
{
    m_InsideFrame = true;
    m_StartFrameTime = GetTimeSinceStartup();
}

void GfxDeviceStats::EndFrame()
{
    m_InsideFrame = false;
    // The subtraction is done in double before narrowing, because a float would lose small
    // intervals late in a long run. The result is added to m_FrameTime, which ResetDrawStats does
    // not clear.
    m_FrameTime += (float)(GetTimeSinceStartup() - m_StartFrameTime);
}

// The screen parameters, render texture bytes and the state of a running frame stay this record's
// own.
void GfxDeviceStats::CopyDrawStatsFrom(const GfxDeviceStats& other)
{
    m_Draw = other.m_Draw;
    m_FrameTime = other.m_FrameTime;
    m_FrameWord = other.m_FrameWord;
}
