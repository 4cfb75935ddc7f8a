#pragma once
// GPU skinning of one mesh on the ES 3.0 device: the interleaved source records in a GL buffer, the
// bone rows through a TFMethod, the generated program and the vertex array, and the transform-
// feedback object whose pass writes the destination buffer.

#include <cstdint>

#include "Runtime/GfxDevice/GPUSkinningInfo.h"

class GfxDeviceGLES30;
class TFMethod;
struct TFSkinProgram;

class TransformFeedbackSkinningInfo : public GPUSkinningInfo
{
public:
    explicit TransformFeedbackSkinningInfo(GfxDeviceGLES30& device);
    ~TransformFeedbackSkinningInfo() override;
    TransformFeedbackSkinningInfo(const TransformFeedbackSkinningInfo&) = delete;
    TransformFeedbackSkinningInfo& operator=(const TransformFeedbackSkinningInfo&) = delete;

    void UpdateSourceData(const void* vertices, const void* influences, bool newData) override;
    void UpdateSourceBones(int boneCount, const Matrix4x4f* bones) override;
    void SkinMesh(bool flush) override;

    // Words of one source record: the channels the mask announces (position 3, normal 3, tangent 4)
    // and the influence (1, 4 or 8).
    int SkinSourceRecordWords() const;
    // Floats of one destination record.
    int DestinationRecordFloats() const;

    unsigned GetSourceBuffer() const { return m_SourceBuffer; }
    int GetSourceBufferSize() const { return m_SourceBufferSize; }
    const TFMethod* GetMethod() const { return m_Method; }
    int GetRoundedBoneCount() const { return m_RoundedBoneCount; }
    unsigned GetVertexArray() const { return m_VertexArray; }
    unsigned GetTransformFeedback() const { return m_TransformFeedback; }
    const TFSkinProgram* GetProgram() const { return m_Program; }

    // Used by the skin pass.
    TFMethod* GetWritableMethod() { return m_Method; }

private:
    bool EnsureSkinSourceBuffer();
    void WriteBoneRows(int boneCount, const Matrix4x4f* bones);
    void BuildVertexArray();
    void DeleteVertexArray();
    // The bone-index check, redone after new source data or a new bone count; logs once.
    bool BoneIndicesValid();

    GfxDeviceGLES30& m_Device;
    unsigned m_SourceBuffer = 0;
    int m_SourceBufferSize = 0;
    TFMethod* m_Method = nullptr;
    int m_RoundedBoneCount = 0;
    unsigned m_VertexArray = 0;
    unsigned m_TransformFeedback = 0;
    const TFSkinProgram* m_Program = nullptr;

    int m_BoneCount = 0;
    // Smallest and largest bone index of the uploaded influences.
    int32_t m_LowestBoneIndex = 0;
    int32_t m_HighestBoneIndex = 0;
    bool m_BoneCheckDone = false;
    bool m_BoneIndicesValid = false;
};
