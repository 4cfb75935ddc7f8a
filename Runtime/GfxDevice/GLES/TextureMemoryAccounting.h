#pragma once
// What an uploaded texture holds, in the graphics memory tracker: one entry a texture ID, replaced at
// each upload of the whole texture.

#include <cstdint>

// The texture's entry gone (its old levels are being replaced).
void ForgetTextureMemory(int textureID);
// The texture's entry set to `total` bytes (at most the largest int), replacing any it had.
void RecordTextureMemory(int textureID, int64_t total);
