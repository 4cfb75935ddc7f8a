#pragma once
// The camera tests' world: the camera texture's class registered with the textures, a fake
// capture layer installed, and a player shell whose orientation and texture cache the test sets.

#include <cstdint>
#include <vector>

#include "Platform/Media/FakeVideoCapture.h"
#include "Runtime/Audio/Video/WebCamTexture.h"
#include "Runtime/Player/Startup/PlayerShell.h"

namespace VideoTesting
{
void EnsureClasses();
WebCamTexture* MakeWebCamTexture();

// A shell with an orientation and, when cacheSupported, a texture cache that records what it is
// asked and answers GL name 4242 for each texture it makes.
class TestShell final : public PlayerShell
{
public:
    int GetScreenOrientation() override { return orientation; }
    bool TextureCacheSupported() override { return cacheSupported; }
    void* CreateTextureCache() override { return cacheSupported ? &cache : nullptr; }
    void FlushTextureCache(void*) override { ++flushes; }
    void* CreateTextureFromImage(void* c, void* image, int width, int height, unsigned format, unsigned internalFormat,
                                 unsigned type) override
    {
        madeFrom.push_back({width, height, format, internalFormat, type});
        lastImage = static_cast<const uint32_t*>(image);
        return c ? &texture : nullptr;
    }
    unsigned TextureCacheGetName(void*) override { return 4242; }

    struct Made
    {
        int width, height;
        unsigned format, internalFormat, type;
    };
    int orientation = 1;
    bool cacheSupported = false;
    int cache = 0, texture = 0, flushes = 0;
    std::vector<Made> madeFrom;
    const uint32_t* lastImage = nullptr;
};

// Installs the fake layer and the shell for one test; puts the platform's back.
struct ScopedCapture
{
    ScopedCapture();
    ~ScopedCapture();
    FakeVideoCapture capture;
    TestShell shell;
};

// A distinct BGRA value for every pixel of a frame.
inline uint32_t FramePixel(int x, int y)
{
    return 0xFF000000u | (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8) | uint32_t((x >> 8) * 16 + (y >> 8));
}
} // namespace VideoTesting
