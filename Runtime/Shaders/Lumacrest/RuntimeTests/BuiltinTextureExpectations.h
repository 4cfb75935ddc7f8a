#pragma once
// The builtin textures' bytes computed here from their formulas, compared with what the textures hold
// and with the device's builtin bindings. Shared by the test binaries of each device configuration.

// Runs gtest expectations; call after InitBuiltinTextures.
void CheckBuiltinTextures(bool expectVolume, bool expectLumAlpha16);
