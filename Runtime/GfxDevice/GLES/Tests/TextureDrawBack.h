#pragma once
// Reads a texture's texels back the only way every format allows (compressed textures cannot be
// framebuffer attachments): drawing it 1:1 with nearest filtering into an RGBA8 target and reading
// that. Rows come back bottom (texel row 0) first, 4 bytes a texel.

#include <cstdint>
#include <vector>

// Level `lod` of a 2D texture (a level other than 0 needs ES 3.0), width x height texels of that level.
std::vector<uint8_t> DrawTexture2D(unsigned texture, int width, int height, int lod = 0);
// One face (0 +X, 1 -X, 2 +Y, 3 -Y, 4 +Z, 5 -Z) of a cube map, size x size, through a cube sampler.
std::vector<uint8_t> DrawCubeFace(unsigned texture, int face, int size);
// Slice z of a depth-slice 3D texture (ES 3.0).
std::vector<uint8_t> DrawTexture3DSlice(unsigned texture, int width, int height, int depth, int z);
