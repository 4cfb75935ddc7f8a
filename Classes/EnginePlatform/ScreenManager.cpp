/*
 * Keeps the screen state shared by all platforms and the single global manager. Resolution
 * requests are only recorded, and ApplyPendingRequests later hands them to the virtual
 * SetResolutionImmediate, which a platform class overrides. InitScreenManager builds the global
 * object in labelled memory, and ReleaseScreenManager must take it down the same way.
 */
#include "Classes/EnginePlatform/ScreenManager.h"

#include <cassert>
#include <new>

#include "Classes/EnginePlatform/LowerResBlitTexture.h"
#include "Classes/EnginePlatform/ScreenManagerIPhone.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace
{
ScreenManager* g_ScreenManager = nullptr;
} // namespace

void ScreenManager::RequestResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullscreen = fullscreen;
    m_RequestedRefreshRate = refreshRate;
}

bool ScreenManager::ApplyPendingRequests()
{
    bool changed = false;
    // -1 means no request. After RequestResolution(640, 480, 1, 60) this branch passes on 640,
    // 480, true, 60.
    if (m_RequestedWidth != -1 && m_RequestedHeight != -1)
    {
        SetResolutionImmediate(m_RequestedWidth, m_RequestedHeight, m_RequestedFullscreen == 1, m_RequestedRefreshRate);
        // Fullscreen is reset as well, so the branch below does not apply the same request twice;
        // it serves requests that set fullscreen without a size.
        m_RequestedWidth = m_RequestedHeight = m_RequestedFullscreen = m_RequestedRefreshRate = -1;
        changed = true;
    }
    if (m_RequestedFullscreen != -1)
    {
        SetIsFullscreenHelper(m_RequestedFullscreen != 0);
        m_RequestedFullscreen = -1;
        changed = true;
    }
    // Tells that a request was consumed, not that SetResolutionImmediate succeeded, as its result
    // is not used.
    return changed;
}

bool ScreenManager::SetResolutionImmediate(int32_t, int32_t, bool, int32_t)
{
    return false;
}

std::vector<ScreenResolution> ScreenManager::GetResolutions() const
{
    return {};
}

ScreenResolution ScreenManager::GetCurrentResolution() const
{
    return ScreenResolution{GetWidth(), GetHeight(), 0};
}

LowerResBlitTexture* ScreenManager::GetLowerResBlitTexture()
{
    // The ID may outlive the object. The cast gives null when nothing or another type is found,
    // and a new texture is made.
    if (m_LowerResBlitTexture != 0)
        if (auto* existing = dynamic_cast<LowerResBlitTexture*>(ResolveInstanceID(m_LowerResBlitTexture)))
            return existing;
    LowerResBlitTexture* texture = LowerResBlitTexture::Create(kMemTexture);
    texture->SetHideFlags(kHideFlagsInternal);
    m_LowerResBlitTexture = texture->GetInstanceID();
    return texture;
}

void ScreenManager::SetCursorInsideWindow(bool inside)
{
    m_CursorInsideWindow = inside;
    // Sets the current visibility again so that an override can react to the new flag; the base
    // setter does nothing.
    SetShowCursor(GetShowCursor());
}

void ScreenManager::SetSizeFromFloats(float width, float height)
{
    // Adding a half and truncating rounds to nearest: 319.5 gives 320 and 319.4 gives 319. Sizes
    // must not be negative, because the conversion passes through an unsigned type.
    m_Width = int32_t(uint32_t(width + 0.5f));
    m_Height = int32_t(uint32_t(height + 0.5f));
}

void ScreenManager::SetAllowedOrientation(int32_t bit, bool allowed)
{
    if (allowed)
        m_AllowedOrientations |= bit;
    else
        m_AllowedOrientations &= ~bit;
    // Runs even when the mask did not change, so InitializeAllowedOrientations asks the shell four
    // times, with a partly updated mask until the last call.
    ShellAttemptRotationToDeviceOrientation();
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    m_AllowCursorLock = allow;
    if (!allow)
        SetLockCursor(false);
}

void ScreenManager::InitializeAllowedOrientations()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (!settings)
        return;
    // Settings index 0..3 are portrait, upside down, landscape right, landscape left.
    SetAllowedOrientation(1, settings->IsOrientationAllowed(0));
    SetAllowedOrientation(2, settings->IsOrientationAllowed(1));
    SetAllowedOrientation(8, settings->IsOrientationAllowed(2));
    SetAllowedOrientation(4, settings->IsOrientationAllowed(3));
}

void ScreenManager::RequestOrientationFromSetting(int32_t index)
{
    // These are orientation numbers, not bits of the allowed mask, and must not be passed to
    // SetAllowedOrientation.
    static constexpr int32_t kOrientationOfSetting[] = {1, 2, 4, 3};
    if (index >= 0 && index < 4)
        RequestOrientation(kOrientationOfSetting[index]);
}

void ScreenManager::SetIsFullscreenHelper(bool fullscreen)
{
    if (fullscreen != IsFullscreen())
        SetResolutionImmediate(GetWidth(), GetHeight(), fullscreen, 0);
}

void InitScreenManager()
{
    // A second call replaces the manager instead of leaking it; pointers to the old one become
    // invalid.
    ReleaseScreenManager();
    void* memory = NewWithLabel(sizeof(ScreenManagerIPhone), kMemManager, 0, alignof(ScreenManagerIPhone), __FILE__,
                                __LINE__);
    g_ScreenManager = new (memory) ScreenManagerIPhone();
}

void ReleaseScreenManager()
{
    if (!g_ScreenManager)
        return;
    // The memory came from NewWithLabel, so plain delete would not match. The virtual destructor
    // destroys the derived object, then the block is freed under the label it was allocated with.
    g_ScreenManager->~ScreenManager();
    FreeWithLabel(g_ScreenManager, kMemManager);
    g_ScreenManager = nullptr;
}

ScreenManager* GetScreenManagerPtr()
{
    return g_ScreenManager;
}

ScreenManager& GetScreenManager()
{
    // Calling this without a manager is a caller error; code that may run earlier or later uses
    // GetScreenManagerPtr.
    assert(g_ScreenManager);
    return *g_ScreenManager;
}
