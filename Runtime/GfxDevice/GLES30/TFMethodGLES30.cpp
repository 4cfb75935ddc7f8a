/*
 * Delivers bone matrices to the skinning shader by one of three routes, each bone being three rows
 * of four floats. For a skin the steps run in order: MapBones gives the area to fill, CommitBones
 * uploads it, BindBones attaches it for the draw and AfterSkin lets go of it. The uniform array
 * route uploads in BindBones instead, so its other steps are empty. The buffer and texture routes
 * fill process-wide staging arrays, so one skin must be committed before the next is mapped.
 */
#include "Runtime/GfxDevice/GLES30/TFMethodGLES30.h"

#include <GLES3/gl3.h>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/TextureStateGLES20.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES30/DataBufferPoolGLES30.h"
#include "Runtime/GfxDevice/GLES30/TransformFeedbackFunctionsGLES30.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Shared by every info of a method: rows are written, committed and bound one skin at a time.
dynamic_array<float>& UniformBufferStaging()
{
    static dynamic_array<float> rows(kMemGfxDevice);
    return rows;
}

dynamic_array<float>& TextureStaging()
{
    static dynamic_array<float> rows(kMemGfxDevice);
    return rows;
}

// The array never shrinks here, so a small skin after a large one reuses the memory. Its contents
// are uninitialised or left from an earlier skin, and growth may move it, so the caller fills all
// floatCount floats and keeps no older pointer.
float* Grown(dynamic_array<float>& rows, int floatCount)
{
    if (rows.size() < static_cast<size_t>(floatCount))
        rows.resize_uninitialized(static_cast<size_t>(floatCount));
    return rows.data();
}

// Components become vec4s, ten are subtracted, and a bone takes three. With 1024 components, (256
// - 10) / 3 is 82, and the strict comparison admits up to 81 bones.
bool UniformArrayHolds(int b) { return b < (GetGraphicsCaps().maxVertexUniformComponents / 4 - 10) / 3; }

bool UniformBufferHolds(int b)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // A bone is 3 vec4s of 16 bytes, 48 in total, so a 16384-byte block holds 341 bones.
    return caps.useUniformBufferSkinning && caps.maxUniformBlockSize / 48 >= b;
}
} // namespace

int ChooseTFMethodKind(int roundedBoneCount)
{
    if (UniformArrayHolds(roundedBoneCount))
        return kTFMethodUniform;
    if (UniformBufferHolds(roundedBoneCount))
        return kTFMethodUniformBuffer;
    // The fallback is not checked against the texture size limit here; SupportsBoneCount answers
    // that.
    return kTFMethodTexture;
}

void ReleaseTFStagingArrays()
{
    // The arrays stay usable and grow again on demand, but pointers MapBones handed out from them
    // are no longer valid.
    UniformBufferStaging() = dynamic_array<float>(kMemGfxDevice);
    TextureStaging() = dynamic_array<float>(kMemGfxDevice);
}

UniformTFMethod::UniformTFMethod() : TFMethod(kTFMethodUniform), m_Rows(kMemGfxDevice) {}

float* UniformTFMethod::MapBones(int floatCount)
{
    // Sized exactly rather than only grown, because BindBones derives the vector count from the
    // size.
    m_Rows.resize_uninitialized(static_cast<size_t>(floatCount));
    return m_Rows.data();
}

void UniformTFMethod::BindBones(int location)
{
    // Writes to the program in use, so the skin program must be current. 480 floats go up as 120
    // vectors, which is 40 bones.
    GL().Uniform4fv(location, static_cast<GLsizei>(m_Rows.size() / 4), m_Rows.data());
}

bool UniformTFMethod::SupportsBoneCount(int roundedBoneCount) const { return UniformArrayHolds(roundedBoneCount); }

UniformBufferTFMethod::~UniformBufferTFMethod()
{
    if (m_Buffer != nullptr)
        m_Buffer->Release();
}

