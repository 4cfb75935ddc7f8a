/*
 * Skins a mesh on the GPU in three steps that share one set of GL objects. UpdateSourceData packs
 * vertices and influences into records and drops the vertex array; UpdateSourceBones writes the
 * bone rows and, when there is no vertex array, looks up the program and builds one; SkinMesh
 * queues the pass once program, vertex array and destination are there. A zero m_VertexArray is
 * thus the sign that the layout or the program has to be worked out again.
 */
#include "Runtime/GfxDevice/GLES30/TransformFeedbackSkinningInfo.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/DeviceStateGLES20.h"
#include "Runtime/GfxDevice/GLES30/GLES30Functions.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES30/TFMethodGLES30.h"
#include "Runtime/GfxDevice/GLES30/TFSkinProgramsGLES30.h"
#include "Runtime/GfxDevice/GLES30/TFSkinQueueGLES30.h"
#include "Runtime/GfxDevice/GLES30/TransformFeedbackFunctionsGLES30.h"

namespace
{
constexpr uint32_t kNormalBit = 1u << 1;
constexpr uint32_t kTangentBit = 1u << 5;

// One bone is a lone index; two bones are two weights and two indices; any other count is sized as
// four weights and four indices.
int InfluenceWords(int bonesPerVertex) { return bonesPerVertex == 1 ? 1 : bonesPerVertex == 2 ? 4 : 8; }

TFMethod* CreateMethod(int kind, GfxDeviceGLES30& device)
{
    switch (kind)
    {
    case kTFMethodUniform: return NewObjectWithLabel<UniformTFMethod>(kMemGfxDevice);
    case kTFMethodUniformBuffer: return NewObjectWithLabel<UniformBufferTFMethod>(kMemGfxDevice);
    default: return NewObjectWithLabel<TextureTFMethod>(kMemGfxDevice, device.GetState().textures);
    }
}

// Takes the pointer by reference so that the member reads null afterwards, which is what makes
// UpdateSourceBones create a new method.
void DestroyMethod(TFMethod*& method)
{
    if (method != nullptr)
        DeleteObjectWithLabel(method, kMemGfxDevice);
    method = nullptr;
}
} // namespace

TransformFeedbackSkinningInfo::TransformFeedbackSkinningInfo(GfxDeviceGLES30& device) : m_Device(device) {}

TransformFeedbackSkinningInfo::~TransformFeedbackSkinningInfo()
{
    // The queue refers to this object by pointer. DeleteVertexArray also takes it out, but only
    // when a vertex array exists.
    RemoveFromTFSkinQueue(this);
    if (m_SourceBuffer != 0)
        GL().DeleteBuffers(1, &m_SourceBuffer);
    DeleteVertexArray();
    if (m_TransformFeedback != 0)
        TF().DeleteTransformFeedbacks(1, &m_TransformFeedback);
    DestroyMethod(m_Method);
}

int TransformFeedbackSkinningInfo::SkinSourceRecordWords() const
{
    // Position is counted whether or not bit 0 is set. With normal, tangent and four bones a
    // record is 3 + 3 + 4 + 8 = 18 words, or 72 bytes.
    return 3 + ((m_ChannelMask & kNormalBit) != 0 ? 3 : 0) + ((m_ChannelMask & kTangentBit) != 0 ? 4 : 0) +
           InfluenceWords(m_BonesPerVertex);
}

int TransformFeedbackSkinningInfo::DestinationRecordFloats() const
{
    return ((m_ChannelMask & 1u) != 0 ? 3 : 0) + ((m_ChannelMask & kNormalBit) != 0 ? 3 : 0) +
           ((m_ChannelMask & kTangentBit) != 0 ? 4 : 0);
}

// Returns true when the buffer or its storage is new: its contents are then undefined and the
// caller has to upload even without new data. The storage grows but never shrinks, so a smaller
// mesh reuses it.
bool TransformFeedbackSkinningInfo::EnsureSkinSourceBuffer()
{
    bool grown = false;
    if (m_SourceBuffer == 0)
    {
        GL().GenBuffers(1, &m_SourceBuffer);
        grown = true;
    }
    const int needed = SkinSourceRecordWords() * 4 * m_VertexCount;
    if (m_SourceBufferSize < needed)
    {
        GL().BindBuffer(GL_UNIFORM_BUFFER, m_SourceBuffer);
        GL().BufferData(GL_UNIFORM_BUFFER, needed, nullptr, GL_STATIC_DRAW);
        GL().BindBuffer(GL_UNIFORM_BUFFER, 0);
        m_SourceBufferSize = needed;
        grown = true;
    }
    return grown;
}

