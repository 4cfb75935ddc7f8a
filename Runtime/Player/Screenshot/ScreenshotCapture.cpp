#include "Runtime/Player/Screenshot/ScreenshotCapture.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Files/ApplicationFolders.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"
#include "Runtime/Graphics/GLTextureSettings.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Player/Screenshot/ScreenshotWriter.h"

namespace
{
constexpr int kMaxSuperSize = 16;

// Main thread only: scripts ask, the shell's present captures.
struct PendingScreenshot
{
    std::string path;
    int superSize = 0;
};
PendingScreenshot g_Pending;

bool CaptureRectangle(int& x, int& y, int& width, int& height)
{
    // An empty rectangle: no window has been announced, there is nothing to capture from.
    const Rectf rect = GetRenderManagerWindowRect();
    x = int(rect.x);
    y = int(rect.y);
    width = int(rect.width);
    height = int(rect.height);
    return width > 0 && height > 0;
}

// One render of the frame for a tile: the cameras, then the GUI's frame event.
void RenderTile()
{
    PlayerLoopServices& services = GetPlayerLoopServices();
    if (services.renderCameras)
        services.renderCameras();
    if (services.guiSendFrameEvent)
        services.guiSendFrameEvent();
}

// Sharper texture sampling for the duration of a super-sized shot: every live texture with
// mipmaps samples 1 + log2(n) levels finer, and the anisotropy limits are both 16.
class SuperSizedTextureSettings
{
public:
    explicit SuperSizedTextureSettings(int n)
    {
        std::vector<int> ids;
        FindAllDerivedObjectIDs(Texture::ClassID, &ids, 0);
        const float lower = 1.0f + std::log2(float(n));
        for (int id : ids)
        {
            Texture* texture = static_cast<Texture*>(FindInstanceID(id));
            if (!texture)
                continue;
            m_Biases.push_back({id, texture->GetSettings().m_MipBias});
            if (texture->HasMipMap())
            {
                texture->GetSettings().m_MipBias -= lower;
                texture->ApplySettings();
            }
        }
        GLTextureSettings::GetAnisoLimits(m_MinAniso, m_MaxAniso);
        GLTextureSettings::SetAnisoLimits(16, 16);
    }
    ~SuperSizedTextureSettings()
    {
        GLTextureSettings::SetAnisoLimits(m_MinAniso, m_MaxAniso);
        for (const SavedBias& saved : m_Biases)
        {
            // A texture destroyed by the renders is gone; the others get their own bias back.
            if (Texture* texture = static_cast<Texture*>(FindInstanceID(saved.instanceID)))
            {
                texture->GetSettings().m_MipBias = saved.bias;
                texture->ApplySettings();
            }
        }
    }
    SuperSizedTextureSettings(const SuperSizedTextureSettings&) = delete;
    SuperSizedTextureSettings& operator=(const SuperSizedTextureSettings&) = delete;

private:
    struct SavedBias
    {
        int instanceID;
        float bias;
    };
    std::vector<SavedBias> m_Biases;
    int m_MinAniso = 1;
    int m_MaxAniso = 16;
};

// n x n renders interleaved into an image n times the size: tile (column j, row i) gives the
// result pixel (x * n + j, y * n + i). Read-backs are not checked here. The cameras' sub-pixel
// shifts come with the render manager's camera list; until it exists every tile is the same frame.
void CaptureSuperSized(dynamic_array<uint8_t>& result, int x, int y, int width, int height, int n)
{
    const SuperSizedTextureSettings sharper(n);
    const size_t tilePixels = size_t(width) * size_t(height);
    result.resize_uninitialized(tilePixels * size_t(n) * size_t(n) * 4);
    dynamic_array<uint8_t> tile(kMemTempAlloc);
    tile.resize_uninitialized(tilePixels * 4);
    const size_t resultWidth = size_t(width) * size_t(n);
    for (int i = 0; i < n; ++i)
    {
        for (int j = 0; j < n; ++j)
        {
            RenderTile();
            GetGfxDevice().CaptureScreenshot(x, y, width, height, tile.data());
            for (int py = 0; py < height; ++py)
            {
                const uint8_t* source = tile.data() + size_t(py) * size_t(width) * 4;
                uint8_t* row = result.data() + (size_t(py) * size_t(n) + size_t(i)) * resultWidth * 4;
                for (int px = 0; px < width; ++px)
                    std::memcpy(row + (size_t(px) * size_t(n) + size_t(j)) * 4, source + size_t(px) * 4, 4);
            }
        }
    }
}
} // namespace

void CaptureScreenshot(const std::string& fileName, int superSize)
{
    g_Pending.path = AppendPathName(GetPersistentDataPath(), fileName);
    g_Pending.superSize = superSize < 0 ? 0 : (superSize > kMaxSuperSize ? kMaxSuperSize : superSize);
}

bool IsScreenshotPending()
{
    return !g_Pending.path.empty();
}

std::string GetPendingScreenshotPath()
{
    return g_Pending.path;
}

int GetPendingScreenshotSuperSize()
{
    return g_Pending.superSize;
}

void CaptureScreenshotNow()
{
    if (!IsScreenshotPending())
        return;
    const PendingScreenshot request = g_Pending;
    g_Pending = PendingScreenshot();

    int x = 0, y = 0, width = 0, height = 0;
    dynamic_array<uint8_t> image(kMemTexture);
    const int n = request.superSize;
    if (CaptureRectangle(x, y, width, height))
    {
        if (n < 2)
        {
            image.resize_uninitialized(size_t(width) * size_t(height) * 4);
            if (!GetGfxDevice().CaptureScreenshot(x, y, width, height, image.data()))
                image.clear();
        }
        else
            CaptureSuperSized(image, x, y, width, height, n);
    }
    if (image.empty())
    {
        ErrorString("Failed to capture screen shot");
        return;
    }
    const int factor = n < 2 ? 1 : n;
    StartScreenshotWriter(request.path, image, width * factor, height * factor);
}
