#pragma once
// The splash over the window while the engine starts: the launch image of the bundle picked for the
// device and orientation, and the activity indicator in its middle. The window layer shows what this
// records; headless it is only recorded.

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/UI/LaunchImageName.h"

struct LaunchImage
{
    int width = 0;
    int height = 0;
    // RGBA, top row first.
    std::vector<uint8_t> rgba;
};

// "<name>.png" in the bundle folder. A missing file is no image without a message; a file that is not
// a readable PNG of a sane size is no image with a logged error naming it.
bool LoadLaunchImage(const std::string& bundleFolder, const std::string& name, LaunchImage& image);

struct SplashState
{
    bool shown = false;
    // The name looked up, and the image when the bundle had a usable one.
    std::string imageName;
    bool hasImage = false;
    LaunchImage image;
    // -1: no indicator.
    int indicatorStyle = -1;
};

void ShowSplashScreen(const std::string& bundleFolder, const LaunchImageScreen& screen,
                      const SplashOrientationFlags& flags, int orientation);
void HideSplashScreen();
// Nothing when an indicator is shown already or the style is negative.
void ShowActivityIndicator(int style);
void HideActivityIndicator();
const SplashState& GetSplashState();
