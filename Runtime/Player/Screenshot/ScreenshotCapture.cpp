#include "Runtime/Player/Screenshot/ScreenshotCapture.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Files/ApplicationFolders.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/MemoryManager.h"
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

// The cameras the tiles render (the render manager's onscreen list), each shifted by a fraction of a
// pixel per tile so that the n x n tiles sample between the screen's pixel centres. Afterwards every
// camera gets its viewport back and returns to its automatic projection.
class ShiftedCameras
{
public:
    ShiftedCameras()
    {
        RenderManager* manager = GetRenderManagerPtr();
        if (manager == nullptr)
            return;
        for (int32_t id : manager->GetOnscreenCameraIDs())
            if (Camera* camera = dynamic_cast<Camera*>(FindInstanceID(id)))
                m_Saved.push_back({id, camera->GetNormalizedViewportRect()});
    }
    ~ShiftedCameras()
    {
        for (const Saved& saved : m_Saved)
            if (Camera* camera = dynamic_cast<Camera*>(FindInstanceID(saved.instanceID)))
            {
                camera->SetNormalizedViewportRect(saved.viewport);
                camera->ResetProjectionMatrix();
            }
    }
    ShiftedCameras(const ShiftedCameras&) = delete;
    ShiftedCameras& operator=(const ShiftedCameras&) = delete;

    // Tile (column j, row i) of n: shifts of (j / n - 0.5) and (i / n - 0.5) pixels in clip units.
    void Shift(int i, int j, int n)
    {
        for (const Saved& saved : m_Saved)
        {
            Camera* camera = dynamic_cast<Camera*>(FindInstanceID(saved.instanceID));
            if (camera == nullptr)
                continue;
            camera->ResetProjectionMatrix();
            Matrix4x4f projection = camera->GetProjectionMatrix();
            const Rectf viewport = camera->GetScreenViewportRect(false);
            const float dx = ((float)j / (float)n - 0.5f) / (viewport.width / 2.0f);
            const float dy = ((float)i / (float)n - 0.5f) / (viewport.height / 2.0f);
            if (camera->GetOrthographic())
            {
                projection[12] -= dx;
                projection[13] -= dy;
            }
            else
            {
                projection[8] += dx;
                projection[9] += dy;
            }
            camera->SetProjectionMatrix(projection);
        }
    }

private:
    struct Saved
    {
        int32_t instanceID;
        Rectf viewport;
    };
    std::vector<Saved> m_Saved;
};

// Whether a block of bytes can be had at all, asked without the out-of-memory report, so that a
// super size too large for this machine fails the capture instead of the process.
bool CanAllocate(uint64_t bytes)
{
    if (bytes == 0 || bytes > (uint64_t)(SIZE_MAX >> 1))
        return false;
    void* probe = MallocWithLabel((size_t)bytes, 16, kMemTexture, kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                                  __LINE__);
    if (probe == nullptr)
        return false;
    FreeWithLabel(probe, kMemTexture);
    return true;
}

// n x n renders interleaved into an image n times the size: tile (column j, row i) gives the
// result pixel (x * n + j, y * n + i). False (and no image) when the image cannot be allocated or
// a tile's read-back fails.
bool CaptureSuperSized(dynamic_array<uint8_t>& result, int x, int y, int width, int height, int n)
{
    const uint64_t tilePixels = (uint64_t)width * (uint64_t)height;
    const uint64_t resultBytes = tilePixels * (uint64_t)n * (uint64_t)n * 4;
    if (!CanAllocate(resultBytes) || !CanAllocate(tilePixels * 4))
        return false;
    result.resize_uninitialized((size_t)resultBytes);
    dynamic_array<uint8_t> tile(kMemTempAlloc);
    tile.resize_uninitialized((size_t)tilePixels * 4);
    const SuperSizedTextureSettings sharper(n);
    ShiftedCameras cameras;
    const size_t resultWidth = size_t(width) * size_t(n);
    for (int i = 0; i < n; ++i)
    {
        for (int j = 0; j < n; ++j)
        {
            cameras.Shift(i, j, n);
            RenderTile();
            if (!GetGfxDevice().CaptureScreenshot(x, y, width, height, tile.data()))
            {
                result.clear();
                return false;
            }
            for (int py = 0; py < height; ++py)
            {
                const uint8_t* source = tile.data() + size_t(py) * size_t(width) * 4;
                uint8_t* row = result.data() + (size_t(py) * size_t(n) + size_t(i)) * resultWidth * 4;
                for (int px = 0; px < width; ++px)
                    std::memcpy(row + (size_t(px) * size_t(n) + size_t(j)) * 4, source + size_t(px) * 4, 4);
            }
        }
    }
    return true;
}

// A name a script gives must stay inside the Documents folder: relative, without a ".." part.
bool IsAcceptableScreenshotName(const std::string& fileName)
{
    if (fileName.empty())
        return false;
    const std::filesystem::path name(fileName);
    if (name.is_absolute() || fileName[0] == '/')
        return false;
    for (const std::filesystem::path& part : name)
        if (part == "..")
            return false;
    return true;
}
} // namespace

void CaptureScreenshot(const std::string& fileName, int superSize)
{
    if (!IsAcceptableScreenshotName(fileName))
    {
        ErrorString(("Screen shot '" + fileName +
                     "' is refused: its name must be relative to the Documents folder and hold no '..'")
                        .c_str());
        return;
    }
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
            if (CanAllocate((uint64_t)width * (uint64_t)height * 4))
            {
                image.resize_uninitialized(size_t(width) * size_t(height) * 4);
                if (!GetGfxDevice().CaptureScreenshot(x, y, width, height, image.data()))
                    image.clear();
            }
        }
        else if (!CaptureSuperSized(image, x, y, width, height, n))
            image.clear();
    }
    if (image.empty())
    {
        ErrorString("Failed to capture screen shot");
        return;
    }
    const int factor = n < 2 ? 1 : n;
    StartScreenshotWriter(request.path, image, width * factor, height * factor);
}
