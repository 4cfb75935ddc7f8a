#pragma once
// The options the build of the application fixed: orientations, device and display choices,
// rendering paths and colour space, the default cursor, names and platform switches.

#include <string>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Objects/PPtr.h"

// A reference to a Texture2D, which this build reaches only by class ID (the texture class
// registers itself when it is linked in).
class Texture2DReference : public PPtr<Object>
{
public:
    static constexpr int kTexture2DClassID = 28;
    static const char* GetTypeString() { return "PPtr<Texture2D>"; }
    // The texture, loading it when needed; null for anything that is not a Texture2D.
    Object* Resolve() const { return ResolvePPtr(GetInstanceID(), kTexture2DClassID); }
};

struct AspectRatios
{
    bool aspect4by3 = true;
    bool aspect5by4 = true;
    bool aspect16by10 = true;
    bool aspect16by9 = true;
    bool others = true;
    static const char* GetTypeString() { return "AspectRatios"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class PlayerSettings : public GlobalGameManager
{
    CORVA_OBJECT_CLASS(PlayerSettings, GlobalGameManager, 129)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    PlayerSettings(int memoryLabel, ObjectCreationMode mode) : GlobalGameManager(memoryLabel, mode)
    {
        // The colour-space query reads whichever player settings are loaded, so hooking it up
        // once is enough; with none loaded it answers "not known yet".
        InstallActiveColorSpaceSource();
    }

    // Applies the default cursor once the graphics device exists.
    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;

    // The two field renames of this class ("defaultWebScreenWidth", "defaultWebScreenHeight") come
    // from the rename table of the type trees, registered once with the others.
    // Applies the default cursor of the loaded settings (the post-initialise callback).
    static void PostInitializeClass();
    static void InstallActiveColorSpaceSource();

    // Orientation 0..3: portrait, portrait upside down, landscape right, landscape left.
    bool IsOrientationAllowed(int orientation) const;
    // The colour space asked for, or gamma (0) when the device cannot do sRGB.
    int GetDesiredColorSpace() const;
    int GetMobileRenderingPath() const { return m_MobileRenderingPath; }
    void ApplyDefaultCursor();

    const std::string& GetAbsoluteURL() const { return m_AbsoluteURL; }
    void SetAbsoluteURL(const std::string& url) { m_AbsoluteURL = url; }
    const std::string& GetSrcValue() const { return m_SrcValue; }
    void SetSrcValue(const std::string& value) { m_SrcValue = value; }

    bool AndroidProfiler = false;
    int defaultScreenOrientation = 4;
    int targetDevice = 2;
    int targetGlesGraphics = 1;
    int targetResolution = 0;
    int accelerometerFrequency = 60;
    std::string companyName;
    std::string productName;
    Texture2DReference defaultCursor;
    Vector2f cursorHotspot = Vector2f(0.0f, 0.0f);
    int defaultScreenWidth = 1024;
    int defaultScreenHeight = 768;
    int defaultScreenWidthWeb = 960;
    int defaultScreenHeightWeb = 600;
    int m_RenderingPath = 1;
    int m_MobileRenderingPath = 1;
    int m_ActiveColorSpace = 0;
    bool m_MTRendering = true;
    bool m_MobileMTRendering = false;
    bool m_UseDX11 = true;
    bool m_Stereoscopic3D = false;
    int iosShowActivityIndicatorOnLoading = -1;
    int androidShowActivityIndicatorOnLoading = -1;
    int displayResolutionDialog = 1;
    bool allowedAutorotateToPortrait = true;
    bool allowedAutorotateToPortraitUpsideDown = true;
    bool allowedAutorotateToLandscapeRight = true;
    bool allowedAutorotateToLandscapeLeft = true;
    bool useOSAutorotation = true;
    bool use32BitDisplayBuffer = true;
    bool use24BitDepthBuffer = true;
    bool defaultIsFullScreen = true;
    bool defaultIsNativeResolution = true;
    bool runInBackground = false;
    bool captureSingleScreen = false;
    bool overrideIPodMusic = false;
    bool prepareIOSForRecording = false;
    bool enableHWStatistics = true;
    bool usePlayerLog = true;
    bool stripPhysics = false;
    bool forceSingleInstance = false;
    bool resizableWindow = false;
    // Kept in its place in the file; nothing in this player reads it.
    bool m_ReservedFlag = false;
    bool gpuSkinning = false;
    bool xboxPIXTextureCapture = false;
    bool xboxEnableAvatar = false;
    bool xboxEnableKinect = false;
    bool xboxEnableKinectAutoTracking = false;
    bool xboxEnableFitness = false;
    bool visibleInBackground = false;
    int macFullscreenMode = 2;
    int d3d9FullscreenMode = 1;
    bool d3d11ForceExclusiveMode = false;
    UInt32 xboxSpeechDB = 0;
    bool xboxEnableHeadOrientation = false;
    bool xboxEnableGuest = false;
    int videoMemoryForVertexBuffers = 0;
    AspectRatios m_SupportedAspectRatios;
    std::string iPhoneBundleIdentifier = "com.Company.ProductName";
    bool metroEnableIndependentInputSource = false;
    bool metroEnableLowLatencyPresentationAPI = false;

private:
    // Runtime only, never serialized.
    std::string m_AbsoluteURL;
    std::string m_SrcValue;
};

// The manager of global slot 0, or null before the global managers are loaded.
PlayerSettings* GetPlayerSettings();
PlayerSettings* GetPlayerSettingsPtr();
