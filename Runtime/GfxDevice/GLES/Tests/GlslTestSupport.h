#pragma once
// What the program tests share: the caps filled from the context, a recording device standing in for
// the GL ES device (fog state, constant-buffer registrations), a framebuffer object to draw into and
// read back, and packed parameter values made by the parameter set itself.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/Tests/GLCapsTestContext.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Tests/RecordingGfxDevice.h"

class ProgramTestDevice : public RecordingGfxDevice
{
public:
    const GfxFogParams& GetFogParams() const override { return fog; }
    void RegisterConstantBuffer(const char* name, int size) override { constantBuffers.push_back({name, size}); }
    unsigned* GetBoundGLProgramRecord() override { return &boundProgram; }

    GfxFogParams fog;
    std::vector<std::pair<std::string, int>> constantBuffers;
    unsigned boundProgram = 0;
};

class GlslProgramTest : public GLCapsTestContext
{
protected:
    void SetUp() override;
    void TearDown() override;

    ProgramTestDevice device;
};

// An RGBA8 framebuffer object of size x size, bound, with the viewport on it; deleted with the object.
class TestFramebuffer
{
public:
    explicit TestFramebuffer(int size);
    ~TestFramebuffer();
    void Clear(float r, float g, float b, float a);
    // RGBA bytes of pixel (x, y).
    std::vector<uint8_t> Pixel(int x, int y);

private:
    unsigned framebuffer = 0, renderbuffer = 0;
    int size;
};

// A triangle covering the viewport, positions (x, y, z, 1) from a client array at location 0; other
// attributes from `extra` (location -> four floats for every vertex).
void DrawFullScreenTriangle(float z = 0.0f, const std::map<int, std::vector<float>>& extra = {});

// Property values by name for PrepareValues: floats, vectors and matrices.
class NamedValueSource : public GpuProgramPropertySource
{
public:
    void Set(const char* name, std::vector<float> value);
    const float* GetFloatValue(int nameID, int& kind) override;
    const float* GetVectorValue(int nameID, int& kind) override;
    const float* GetMatrixValue(int nameID, int requested, int& count, int& kind) override;
    const void* GetTextureBinding(int nameID, int dimension, uint8_t* binding, int& kind) override;
    uint32_t GetBufferValue(int nameID, const void*& source, int& kind) override;

    // Texture properties answer a binding of this texture ID and dimension 2.
    void SetTexture(const char* name, int textureID);

private:
    std::map<int, std::vector<float>> values;
    std::map<int, int> textures;
};

// The packed values of the set for `source`.
std::vector<uint8_t> PackValues(GpuProgramParameters& params, NamedValueSource& source);

int PropertyID(const char* name);
