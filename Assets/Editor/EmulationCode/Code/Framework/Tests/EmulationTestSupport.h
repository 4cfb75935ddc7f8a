#pragma once
// Helpers for the emulation tests: capture of the emulation log, and a headless GL ES context (Mesa EGL
// on the surfaceless platform) to check what _Render uploads. Link CorvaEmulationTestSupport.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Graphics/HeadlessGLContext.h"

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

