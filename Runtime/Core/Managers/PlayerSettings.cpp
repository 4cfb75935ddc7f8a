/*
 * Serializes the player settings, clamps loaded values and passes the default cursor and colour
 * space on to the engine. OnAfterLoad clamps first and then applies the cursor if the graphics
 * device is up; PostInitializeClass applies it for settings that are already loaded. The colour
 * space travels the other way: a registered function looks up the loaded settings whenever it is
 * asked. Engine calls go through optional hooks, and each is tested before use.
 */
#include "Runtime/Core/Managers/PlayerSettings.h"

#include <algorithm>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/SettingsHooks.h"
#include "Runtime/Core/Math/Vector2fSerialize.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(PlayerSettings, false)

template <class TransferFunction>
void AspectRatios::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(aspect4by3, "4:3");
    transfer.Transfer(aspect5by4, "5:4");
    transfer.Transfer(aspect16by10, "16:10");
    transfer.Transfer(aspect16by9, "16:9");
    transfer.Transfer(others, "Others");
    // Five flags leave an uneven length, so the padding belongs to this struct and its users need
    // not add their own.
    transfer.Align();
}

// The order of these calls is the order of the fields in the data, and the Align calls are part of
// that layout. Moving, adding or removing a line changes how existing data is read, so a field
// that is no longer used still has to keep its place.
template <class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(3);
    transfer.Transfer(AndroidProfiler, "AndroidProfiler");
    transfer.Align();
    transfer.Transfer(defaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(targetDevice, "targetDevice");
    transfer.Transfer(targetGlesGraphics, "targetGlesGraphics");
    // The remapping below runs after the value has passed through, whatever the kind of transfer.
    // Since 2 becomes 0 and 1 becomes 6, and neither result is an old code, a second pass changes
    // nothing.
    transfer.Transfer(targetResolution, "targetResolution");
    // Old resolution codes: 2 meant what 0 means now, 1 what 6 means.
    if (targetResolution == 2)
        targetResolution = 0;
    else if (targetResolution == 1)
        targetResolution = 6;
    transfer.Transfer(accelerometerFrequency, "accelerometerFrequency");
    transfer.Align();
    transfer.Transfer(companyName, "companyName");
    transfer.Transfer(productName, "productName");
    transfer.Transfer(defaultCursor, "defaultCursor");
    transfer.Transfer(cursorHotspot, "cursorHotspot", 0x200000);
    transfer.Transfer(defaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(defaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(defaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(defaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_MobileRenderingPath, "m_MobileRenderingPath");
    transfer.Transfer(m_ActiveColorSpace, "m_ActiveColorSpace");
    transfer.Transfer(m_MTRendering, "m_MTRendering");
    transfer.Transfer(m_MobileMTRendering, "m_MobileMTRendering");
    transfer.Transfer(m_UseDX11, "m_UseDX11");
    transfer.Transfer(m_Stereoscopic3D, "m_Stereoscopic3D");
    transfer.Align();
    transfer.Transfer(iosShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading");
    transfer.Transfer(androidShowActivityIndicatorOnLoading, "androidShowActivityIndicatorOnLoading");
    transfer.Transfer(displayResolutionDialog, "displayResolutionDialog");
    transfer.Transfer(allowedAutorotateToPortrait, "allowedAutorotateToPortrait");
    transfer.Transfer(allowedAutorotateToPortraitUpsideDown, "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(allowedAutorotateToLandscapeRight, "allowedAutorotateToLandscapeRight");
    transfer.Transfer(allowedAutorotateToLandscapeLeft, "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(useOSAutorotation, "useOSAutorotation");
    transfer.Transfer(use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(use24BitDepthBuffer, "use24BitDepthBuffer");
    // Padding falls here after seven flags although more flags follow. The two runs must not be
    // merged, or every later field would shift.
    transfer.Align();
    transfer.Transfer(defaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(defaultIsNativeResolution, "defaultIsNativeResolution");
    transfer.Transfer(runInBackground, "runInBackground");
    transfer.Transfer(captureSingleScreen, "captureSingleScreen");
    // The quoted string, not the member, is the serialized name. This one and the next contain
    // spaces and must keep that spelling.
    transfer.Transfer(overrideIPodMusic, "Override IPod Music");
    transfer.Transfer(prepareIOSForRecording, "Prepare IOS For Recording");
    transfer.Transfer(enableHWStatistics, "enableHWStatistics");
    transfer.Transfer(usePlayerLog, "usePlayerLog");
    transfer.Transfer(stripPhysics, "stripPhysics");
    transfer.Transfer(forceSingleInstance, "forceSingleInstance");
    transfer.Transfer(resizableWindow, "resizableWindow");
    transfer.Transfer(m_ReservedFlag, "m_ReservedFlag");
    transfer.Transfer(gpuSkinning, "gpuSkinning");
    transfer.Transfer(xboxPIXTextureCapture, "xboxPIXTextureCapture");
    transfer.Transfer(xboxEnableAvatar, "xboxEnableAvatar");
    transfer.Transfer(xboxEnableKinect, "xboxEnableKinect");
    transfer.Transfer(xboxEnableKinectAutoTracking, "xboxEnableKinectAutoTracking");
    transfer.Transfer(xboxEnableFitness, "xboxEnableFitness");
    transfer.Transfer(visibleInBackground, "visibleInBackground");
    transfer.Align();
    transfer.Transfer(macFullscreenMode, "macFullscreenMode");
    transfer.Transfer(d3d9FullscreenMode, "d3d9FullscreenMode");
    transfer.Transfer(d3d11ForceExclusiveMode, "d3d11ForceExclusiveMode");
    transfer.Align();
    transfer.Transfer(xboxSpeechDB, "xboxSpeechDB");
    transfer.Transfer(xboxEnableHeadOrientation, "xboxEnableHeadOrientation");
    transfer.Transfer(xboxEnableGuest, "xboxEnableGuest");
    transfer.Align();
    transfer.Transfer(videoMemoryForVertexBuffers, "videoMemoryForVertexBuffers");
    // AspectRatios::Transfer ends with its own padding, so the string after it needs no Align
    // here.
    transfer.Transfer(m_SupportedAspectRatios, "m_SupportedAspectRatios");
    transfer.Transfer(iPhoneBundleIdentifier, "iPhoneBundleIdentifier");
    transfer.Transfer(metroEnableIndependentInputSource, "metroEnableIndependentInputSource");
    transfer.Transfer(metroEnableLowLatencyPresentationAPI, "metroEnableLowLatencyPresentationAPI");
    transfer.Align();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(PlayerSettings)

PlayerSettings* GetPlayerSettings()
{
    return static_cast<PlayerSettings*>(GetGlobalManager(kPlayerSettingsSlot));
}

// The callers in this file that can run with no settings loaded use this lookup and test the
// result for null.
PlayerSettings* GetPlayerSettingsPtr()
{
    return static_cast<PlayerSettings*>(GetGlobalManagerIfExists(kPlayerSettingsSlot));
}

void PlayerSettings::OnAfterLoad(int mode)
{
    // The loader does not run the consistency pass: values from a file are clamped here.
    CheckConsistency();
    const SettingsHooks& hooks = GetSettingsHooks();
    // The clamping above applies to every mode, the cursor just to modes 1 and 2. A load that
    // happens before the device exists leaves the cursor to PostInitializeClass.
    if ((mode == 1 || mode == 2) && hooks.graphicsDeviceExists && hooks.graphicsDeviceExists())
        ApplyDefaultCursor();
}

void PlayerSettings::CheckConsistency()
{
    // Out-of-range values move to the nearest end: a rendering path of 5 becomes 2, and -1 becomes
    // 0.
    m_RenderingPath = std::clamp(m_RenderingPath, 0, 2);
    m_ActiveColorSpace = std::clamp(m_ActiveColorSpace, 0, 1);
}

// Being static, it has to fetch the loaded settings itself; with none loaded it does nothing.
void PlayerSettings::PostInitializeClass()
{
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
        settings->ApplyDefaultCursor();
}

void PlayerSettings::ApplyDefaultCursor()
{
    const SettingsHooks& hooks = GetSettingsHooks();
    // An unset cursor leaves the current one in place; it does not clear it.
    if (!hooks.setCursorTexture || defaultCursor.IsNull())
        return;
    // Resolve may load the texture, and gives null for an object of another class, in which case
    // the hook is not called.
    if (Object* texture = defaultCursor.Resolve())
        hooks.setCursorTexture(texture, cursorHotspot);
}

bool PlayerSettings::IsOrientationAllowed(int orientation) const
{
    switch (orientation)
    {
    case 0:
        return allowedAutorotateToPortrait;
    case 1:
        return allowedAutorotateToPortraitUpsideDown;
    case 2:
        return allowedAutorotateToLandscapeRight;
    case 3:
        return allowedAutorotateToLandscapeLeft;
    // Just 0 to 3 are valid here. The initial defaultScreenOrientation of 4 lies outside that
    // range, so passing it in would log the error and return false.
    default:
        ErrorString("orientation out of range");
        return false;
    }
}

int PlayerSettings::GetDesiredColorSpace() const
{
    const SettingsHooks& hooks = GetSettingsHooks();
    // A missing hook counts as no sRGB support, so a requested colour space of 1 is answered with
    // 0 until the hook is installed and reports true.
    const bool hasSRGB = hooks.hasSRGBReadWrite && hooks.hasSRGBReadWrite();
    return hasSRGB ? m_ActiveColorSpace : 0;
}

namespace
{
// Looks the settings up on every call instead of keeping a pointer, so the answer follows
// whichever settings object is loaded at that moment.
int LoadedPlayerSettingsColorSpace()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings ? settings->GetDesiredColorSpace() : kUninitializedColorSpace;
}
} // namespace

// Each PlayerSettings constructor calls this, and it registers the same stateless function every
// time, so it does not matter which instance came first or last.
void PlayerSettings::InstallActiveColorSpaceSource()
{
    SetActiveColorSpaceSource(&LoadedPlayerSettingsColorSpace);
}