float* UniformBufferTFMethod::MapBones(int floatCount)
{
    // A buffer is still held here only if the previous cycle did not reach AfterSkin.
    if (m_Buffer != nullptr)
        m_Buffer->Release();
    m_Size = floatCount * 4;
    m_Buffer = GetDataBufferPoolGLES30().AcquireBuffer(m_Size, kDataBufferDynamicUniform);
    m_Mapped = GetGraphicsCaps().useMappedStreamsGLES3;
    if (m_Mapped)
    {
        // Invalidating discards the old contents, so every float of the range has to be written.
        void* area = m_Buffer->MapRange(0, m_Size, GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT);
        if (area != nullptr)
            return static_cast<float*>(area);
        // A failed map falls back to staging, and clearing the flag makes CommitBones upload
        // instead of unmapping.
        m_Mapped = false;
    }
    return Grown(UniformBufferStaging(), floatCount);
}

void UniformBufferTFMethod::CommitBones()
{
    if (m_Buffer == nullptr)
        return;
    if (m_Mapped)
        m_Buffer->Unmap();
    else
        m_Buffer->UploadRange(0, m_Size, UniformBufferStaging().data());
    m_Buffer->MarkWritten();
}

void UniformBufferTFMethod::BindBones(int)
{
    // Binding point 0 is the one the program's MtxBlock is assigned to when it is built; the
    // location is not needed.
    if (m_Buffer != nullptr)
        TF().BindBufferBase(GL_UNIFORM_BUFFER, 0, m_Buffer->GetName());
}

void UniformBufferTFMethod::AfterSkin()
{
    if (m_Buffer == nullptr)
        return;
    m_Buffer->MarkUsed();
    m_Buffer->Release();
    // Cleared so that neither the next MapBones nor the destructor releases the same buffer twice.
    m_Buffer = nullptr;
}

bool UniformBufferTFMethod::SupportsBoneCount(int roundedBoneCount) const
{
    return UniformBufferHolds(roundedBoneCount);
}

TextureTFMethod::TextureTFMethod(TextureStateGLES20& textures) : TFMethod(kTFMethodTexture), m_TextureState(textures)
{
    GL().GenTextures(3, m_Textures);
}

TextureTFMethod::~TextureTFMethod() { GL().DeleteTextures(3, m_Textures); }

float* TextureTFMethod::MapBones(int floatCount)
{
    // One bone is 12 floats, stored as one texture row of three RGBA texels: 480 floats make 40
    // rows.
    m_Rows = floatCount / 12;
    return Grown(TextureStaging(), floatCount);
}

void TextureTFMethod::CommitBones()
{
    // Unit 0 is the one the skin binds; the device's shadow learns what it holds afterwards.
    m_TextureState.ActivateUnit(0);
    GL().BindTexture(GL_TEXTURE_2D, m_Textures[m_Current]);
    if (m_AllocatedRows[m_Current] < m_Rows)
    {
        // 32-bit float textures cannot be filtered in ES 3.0, and without mipmaps a mipmapped
        // minification filter would leave the texture incomplete.
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        GL().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 3, m_Rows, 0, GL_RGBA, GL_FLOAT, TextureStaging().data());
    }
    else
    {
        TF().TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 3, m_Rows, GL_RGBA, GL_FLOAT, TextureStaging().data());
    }
    m_AllocatedRows[m_Current] = m_Rows;
    m_TextureState.Unit(0).boundTexture = static_cast<int>(m_Textures[m_Current]);
}

void TextureTFMethod::BindBones(int)
{
    m_TextureState.ActivateUnit(0);
    GL().BindTexture(GL_TEXTURE_2D, m_Textures[m_Current]);
    m_TextureState.Unit(0).boundTexture = static_cast<int>(m_Textures[m_Current]);
}

void TextureTFMethod::AfterSkin()
{
    // Unit 0 must still be active: the unbind acts on the active unit, while the shadow cleared
    // below is that of unit 0.
    GL().BindTexture(GL_TEXTURE_2D, 0);
    m_TextureState.Unit(0).boundTexture = 0;
    // Moves through 0, 1, 2 and back to 0, so a texture is rewritten only after two other skins.
    m_Current = (m_Current + 1) % 3;
}

bool TextureTFMethod::SupportsBoneCount(int roundedBoneCount) const
{
    // Each bone takes a row, so the texture height limit is the bone limit.
    return GetGraphicsCaps().maxTextureSize >= roundedBoneCount;
}
