#include "Runtime/GfxDevice/Tests/RecordingGfxDevice.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Core/Logging/EngineLog.h"

void RecordingGfxDevice::SetWorldMatrix(const float matrix[16])
{
    calls.push_back("SetWorldMatrix");
    std::memcpy(lastWorld, matrix, sizeof(lastWorld));
}

void RecordingGfxDevice::SetNormalizationBackface(int mode, bool backface)
{
    calls.push_back("SetNormalizationBackface");
    normalizationMode = mode;
    backfaceFlip = backface;
}

void RecordingGfxDevice::SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, int dim, float bias)
{
    textureCalls.push_back({shaderType, unit, samplerUnit, texture.m_ID, dim, bias});
}

void RecordingGfxDevice::SetTextureTransform(int unit, int dim, int texGen, bool identity, const float matrix[16])
{
    TransformCall call{unit, dim, texGen, identity, {}};
    std::memcpy(call.matrix, matrix, sizeof(call.matrix));
    transformCalls.push_back(call);
}

void RecordingGfxDevice::ImmediateBegin(GfxPrimitiveType type)
{
    calls.push_back("ImmediateBegin " + std::to_string((int)type));
}

namespace
{
int CaptureLine(int, const char* format, va_list args)
{
    char line[1024];
    std::vsnprintf(line, sizeof(line), format, args);
    LogCapture::Lines().push_back(line);
    return 0;
}
}

std::vector<std::string>& LogCapture::Lines()
{
    static std::vector<std::string> lines;
    return lines;
}

LogCapture::LogCapture()
{
    Lines().clear();
    SetConsoleOutputHook(&CaptureLine);
}

LogCapture::~LogCapture() { SetConsoleOutputHook(nullptr); }

bool LogCapture::Contains(const std::string& text) const
{
    for (const std::string& line : Lines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}
