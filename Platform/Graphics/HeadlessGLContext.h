#pragma once
// A current GL ES 2 context on Mesa's surfaceless EGL platform, with no window: what the runner hands
// to a machine's _Render and what tests draw and read back with. Valid() is false (with Error() saying
// why) when none can be made.

#include <cstdint>
#include <string>
#include <vector>

class HeadlessGLContext
{
public:
    // clientVersion 2 or 3: the GL ES API asked for (Mesa answers the highest it has unless
    // MESA_GLES_VERSION_OVERRIDE caps it).
    explicit HeadlessGLContext(int clientVersion = 2);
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
