#pragma once
// The meshes the deferred light pass draws a local light's volume with, made in code and served
// from the built-in resources: "icosahedron.fbx" (low-detail sphere), "icosphere.fbx" (once
// subdivided sphere) and "pyramid.fbx" (spot volume). Each encloses the unit volume the light's
// matrix scales: the spheres contain the unit ball (every face plane at distance 1 or more), the
// pyramid has its apex at the origin and its base at z = 1 over x and y in [-1, 1], which holds the
// cone of every spot angle once x and y are scaled by range / cot(half angle).

#include <cstdint>
#include <vector>

class Mesh;
struct Vector3f;

enum LightVolumeKind
{
    kLightVolumeIcosahedron = 0,
    kLightVolumeIcosphere = 1,
    kLightVolumePyramid = 2,
    kLightVolumeCount = 3
};

const char* LightVolumeResourceName(LightVolumeKind kind);
// Positions and triangle indices (outward-facing, counter-clockwise seen from outside).
void BuildLightVolume(LightVolumeKind kind, std::vector<Vector3f>& positions, std::vector<int32_t>& indices);
// The built-in mesh of that name, made the first time and again whenever it no longer resolves.
Mesh* GetLightVolumeMesh(LightVolumeKind kind);