void TransformFeedbackSkinningInfo::UpdateSourceData(const void* vertices, const void* influences, bool newData)
{
    const bool grown = EnsureSkinSourceBuffer();
    if (!grown && !newData)
        return;
    const int words = SkinSourceRecordWords();
    const int influenceWords = InfluenceWords(m_BonesPerVertex);
    const int channelWords = words - influenceWords;
    const size_t bytes = static_cast<size_t>(words) * 4 * static_cast<size_t>(m_VertexCount);
    // Zero vertices still ask for 4 bytes, so the allocation is never of size zero.
    uint32_t* records = static_cast<uint32_t*>(MallocWithLabel(bytes > 0 ? bytes : 4, 16, kMemTempAlloc, 0, __FILE__, __LINE__));
    // The channels the mask announces are taken from the head of each vertex; what else the stride
    // holds (texture coordinates) stays behind.
    const int step = m_Stride / 4 * 4;
    const int32_t* influenceWordsIn = static_cast<const int32_t*>(influences);
    // Weights come before indices, so with four bones the indices are words 4 to 7; a single bone
    // has no weights and its index is word 0.
    const int firstIndexWord = m_BonesPerVertex == 1 ? 0 : m_BonesPerVertex;
    // The range starts inverted so that the first index read replaces both ends. Without vertices
    // it stays inverted, which BoneIndicesValid sidesteps by testing the vertex count first.
    m_LowestBoneIndex = INT32_MAX;
    m_HighestBoneIndex = INT32_MIN;
    for (int v = 0; v < m_VertexCount; ++v)
    {
        uint32_t* record = records + static_cast<size_t>(v) * words;
        std::memcpy(record, static_cast<const uint8_t*>(vertices) + static_cast<size_t>(v) * step,
                    static_cast<size_t>(channelWords) * 4);
        const int32_t* influence = influenceWordsIn + static_cast<size_t>(v) * influenceWords;
        std::memcpy(record + channelWords, influence, static_cast<size_t>(influenceWords) * 4);
        for (int k = 0; k < m_BonesPerVertex; ++k)
        {
            const int32_t index = influence[firstIndexWord + k];
            m_LowestBoneIndex = index < m_LowestBoneIndex ? index : m_LowestBoneIndex;
            m_HighestBoneIndex = index > m_HighestBoneIndex ? index : m_HighestBoneIndex;
        }
    }
    // The uniform-buffer target only serves as an upload point here; BuildVertexArray reads the
    // same buffer through GL_ARRAY_BUFFER.
    GL().BindBuffer(GL_UNIFORM_BUFFER, m_SourceBuffer);
    GL().BufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(bytes), records);
    GL().BindBuffer(GL_UNIFORM_BUFFER, 0);
    FreeWithLabel(records, kMemTempAlloc);
    m_BoneCheckDone = false;
    // The layout may have changed with the data: the program is looked up again at the next pose.
    DeleteVertexArray();
}

void TransformFeedbackSkinningInfo::UpdateSourceBones(int boneCount, const Matrix4x4f* bones)
{
    // Rounds up to a multiple of 8, with at least one bone assumed: 0 gives 8, 8 stays 8 and 20
    // gives 24. The rounded count is part of the program key, so small changes in bone count keep
    // the same program.
    const int rounded = ((boneCount > 0 ? boneCount : 1) + 7) / 8 * 8;
    // A method that can hold the new size is kept, but the vertex array goes either way, because
    // the program for the old rounded count no longer applies.
    if (rounded != m_RoundedBoneCount && m_Method != nullptr)
    {
        if (!m_Method->SupportsBoneCount(rounded))
            DestroyMethod(m_Method);
        DeleteVertexArray();
    }
    m_RoundedBoneCount = rounded;
    if (boneCount != m_BoneCount)
        m_BoneCheckDone = false;
    m_BoneCount = boneCount;
    if (m_Method == nullptr)
        m_Method = CreateMethod(ChooseTFMethodKind(rounded), m_Device);
    WriteBoneRows(boneCount, bones);
    if (m_VertexArray == 0)
    {
        TFSkinProgramKey key;
        key.channelMask = m_ChannelMask;
        key.bonesPerVertex = m_BonesPerVertex;
        key.methodKind = m_Method->GetKind();
        key.roundedBoneCount = rounded;
        // When no program comes back the vertex array stays 0, so SkinMesh queues nothing and the
        // next bone update tries the lookup again.
        m_Program = GetTFSkinProgram(key, *m_Device.GetBoundGLProgramRecord());
        if (m_Program != nullptr)
            BuildVertexArray();
    }
}

