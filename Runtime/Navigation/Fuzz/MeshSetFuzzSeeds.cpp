// Writes the MSET containers of the navigation tests' geometry (one tile, a ramp, four tiles)
// into the folder given as the argument.

#include <cstdio>
#include <string>

#include "Runtime/Navigation/Bake/NavMeshBaker.h"

namespace
{
// The corners run in the same order as those of the ramp quad in main, so all the quads wind the
// same way.
void Floor(NavMeshBakeInput& input, float x0, float z0, float x1, float z1, float y)
{
    const float a[3] = {x0, y, z0}, b[3] = {x1, y, z0}, c[3] = {x1, y, z1}, d[3] = {x0, y, z1};
    input.AddQuad(a, b, c, d);
}

// False covers a failed bake, a file that can't be opened and an incomplete write. The folder must
// exist already, since fopen creates none.
bool Write(const std::string& folder, const char* name, const NavMeshBakeInput& input,
           const NavMeshBakeSettings& settings)
{
    BakedNavMesh baked;
    if (!BakeNavMesh(input, settings, baked))
        return false;
    const std::vector<UInt8> bytes = WriteMeshSet(baked);
    FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the test so that the file is closed even after a short write; buffered
    // bytes may also fail only at this point.
    return std::fclose(file) == 0 && ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: MeshSetFuzzSeeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    NavMeshBakeInput hole;
    Floor(hole, 0, 0, 10, 10, 0);
    const float mn[3] = {4, 0, 4}, mx[3] = {6, 3, 6};
    hole.AddBox(mn, mx);
    // Two floors at heights 0 and 1.5, joined by a quad that climbs 1.5 over 4 units, about 21
    // degrees.
    NavMeshBakeInput ramp;
    Floor(ramp, 0, 0, 6, 4, 0);
    Floor(ramp, 10, 0, 16, 4, 1.5f);
    const float a[3] = {6, 0, 0}, b[3] = {10, 1.5f, 0}, c[3] = {10, 1.5f, 4}, d[3] = {6, 0, 4};
    ramp.AddQuad(a, b, c, d);
    NavMeshBakeInput large;
    Floor(large, 0, 0, 20, 20, 0);
    NavMeshBakeSettings tiled;
    tiled.cellSize = 0.2f;
    // 50 cells of 0.2 make tiles 10 units wide, so the 20 by 20 floor splits into 2 by 2.
    tiled.tileSize = 50;
    // Coarse cells keep the seeds small.
    NavMeshBakeSettings coarse;
    coarse.cellSize = 0.3f;
    coarse.cellHeight = 0.2f;
    const bool ok = Write(folder, "hole.mset", hole, coarse) && Write(folder, "ramp.mset", ramp, coarse) &&
                    Write(folder, "four-tiles.mset", large, tiled);
    if (!ok)
        std::fprintf(stderr, "MeshSetFuzzSeeds: could not write the seeds into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
