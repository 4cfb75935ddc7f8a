#pragma once
// The engine's default resources file ("Data/corva default resources", which the player start-up
// maps "Library/corva default resources" to): the built-in font under the built-in table's local
// IDs. 10102 the dynamic font "Arial.ttf", whose embedded file is the given font file, 10103 its
// glyph texture (one alpha byte per texel), 10100 its material on 10101, the font shader, 10104
// "Font.mat", the text elements' material of last resort (the same shader and texture); 9002
// the GUI elements' texture shader "Internal-GUITexture.shader", 9000, 9001 and 9003 the GUI's clip,
// clip-text and blit shaders, 17 the error shader; 11000 the default GUI skin on its
// script asset 12001 (DefaultSkin.h); the primitives' meshes 10202 "Cube.fbx", 10206
// "New-Cylinder.fbx", 10207 "New-Sphere.fbx", 10208 "New-Capsule.fbx", 10209 "New-Plane.fbx" and
// 10210 "Quad.fbx" (SampleMeshes.h), their bounds set.

#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"

// False with an error naming the font file and what was wrong with it.
bool DefaultResourcesFileBytes(const std::string& fontFile, std::vector<UInt8>& bytes, std::string& error);
