/*
 * Prepares the GL context, caps and global device for the GLSL program tests, and gives them a
 * small render target, one draw call and property values keyed by name. A test usually fills a
 * NamedValueSource, has PackValues turn it into bytes, draws the triangle and reads single pixels
 * back. Names become indices through PropertyID both when values are stored and when tests ask for
 * them, so the two sides agree. The framebuffer methods and the draw act on whatever is currently
 * bound in the context.
 */
#include "Runtime/GfxDevice/GLES/Tests/GlslTestSupport.h"

#include <GLES2/gl2.h>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES/GLSharedCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexLightParams.h"

#include <cstring>

void GlslProgramTest::SetUp()
{
    // The base class goes first because the calls below need its context; when it is not ready, no
    // caps are filled and no device is installed.
    GLCapsTestContext::SetUp();
    if (!ready)
        return;
    GraphicsCaps& caps = GetGraphicsCaps();
    {
        // The inner scope ends the capture with the caps query, so it does not hold log lines of
        // the test body.
        CoreTesting::LogCapture quiet;
        InitSharedGLCapsGLES20(caps);
    }
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    caps.maxTexImageUnits = units;
    // Set after the shared query, so these two values win over whatever it stored.
    caps.useProgramBinaryCache = false;
    SetGfxDevice(&device);
}

void GlslProgramTest::TearDown()
{
    // The device is a member of the fixture, so the global pointer must be dropped before the
    // fixture is destroyed.
    SetGfxDevice(nullptr);
    GLCapsTestContext::TearDown();
}

TestFramebuffer::TestFramebuffer(int size) : size(size)
{
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    // GL_RGBA8_OES: an ES 2.0 context has no GL_RGBA8 renderbuffer without the extension's name.
    glRenderbufferStorage(GL_RENDERBUFFER, 0x8058, size, size);
    // The attachment call works on the bound framebuffer, so this bind has to come before it.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    glViewport(0, 0, size, size);
}

TestFramebuffer::~TestFramebuffer()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderbuffer);
}

void TestFramebuffer::Clear(float r, float g, float b, float a)
{
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<uint8_t> TestFramebuffer::Pixel(int x, int y)
{
    // A read that GL refuses leaves the buffer untouched and so gives four zeros.
    std::vector<uint8_t> rgba(4, 0);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

void DrawFullScreenTriangle(float z, const std::map<int, std::vector<float>>& extra)
{
    // The corners (-1, -1), (3, -1) and (-1, 3) put the long edge through (1, 1), so one triangle
    // covers the whole clip square without an inner seam.
    const float positions[] = {-1.0f, -1.0f, z, 1.0f, 3.0f, -1.0f, z, 1.0f, -1.0f, 3.0f, z, 1.0f};
    // With a buffer bound, the pointers below would be taken as offsets into it instead of client
    // addresses.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, positions);
    // GL reads client arrays at the draw, so the copies must live until then. Growing the outer
    // vector moves the inner ones without moving their floats, which keeps the earlier pointers
    // valid.
    std::vector<std::vector<float>> copies;
    for (const auto& [location, value] : extra)
    {
        std::vector<float> perVertex;
        for (int vertex = 0; vertex < 3; ++vertex)
            perVertex.insert(perVertex.end(), value.begin(), value.end());
        copies.push_back(std::move(perVertex));
        glEnableVertexAttribArray(static_cast<GLuint>(location));
        glVertexAttribPointer(static_cast<GLuint>(location), static_cast<GLint>(value.size()), GL_FLOAT, GL_FALSE, 0,
                              copies.back().data());
    }
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Arrays left enabled would point at this function's dead memory in the next draw.
    glDisableVertexAttribArray(0);
    for (const auto& entry : extra)
        glDisableVertexAttribArray(static_cast<GLuint>(entry.first));
}

int PropertyID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

void NamedValueSource::Set(const char* name, std::vector<float> value)
{
    values[PropertyID(name)] = std::move(value);
}

const float* NamedValueSource::GetFloatValue(int nameID, int& kind)
{
    // The kind is set even when the name is unknown; only the null result tells a missing value.
    kind = 1;
    auto found = values.find(nameID);
    return found != values.end() ? found->second.data() : nullptr;
}

const float* NamedValueSource::GetVectorValue(int nameID, int& kind)
{
    kind = 1;
    auto found = values.find(nameID);
    if (found == values.end())
        return nullptr;
    // Short values are padded in place: {1, 2} becomes {1, 2, 0, 0}, and a later matrix query then
    // counts 4 floats. Longer ones keep their length.
    found->second.resize(std::max<size_t>(found->second.size(), 4), 0.0f);
    return found->second.data();
}

const float* NamedValueSource::GetMatrixValue(int nameID, int requested, int& count, int& kind)
{
    kind = 1;
    auto found = values.find(nameID);
    if (found == values.end())
        return nullptr;
    // Counts floats, not matrices, so one 4 x 4 matrix gives 16; the requested number is not
    // consulted.
    count = static_cast<int>(found->second.size());
    return found->second.data();
}

void NamedValueSource::SetTexture(const char* name, int textureID)
{
    textures[PropertyID(name)] = textureID;
}

const void* NamedValueSource::GetTextureBinding(int nameID, int, uint8_t* binding, int& kind)
{
    kind = 1;
    auto found = textures.find(nameID);
    if (found == textures.end())
        return nullptr;
    TexEnvBinding record;
    record.textureID = TextureID(found->second);
    record.flags = 2 | 0x100; // dimension 2, identity matrix
    record.matrix.SetIdentity();
    // The caller's buffer must hold a whole TexEnvBinding; the returned pointer is just a non-null
    // sign that the texture was found.
    memcpy(binding, static_cast<const void*>(&record), sizeof(record));
    return this;
}

uint32_t NamedValueSource::GetBufferValue(int, const void*&, int& kind)
{
    kind = 1;
    return 0;
}

std::vector<uint8_t> PackValues(GpuProgramParameters& params, NamedValueSource& source)
{
    // The 16 extra bytes keep the pointer valid for a set without values, and they stay in the
    // returned vector.
    std::vector<uint8_t> packed(static_cast<size_t>(params.GetValuesSize()) + 16, 0);
    params.PrepareValues(source, packed.data(), packed.data(), nullptr, nullptr);
    return packed;
}
