#pragma once
// Cuts the obstacles out of one freshly restored tile and puts the result in its place, under
// the same tile reference.

#include <recastnavigation/DetourNavMesh.h>

struct CarveRecord;

enum class TileCarveResult
{
    kUncut,    // no hull cut a polygon: the tile stays as restored
    kCarved,   // the carved tile replaced it
    kFailed,   // writing or adding the tile failed: the slot is empty
};

TileCarveResult CarveTile(dtNavMesh& mesh, int slot, const CarveRecord* const* records, int count);
