#pragma once
// What the device drew in the current frame, and an estimate of the screen's memory.

#include <cstdint>

// The monotonic clock in nanoseconds: the unit of the statistics' tick totals.
uint64_t GetGfxStatsTicks();

class GfxDeviceStats
{
public:
    struct DrawStats
    {
        int renderTargetChanges = 0;
        int vboUploads = 0;
        int vboUploadBytes = 0;
        int ibUploads = 0;
        int ibUploadBytes = 0;
        int calls = 0;
        int triangles = 0;
        int trianglesCounted = 0;
        int vertices = 0;
        int batches = 0;
        int batchedCalls = 0;
        int batchedTriangles = 0;
        int batchedVertices = 0;
        uint64_t drawTicks = 0;
        uint64_t batchTicks = 0;
        uint64_t renderLoopTicks = 0;
        uint64_t cullTicks = 0;
        int shadowCasters = 0;
        int usedTextureCount = 0;
    };

    GfxDeviceStats();
    virtual ~GfxDeviceStats() = default;

    virtual void SetScreenParams(int width, int height, int backBytesPerPixel, int frontBytesPerPixel,
                                 int depthBytesPerPixel, int samples);
    virtual void ResetHook(int) {}

    void ResetDrawStats() { m_Draw = DrawStats(); }
    // A draw of indexCount indices over vertexCount vertices, taking ticks.
    void AddDrawCall(int indexCount, int vertexCount, int topology, uint64_t ticks);
    // The same for a draw whose primitive count the device worked out itself (strips, quads, points).
    void AddDrawCallPrimitives(int primitives, int vertexCount, uint64_t ticks = 0);
    // One static or dynamic batch.
    void AddBatch(int meshCount, int indexCount, int vertexCount, int topology, uint64_t ticks);
    void AddBatchingStats(int triangles, int vertices, int objects);

    void BeginFrame();
    void EndFrame();
    // Copies the draw statistics and the frame time to or from another record.
    void CopyDrawStatsFrom(const GfxDeviceStats& other);

    const DrawStats& GetDrawStats() const { return m_Draw; }
    DrawStats& GetWritableDrawStats() { return m_Draw; }
    int GetScreenWidth() const { return m_ScreenWidth; }
    int GetScreenHeight() const { return m_ScreenHeight; }
    int GetSamples() const { return m_Samples; }
    int GetScreenBytes() const { return m_ScreenBytes; }
    int64_t GetRenderTextureBytes() const { return m_RenderTextureBytes; }
    void AddRenderTextureBytes(int64_t bytes) { m_RenderTextureBytes += bytes; }
    float GetFrameTime() const { return m_FrameTime; }
    bool IsInsideFrame() const { return m_InsideFrame; }

private:
    DrawStats m_Draw;
    int m_ScreenWidth = 0;
    int m_ScreenHeight = 0;
    int m_ScreenFrontBPP = 0;
    int m_ScreenBackBPP = 0;
    int m_ScreenDepthBPP = 0;
    int m_Samples = 0;
    int m_ScreenBytes = 0;
    int64_t m_RenderTextureBytes = 0;
    double m_StartFrameTime = 0.0;
    float m_FrameTime = 0.0f;
    int m_FrameWord = 0;
    bool m_InsideFrame = false;
};
