#pragma once
// Helpers for the emulation tests: capture of the emulation log, and a headless GL ES context (Mesa EGL
// on the surfaceless platform) to check what _Render uploads. Link CorvaEmulationTestSupport.

#include <cstdint>
#include <string>
#include <vector>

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

// A current GL ES context on a surfaceless EGL display. Valid() is false when none can be made (tests skip).
class HeadlessGLContext
{
public:
    HeadlessGLContext();
    ~HeadlessGLContext();
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    bool Valid() const { return context != nullptr; }
    const std::string& Error() const { return error; }

    // A texture of width x height texels of GL_RGB (bytesPerPixel 3) or GL_RGBA (4), filled with `fill`.
    unsigned CreateTexture(int width, int height, int bytesPerPixel, uint8_t fill = 0);
    // Reads the texture back as RGBA bytes, row 0 first.
    std::vector<uint8_t> ReadTextureRGBA(unsigned texture, int width, int height);
    void DeleteTexture(unsigned texture);

private:
    void* display = nullptr;
    void* context = nullptr;
    std::string error;
};
