/*
 * Records what the splash shows in one shared state that GetSplashState exposes by reference.
 * Showing the splash picks an image name and tries to load that PNG; failure still leaves the
 * splash shown, only without an image. The activity indicator has a life of its own and survives
 * hiding the splash.
 */
#include "Classes/UI/SplashScreen.h"

#include <png.h>
#include <sys/stat.h>

#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
// Launch images are screen-sized; anything far beyond any screen is refused before decoding.
constexpr unsigned kMaxLaunchImageSide = 8192;

SplashState& State()
{
    static SplashState state;
    return state;
}
} // namespace

bool LoadLaunchImage(const std::string& bundleFolder, const std::string& name, LaunchImage& image)
{
    // Clearing first means that each failure below leaves an empty image rather than an earlier
    // one.
    image = LaunchImage();
    const std::string path = bundleFolder + "/" + name + ".png";
    struct stat info{};
    if (stat(path.c_str(), &info) != 0)
        return false;
    png_image png{};
    // libpng requires the version to be set before the read begins.
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
    {
        ErrorString("Launch image '" + path + "' is not a readable PNG: " + png.message);
        png_image_free(&png);
        return false;
    }
    // At the largest accepted size the RGBA buffer takes 8192 * 8192 * 4 = 268435456 bytes.
    if (png.width == 0 || png.height == 0 || png.width > kMaxLaunchImageSide || png.height > kMaxLaunchImageSide)
    {
        ErrorString("Launch image '" + path + "' has an unusable size of " + std::to_string(png.width) + "x" +
                    std::to_string(png.height));
        png_image_free(&png);
        return false;
    }
    // Reading the header fills in the file's own format, so RGBA is set after it, and before
    // PNG_IMAGE_SIZE, which depends on the format.
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr))
    {
        ErrorString("Launch image '" + path + "' could not be decoded: " + png.message);
        png_image_free(&png);
        return false;
    }
    image.width = int(png.width);
    image.height = int(png.height);
    image.rgba = std::move(pixels);
    return true;
}

void ShowSplashScreen(const std::string& bundleFolder, const LaunchImageScreen& screen,
                      const SplashOrientationFlags& flags, int orientation)
{
    SplashState& state = State();
    state.shown = true;
    state.imageName = LaunchImageName(screen, flags, orientation);
    state.hasImage = LoadLaunchImage(bundleFolder, state.imageName, state.image);
}

void HideSplashScreen()
{
    SplashState& state = State();
    // Saved across the reset so that hiding the splash does not hide the indicator.
    const int indicator = state.indicatorStyle;
    state = SplashState();
    state.indicatorStyle = indicator;
}

void ShowActivityIndicator(int style)
{
    SplashState& state = State();
    // The first style stays: a second call with another style does nothing until
    // HideActivityIndicator sets -1 again.
    if (state.indicatorStyle >= 0 || style < 0)
        return;
    state.indicatorStyle = style;
}

void HideActivityIndicator()
{
    State().indicatorStyle = -1;
}

const SplashState& GetSplashState()
{
    return State();
}
