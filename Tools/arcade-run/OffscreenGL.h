#pragma once
// The GL ES context and texture the runner hands to _Render, headless on Mesa's surfaceless EGL platform.

#include <cstdint>
#include <string>
#include <vector>

class OffscreenGL
{
public:
    OffscreenGL() = default;
    ~OffscreenGL();
    OffscreenGL(const OffscreenGL&) = delete;
    OffscreenGL& operator=(const OffscreenGL&) = delete;

    bool Create(std::string& error);
    // A texture of width x height texels (GL_RGB or GL_RGBA), as the game sessions create it.
    unsigned CreateTexture(int width, int height, int bytesPerPixel);
    // Reads a texture back as RGBA rows, the texture's row 0 first.
    std::vector<uint8_t> ReadTexture(unsigned texture, int width, int height);

private:
    void* display = nullptr;
    void* context = nullptr;
    std::vector<unsigned> textures;
};