void TransformFeedbackSkinningInfo::WriteBoneRows(int boneCount, const Matrix4x4f* bones)
{
    // Space is mapped for the rounded count but only the real bones are written: 20 bones map 24 *
    // 12 = 288 floats and fill 240.
    float* rows = m_Method->MapBones(m_RoundedBoneCount * 12);
    for (int b = 0; b < boneCount; ++b)
    {
        // Turns each column-major matrix into its first three rows, with the translation as the
        // fourth value of each; row 1 is m[1], m[5], m[9], m[13]. The bottom row is dropped, so
        // the matrices have to be affine.
        const float* m = bones[b].m_Data;
        float* out = rows + b * 12;
        for (int r = 0; r < 3; ++r)
        {
            out[r * 4 + 0] = m[r];
            out[r * 4 + 1] = m[4 + r];
            out[r * 4 + 2] = m[8 + r];
            out[r * 4 + 3] = m[12 + r];
        }
    }
    m_Method->CommitBones();
}

void TransformFeedbackSkinningInfo::BuildVertexArray()
{
    GL3().GenVertexArrays(1, &m_VertexArray);
    GL3().BindVertexArray(m_VertexArray);
    // Each attribute pointer call records the buffer bound at that moment, so this bind has to
    // come before them, and unbinding at the end does not disturb the vertex array.
    GL().BindBuffer(GL_ARRAY_BUFFER, m_SourceBuffer);
    const GLsizei stride = SkinSourceRecordWords() * 4;
    // The offset moves on even when the program lacks an attribute, so the later ones still land
    // on their words. With normal, tangent and four bones: position 0, normal 12, tangent 24,
    // weights 40, indices 56, stride 72.
    uintptr_t offset = 0;
    auto floats = [&](int location, int components) {
        if (location >= 0)
        {
            GL().VertexAttribPointer(static_cast<GLuint>(location), components, GL_FLOAT, GL_FALSE, stride,
                                     reinterpret_cast<const void*>(offset));
            GL().EnableVertexAttribArray(static_cast<GLuint>(location));
        }
        offset += static_cast<uintptr_t>(components) * 4;
    };
    floats(m_Program->vertexLocation, 3);
    if ((m_ChannelMask & kNormalBit) != 0)
        floats(m_Program->normalLocation, 3);
    if ((m_ChannelMask & kTangentBit) != 0)
        floats(m_Program->tangentLocation, 4);
    if (m_BonesPerVertex != 1)
        floats(m_Program->boneWeightsLocation, m_BonesPerVertex);
    if (m_Program->boneIndicesLocation >= 0)
    {
        // The integer variant hands the indices to the shader as integers; the plain pointer call
        // would convert them to floats.
        TF().VertexAttribIPointer(static_cast<GLuint>(m_Program->boneIndicesLocation), m_BonesPerVertex, GL_INT,
                                  stride, reinterpret_cast<const void*>(offset));
        GL().EnableVertexAttribArray(static_cast<GLuint>(m_Program->boneIndicesLocation));
    }
    GL3().BindVertexArray(0);
    GL().BindBuffer(GL_ARRAY_BUFFER, 0);
}

void TransformFeedbackSkinningInfo::DeleteVertexArray()
{
    if (m_VertexArray == 0)
        return;
    // A queued pass would draw from the vertex array deleted next, so it is withdrawn first.
    // m_Program keeps its old value; the zero vertex array is what stops SkinMesh.
    RemoveFromTFSkinQueue(this);
    GL3().DeleteVertexArrays(1, &m_VertexArray);
    m_VertexArray = 0;
}

bool TransformFeedbackSkinningInfo::BoneIndicesValid()
{
    if (m_BoneCheckDone)
        return m_BoneIndicesValid;
    m_BoneCheckDone = true;
    // The lowest and highest index stand for the whole mesh, so no vertex is read again. The limit
    // is the real bone count, not the rounded one: with 20 bones index 20 is refused, though rows
    // for 24 are mapped.
    m_BoneIndicesValid = m_VertexCount == 0 || (m_LowestBoneIndex >= 0 && m_HighestBoneIndex < m_BoneCount);
    if (!m_BoneIndicesValid)
    {
        const int bad = m_LowestBoneIndex < 0 ? m_LowestBoneIndex : m_HighestBoneIndex;
        char message[160];
        std::snprintf(message, sizeof(message),
                      "GPU skinning refused: the mesh uses bone index %d, but it has %d bones", bad, m_BoneCount);
        LogEngineMessage(message, 0, "", 0, kLogModeError, 0, 0);
    }
    return m_BoneIndicesValid;
}

void TransformFeedbackSkinningInfo::SkinMesh(bool flush)
{
    if (m_Program != nullptr && m_VertexArray != 0 && m_DestVBO != nullptr && BoneIndicesValid())
    {
        if (m_TransformFeedback == 0)
            TF().GenTransformFeedbacks(1, &m_TransformFeedback);
        QueueTFSkin(m_TransformFeedback, m_Program, this);
    }
    // The flush does not depend on this mesh having been queued, since passes queued earlier by
    // other meshes may still be waiting.
    if (flush)
        FlushTransformFeedbackSkins(m_Device);
}
