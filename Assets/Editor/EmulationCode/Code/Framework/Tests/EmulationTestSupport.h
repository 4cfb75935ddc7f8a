#pragma once
// Helpers for the emulation tests: capture of the emulation log, and a headless GL ES context (Mesa EGL
// on the surfaceless platform) to check what _Render uploads. Link CorvaEmulationTestSupport.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Graphics/Tests/GLTestRequirement.h"

class StagingBuffer;

// The top-left width x height pixels of a staging buffer as RGBA bytes, row 0 first: what an upload of
// that area would put into a texture, read without GL. Alpha is 255 for RGB buffers.
std::vector<uint8_t> StagingAsRgba(const StagingBuffer& staging, int width, int height);

// Reads `texture` back and answers the index of the first pixel (y * width + x) whose channels differ
// from the staging buffer's (all four when it holds RGBA, else R, G and B), or -1 when the upload put
// every pixel of the width x height area there.
int FirstTextureDifference(HeadlessGLContext& gl, unsigned texture, const StagingBuffer& staging, int width,
                           int height);

// Collects every emulation log line while it exists.
class EmulationLogCapture
{
public:
    EmulationLogCapture();
    ~EmulationLogCapture();
    const std::vector<std::string>& Lines() const;
    // True when some line contains every one of the given pieces.
    bool Contains(const std::string& a, const std::string& b = "", const std::string& c = "") const;
    void Clear();
};

