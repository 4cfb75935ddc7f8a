#pragma once
// Packs textures into one atlas texture: largest first into a tree of two-way splits, the atlas
// starting at a power-of-two size estimated from the total area and growing (or the inputs
// shrinking) until everything fits. Block-compressed inputs of one format that need no scaling
// keep the format and are copied block by block; anything else gives a 32-bit atlas blitted
// with scaling where needed.

#include "Runtime/Core/Math/Rect.h"

class PackableTexture;

// textures may hold nulls (all-zero rectangles) and repeats (packed once, the same rectangle);
// rects receives count normalized rectangles. False when the inputs cannot be made to fit.
bool PackTextures(PackableTexture& atlas, int maximumAtlasSize, int count, PackableTexture* const* textures,
                  Rectf* rects, int spacing, bool apply, bool makeNoLongerReadable);

// The packing proper, over distinct non-null textures.
bool PackAtlas(PackableTexture& atlas, int maximumSize, int count, PackableTexture* const* textures, Rectf* rects,
               int spacing, int initOptions);

// The block-compressed formats, for which no mipmaps are rebuilt.
bool IsCompressedTextureFormat(int format);
