/*
 * Turns the supported orientation names into flags, answers the splash's rotation questions from
 * them, and builds the launch image name. LaunchImageNameParts chooses five parts separately, an
 * empty string where one does not apply, and LaunchImageName joins them in array order, so that
 * order is part of the file name.
 */
#include "Classes/UI/LaunchImageName.h"

namespace
{
bool HasDimension(const LaunchImageScreen& screen, float points)
{
    // Either side may match, so the result is the same whether the screen is given upright or
    // turned.
    return screen.width == points || screen.height == points;
}
} // namespace

SplashOrientationFlags ReadSplashOrientationFlags(const std::vector<std::string>& supported)
{
    SplashOrientationFlags flags;
    for (const std::string& name : supported)
    {
        // The flags only accumulate, so repeated names change nothing and unknown names are
        // ignored.
        flags.portrait |= name == "UIInterfaceOrientationPortrait";
        flags.portraitUpsideDown |= name == "UIInterfaceOrientationPortraitUpsideDown";
        flags.landscapeRight |= name == "UIInterfaceOrientationLandscapeRight";
        flags.landscapeLeft |= name == "UIInterfaceOrientationLandscapeLeft";
    }
    return flags;
}

int SplashSupportedInterfaceOrientations(const SplashOrientationFlags& flags)
{
    return (flags.portrait ? 2 : 0) + (flags.portraitUpsideDown ? 4 : 0) + (flags.landscapeRight ? 8 : 0) +
           (flags.landscapeLeft ? 16 : 0);
}

bool SplashShouldAutorotateTo(const SplashOrientationFlags& flags, int interfaceOrientation)
{
    switch (interfaceOrientation)
    {
    case 1:
        return flags.portrait;
    case 2:
        return flags.portraitUpsideDown;
    case 3:
        return flags.landscapeRight;
    case 4:
        return flags.landscapeLeft;
    default:
        return false;
    }
}

bool OrientationSpecificLaunchImages(const LaunchImageScreen& screen)
{
    // An idiom of -1 counts as non-phone here, yet it gets no "~ipad" part below, which needs an
    // idiom above 0.
    return screen.interfaceIdiom != 0 || HasDimension(screen, 736.0f);
}

std::array<std::string, 5> LaunchImageNameParts(const LaunchImageScreen& screen, const SplashOrientationFlags& flags,
                                                int orientation)
{
    const bool phone = screen.interfaceIdiom == 0;
    std::array<std::string, 5> parts;
    if (phone && (HasDimension(screen, 667.0f) || HasDimension(screen, 736.0f)))
        parts[0] = "-800";
    else if (screen.atLeastOS7)
        parts[0] = "-700";
    if (OrientationSpecificLaunchImages(screen))
    {
        const bool anyPortrait = flags.portrait || flags.portraitUpsideDown;
        const bool anyLandscape = flags.landscapeLeft || flags.landscapeRight;
        // Landscape is chosen when no portrait orientation is supported, whatever the current
        // orientation is. With both kinds supported, orientation 3 gives "-Landscape" and
        // orientation 1 gives "-Portrait".
        parts[1] = !anyPortrait || ((orientation == 3 || orientation == 4) && anyLandscape) ? "-Landscape" : "-Portrait";
    }
    if (phone)
    {
        if (HasDimension(screen, 736.0f))
            parts[2] = "-736h";
        else if (HasDimension(screen, 667.0f))
            parts[2] = "-667h";
        else if (HasDimension(screen, 568.0f))
            parts[2] = "-568h";
    }
    // This case must precede the general one: a 667-point phone with a scale of 3 gets "@2x", not
    // "@3x".
    if (phone && HasDimension(screen, 667.0f) && screen.scale > 2.0f)
        parts[3] = "@2x";
    else if (screen.scale > 2.0f)
        parts[3] = "@3x";
    else if (screen.scale > 1.0f)
        parts[3] = "@2x";
    if (screen.interfaceIdiom > 0)
        parts[4] = "~ipad";
    return parts;
}

std::string LaunchImageName(const LaunchImageScreen& screen, const SplashOrientationFlags& flags, int orientation)
{
    // A 414x736 phone at scale 3, upright with portrait supported, gives
    // "LaunchImage-800-Portrait-736h@3x".
    std::string name = "LaunchImage";
    for (const std::string& part : LaunchImageNameParts(screen, flags, orientation))
        name += part;
    return name;
}
