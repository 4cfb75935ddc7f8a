#pragma once
// The MSET container of a navigation-mesh asset: a 40-byte header with the mesh parameters, then
// one record per tile slot (the tile reference it had when written, the byte size, then Detour's
// own tile data). Everything is checked against the array before Detour sees it: a record or a
// tile whose declared sizes do not fit is refused, never read past.

#include <string>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourStatus.h>

#include "Runtime/Core/BaseTypes.h"

constexpr UInt32 kMeshSetMagic = 0x4D534554;
constexpr SInt32 kMeshSetVersion = 1;

struct MeshSetHeader
{
    UInt32 magic;
    SInt32 version;
    SInt32 tileCount;
    dtNavMeshParams params;
};
static_assert(sizeof(MeshSetHeader) == 40, "the MSET header is 40 bytes in the file");

struct MeshSetTileRecord
{
    UInt32 tileRef;
    SInt32 dataSize;
};
static_assert(sizeof(MeshSetTileRecord) == 8, "a tile record header is 8 bytes in the file");

// Fills mesh (fresh, not yet initialised) from the container. On failure *problem (when given)
// says what was wrong. The tiles keep their stored references.
dtStatus LoadMeshSet(dtNavMesh* mesh, const UInt8* data, size_t size, std::string* problem = nullptr);

// Puts tile slot n back from the container: the tile there is removed, the stored one added with
// a new salt in the same slot.
dtStatus LoadTileFromMeshSet(dtNavMesh* mesh, const UInt8* data, size_t size, int n, std::string* problem = nullptr);

// Checks one tile's data: Detour's magic and version, counts that fit inside size, and indices
// that stay inside the tile's own arrays; the 16 areas the polygon flags can carry.
bool ValidateTileData(const UInt8* data, size_t size, std::string& problem);
