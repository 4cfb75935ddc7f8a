#pragma once
// Textures the platform layer makes from code: the creation every caller shares, the 76 x 76
// placeholder for player photos, and textures from platform images.

#include <cstddef>
#include <cstdint>
#include <vector>

class Texture2D;

// A registered Texture2D under the label, reset to defaults, after its after-load step with the
// mode (callers pass 4).
Texture2D* CreateTexture2D(int afterLoadMode, int memoryLabel);

// 76 x 76, 32-bit ARGB, no mipmaps, one image; its pixels are what initialisation leaves.
Texture2D* CreatePlaceholderUserImage();

// A platform image: its size in points (taken as whole pixels) and its PNG encoding.
struct PlatformImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> png;
};
// Null when the texture could not be initialised to the image's size.
Texture2D* TextureFromPlatformImage(const PlatformImage& image);
