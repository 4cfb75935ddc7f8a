#pragma once
// Immediate-mode geometry on ES 3.0: gathered as on ES 2.0, drawn from memory while a batch is small and
// through a pooled buffer once it is not; quads index one static buffer that is made once and kept.

#include "Runtime/GfxDevice/GLES20/ImmediateModeGLES20.h"

class DataBufferGLES30;
class DataBufferPoolGLES30;

// Batches of this many bytes or more go through a pooled vertex buffer.
constexpr int kImmediateBufferThresholdGLES30 = 2048;
// 512 quads: the flush rule keeps every batch below 2,048 vertices.
constexpr int kImmediateQuadIndexCountGLES30 = 3072;

class ImmediateModeGLES30 : public ImmediateModeGLES20
{
public:
    ImmediateModeGLES30(GfxDevice& device, GLES2DrawHost& host, DataBufferPoolGLES30& pool);
    ~ImmediateModeGLES30() override;

    // The reset of InvalidateState: the last batch's buffer goes back to the pool.
    void ReleaseDataBuffer();
    // After a context loss: the buffers' names belong to the lost context and are dropped unseen.
    void ForgetBuffers();

    const DataBufferGLES30* QuadIndexBuffer() const { return m_QuadIndexBuffer; }

protected:
    void Draw() override;

private:
    void CreateQuadIndexBuffer();

    DataBufferPoolGLES30& m_Pool;
    DataBufferGLES30* m_DataBuffer = nullptr;
    DataBufferGLES30* m_QuadIndexBuffer = nullptr;
};
