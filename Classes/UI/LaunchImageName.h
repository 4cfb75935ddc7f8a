#pragma once
// Which launch image the splash shows: the name "LaunchImage" followed by the system, orientation,
// size, scale and idiom parts for this device, screen and orientation.

#include <array>
#include <string>
#include <vector>

// From "UISupportedInterfaceOrientations"; all false when the key is absent.
struct SplashOrientationFlags
{
    bool portrait = false;
    bool portraitUpsideDown = false;
    bool landscapeRight = false;
    bool landscapeLeft = false;
};
SplashOrientationFlags ReadSplashOrientationFlags(const std::vector<std::string>& supportedInterfaceOrientations);
// The platform mask of the flags: portrait 2, upside down 4, landscape right 8, landscape left 16.
int SplashSupportedInterfaceOrientations(const SplashOrientationFlags& flags);
// Before OS 6: 1 portrait, 2 upside down, 3 landscape right, 4 landscape left, anything else no.
bool SplashShouldAutorotateTo(const SplashOrientationFlags& flags, int interfaceOrientation);

struct LaunchImageScreen
{
    // 0 phone, 1 tablet, -1 the OS cannot tell.
    int interfaceIdiom = 0;
    float width = 0;
    float height = 0;
    float scale = 1;
    bool atLeastOS7 = false;
};

bool OrientationSpecificLaunchImages(const LaunchImageScreen& screen);
std::array<std::string, 5> LaunchImageNameParts(const LaunchImageScreen& screen, const SplashOrientationFlags& flags,
                                                int orientation);
// The resource name without its "png" type.
std::string LaunchImageName(const LaunchImageScreen& screen, const SplashOrientationFlags& flags, int orientation);
